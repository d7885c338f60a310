#include "ComparisonStatement.h"

#include "data/Field.h"
#include "data/Query.h"

#include <QRegularExpression>

namespace comparison {

namespace {

// One participant field: what a participant's quote row (CM) or header
// (CF) gives. The sheet shows, for each participant, the greatest over the
// material's quote rows of that row's value when the row is the
// participant's and of a neutral value when it is another's: 0 for the
// numbers (so a null or negative number reads 0 once another participant
// quotes the material), null for the rest, read as nullType.
struct Source {
    const char *stem;
    const char *value;
    const char *nullType; // nullptr: the neutral value is 0
};

// The converted total is built apart: it needs the parameters.
const char *const ConvertedTotal = "VALOR_TOTAL_CONVERTIDO";

const Source Sources[] = {
    {"UNIDADE_COMPRA", "CM.CODIGO_UNIDADE_MEDIDA", "TEXT"},
    {"QUANTIDADE", "CM.QUANTIDADE", nullptr},
    {"QUANTIDADE_COMPRA", "CM.QUANTIDADE_COMPRA", nullptr},
    {"VALOR_UNITARIO", "CM.VALOR_UNITARIO", nullptr},
    {"TIPO_IMPOSTO", "CASE WHEN CM.TIPO_IMPOSTO = 'P' THEN '%' ELSE '$' END", "TEXT"},
    {"PERCENTUAL_ICMS", "CM.PERCENTUAL_ICMS", nullptr},
    {"VALOR_IMPOSTO", "CM.VALOR_IMPOSTO", nullptr},
    {"VALOR_ICMS_ST", "CM.VALOR_ICMS_ST", nullptr},
    {"VALOR_ACRESCIMO", "CM.VALOR_ACRESCIMO", nullptr},
    {"VALOR_DESCONTO", "CM.VALOR_DESCONTO", nullptr},
    {"VALOR_TOTAL", "CM.VALOR_TOTAL", nullptr},
    {ConvertedTotal,
     "CASE WHEN :converter = 'N' THEN CM.VALOR_TOTAL"
     " ELSE ROUND(CM.VALOR_TOTAL * CF.CURRENCY_VALUE, 2) END",
     nullptr},
    {"ENCERRADA", "CF.ENCERRADA", "NUMERIC"},
    {"PRAZO_ENTREGA", "CM.PRAZO_ENTREGA", nullptr},
    {"MARCA", "CM.MARCA", "TEXT"},
    {"CODIGO_MOEDA", "CF.CODIGO_MOEDA", "NUMERIC"},
    {"VENCEDOR", "CM.VENCEDOR", nullptr},
};

const QString PercentStem = QStringLiteral("PERCENTUAL_MENOR_VALOR");

// The material's own fields, in the order the statement selects them.
const char *const MaterialFields =
    "CODIGO_MATERIAL, NOME_MATERIAL, CODIGO_UNIDADE_MEDIDA, ID_TIPO_MATERIAL_BRC,"
    " DESC_TIPO_MATERIAL_BRC, QUANTIDADE_SOLICITACAO, QTDE_CONVERTIDA_SOLICITACAO,"
    " MARCA_SOLICITACAO, VENCEDOR, MENOR_VALOR, ITENS_BRC_RASTREADO";

QString n(int participant) {
    return QString::number(participant);
}

QString alias(int participant) {
    return u'V' + n(participant);
}

// The lines of a block of SQL, each indented by `spaces`.
QStringList block(const QString &sql, int spaces) {
    QStringList lines = sql.split(u'\n');
    const QString indent(spaces, u' ');
    for (QString &line : lines)
        line.prepend(indent);
    return lines;
}

// The process's quotation, for its participants (CF).
const char *const ProcessQuotation = R"SQL( WHERE CF.ID_COTACAO_COMPRA = (SELECT C.ID_COTACAO_COMPRA
                                 FROM DORVA_MAT.COTACAO_COMPRA C
                                WHERE C.ANO_PROCESSO = :ano_processo
                                  AND C.NUMERO_PROCESSO = :numero_processo))SQL";

