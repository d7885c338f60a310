/*
 * Runs the checks made before a requisition record is saved. Each query result becomes a saverules
 * verdict, and refuse shows the verdict's message and calls plat::abort. run reads material,
 * company, warehouse and type from the record, then checks in order: company permission, the right
 * to change the account, warehouse, blocked material, optional stock presence, default unit,
 * release for purchase, active group, approval, the cost object rules, quantity and account
 * validity. It ends with a confirmation question. Several steps write into the record (user,
 * account, cost object, unit, approval), so later checks read values earlier steps set.
 */
#include "RequisitionSaveChecks.h"

#include "RequisitionSql.h"
#include "U_DORVA.h"
#include "app/Error.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "windows/MessageBox.h"

#include <functional>

namespace RequisitionSaveChecks {

namespace {

using RequisitionSql::openStatement;

// A missing field or a null reads as 0. For example, a null TIPO counts as not a stock
// requisition.
double numberIn(const plat::Query &query, const char *name) {
    const plat::Field *f = query.findField(QLatin1String(name));
    return f && !f->isNull() ? f->asFloat() : 0;
}

// A refused rule tells its message and leaves the record unsaved; focus
// then puts the focus where the user corrects it.
void refuse(const saverules::Verdict &verdict, const std::function<void()> &focus = {}) {
    // An empty verdict means the rule passed, and nothing is shown. The information flag picks an
    // information box over an error box, and focus runs before plat::abort.
    if (!verdict)
        return;
    if (verdict->information)
        plat::showInformation(verdict->message);
    else
        plat::showError(verdict->message);
    if (focus)
        focus();
    plat::abort();
}

// The active commitment :codigo_empenho whose ledger account is a leaf
// account of the company :codigo_empresa (or of its parent company), with
// the columns asked for and, when given, one condition more.
QStringList leafAccountOfCompany(const QString &columns, const QString &condition) {
    // The columns go straight after SELECT. A given condition is spliced in after the active
    // filter and before the company filter, so it must begin with its own "AND". possui_filhos = 0
    // keeps only leaf accounts.
    QStringList sql{QStringLiteral("SELECT ") + columns,
                    QStringLiteral("  FROM dorva_ger.empenho e, dorva_fis.conta_contabil cc"),
                    QStringLiteral(" WHERE e.codigo_empenho = cc.conta"),
                    QStringLiteral("   AND e.codigo_empenho = :codigo_empenho"),
                    QStringLiteral("   AND e.ativo = 1")};
    if (!condition.isEmpty())
        sql << condition;
    sql << QStringLiteral("   AND ") + RequisitionSql::companyAccount(
                                           QStringLiteral("cc"), QStringLiteral("codigo_empresa"))
        << QStringLiteral("   AND pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0");
    return sql;
}

} // namespace

// The material counts as blocked only when a row exists and its first column is "B"; no row means
// not blocked.
bool materialBlocked(double material) {
    auto q = openStatement(RequisitionSql::materialBlocked(),
                           {{QStringLiteral("codigo_material"), material}});
    return !q->isEmpty() && q->field(0).asString() == QLatin1String("B");
}

// With no row, the rule gets "not found" and an ativo of 0.
saverules::Verdict warehouse(double material, double company, double warehouse) {
    auto q = openStatement(RequisitionSql::checkWarehouse(),
                           {{QStringLiteral("codigo_empresa"), company},
                            {QStringLiteral("codigo_material"), material},
                            {QStringLiteral("codigo_almoxarifado"), warehouse}});
    return saverules::warehouse(
        !q->isEmpty(), q->isEmpty() ? 0 : q->fieldByName(QStringLiteral("ativo")).asFloat(),
        material, company, warehouse);
}

// config_dorva.utiliza_grupo_contas picks the branch. At 0 or null the group's own account is
// used. At 1 the account-group table is used for the company itself or for a company listing it as
// a branch. No row gives nullopt, and with several rows the first is used.
std::optional<QVariant> stockAccount(double material, double company) {
    auto account = openStatement(
        RequisitionSql::toServer(QStringLiteral(
            "SELECT /*PRG# 2073*/ cc.conta codigo_conta_contabil\n"
            "  FROM dorva_mat.material m, dorva_mat.grupo g, dorva_fis.conta_contabil cc,\n"
            "       dorva.config_dorva cd\n"
            " WHERE m.codigo_material = :codigo_material\n"
            "   AND g.codigo_familia = m.codigo_familia\n"
            "   AND g.codigo_grupo = m.codigo_grupo\n"
            "   AND NVL(cd.utiliza_grupo_contas, 0) = 0\n"
            "   AND g.conta_contabil = cc.codigo_conta_contabil\n"
            "UNION ALL\n"
            "SELECT cc.conta\n"
            "  FROM dorva_mat.material m, dorva_mat.grupo_conta_contabil gc,\n"
            "       dorva_fis.conta_contabil cc, dorva.config_dorva cd\n"
            " WHERE m.codigo_material = :codigo_material\n"
            "   AND gc.codigo_familia = m.codigo_familia\n"
            "   AND gc.codigo_grupo = m.codigo_grupo\n"
            "   AND cd.utiliza_grupo_contas = 1\n"
            "   AND gc.conta_estoque = cc.codigo_conta_contabil\n"
            "   AND (gc.codigo_empresa = :codigo_empresa\n"
            "        or :codigo_empresa IN (SELECT f.codigo_empresa_filial FROM "
            "dorva_fis.filial f\n"
            "                                WHERE f.codigo_empresa = gc.codigo_empresa))")),
        {{QStringLiteral("codigo_material"), material},
         {QStringLiteral("codigo_empresa"), company}});
    if (account->isEmpty())
        return std::nullopt;
    return account->field(0).value();
}

// Applies only to a record being edited. It re-reads APROVADO from the stored requisition so the
// approval rule sees the database's value rather than the one loaded with the record. A missing
// row leaves the field unchanged.
void refreshApproval(plat::Query &record) {
    if (record.state() != plat::Query::State::Edit)
        return;
    auto stored = openStatement(
        {QStringLiteral("SELECT s.aprovado"),
         QStringLiteral("  FROM dorva_mat.solicitacao_compra s"),
         QStringLiteral(" WHERE s.ano_solicitacao = :ano_solicitacao"),
         QStringLiteral("   AND s.numero_solicitacao = :numero_solicitacao")},
        {{QStringLiteral("ano_solicitacao"),
          plat::rows::valueOrNull(record.fieldByName(QStringLiteral("ANO_SOLICITACAO")))},
         {QStringLiteral("numero_solicitacao"),
          plat::rows::valueOrNull(record.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")))}});
    if (!stored->isEmpty())
        record.fieldByName(QStringLiteral("APROVADO"))
            .setValue(plat::rows::valueOrNull(stored->field(0)));
}

// The employee lookup by database user name compares user names case-insensitively on both sides.
QStringList employeeStatement() {
    return {QStringLiteral("SELECT codigo_objeto_custo, codigo_funcionario"),
            QStringLiteral("  FROM DORVA_RH.Funcionario"),
            QStringLiteral(" WHERE UPPER(username) = UPPER(:username)")};
}

void run(plat::Query &record, RequisitionEditor &editor, bool usesWriteOff) {
    auto field = [&](const char *name) -> plat::Field & {
        return record.fieldByName(QLatin1String(name));
    };
    // inserting is captured before any field is written.
    const bool inserting = record.state() == plat::Query::State::Insert;
    const double material = numberIn(record, "CODIGO_MATERIAL");
    const double company = numberIn(record, "CODIGO_EMPRESA");
    const double warehouseCode = numberIn(record, "CODIGO_ALMOXARIFADO");
    const bool stock = numberIn(record, "TIPO") == 1;
    const bool unified = editor.unifiedChart();
    const bool classification = editor.classificationShown();

    // A requisition is stored only for a company the user may work in.
    refuse(saverules::companyPermission(
        openStatement({QStringLiteral("SELECT dorva.permissao_empresa(:codigo_empresa) FROM DUAL")},
                      {{QStringLiteral("codigo_empresa"), company}})
            ->field(0)
            .asFloat()));
    // The account of a stored requisition changes only with the right to,
    // read only when it changed.
    if (!inserting && field("CODIGO_EMPENHO").isChanged())
        refuse(saverules::accountChange(inserting, field("CODIGO_EMPENHO").isChanged(),
                                        RequisitionSql::canChangeCommitment(), unified));

    // A new requisition is stamped with the database user who stores it.
    if (inserting)
        field("CODIGO_USUARIO").setValue(UsuarioBanco());

    // A warehouse refusal moves the focus to the editor's warehouse control.
    refuse(warehouse(material, company, warehouseCode), [&] { editor.focusWarehouse(); });
    refuse(saverules::blockedMaterial(materialBlocked(material)));
    // With write-off in use, the material must have a stock row in the chosen warehouse.
    if (usesWriteOff) {
        auto q = openStatement(RequisitionSql::materialStock(true, stock, true),
                               {{QStringLiteral("COD_MATERIAL"), material},
                                {QStringLiteral("CODIGO_ALMOXARIFADO"), warehouseCode}});
        refuse(saverules::materialInWarehouse(true, !q->isEmpty()));
    }
    // A stock requisition is charged to the group's stock account and the
    // warehouse's cost object.
    if (stock) {
        // The account is overwritten only when one is found; otherwise the user's CODIGO_EMPENHO
        // stays.
        if (const auto account = stockAccount(material, company))
            field("CODIGO_EMPENHO").setValue(*account);
        auto costObject =
            openStatement({QStringLiteral("SELECT codigo_objeto_custo"),
                           QStringLiteral("  FROM dorva_mat.v_almoxarifado"),
                           QStringLiteral(" WHERE codigo_almoxarifado = :codigo_almoxarifado")},
                          {{QStringLiteral("codigo_almoxarifado"), warehouseCode}});
        // With no row for the warehouse, the cost object field is left as it was.
        if (!costObject->isEmpty())
            field("CODIGO_OBJETO_CUSTO_ORCAMENTO")
                .setValue(plat::rows::valueOrNull(costObject->field(0)));
    }
    auto unit = openStatement({QStringLiteral("SELECT unidade_medida_conversao"),
                               QStringLiteral("  FROM DORVA_MAT.Conversao_Unidade"),
                               QStringLiteral(" WHERE codigo_material = :codigo_material"),
                               QStringLiteral("   AND unidade_default = 1")},
                              {{QStringLiteral("codigo_material"), material}});
    refuse(saverules::defaultUnit(!unit->isEmpty()));
    // Every save overwrites the unit with the material's default conversion unit.
    field("CODIGO_UNIDADE_MEDIDA").setValue(unit->field(0).value());
    // One query serves two rules: releasedForPurchase here and the approval rule further down. An
    // empty result reads as not found, no Data_visto, and EFETUA_COMPRA 0.
    auto release =
        openStatement(RequisitionSql::toServer(QStringLiteral(
                          "SELECT SYSDATE Data_Aprovacao, NVL(I.CONFIRMA,0) CONFIRMA_COMPRA,\n"
                          "       NVL(I.COMPRA,0) EFETUA_COMPRA, M.Data_visto\n"
                          "  FROM DORVA_MAT.Material M, DORVA_MAT.Identificacao I\n"
                          " WHERE I.CODIGO_IDENTIFICACAO = M.CODIGO_IDENTIFICACAO\n"
                          "   AND M.CODIGO_MATERIAL = :codigo_material")),
                      {{QStringLiteral("codigo_material"), material}});
    refuse(saverules::releasedForPurchase(
        !release->isEmpty(),
        release->isEmpty() || release->fieldByName(QStringLiteral("Data_visto")).isNull(),
        release->isEmpty() ? 0 : release->fieldByName(QStringLiteral("EFETUA_COMPRA")).asFloat()));
    auto group =
        openStatement({QStringLiteral("SELECT /*PRG# 2076*/ f.codigo_familia, f.nome familia,"),
                       QStringLiteral("       g.codigo_grupo, g.nome grupo, g.ativo"),
                       QStringLiteral("  FROM dorva_mat.material m, dorva_mat.familia f,"),
                       QStringLiteral("       dorva_mat.grupo g"),
                       QStringLiteral(" WHERE m.codigo_material = :codigo_material"),
                       QStringLiteral("   AND f.codigo_familia = m.codigo_familia"),
                       QStringLiteral("   AND g.codigo_familia = m.codigo_familia"),
                       QStringLiteral("   AND g.codigo_grupo = m.codigo_grupo")},
                      {{QStringLiteral("codigo_material"), material}});
    // A material without a family and group row skips the active-group check.
    if (!group->isEmpty()) {
        auto text = [&](const char *name) {
            return group->fieldByName(QLatin1String(name)).asString();
        };
        refuse(saverules::activeGroup({true, group->fieldByName(QStringLiteral("ativo")).asFloat(),
                                       text("codigo_familia"), text("familia"),
                                       text("codigo_grupo"), text("grupo")}));
    }
    // The stored APROVADO must be refreshed before saverules::approval reads it.
    refreshApproval(record);
    // A result is returned only when approval changes. The date is written only when the result
    // carries one.
    if (const auto approval = saverules::approval(
            field("APROVADO").asString(),
            release->fieldByName(QStringLiteral("CONFIRMA_COMPRA")).asFloat(),
            release->fieldByName(QStringLiteral("Data_Aprovacao")).asDateTime())) {
        field("APROVADO").setValue(approval->approved);
        if (approval->approvalDate)
            field("DATA_APROVACAO").setValue(*approval->approvalDate);
    }
    // An account with a cost centre takes the user's own cost object; it
    // needs one, whether or not the user has an employee row.
    if (unified && classification) {
        auto account =
            openStatement(leafAccountOfCompany(QStringLiteral("cc.possui_centro_custo"), {}),
                          {{QStringLiteral("codigo_empenho"), numberIn(record, "CODIGO_EMPENHO")},
                           {QStringLiteral("codigo_empresa"), company}});
        // When the account needs the user's cost object, it is taken from the employee row. With
        // no employee row the field stays null, and userCostObject then refuses.
        if (saverules::needsUserCostObject(!account->isEmpty(),
                                           account->isEmpty() ? 0 : account->field(0).asFloat(),
                                           field("CODIGO_OBJETO_CUSTO_ORCAMENTO").isNull())) {
            auto employee =
                openStatement(employeeStatement(), {{QStringLiteral("username"), UsuarioBanco()}});
            if (!employee->isEmpty())
                field("CODIGO_OBJETO_CUSTO_ORCAMENTO")
                    .setValue(plat::rows::valueOrNull(
                        employee->fieldByName(QStringLiteral("codigo_objeto_custo"))));
            refuse(saverules::userCostObject(field("CODIGO_OBJETO_CUSTO_ORCAMENTO").isNull()));
        }
    }
    // This runs whether or not the chart is unified, and it also checks a cost object set just
    // above from the warehouse or the employee row.
    if (!field("CODIGO_OBJETO_CUSTO_ORCAMENTO").isNull() && classification) {
        // The user may use the cost object either through an Objeto_Custo_Funcionario link or
        // because it is the employee's own.
        auto allowed = openStatement(
            {QStringLiteral(
                 "SELECT 1 FROM DORVA_GER.Objeto_Custo_Funcionario OCF, DORVA_RH.Funcionario F"),
             QStringLiteral(" WHERE OCF.codigo_funcionario = F.codigo_funcionario"),
             QStringLiteral("   AND UPPER(F.UserName) = UPPER(:username)"),
             QStringLiteral("   AND OCF.codigo_objeto_custo = :objeto"), QStringLiteral("UNION"),
             QStringLiteral("SELECT 1 FROM DORVA_RH.Funcionario F"),
             QStringLiteral(" WHERE UPPER(F.UserName) = UPPER(:username)"),
             QStringLiteral("   AND F.codigo_objeto_custo = :objeto")},
            {{QStringLiteral("username"), UsuarioBanco()},
             {QStringLiteral("objeto"), numberIn(record, "CODIGO_OBJETO_CUSTO_ORCAMENTO")}});
        refuse(saverules::costObjectOfUser(!allowed->isEmpty()));
    }
    refuse(saverules::quantity(numberIn(record, "QUANTIDADE")));
    if (unified && classification) {
        // applyAccount reports whether the account was found and whether it takes a cost object or
        // has a cost centre. Its ledgerAccount feeds the query below.
        const RequisitionEditor::Account account =
            editor.applyAccount(numberIn(record, "CODIGO_EMPENHO"));
        if (saverules::accountTakesCostObject(account.found, account.takesCostObject)) {
            // The cost object must be active and linked to the account's ledger account.
            auto allowed = openStatement(
                {QStringLiteral("SELECT /*PRG# 2073*/ O.CODIGO_OBJETO_CUSTO"),
                 QStringLiteral("  FROM DORVA_GER.OBJETO_CUSTO O"),
                 QStringLiteral(" WHERE O.CODIGO_OBJETO_CUSTO = :codigo_objeto_custo"),
                 QStringLiteral("   AND O.ATIVO = 1"),
                 QStringLiteral(
                     "   AND EXISTS (SELECT 1 FROM dorva_fis.conta_contabil_objeto_custo co"),
                 QStringLiteral(
                     "                WHERE co.codigo_objeto_custo = O.CODIGO_OBJETO_CUSTO"),
                 QStringLiteral(
                     "                  AND co.codigo_conta_contabil = :codigo_conta_contabil)")},
                {{QStringLiteral("codigo_objeto_custo"),
                  plat::rows::valueOrNull(field("CODIGO_OBJETO_CUSTO_ORCAMENTO"))},
                 {QStringLiteral("codigo_conta_contabil"), account.ledgerAccount}});
            refuse(saverules::costObjectOfAccount(!allowed->isEmpty()));
        }
        // The cost object is cleared when keepsCostObject says the account does not keep one, so a
        // stale value is not saved.
        if (!saverules::keepsCostObject(account.found, account.hasCostCentre))
            field("CODIGO_OBJETO_CUSTO_ORCAMENTO").clear();
        // An empty account skips this check. Otherwise it must be an active leaf account of the
        // company with tipo_empenho_financeiro 1.
        if (!field("CODIGO_EMPENHO").isNull()) {
            auto valid = openStatement(
                leafAccountOfCompany(QStringLiteral("1"),
                                     QStringLiteral("   AND e.tipo_empenho_financeiro = 1")),
                {{QStringLiteral("codigo_empenho"), numberIn(record, "CODIGO_EMPENHO")},
                 {QStringLiteral("codigo_empresa"), company}});
            refuse(saverules::validAccount(!valid->isEmpty()));
        }
    }
    // The question comes after every other check. Declining it aborts the save even though all
    // rules passed.
    if (const auto question = saverules::pendingQuestion(inserting, editor.pendingRequisitions(),
                                                         editor.pendingOrders());
        question && !editor.confirm(*question))
        plat::abort();
}

} // namespace RequisitionSaveChecks
