#pragma once

// The library's shared routines, each running a short statement of its own
// on the library's connection (Global_Library->DBXConnection).

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace plat {
class Query;
}

namespace U_DORVA7 {

// The connection's database user.
QString UsuarioBanco();
// The session's current company as an integer.
QVariant EmpresaAtual();
// The next value of the sequence named by the program (blanks trimmed). A
// sequence that does not exist fails with "Sequence <name> não existe!";
// any other failure with the database's own error.
double ProximoSequencial(const QString &Sequencia);
// The database server's clock.
QDateTime DataHoraServidor();
// Whether the current record holds a change: false for a missing, closed
// or empty dataset; in edit a field whose text differs from its old text,
// in insert a field that is not null, or a large object that was changed.
bool RegistroAlterado(const plat::Query *DataSet);
// Whether the connection's user may work in the company
// (DORVA.PERMISSAO_EMPRESA).
bool mayUseCompany(const QVariant &company);
// The warning "Usuário não tem Permissão para esta Empresa! - Verifique!"
// and a silent abort when the user may not work in the company.
void requireCompanyPermission(const QVariant &company);
// Runs work inside the connection's transaction (one of its own when
// none is open), committed when it ends; on an error rolls back, runs
// onFailure and raises the error again.
void inTransaction(const std::function<void()> &work, const std::function<void()> &onFailure = {});

} // namespace U_DORVA7
