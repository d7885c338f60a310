#include "SupplierSearch.h"

#include "app/Error.h"
#include "data/SqlText.h"

namespace suppliersearch {

namespace {

// The suppliers of the process's materials and of their family and group.
const char *const SuggestedUnion = R"SQL(SELECT /*PRG #7128*/ MF.CODIGO_FORNECEDOR
                                 FROM DORVA_MAT.MATERIAL_FORNECEDOR MF
                                WHERE MF.CODIGO_MATERIAL IN
                                      (SELECT /*PRG #7128*/ S.CODIGO_MATERIAL
                                         FROM DORVA_MAT.SOLICITACAO_COMPRA S
                                        WHERE S.ano_processo = :ano_processo
                                          AND S.numero_processo = :numero_processo)
                               UNION ALL
                               SELECT /*PRG #7128*/ GF.CODIGO_FORNECEDOR
                                 FROM DORVA_MAT.GRUPO_FORNECEDOR GF
                                 JOIN DORVA_MAT.MATERIAL M
                                   ON M.CODIGO_FAMILIA = GF.CODIGO_FAMILIA
                                  AND M.CODIGO_GRUPO = GF.CODIGO_GRUPO
                                 JOIN DORVA_MAT.SOLICITACAO_COMPRA S
                                   ON S.CODIGO_MATERIAL = M.CODIGO_MATERIAL
                                WHERE S.ano_processo = :ano_processo
                                  AND S.numero_processo = :numero_processo)SQL";

const char *const ListHead = R"SQL(SELECT /*PRG #7128*/ * FROM (
SELECT /*PRG #7128*/ F.codigo_fornecedor "Fornecedor",
       nvl(F.razao_social, ' ') "Razão Social",
       nvl(F.Nome_Fantasia, ' ') "Nome Fantasia",
       DORVA.SO_NUMERO(f.cgc) "CNPJ",
       SUBSTR(CASE WHEN F.tipo_pessoa = 'J' THEN DORVA.FORMATA_CNPJ(f.cgc)
                   ELSE DORVA.FORMATA_CPF(f.cgc) END, 1, 20) CNPJ_FORMATADO
  FROM DORVA_MAT.FORNECEDOR F
  JOIN DORVA_VEN.V_ENTIDADE e ON F.id_entidade = e.id_entidade
 WHERE DORVA_MAT.SITUACAO_FORNECEDOR(F.codigo_fornecedor) <> 'B'
   AND F.codigo_fornecedor %1 (%2)
   AND NOT EXISTS (SELECT /*PRG #7128*/ 1
                     FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
                    WHERE CF.id_cotacao_compra = :id_cotacao_compra
                      AND CF.codigo_fornecedor = F.codigo_fornecedor))SQL";

// The supplier's own columns of "Todos", in the field list's order.
const char *const OthersColumns[] = {"F.CODIGO_FORNECEDOR", "F.RAZAO_SOCIAL", "F.NOME_FANTASIA",
                                     "F.CGC"};

QStringList searchLines(const QString &text) {
    return text.split(u'\n');
}

// Scans from the end, so the last occurrence wins; -1 when the marker is absent.
int lastLineHolding(const QStringList &lines, const QString &marker) {
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

// Every public builder checks its indices here before indexing fields, operators or OthersColumns.
void checkPositions(int field, int op) {
    if (field < 0 || field >= fields().size() || op < 0 || op >= operators().size())
        throw plat::Error(QStringLiteral("Campo ou operador de pesquisa inválido."));
}

// Keeps the where marker and drops every line after it up to the order marker, so a new search
// replaces the previous condition instead of stacking on it. Example: [head, W, old, O] becomes
// [head, W, cond, O]. A missing order marker (-1) also fails the check.
QStringList withCondition(const QStringList &statement, const QString &condition) {
    QStringList lines = statement;
    const int where = lastLineHolding(lines, plat::sqltext::whereMarker);
    const int order = lastLineHolding(lines, plat::sqltext::orderByMarker);
    if (where < 0 || order < where)
        throw plat::Error(QStringLiteral("Marcadores da pesquisa não encontrados."));
    lines.erase(lines.begin() + where, lines.begin() + order);
    lines.insert(where, plat::sqltext::whereMarker);
    lines.insert(where + 1, condition);
    return lines;
}

} // namespace