// The innermost level V of one participant (%1 the selected fields, %2
// its number): its quote rows, one per material (ORDEM numbers a
// quotation's participants 1 to N), with its currency's value taken once
// rather than per row.
const char *const ParticipantRows = R"SQL(SELECT CM.CODIGO_MATERIAL
%1
  FROM (SELECT CF.ID_COTACAO_COMPRA_FORNECEDOR, CF.ENCERRADA, CF.CODIGO_MOEDA,
               CASE WHEN :converter = 'N' THEN NULL
               ELSE DORVA_FIN.VALOR_INDICE(CF.CODIGO_MOEDA, :data_base) END CURRENCY_VALUE
          FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
%3
           AND CF.ORDEM = %2
        OFFSET 0) CF
  JOIN DORVA_MAT.COTACAO_COMPRA_MATERIAL CM
    ON CM.ID_COTACAO_COMPRA_FORNECEDOR = CF.ID_COTACAO_COMPRA_FORNECEDOR
OFFSET 0)SQL";

// How many quote rows each material has, whatever their participant.
const char *const QuoteCount = R"SQL(SELECT CM.CODIGO_MATERIAL, COUNT(*) QUOTE_ROWS
  FROM DORVA_MAT.COTACAO_COMPRA_MATERIAL CM
  JOIN DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
    ON CF.ID_COTACAO_COMPRA_FORNECEDOR = CM.ID_COTACAO_COMPRA_FORNECEDOR
%1
 GROUP BY CM.CODIGO_MATERIAL)SQL";

// The middle level X, one row per requisition line of the process, and the
// outer level's grouping of it, one row per material with what its
// requisitions add up to. The quotation unit and its factor are taken once
// per line (OFFSET 0 keeps them from being copied into each expression
// that reads them).
const char *const MaterialLevel =
    R"SQL(SELECT X.CODIGO_MATERIAL, X.NOME_MATERIAL, X.CODIGO_UNIDADE_MEDIDA,
       X.ID_TIPO_MATERIAL_BRC, X.DESC_TIPO_MATERIAL_BRC
     , SUM(X.QUANTIDADE_SOLICITACAO) QUANTIDADE_SOLICITACAO
     , SUM(X.QTDE_CONVERTIDA_SOLICITACAO) QTDE_CONVERTIDA_SOLICITACAO
     , MAX(X.MARCA_SOLICITACAO) MARCA_SOLICITACAO
     , SUM(DECODE(X.id_tipo_material_brc, NULL, 0, 1)) OVER() ITENS_BRC_RASTREADO
  FROM (SELECT R.CODIGO_MATERIAL, R.NOME_MATERIAL, R.QUANTIDADE_SOLICITACAO,
               R.CODIGO_UNIDADE_MEDIDA, R.ID_TIPO_MATERIAL_BRC, R.DESC_TIPO_MATERIAL_BRC
             , CASE WHEN R.CONVERSION_FACTOR = 1 THEN R.QUANTIDADE_SOLICITACAO
                    ELSE R.QUANTIDADE_SOLICITACAO / R.CONVERSION_FACTOR END QTDE_CONVERTIDA_SOLICITACAO
             , R.ANO_SOLICITACAO, R.NUMERO_SOLICITACAO, R.MARCA_SOLICITACAO
          FROM (SELECT R.*, DORVA_MAT.F_FATOR_CONVERSAO_COMPRA(R.CODIGO_MATERIAL, R.CODIGO_UNIDADE_MEDIDA) CONVERSION_FACTOR
                  FROM (SELECT S.CODIGO_MATERIAL
                             , SUBSTR(M.NOME, 0, 250) NOME_MATERIAL
                             , S.QUANTIDADE QUANTIDADE_SOLICITACAO
                             , PKG_COTACAO_COMPRA_MATERIAL.RETORNA_UNIDADE_COTACAO(C.ID_COTACAO_COMPRA, S.CODIGO_MATERIAL, MAX(S.CODIGO_UNIDADE_MEDIDA)) CODIGO_UNIDADE_MEDIDA
                             , M.ID_TIPO_MATERIAL_BRC
                             , B.DESCRICAO DESC_TIPO_MATERIAL_BRC
                             , S.ANO_SOLICITACAO
                             , S.NUMERO_SOLICITACAO
                             , S.MARCA MARCA_SOLICITACAO
                          FROM DORVA_MAT.SOLICITACAO_COMPRA S
                          JOIN DORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = S.CODIGO_MATERIAL
                          JOIN DORVA_MAT.COTACAO_COMPRA C
                            ON S.ANO_PROCESSO = C.ANO_PROCESSO AND S.NUMERO_PROCESSO = C.NUMERO_PROCESSO
                          LEFT JOIN DORVA_MAT.BRC_TIPO_MATERIAL B
                            ON B.ID_TIPO_MATERIAL_BRC = M.ID_TIPO_MATERIAL_BRC
                         WHERE C.ANO_PROCESSO = :ano_processo
                           AND C.NUMERO_PROCESSO = :numero_processo
                         GROUP BY S.CODIGO_MATERIAL, SUBSTR(M.NOME, 0, 250), S.QUANTIDADE,
                                  S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO, S.MARCA,
                                  M.CODIGO_UNIDADE_MEDIDA, C.ID_COTACAO_COMPRA,
                                  M.ID_TIPO_MATERIAL_BRC, B.DESCRICAO
                       ) R
                OFFSET 0) R
       ) X
 GROUP BY X.CODIGO_MATERIAL, X.NOME_MATERIAL, X.CODIGO_UNIDADE_MEDIDA,
          X.ID_TIPO_MATERIAL_BRC, X.DESC_TIPO_MATERIAL_BRC)SQL";

