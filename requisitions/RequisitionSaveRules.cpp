/*
 * Turns each save rule's inputs into a verdict. A nullopt lets the save go on, and a Refusal
 * carries the Portuguese message the list shows. Most rules go through refuseIf, so each one reads
 * as its refusing condition. Codes inside messages go through code(), so whole numbers print
 * without decimals. The functions share no state and read no database, so the order of the calls
 * is set only by the caller.
 */
#include "RequisitionSaveRules.h"

#include <QTime>

namespace saverules {

namespace {

// The message is built even when nothing is refused. The information flag keeps its default of
// false, so a refusal made here is an error; only materialInWarehouse sets the flag to true.
Verdict refuseIf(bool refused, const QString &message) {
    if (!refused)
        return std::nullopt;
    return Refusal{message};
}

// A code as the messages write it: no decimals for a whole number.
QString code(double value) {
    // The 'g' format with 15 significant digits drops trailing zeros: 12.0 prints as "12" and 3.5
    // as "3.5". Integers below 10^15 print in full, without an exponent.
    return QString::number(value, 'g', 15);
}

} // namespace

Verdict companyPermission(double permission) {
    return refuseIf(permission != 1,
                    QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!"));
}

Verdict accountChange(bool inserting, bool accountChanged, bool mayChangeAccount,
                      bool unifiedChart) {
    // This refuses only when editing, the account changed and the user lacks the right. An insert
    // passes whatever the other flags are.
    return refuseIf(
        !inserting && accountChanged && !mayChangeAccount,
        unifiedChart ? QStringLiteral("Usuário não tem permissão para alterar a Conta Contábil "
                                      "desta solicitação!")
                     : QStringLiteral(
                           "Usuário não tem permissão para alterar o Empenho desta solicitação!"));
}

Verdict warehouse(bool warehouseFound, double stockRowActive, double material, double company,
                  double warehouse) {
    // A missing warehouse row is reported before activity is looked at. The message names
    // warehouse, company and material in that order, e.g. warehouse 3, company 1, material 250
    // gives "O almoxarifado 3 não pertence a empresa 1, ... material 250".
    if (!warehouseFound)
        return Refusal{QStringLiteral("ATENÇÃO: O almoxarifado %1 não pertence a empresa %2, ou "
                                      "não pertence ao material %3! Por favor, verifique! ")
                           .arg(code(warehouse), code(company), code(material))};
    // Only an ATIVO of exactly 0 refuses; any other value passes.
    return refuseIf(stockRowActive == 0,
                    QStringLiteral("Operação não permitida! Almoxarifado %1 desativado para o "
                                   "Material %2! Verifique o cadastro de Materiais!")
                        .arg(code(warehouse), code(material)));
}

Verdict blockedMaterial(bool blocked) {
    return refuseIf(
        blocked,
        QStringLiteral("Não é possível realizar esta operação com um material bloqueado !"));
}

Verdict materialInWarehouse(bool usesWriteOff, bool stockRowFound) {
    // Without write-off this rule never refuses. With write-off, a missing stock row gives the one
    // refusal flagged as information.
    if (!usesWriteOff || stockRowFound)
        return std::nullopt;
    return Refusal{QStringLiteral("Material não pertence ao almoxarifado informado, verifique!"),
                   true};
}

Verdict defaultUnit(bool defaultUnitFound) {
    return refuseIf(
        !defaultUnitFound,
        QStringLiteral("ATENÇÃO: Este material não possui uma unidade conversão default !"));
}

Verdict releasedForPurchase(bool materialFound, bool releaseDateMissing, double effectsPurchase) {
    // A material that was not found and one with no release date get the same first message. Only
    // a found material with a date reaches the effectsPurchase test, where only 0 refuses.
    if (!materialFound || releaseDateMissing)
        return Refusal{QStringLiteral("ATENÇÃO: Este material não está liberado para compra.\n"
                                      "Por favor entre em contato com o Departamento de Compras.")};
    return refuseIf(effectsPurchase == 0,
                    QStringLiteral("ATENÇÃO: De acordo com a identificação deste material, ele "
                                   "não está liberado para compra ! "));
}

Verdict activeGroup(const Group &group) {
    // A group that was not found passes. A found group refuses unless active is exactly 1, so 0
    // and 2 both refuse. The four codes and names fill the message in the order family code,
    // family, group code, group.
    return refuseIf(group.found && group.active != 1,
                    QStringLiteral("Não será possível comprar este material, pois o grupo do mesmo "
                                   "está desativado! \n(FAMILIA = %1 - %2; GRUPO = %3 - %4)")
                        .arg(group.familyCode, group.family, group.groupCode, group.group));
}

std::optional<Approval> approval(const QString &approved, double confirmsPurchase,
                                 const QDateTime &serverNow) {
    // Any non-empty APROVADO, whatever its value, leaves the record alone; only an empty one gets
    // decided.
    if (!approved.isEmpty())
        return std::nullopt;
    // The approval date is the day only, as the list shows and filters it.
    if (confirmsPurchase == 0)
        return Approval{QStringLiteral("S"), QDateTime(serverNow.date(), QTime(0, 0))};
    // A confirmsPurchase of 1 leaves the requisition pending as "P" with no date. Any value other
    // than 0 or 1 falls through to nullopt.
    if (confirmsPurchase == 1)
        return Approval{QStringLiteral("P"), std::nullopt};
    return std::nullopt;
}

bool needsUserCostObject(bool accountFound, double hasCostCentre, bool costObjectMissing) {
    // This needs hasCostCentre to be exactly 1, so with a value of 2 the user's cost object is
    // never taken. keepsCostObject, which tests for nonzero, still keeps the cost object in that
    // case.
    return accountFound && hasCostCentre == 1 && costObjectMissing;
}

Verdict userCostObject(bool costObjectMissing) {
    return refuseIf(
        costObjectMissing,
        QStringLiteral(
            "ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!"));
}

Verdict costObjectOfUser(bool allowedRowFound) {
    return refuseIf(!allowedRowFound,
                    QStringLiteral("ATENÇÃO: O usuário corrente não tem permissão para utilizar o "
                                   "objeto custo informado !"));
}

Verdict quantity(double quantity) {
    // Written as a negation so that NaN is refused along with zero and negative quantities.
    return refuseIf(!(quantity > 0), QStringLiteral("A quantidade deve ser maior ZERO !"));
}

bool accountTakesCostObject(bool accountFound, double takesCostObject) {
    // This tests >= 1, so a count of 2 or more takes cost objects just as 1 does.
    return accountFound && takesCostObject >= 1;
}

Verdict costObjectOfAccount(bool allowedRowFound) {
    return refuseIf(!allowedRowFound,
                    QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! "
                                   "Verificar Tabela de Rateio! "));
}

bool keepsCostObject(bool accountFound, double hasCostCentre) {
    // Any nonzero hasCostCentre keeps the cost object, which is looser than the exact 1 that
    // needsUserCostObject requires.
    return accountFound && hasCostCentre != 0;
}

Verdict validAccount(bool validRowFound) {
    return refuseIf(
        !validRowFound,
        QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no "
                       "Módulo Financeiro! É necessário configurá-la no cadastro de Plano de "
                       "Contas! "));
}

std::optional<QString> pendingQuestion(bool inserting, double pendingRequisitions,
                                       double pendingOrders) {
    // An edit never asks. An insert asks when either figure is nonzero, e.g. 0 pending
    // requisitions and 5 pending orders still asks.
    if (!inserting || (pendingRequisitions == 0 && pendingOrders == 0))
        return std::nullopt;
    return QStringLiteral("Já existem Solicitações de Compra/Ordens de Compra pendentes deste "
                          "material. Realmente deseja continuar? ");
}

} // namespace saverules
