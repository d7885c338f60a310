#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace plat {
class Database;
class Query;
} // namespace plat

// What the requisition picker decides and writes, apart from its window:
// its statements, the BRC and approval-rule checks a requisition must pass
// before it joins a purchase process, and the per-requisition write (the
// link, the quote rows, the contract suppliers) that either happens whole
// or not at all. Every function runs on the database it is given.
namespace picking {

// The company look-up: the permitted companies and "(0) <Todas>".
QStringList companiesSql();
// The families and groups that have a pending requisition (:EMPRESA,
// 0 for every permitted company; :ESTOQUE, :APLICACAO_DIRETA 1 or 0).
QStringList familyGroupSql();
// The pending requisitions of a family and group (0 for any) under the
// same parameters.
QStringList pendingSql();
// The families and groups of the rows of a filtered pending statement.
QStringList filteredFamilyGroupSql(const QString &filteredPending);

// One pending row as the checks read it.
struct Requisition {
    QVariant year, number, company, material, materialName;
    int type = 0; // 1 stock, 2 direct application
    bool directApplication = false;
    QVariant family, familyName, group, groupName;
    QVariant costObject, costObjectName;
    int brcType = 0;
    QString brcTypeName;

    // "year/number", as the list shows it.
    QString key() const;
    bool tracked() const { return brcType > 0; }
    // The current row of the pending list.
    static Requisition fromRow(const plat::Query &pending);
};

// The requisition the process already holds, standing for all of them
// (whichever the database returns first); exists false when none.
struct FirstIncluded {
    bool exists = false;
    int type = 0;
    QVariant costObject, family, group; // 0 when null
};
FirstIncluded firstIncluded(plat::Database &db, const QVariant &processYear,
                            const QVariant &processNumber);

// ATIVAR_ALCADAS_COMPRAS of the company is 1 (no parameter row: off).
bool approvalLevelsActive(plat::Database &db, const QVariant &company);

// The approval-rule refusal of the row for the company's rules, or empty
// when the row may join: the type mix, the rule's existence and, when the
// process already holds a requisition, the level and band comparisons.
QString approvalRefusal(plat::Database &db, const QVariant &company, const Requisition &row,
                        const FirstIncluded &first);

// A participant's homologation entry for a material type, as the
// quotation detail reads it; found false when the homologation has no row.
struct HomologationEntry {
    bool found = false;
    QVariant supplier, supplierName, entry;
};
using HomologationLookup = std::function<HomologationEntry(int brcType, int homologationId)>;
// The homologation's entry for the material type, with its supplier, read
// through the quotation detail's Q_TipoMaterialHomologBRC (reopened here):
// the one reader of it for the picker and the participant search.
HomologationEntry homologationEntry(plat::Query &homologatedType, const QVariant &brcType,
                                    const QVariant &homologationId);
// The refusal of a material type the homologation does not cover.
QString notHomologatedMessage(const QVariant &brcType, const QString &brcTypeName,
                              const HomologationEntry &entry);
// The BRC refusal of the row, or empty: trackedItems is the sheet's count of
// tracked materials (-1: unknown or rule off), homologations the
// participants' homologation ids in column order (-1 no supplier, 0 none in
// force).
QString brcRefusal(int trackedItems, const Requisition &row, const QList<int> &homologations,
                   const HomologationLookup &lookup);

// Sets the process on the requisition while it is free; true when exactly
// that one row changed.
bool link(plat::Database &db, const Requisition &row, const QVariant &processYear,
          const QVariant &processNumber);
// The refusal of a requisition another process took meanwhile.
QString takenMessage(const QString &key);

// The quote rows of the material for every participant.
void generateQuoteRows(plat::Database &db, const QVariant &quotationId, const QVariant &material);

// The suppliers with a valid contract of the company for the material that
// do not take part yet, each once, in contract order.
QVariantList contractSuppliers(plat::Database &db, const QVariant &material,
                               const QVariant &quotationId, const QVariant &company);
// 5 less the highest participant number.
int freeSlots(plat::Database &db, const QVariant &quotationId);

inline const QString ContractLimitMessage = QStringLiteral(
    "Não é possivel adicionar todos os fornecedores com contrato automaticamente, pois ultrapassa "
    "o limite máximo de 5 fornecedores na cotação. Por favor, adicione manualmente!");
inline const QString ContractAddedMessage = QStringLiteral(
    "Existe fornecedor com contrato para esse material. Será incluso automaticamente.");

// What adding one requisition did.
struct AddOutcome {
    // Why nothing was done: what another buyer changed in the quotation
    // meanwhile (an error), or the approval rules (a warning); empty when
    // the requisition was handled.
    QString refusal;
    bool approvalRefusal = false;
    bool linked = false;         // false: another process took it first
    bool contractLimit = false;  // contract suppliers left out (no free slots)
    QVariantList suppliersAdded; // contract suppliers added, in order
};
// Adds one requisition to the process, all in one transaction that first
// locks the quotation: what another buyer changed since the sheet read it
// (winners obtained, every quote closed, orders) refuses it; with approval
// levels on (approvalCompany, the company whose rules apply, not null) the
// row is checked against the requisitions the process holds under that
// lock, so two buyers adding at once are checked one after the other.
// Then it links the row, has the server create its quote rows and adds
// its contract suppliers of company through insertParticipant. A refusal
// or a failure anywhere leaves the requisition pending and the quotation
// as it was; failures propagate.
AddOutcome addRequisition(plat::Database &db, const Requisition &row, const QVariant &processYear,
                          const QVariant &processNumber, const QVariant &quotationId,
                          const QVariant &company, const QVariant &approvalCompany,
                          const std::function<void(const QVariant &material,
                                                   const QVariant &supplier)> &insertParticipant);

} // namespace picking