// A participant's field as the sheet reads it (see Source): the greatest
// of its own value and, when another participant quotes the material, 0.
QString participantValue(const Source &s, int participant) {
    const QString value = alias(participant) + u'.' + QLatin1String(s.stem);
    if (s.nullType)
        return QStringLiteral("CAST(%1 AS %2)").arg(value, QLatin1String(s.nullType));
    return QStringLiteral("GREATEST(%1, CASE WHEN QUOTES.QUOTE_ROWS > NVL2(%2.CODIGO_MATERIAL,"
                          " 1, 0) THEN 0 END)")
        .arg(value, alias(participant));
}

QStringList participantRows(int participant) {
    QStringList fields;
    for (const Source &s : Sources)
        fields << QStringLiteral("     , %1 %2").arg(QLatin1String(s.value), QLatin1String(s.stem));
    return QString::fromLatin1(ParticipantRows)
        .arg(fields.join(u'\n'), n(participant),
             block(QString::fromLatin1(ProcessQuotation), 8).join(u'\n'))
        .split(u'\n');
}

// A subquery joined to the materials by their code.
QStringList joined(const QStringList &subquery, const QString &name) {
    QStringList lines{QStringLiteral("  LEFT JOIN (")};
    lines << block(subquery.join(u'\n'), 8);
    lines << QStringLiteral("       ) %1 ON %1.CODIGO_MATERIAL = X.CODIGO_MATERIAL").arg(name);
    return lines;
}

// Each material with every participant's fields beside it (Y), then its
// lowest converted total (Z); each level is computed once (OFFSET 0), not
// copied into the expressions that read it.
QStringList participantLevel(int participants) {
    QStringList lines{QStringLiteral("SELECT X.CODIGO_MATERIAL, X.NOME_MATERIAL, "
                                     "X.CODIGO_UNIDADE_MEDIDA,"),
                      QStringLiteral("       X.ID_TIPO_MATERIAL_BRC, X.DESC_TIPO_MATERIAL_BRC,"),
                      QStringLiteral("       X.QUANTIDADE_SOLICITACAO, "
                                     "X.QTDE_CONVERTIDA_SOLICITACAO,"),
                      QStringLiteral("       X.MARCA_SOLICITACAO, X.ITENS_BRC_RASTREADO")};
    // The highest participant that won the material.
    QStringList winners;
    for (int p = participants; p >= 1; --p)
        winners << QStringLiteral("WHEN %1.VENCEDOR = 1 THEN %2").arg(alias(p), n(p));
    lines << (participants > 0
                  ? QStringLiteral("     , CASE %1 ELSE 0 END VENCEDOR").arg(winners.join(u' '))
                  : QStringLiteral("     , 0 VENCEDOR"));
    for (int p = 1; p <= participants; ++p)
        for (const Source &s : Sources)
            lines << QStringLiteral("     , %1 %2")
                         .arg(participantValue(s, p), field(QLatin1String(s.stem), p));
    lines << QStringLiteral("  FROM (");
    lines << block(QString::fromLatin1(MaterialLevel), 8);
    lines << QStringLiteral("       ) X");
    if (participants > 0) {
        lines << joined(
            QString::fromLatin1(QuoteCount).arg(QString::fromLatin1(ProcessQuotation)).split(u'\n'),
            QStringLiteral("QUOTES"));
    }
    for (int p = 1; p <= participants; ++p)
        lines << joined(participantRows(p), alias(p));
    lines << QStringLiteral(" OFFSET 0");
    return lines;
}

