/*
 * Builds the requisition's SQL texts as lists of lines, and opens them when asked. Each builder
 * fills its variable parts with arg and passes the text to toServer, which puts in the dialect's
 * SYSDATE and user and splits the text into lines. openStatement binds named parameters and opens
 * the query. canChangeCommitment is the only function here that runs its own statement; the other
 * builders return lines whose parameters the caller must bind.
 */
#include "RequisitionSql.h"

#include "U_DORVA.h"
#include "data/Query.h"
#include "dialect/Dialect.h"

#include <QRegularExpression>

namespace RequisitionSql {

// withSysdate runs before the user is replaced. Only the exact form TRIM(USER), with a word
// boundary before TRIM, is rewritten. Splitting on '\n' turns text built with embedded newlines
// into one list entry per line.
QStringList toServer(const QString &text) {
    // USER stands only where the statements of this unit write it.
    static const QRegularExpression user(QStringLiteral("\\bTRIM\\(USER\\)"));
    QString sql = plat::dialect::withSysdate(text);
    sql.replace(user, QStringLiteral("TRIM(%1)").arg(plat::dialect::user));
    return sql.split(u'\n');
}

// Each key of params is bound by name, and the query is opened before it is returned, so the
// caller can read rows at once. The caller owns the query through the unique_ptr.
std::unique_ptr<plat::Query> openStatement(const QStringList &sql, const QVariantMap &params) {
    auto q = newQuery(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q->paramByName(it.key()).setValue(it.value());
    q->open();
    return q;
}

// Matches the employee to the database user without regard to case. The right is granted only when
// the first column exists, is not null and equals 1; no row, a null or any other value means no
// right.
bool canChangeCommitment() {
    auto q = openStatement(
        {QStringLiteral("SELECT /*PRG #1597*/ f.alterar_empenho_solicit_compra Empenho"),
         QStringLiteral("  FROM dorva_rh.funcionario f"),
         QStringLiteral(" WHERE UPPER(f.Username) = UPPER(:username)")},
        {{QStringLiteral("username"), UsuarioBanco()}});
    return !q->isEmpty() && !q->field(0).isNull() && q->field(0).asFloat() == 1;
}

// fromView decides whether alias A is the warehouse view or the table. Only materials of active
// groups where the current user has SOLICITA_COMPRA = 1 are returned, and :COD_MATERIAL must
// always be bound. stockOnly keeps materials without direct application, with a null counted as 0.
// withWarehouse adds :CODIGO_ALMOXARIFADO, which must then be bound as well.
QStringList materialStock(bool fromView, bool stockOnly, bool withWarehouse) {
    QString sql =
        QStringLiteral(
            "SELECT /*PRG #1597*/ DISTINCT M.codigo_familia, M.codigo_grupo, M.codigo_material,\n"
            "       M.codigo_almoxarifado, nvl(M.aplicacao_direta,0) as aplicacao_direta,\n"
            "       M.tipo_material, E.Ativo, M.NOME\n"
            "  FROM DORVA_MAT.ESTOQUE E\n"
            "  LEFT JOIN DORVA_MAT.ENDERECO_ALMOXARIFADO EA\n"
            "    ON E.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO,\n"
            "       %1 A, DORVA_MAT.GRUPO G, DORVA_MAT.GRUPO_USUARIO U, DORVA_MAT.MATERIAL M\n"
            " WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO\n"
            "   AND E.CODIGO_MATERIAL = M.CODIGO_MATERIAL\n"
            "   AND M.CODIGO_FAMILIA = G.CODIGO_FAMILIA\n"
            "   AND M.CODIGO_GRUPO = G.CODIGO_GRUPO\n"
            "   AND M.CODIGO_GRUPO = U.CODIGO_GRUPO\n"
            "   AND U.CODIGO_FAMILIA = G.CODIGO_FAMILIA\n"
            "   AND M.CODIGO_MATERIAL = :COD_MATERIAL\n"
            "   AND U.USUARIO = TRIM(USER)\n"
            "   AND G.ATIVO = 1\n"
            "   AND U.SOLICITA_COMPRA = 1")
            .arg(fromView ? QStringLiteral("DORVA_MAT.V_ALMOXARIFADO")
                          : QStringLiteral("DORVA_MAT.ALMOXARIFADO"));
    if (stockOnly)
        sql += QStringLiteral("\n AND nvl(M.APLICACAO_DIRETA,0) = 0");
    if (withWarehouse)
        sql += QStringLiteral("\n AND E.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO");
    // ORDER BY is appended last so that the optional conditions above stay inside the WHERE
    // clause.
    sql += QStringLiteral("\n ORDER BY M.NOME");
    return toServer(sql);
}

// Returns TIPO from every history row that shares the material's latest DATA, so equal dates can
// give several rows. A material with no history gives no rows.
QStringList materialBlocked() {
    return toServer(QStringLiteral(
        "SELECT /*PRG# 2073*/ H.TIPO\n"
        "  FROM DORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H\n"
        " WHERE H.CODIGO_MATERIAL = :codigo_material\n"
        "   AND H.DATA = (SELECT MAX(H2.DATA) FROM DORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H2\n"
        "                  WHERE H2.CODIGO_MATERIAL = H.CODIGO_MATERIAL)"));
}

// The material condition is the dialect's decodeZero of :codigo_material against e.codigo_material
// rather than a plain equality. The caller binds :codigo_empresa and :codigo_almoxarifado.
QStringList checkWarehouse() {
    return toServer(QStringLiteral("SELECT DISTINCT A.Nome, A.Codigo_Almoxarifado, E.ativo\n"
                                   "  FROM DORVA_MAT.v_Almoxarifado A, dorva_mat.estoque E\n"
                                   " WHERE codigo_empresa = :codigo_empresa\n"
                                   "   AND A.codigo_almoxarifado = E.codigo_almoxarifado\n"
                                   "   AND E.codigo_material = %1\n"
                                   "   AND A.codigo_almoxarifado = :codigo_almoxarifado")
                        .arg(plat::dialect::decodeZero(QStringLiteral("codigo_material"),
                                                       QStringLiteral("e.codigo_material"))));
}

// Both warehouse markers come from decodeZero on :codigo_almoxarifado. %1, the warehouse passed to
// the figures functions, falls back through nvl from the stock row to the material; %2, in the
// WHERE clause, compares against the material's warehouse. The current month's consumption runs
// from the first of the month to SYSDATE; the previous month's runs from its first day to its
// last. The nvl calls make each pending, average and price figure read 0 instead of null. Callers
// bind the material, warehouse, company and the requisition's date, year and number.
QStringList stockPanel() {
    // W, the warehouse of the figures: the requisition's, or the stock row's
    // (the material's standard one) when it has none.
    return toServer(
        QStringLiteral(
            "SELECT /*prg #1597*/\n"
            "       dorva_mat.estoque_atual_almoxarifado(m.codigo_material, %1, SYSDATE) "
            "estoque_atual,\n"
            "       nvl(e.estoque_minimo, m.estoque_minimo) estoque_minimo,\n"
            "       nvl(e.estoque_maximo, m.estoque_maximo) estoque_maximo,\n"
            "       dorva_mat.saidas(m.codigo_material, trunc(SYSDATE, 'MONTH'), SYSDATE,\n"
            "                        a.codigo_empresa) consumo_mes_atual,\n"
            "       dorva_mat.saidas(m.codigo_material, add_months(trunc(SYSDATE, 'MONTH'), - 1),\n"
            "                        last_day(add_months(SYSDATE, - 1)), a.codigo_empresa)\n"
            "           consumo_mes_anterior,\n"
            "       nvl(pkg_solicitacao_compra.consumo_medio_trimestre(m.codigo_material,\n"
            "           :data_solicitacao, a.codigo_empresa),0) consumo_medio_trimestral,\n"
            "       nvl(pkg_solicitacao_compra.quantidade_solicitacao(m.codigo_material, %1,\n"
            "           :codigo_empresa, :data_solicitacao, :ano_solicitacao,\n"
            "           :numero_solicitacao),0) qtde_solicitacao_pendente,\n"
            "       nvl(pkg_ordem_compra.quantidade_pendente(m.codigo_material,\n"
            "           :codigo_empresa),0) oc_pendente,\n"
            "       nvl(pkg_solicitacao_compra.valor_ultima_compra(m.codigo_material,\n"
            "           :data_solicitacao, :codigo_empresa),0) preco_ultima_compra\n"
            "  FROM dorva_mat.material m\n"
            "  LEFT JOIN dorva_mat.estoque e ON e.codigo_material = m.codigo_material\n"
            "  JOIN dorva_mat.almoxarifado a ON a.codigo_almoxarifado = m.codigo_almoxarifado\n"
            " WHERE m.codigo_material = :codigo_material\n"
            "   AND nvl(e.codigo_almoxarifado, m.codigo_almoxarifado) = %2\n"
            "   AND e.ativo = 1")
            .arg(plat::dialect::decodeZero(QStringLiteral("codigo_almoxarifado"),
                                           QStringLiteral("nvl(e.codigo_almoxarifado, "
                                                          "m.codigo_almoxarifado)")),
                 plat::dialect::decodeZero(QStringLiteral("codigo_almoxarifado"),
                                           QStringLiteral("m.codigo_almoxarifado"))));
}

// The result is a parenthesised condition that can be ANDed in: the alias's company is the given
// one, or one whose FILIAL row lists it as CODIGO_EMPRESA_FILIAL. One bind serves both uses, e.g.
// ("CC", "codigo_empresa") gives "(CC.CODIGO_EMPRESA = :codigo_empresa OR CC.CODIGO_EMPRESA IN
// (SELECT ... = :codigo_empresa))".
QString companyAccount(const QString &alias, const QString &param) {
    return QStringLiteral(
               "(%1.CODIGO_EMPRESA = :%2 OR %1.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA"
               " FROM DORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :%2))")
        .arg(alias, param);
}

// Gives one row per ledger account of the company whose CONTA is the commitment code. X counts
// each account's cost objects: POSSUI_OBJETO_CUSTO is that count, or 0 when there are none. The
// cost object and its description are filled in only when the count is exactly 1, so an account
// with objects 7 and 9 gives 2 and nulls. Ordering by account code puts the lowest account first.
QStringList ledgerAccount() {
    return toServer(
        QStringLiteral(
            "SELECT /*PRG #1597*/ E.CODIGO_EMPENHO, CC.POSSUI_CENTRO_CUSTO,\n"
            "       NVL(X.QUANTIDADE, 0) POSSUI_OBJETO_CUSTO,\n"
            "       CASE WHEN X.QUANTIDADE = 1 THEN X.OBJETO END CODIGO_OBJETO_CUSTO,\n"
            "       CC.CODIGO_CONTA_CONTABIL, CC.CONTA, OC.DESCRICAO\n"
            "  FROM DORVA_GER.EMPENHO E\n"
            "  JOIN DORVA_FIS.CONTA_CONTABIL CC ON CC.CONTA = E.CODIGO_EMPENHO AND %1\n"
            "  LEFT JOIN (SELECT CO.CODIGO_CONTA_CONTABIL, COUNT(*) QUANTIDADE,\n"
            "                    MIN(CO.CODIGO_OBJETO_CUSTO) OBJETO\n"
            "               FROM DORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO\n"
            "              GROUP BY CO.CODIGO_CONTA_CONTABIL) X\n"
            "    ON X.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL\n"
            "  LEFT JOIN DORVA_GER.OBJETO_CUSTO OC\n"
            "    ON OC.CODIGO_OBJETO_CUSTO = CASE WHEN X.QUANTIDADE = 1 THEN X.OBJETO END\n"
            " WHERE E.CODIGO_EMPENHO = :codigo_empenho\n"
            " ORDER BY CC.CODIGO_CONTA_CONTABIL")
            .arg(companyAccount(QStringLiteral("CC"), QStringLiteral("codigo_empresa"))));
}

// Branch '0' lists active financial commitments that have a childless ledger account of the
// company. It yields rows only when no account configured for the group has such a ledger account;
// the NOT EXISTS does not depend on P. Branch '1' lists the configured accounts, plus every active
// commitment when the material's group allows all consumption accounts. It keeps those whose
// ledger account belongs to the company and has no children.
QStringList checkAccountingAccount(bool withLastLine, bool forSearch) {
    const QString companyPayroll =
        companyAccount(QStringLiteral("CC"), QStringLiteral("CODIGO_EMPRESA")) +
        QStringLiteral("\n   AND PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0");
    // The accounts configured for the group: its consumption rows and, unless
    // it allows every account, its own.
    const QString configured =
        QStringLiteral("SELECT E.DESCRICAO, E.CODIGO_EMPENHO\n"
                       "  FROM DORVA_MAT.GRUPO_OBJETO_EMPENHO GOE\n"
                       "  JOIN DORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = GOE.CODIGO_EMPENHO\n"
                       "  LEFT JOIN DORVA_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = "
                       "GOE.CODIGO_OBJETO_CUSTO\n"
                       " WHERE GOE.CODIGO_FAMILIA = :CODIGO_FAMILIA\n"
                       "   AND GOE.CODIGO_GRUPO = :CODIGO_GRUPO\n"
                       "UNION\n"
                       "SELECT E.DESCRICAO, E.CODIGO_EMPENHO\n"
                       "  FROM DORVA_MAT.GRUPO G\n"
                       "  JOIN DORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = G.CODIGO_EMPENHO\n"
                       " WHERE G.CODIGO_FAMILIA = :CODIGO_FAMILIA\n"
                       "   AND G.CODIGO_GRUPO = :CODIGO_GRUPO\n"
                       "   AND NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0");
    // With forSearch off, the three search conditions are empty and leave the statement unchanged.
    // When it is on, the all-accounts branch compares the description as stored, while the other
    // two branches trim and upper-case both sides.
    const QString financialSearch =
        forSearch
            ? QStringLiteral("\n   AND TRIM(UPPER(P.DESCRICAO)) LIKE TRIM(UPPER(:WORDSEARCH))")
            : QString();
    const QString allSearch =
        forSearch ? QStringLiteral("\n   AND p.descricao like :wordsearch") : QString();
    const QString groupSearch =
        forSearch
            ? QStringLiteral("\n   AND TRIM(UPPER(Y.DESCRICAO)) LIKE TRIM(UPPER(:WORDSEARCH))")
            : QString();
    // QString::arg replaces every occurrence of each marker, so %2 and %4 are used twice with one
    // value each. forSearch narrows the outer select to distinct description and code columns,
    // named for display.
    QString sql =
        QStringLiteral(
            "SELECT %1\n"
            "  FROM (SELECT /*PRG #1597*/ P.DESCRICAO \"DESCRIÇÃO\", P.CODIGO_EMPENHO \"CÓDIGO\",\n"
            "               '0' MENSAGEM\n"
            "          FROM DORVA_GER.EMPENHO P, DORVA_FIS.CONTA_CONTABIL CC\n"
            "         WHERE CC.CONTA = P.CODIGO_EMPENHO\n"
            "           AND P.ATIVO = 1\n"
            "           AND P.TIPO_EMPENHO_FINANCEIRO = 1\n"
            "           AND %2%3\n"
            "           AND NOT EXISTS (SELECT 1\n"
            "                             FROM (%4) X, DORVA_FIS.CONTA_CONTABIL C2\n"
            "                            WHERE C2.CONTA = X.CODIGO_EMPENHO\n"
            "                              AND %5\n"
            "                              AND "
            "PKG_CONTA_CONTABIL.POSSUI_FILHOS(C2.CODIGO_CONTA_CONTABIL) = 0)\n"
            "        UNION ALL\n"
            "        SELECT Y.DESCRICAO, Y.CODIGO_EMPENHO, '1'\n"
            "          FROM (%4\n"
            "                UNION\n"
            "                SELECT P.DESCRICAO, P.CODIGO_EMPENHO\n"
            "                  FROM DORVA_GER.EMPENHO P\n"
            "                 WHERE P.ATIVO = 1%6\n"
            "                   AND EXISTS (SELECT 1 FROM DORVA_MAT.MATERIAL M, DORVA_MAT.GRUPO G\n"
            "                                WHERE M.CODIGO_MATERIAL = :codigo_material\n"
            "                                  AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
            "                                  AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
            "                                  AND G.PERMITE_TODAS_CONTAS_CONSUMO = 1)) Y,\n"
            "               DORVA_FIS.CONTA_CONTABIL CC\n"
            "         WHERE CC.CONTA = Y.CODIGO_EMPENHO\n"
            "           AND %2%7) T")
            .arg(forSearch ? QStringLiteral("DISTINCT T.\"DESCRIÇÃO\" \"Descrição\", T.\"CÓDIGO\" "
                                            "\"Código\"")
                           : QStringLiteral("T.*"),
                 companyPayroll, financialSearch, configured,
                 companyAccount(QStringLiteral("C2"), QStringLiteral("CODIGO_EMPRESA")), allSearch,
                 groupSearch);
    // Narrows the combined rows to a single commitment, which is bound as :CODIGO_EMPENHO.
    if (withLastLine)
        sql += QStringLiteral("\nWHERE T.\"CÓDIGO\" = :CODIGO_EMPENHO");
    // In the order of the codes, so a stock requisition takes the lowest.
    sql += forSearch ? QStringLiteral("\nORDER BY 1") : QStringLiteral("\nORDER BY T.\"CÓDIGO\"");
    return toServer(sql);
}

} // namespace RequisitionSql
