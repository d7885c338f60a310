#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The verdicts of the requisition's save rules, one function per rule, on
// the values of the record and what the list read for it. The list runs
// the statements, asks in this order and refuses with the message given;
// nothing here touches a window or the database.
namespace saverules {

struct Refusal {
    QString message;
    // The warehouse check is told as information, the others as errors.
    bool information = false;
};

using Verdict = std::optional<Refusal>;

// The user may work in the requisition's company (the permission
// function's answer).
Verdict companyPermission(double permission);

// A stored requisition's account changes only with the right to; the
// message names the ledger account under a unified chart of accounts and
// the commitment otherwise.
Verdict accountChange(bool inserting, bool accountChanged, bool mayChangeAccount,
                      bool unifiedChart);

// The warehouse belongs to the requisition's company and holds an active
// stock row of the material (stockRowActive is the row's ATIVO).
Verdict warehouse(bool warehouseFound, double stockRowActive, double material, double company,
                  double warehouse);

Verdict blockedMaterial(bool blocked);

// Under write-off by requisition the material must have a stock row in the
// warehouse.
Verdict materialInWarehouse(bool usesWriteOff, bool stockRowFound);

Verdict defaultUnit(bool defaultUnitFound);

// The material is released for purchase when it has a release date and its
// identification lets it be bought.
Verdict releasedForPurchase(bool materialFound, bool releaseDateMissing, double effectsPurchase);

struct Group {
    bool found = false;
    double active = 1;
    QString familyCode;
    QString family;
    QString groupCode;
    QString group;
};

Verdict activeGroup(const Group &group);

struct Approval {
    QString approved;
    std::optional<QDateTime> approvalDate;
};

// An unapproved requisition is approved at once (on the server's date)
// when its identification needs no confirmation, and left pending when it
// does; nullopt leaves the record as it is.
std::optional<Approval> approval(const QString &approved, double confirmsPurchase,
                                 const QDateTime &serverNow);

// An account with a cost centre needs a cost object; the user's own is
// taken when the record has none.
bool needsUserCostObject(bool accountFound, double hasCostCentre, bool costObjectMissing);
Verdict userCostObject(bool costObjectMissing);

// The user may use the record's cost object (a row of the user's cost
// objects or the employee's own).
Verdict costObjectOfUser(bool allowedRowFound);

Verdict quantity(double quantity);

// An account that takes cost objects allows only those of its
// apportionment table.
bool accountTakesCostObject(bool accountFound, double takesCostObject);
Verdict costObjectOfAccount(bool allowedRowFound);

// The cost object is kept only for an account with a cost centre.
bool keepsCostObject(bool accountFound, double hasCostCentre);

// The account must be an active financial one of the company, without
// children.
Verdict validAccount(bool validRowFound);

// A new requisition of a material with pending requisitions or orders is
// stored only after the user confirms; the question asked then.
std::optional<QString> pendingQuestion(bool inserting, double pendingRequisitions,
                                       double pendingOrders);

} // namespace saverules