QStringList lowestLevel(int participants) {
    QStringList totals;
    for (int p = 1; p <= participants; ++p)
        // PostgreSQL's LEAST skips nulls: the zero totals are left out as
        // nulls, and no total at all gives 0.
        totals << QStringLiteral("NULLIF(Y.%1, 0)").arg(field(QLatin1String(ConvertedTotal), p));
    QStringList lines;
    lines << (participants > 0 ? QStringLiteral("SELECT Y.*, COALESCE(LEAST(%1), 0) MENOR_VALOR")
                                     .arg(totals.join(QStringLiteral(", ")))
                               : QStringLiteral("SELECT Y.*, 0 MENOR_VALOR"))
          << QStringLiteral("  FROM (");
    lines << block(participantLevel(participants).join(u'\n'), 8);
    lines << QStringLiteral("       ) Y") << QStringLiteral(" OFFSET 0");
    return lines;
}

// How far a converted total stands above (or, negative, below) the lowest.
QString percentAboveLeast(int participant) {
    const QString v = QStringLiteral("Z.%1").arg(field(QLatin1String(ConvertedTotal), participant));
    const QString m = QStringLiteral("Z.MENOR_VALOR");
    return QStringLiteral("CASE WHEN %1 = 0 THEN NULL WHEN %1 = %2 THEN 0"
                          " WHEN %1 > %2 THEN (%1 - %2) * 100 / %2"
                          " WHEN %1 < %2 THEN (100 - %1 * 100 / %2) * (-1) ELSE 0 END %3")
        .arg(v, m, field(PercentStem, participant));
}

} // namespace

QString field(const QString &stem, int n) {
    return stem + u'_' + QString::number(n);
}

int participantOf(const QString &fieldName) {
    static const QRegularExpression suffix(QStringLiteral("_([1-9][0-9]*)$"));
    const QRegularExpressionMatch match = suffix.match(fieldName);
    if (!match.hasMatch())
        return 0;
    const QString stem = fieldName.left(match.capturedStart()).toUpper();
    return participantStems().contains(stem) ? match.captured(1).toInt() : 0;
}

const QStringList &participantStems() {
    static const QStringList stems = [] {
        QStringList out;
        for (const Source &s : Sources) {
            out << QLatin1String(s.stem);
            if (qstrcmp(s.stem, ConvertedTotal) == 0)
                out << PercentStem;
        }
        return out;
    }();
    return stems;
}

const QStringList &closedReadOnlyStems() {
    static const QStringList stems = {
        QStringLiteral("UNIDADE_COMPRA"),  QStringLiteral("QUANTIDADE_COMPRA"),
        QStringLiteral("VALOR_UNITARIO"),  QStringLiteral("TIPO_IMPOSTO"),
        QStringLiteral("PERCENTUAL_ICMS"), QStringLiteral("VALOR_IMPOSTO"),
        QStringLiteral("VALOR_ICMS_ST"),   QStringLiteral("VALOR_ACRESCIMO"),
        QStringLiteral("VALOR_DESCONTO"),  QStringLiteral("PRAZO_ENTREGA"),
        QStringLiteral("MARCA"),           QStringLiteral("CODIGO_MOEDA"),
    };
    return stems;
}

const QList<WrittenField> &writtenFields() {
    static const QList<WrittenField> fields = {
        {QStringLiteral("QUANTIDADE"), QStringLiteral("QUANTIDADE")},
        {QStringLiteral("QUANTIDADE_COMPRA"), QStringLiteral("QUANTIDADE_COMPRA")},
        {QStringLiteral("VALOR_UNITARIO"), QStringLiteral("VALOR_UNITARIO")},
        {QStringLiteral("VALOR_IMPOSTO"), QStringLiteral("VALOR_IMPOSTO")},
        {QStringLiteral("PERCENTUAL_ICMS"), QStringLiteral("PERCENTUAL_ICMS")},
        {QStringLiteral("TIPO_IMPOSTO"), QStringLiteral("TIPO_IMPOSTO")},
        {QStringLiteral("VALOR_TOTAL"), QStringLiteral("VALOR_TOTAL")},
        {QStringLiteral("PRAZO_ENTREGA"), QStringLiteral("PRAZO_ENTREGA")},
        {QStringLiteral("MARCA"), QStringLiteral("MARCA")},
        {QStringLiteral("VALOR_ACRESCIMO"), QStringLiteral("VALOR_ACRESCIMO")},
        {QStringLiteral("VALOR_DESCONTO"), QStringLiteral("VALOR_DESCONTO")},
        {QStringLiteral("VALOR_ICMS_ST"), QStringLiteral("VALOR_ICMS_ST")},
    };
    return fields;
}