// The order matches ListHead's aliases and OthersColumns, since a field is passed by its index
// here.
const QStringList &fields() {
    static const QStringList list = {QStringLiteral("Fornecedor"), QStringLiteral("Razão Social"),
                                     QStringLiteral("Nome Fantasia"), QStringLiteral("CNPJ")};
    return list;
}

// The three LIKE operators come first, which searchValue's op <= 2 test relies on.
const QStringList &operators() {
    static const QStringList list = {
        QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
        QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
    return list;
}

QStringList suggestedSql() {
    QStringList lines = searchLines(
        QString::fromUtf8(ListHead).arg(QStringLiteral("IN"), QString::fromUtf8(SuggestedUnion)) +
        QStringLiteral(") SUGERIDOS"));
    // The condition goes after ") SUGERIDOS", so it filters the outer select by its quoted
    // aliases.
    lines << plat::sqltext::whereMarker << plat::sqltext::orderByMarker;
    return lines;
}

QStringList othersSql() {
    QStringList lines = searchLines(QString::fromUtf8(ListHead).arg(
        QStringLiteral("NOT IN"), QString::fromUtf8(SuggestedUnion)));
    lines << plat::sqltext::whereMarker << QStringLiteral(") TODOS")
          << plat::sqltext::orderByMarker;
    return lines;
}

// For "Finalizado" and value V this gives "LIKE ('%'|| V )". Any other operator is written as
// operator, space, value.
QString predicate(const QString &op, const QString &value) {
    if (op == QStringLiteral("Contendo"))
        return QStringLiteral("LIKE ('%'|| ") + value + QStringLiteral(" ||'%')");
    if (op == QStringLiteral("Iniciado"))
        return QStringLiteral("LIKE ( ") + value + QStringLiteral(" ||'%')");
    if (op == QStringLiteral("Finalizado"))
        return QStringLiteral("LIKE ('%'|| ") + value + QStringLiteral(" )");
    return op + u' ' + value;
}

QString digitsOnly(const QString &text) {
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

QVariant searchValue(int field, int op, const QString &text) {
    checkPositions(field, op);
    // The CNPJ field keeps only digits ("12.345/0001-90" gives "12345000190"); other fields are
    // upper-cased to meet the UPPER of the column.
    const QString value = field == CnpjField ? digitsOnly(text) : text.toUpper();
    if (value.isEmpty())
        return op <= 2 ? QVariant(QStringLiteral("")) : QVariant();
    return value;
}

QStringList withSuggestedSearch(const QStringList &statement, int field, int op) {
    checkPositions(field, op);
    // The code is a number: compared by its text, as the product does.
    const QString column = QStringLiteral("CAST(%1 AS varchar)")
                               .arg(plat::sqltext::quoteIdentifier(fields().at(field)));
    // The alias is quoted because the display names hold spaces and accents.
    return withCondition(statement, QStringLiteral("WHERE UPPER(") + column + QStringLiteral(") ") +
                                        predicate(operators().at(op),
                                                  QStringLiteral("CAST(:pParametro AS varchar)")));
}

QStringList withOthersSearch(const QStringList &statement, int field, int op) {
    checkPositions(field, op);
    const QString column =
        field == CnpjField
            ? QStringLiteral("DORVA.SO_NUMERO(F.CGC)")
            : QStringLiteral("UPPER(CAST(%1 AS varchar))").arg(QLatin1String(OthersColumns[field]));
    return withCondition(statement, QStringLiteral("AND ") + column + u' ' +
                                        predicate(operators().at(op),
                                                  QStringLiteral("CAST(:pParametro AS varchar)")) +
                                        QStringLiteral(") TODOS"));
}

QStringList orderedBy(const QStringList &statement, const QString &fieldName) {
    QStringList lines = statement;
    // Without an order marker the new clause is only appended. Otherwise the old ORDER BY after
    // the marker goes along with it.
    const int order = lastLineHolding(lines, plat::sqltext::orderByMarker);
    if (order >= 0)
        lines.erase(lines.begin() + order, lines.end());
    lines << plat::sqltext::orderByMarker
          << QStringLiteral("ORDER BY ") + plat::sqltext::quoteIdentifier(fieldName);
    return lines;
}

} // namespace suppliersearch
