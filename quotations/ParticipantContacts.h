#pragma once

#include <QStringList>
#include <QVariant>

namespace plat {
class Database;
}

// A participant supplier's contact data as the buyer corrects it in the
// quotation: telephone, fax, e-mail and vendor, written to the supplier's
// entity and to every role of the entity that carries them (customer,
// representative, supplier, carrier). Names are never written: a role
// keeps its own (an employee's above all).
namespace participantcontacts {

struct Contacts {
    QVariant idEntidade;
    QVariant supplierCode;
    QString phone;
    QString fax;
    QString eMail;
    QString sellerName;
};

// The statements of the write-back, in the order they run.
QStringList statements();

// Runs them in one transaction (the caller's when one is open); an empty
// text is written as null.
void write(plat::Database &database, const Contacts &contacts);

} // namespace participantcontacts