QString quoteRowTable() {
    return QStringLiteral("DORVA_MAT.COTACAO_COMPRA_MATERIAL");
}

void declareWrittenColumns(plat::Query &q) {
    for (plat::Field *f : q.fields()) {
        const int n = participantOf(f->fieldName());
        if (n == 0)
            continue;
        const QString stem = f->fieldName().chopped(QString::number(n).size() + 1);
        for (const WrittenField &w : writtenFields())
            if (stem.compare(w.stem, Qt::CaseInsensitive) == 0)
                f->setSourceColumn(quoteRowTable(), w.column);
    }
}

QStringList statement(int participants) {
    participants = qMax(0, participants);
    QStringList lines;
    const QStringList own = QString::fromLatin1(MaterialFields).split(QStringLiteral(", "));
    lines << (QStringLiteral("SELECT Z.") + own.join(QStringLiteral("\n     , Z."))).split(u'\n');
    for (int p = 1; p <= participants; ++p)
        for (const Source &s : Sources) {
            lines << QStringLiteral("     , Z.%1").arg(field(QLatin1String(s.stem), p));
            if (qstrcmp(s.stem, ConvertedTotal) == 0)
                lines << QStringLiteral("     , ") + percentAboveLeast(p);
        }
    lines << QStringLiteral("  FROM (");
    lines << block(lowestLevel(participants).join(u'\n'), 9);
    lines << QStringLiteral("       ) Z") << QStringLiteral(" ORDER BY Z.NOME_MATERIAL");
    return lines;
}

QStringList itemUpdate() {
    QStringList sets;
    QStringList checks;
    for (const WrittenField &f : writtenFields()) {
        sets << QStringLiteral("       %1 = :%1").arg(f.column);
        // Compared as the comparison statement reads it: the tax type as
        // its sign, a null number as 0 (it reads 0 once another participant
        // quotes the material).
        if (f.column == u"TIPO_IMPOSTO")
            checks << QStringLiteral("   AND CASE WHEN TIPO_IMPOSTO = 'P' THEN '%' ELSE '$' END"
                                     " IS NOT DISTINCT FROM :OLD_TIPO_IMPOSTO");
        else if (f.column == u"MARCA")
            checks << QStringLiteral("   AND MARCA IS NOT DISTINCT FROM :OLD_MARCA");
        else
            checks << QStringLiteral(
                          "   AND COALESCE(%1, 0) = COALESCE(CAST(:OLD_%1 AS NUMERIC), 0)")
                          .arg(f.column);
    }
    sets << QStringLiteral("       CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA");
    QStringList lines;
    lines << QStringLiteral("UPDATE DORVA_MAT.COTACAO_COMPRA_MATERIAL /*PRG#7131*/")
          << QStringLiteral("   SET") + sets.join(QStringLiteral(",\n")).mid(6)
          << QStringLiteral(" WHERE ID_COTACAO_COMPRA_FORNECEDOR = :ID_COTACAO_COMPRA_FORNECEDOR")
          << QStringLiteral("   AND CODIGO_MATERIAL = :CODIGO_MATERIAL");
    lines << checks;
    // Only while the participant's quote is open: a quote another buyer
    // closed keeps the prices its total was summed from. The share lock
    // holds a close back until this write is committed, and a close
    // committed first leaves the row unchanged, which the writer refuses.
    lines << QStringLiteral("   AND EXISTS (SELECT 1 FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR F")
          << QStringLiteral("                WHERE F.ID_COTACAO_COMPRA_FORNECEDOR ="
                            " :ID_COTACAO_COMPRA_FORNECEDOR")
          << QStringLiteral("                  AND COALESCE(F.ENCERRADA, 0) = 0 FOR SHARE)");
    return lines.join(u'\n').split(u'\n');
}

} // namespace comparison
