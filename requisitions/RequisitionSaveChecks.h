#pragma once

#include "RequisitionSaveRules.h"

#include <QStringList>
#include <QVariant>
#include <optional>

namespace plat {
class Query;
}

// What the requisition's save asks of the window that edits the record:
// how it shows the classification, the stock panel's pending figures,
// where the focus goes after a refusal of the warehouse, the account's
// cost-object settings as the window applies them, and the answer to a
// question.
class RequisitionEditor {
public:
    // The ledger account of a commitment with its cost-object settings.
    struct Account {
        bool found = false;
        double hasCostCentre = 0;
        double takesCostObject = 0;
        QVariant ledgerAccount; // CODIGO_CONTA_CONTABIL
    };

    // Under the unified chart of accounts: the classification is a ledger
    // account.
    virtual bool unifiedChart() const = 0;
    // The classification box is shown (hidden for a stock requisition
    // under the unified chart).
    virtual bool classificationShown() const = 0;
    virtual double pendingRequisitions() const = 0;
    virtual double pendingOrders() const = 0;
    // After the warehouse was refused.
    virtual void focusWarehouse() = 0;
    // The account's settings applied to the record and the window as on
    // leaving the account field (they may fix or clear the cost object).
    virtual Account applyAccount(double commitment) = 0;
    // True when the user answers Yes.
    virtual bool confirm(const QString &question) = 0;

protected:
    ~RequisitionEditor() = default;
};

// The save of a requisition: the statements each rule of saverules needs,
// run on Data_Base in the rules' order, each result handed to its rule. A
// refusal shows its box and ends in the silent abort, leaving the record
// in insert or edit state; what the rules fill in (user, account, cost
// object, unit, approval) is written into the record.
namespace RequisitionSaveChecks {

// Runs every rule on the record (the list's query, in insert or edit
// state). usesWriteOff: UTILIZA_BAIXA_SOLICIT_COMPRA is 1.
void run(plat::Query &record, RequisitionEditor &editor, bool usesWriteOff);

// The latest blocking row of the material has TIPO 'B'.
bool materialBlocked(double material);

// The warehouse must belong to the company and, unless the material is 0,
// hold an active stock row of it (the detail's check on leaving its
// fields, too).
saverules::Verdict warehouse(double material, double company, double warehouse);

// A stock requisition's account: the group's (UTILIZA_GRUPO_CONTAS 0) or
// the group's stock account of the company or of the company whose branch
// it is (1); nullopt when none.
std::optional<QVariant> stockAccount(double material, double company);

// While the record is changed: its APROVADO as stored now, copied into it.
void refreshApproval(plat::Query &record);

// The employee row of a database user (:username): its cost object and
// code.
QStringList employeeStatement();

} // namespace RequisitionSaveChecks
