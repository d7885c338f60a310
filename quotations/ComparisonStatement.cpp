#include "ComparisonStatement.h"

#include <QRegularExpression>

namespace comparison {

namespace {

// One participant field of the innermost level: what a participant's quote
// row (CM) or header (CF) gives, and the neutral value of the other
// participants' rows.
struct Source {
    const char *stem;
    const char *value;
    const char *neutral;
};

// The converted total is built apart: it needs the parameters.
const char *const ConvertedTotal = "VALOR_TOTAL_CONVERTIDO";

const Source Sources[] = {
    {"UNIDADE_COMPRA", "CM.CODIGO_UNIDADE_MEDIDA", "NULL"},
    {"QUANTIDADE", "CM.QUANTIDADE", "0"},
    {"QUANTIDADE_COMPRA", "CM.QUANTIDADE_COMPRA", "0"},
    {"VALOR_UNITARIO", "CM.VALOR_UNITARIO", "0"},
    {"TIPO_IMPOSTO", "CASE WHEN CM.TIPO_IMPOSTO = 'P' THEN '%' ELSE '$' END", "NULL"},
    {"PERCENTUAL_ICMS", "CM.PERCENTUAL_ICMS", "0"},
    {"VALOR_IMPOSTO", "CM.VALOR_IMPOSTO", "0"},
    {"VALOR_ICMS_ST", "CM.VALOR_ICMS_ST", "0"},
    {"VALOR_ACRESCIMO", "CM.VALOR_ACRESCIMO", "0"},
    {"VALOR_DESCONTO", "CM.VALOR_DESCONTO", "0"},
    {"VALOR_TOTAL", "CM.VALOR_TOTAL", "0"},
    {ConvertedTotal,
     "CASE WHEN :converter = 'N' THEN CM.VALOR_TOTAL"
     " ELSE ROUND(CM.VALOR_TOTAL * DORVA_FIN.VALOR_INDICE(CF.CODIGO_MOEDA, :data_base), 2) END",
     "0"},
    {"ENCERRADA", "CF.ENCERRADA", "NULL"},
    {"PRAZO_ENTREGA", "CM.PRAZO_ENTREGA", "0"},
    {"MARCA", "CM.MARCA", "NULL"},
    {"CODIGO_MOEDA", "CF.CODIGO_MOEDA", "NULL"},
    {"VENCEDOR", "CM.VENCEDOR", "0"},
};

const QString PercentStem = QStringLiteral("PERCENTUAL_MENOR_VALOR");

QString n(int participant) {
    return QString::number(participant);
}

// The innermost level V: one row per participant quote row of the process,
// carrying values only in its own participant's fields.
QStringList innerLevel(int participants) {
    QStringList lines;
    lines << QStringLiteral("                 SELECT CM.CODIGO_MATERIAL");
    for (int p = 1; p <= participants; ++p)
        for (const Source &s : Sources)
            lines << QStringLiteral(
                         "                      , CASE WHEN CF.ORDEM = %1 THEN %2 ELSE %3 "
                         "END %4")
                         .arg(n(p), QLatin1String(s.value), QLatin1String(s.neutral),
                              field(QLatin1String(s.stem), p));
    lines << QStringLiteral("                   FROM DORVA_MAT.COTACAO_COMPRA_MATERIAL CM")
          << QStringLiteral("                   JOIN DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF")
          << QStringLiteral("                     ON CF.ID_COTACAO_COMPRA_FORNECEDOR = "
                            "CM.ID_COTACAO_COMPRA_FORNECEDOR")
          << QStringLiteral("                   JOIN DORVA_MAT.COTACAO_COMPRA C")
          << QStringLiteral("                     ON C.ID_COTACAO_COMPRA = CF.ID_COTACAO_COMPRA")
          << QStringLiteral("                  WHERE C.ANO_PROCESSO = :ano_processo")
          << QStringLiteral("                    AND C.NUMERO_PROCESSO = :numero_processo");
    return lines;
}

// The middle level X: one row per requisition line of the process.
QStringList middleLevel(int participants) {
    const QString unit =
        QStringLiteral("PKG_COTACAO_COMPRA_MATERIAL.RETORNA_UNIDADE_COTACAO(C.ID_COTACAO_COMPRA, "
                       "S.CODIGO_MATERIAL, MAX(S.CODIGO_UNIDADE_MEDIDA))");
    const QString factor =
        QStringLiteral("DORVA_MAT.F_FATOR_CONVERSAO_COMPRA(S.CODIGO_MATERIAL, %1)").arg(unit);
    QStringList lines;
    lines << QStringLiteral("         SELECT S.CODIGO_MATERIAL")
          << QStringLiteral("              , SUBSTR(M.NOME, 0, 250) NOME_MATERIAL")
          << QStringLiteral("              , S.QUANTIDADE QUANTIDADE_SOLICITACAO")
          << QStringLiteral("              , %1 CODIGO_UNIDADE_MEDIDA").arg(unit)
          << QStringLiteral("              , M.ID_TIPO_MATERIAL_BRC")
          << QStringLiteral("              , B.DESCRICAO DESC_TIPO_MATERIAL_BRC")
          << QStringLiteral("              , CASE WHEN %1 = 1 THEN S.QUANTIDADE"
                            " ELSE S.QUANTIDADE / %1 END QTDE_CONVERTIDA_SOLICITACAO")
                 .arg(factor)
          << QStringLiteral("              , S.ANO_SOLICITACAO")
          << QStringLiteral("              , S.NUMERO_SOLICITACAO")
          << QStringLiteral("              , S.MARCA MARCA_SOLICITACAO");
    for (int p = 1; p <= participants; ++p)
        for (const Source &s : Sources) {
            const QString name = field(QLatin1String(s.stem), p);
            lines << QStringLiteral("              , MAX(V.%1) %1").arg(name);
        }
    if (participants > 0) {
        QStringList winners;
        QStringList totals;
        for (int p = 1; p <= participants; ++p) {
            winners << QStringLiteral("WHEN V.%1 = 1 THEN %2")
                           .arg(field(QStringLiteral("VENCEDOR"), p), n(p));
            // PostgreSQL's LEAST skips nulls: the zero totals are left out
            // as nulls, and no total at all gives 0.
            totals << QStringLiteral("NULLIF(MAX(V.%1), 0)")
                          .arg(field(QLatin1String(ConvertedTotal), p));
        }
        lines << QStringLiteral("              , MAX(CASE %1 ELSE 0 END) VENCEDOR")
                     .arg(winners.join(u' '))
              << QStringLiteral("              , COALESCE(LEAST(%1), 0) MENOR_VALOR")
                     .arg(totals.join(QStringLiteral(", ")));
    } else {
        lines << QStringLiteral("              , 0 VENCEDOR")
              << QStringLiteral("              , 0 MENOR_VALOR");
    }
    lines << QStringLiteral("           FROM DORVA_MAT.SOLICITACAO_COMPRA S")
          << QStringLiteral(
                 "           JOIN DORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = S.CODIGO_MATERIAL")
          << QStringLiteral("           JOIN DORVA_MAT.COTACAO_COMPRA C")
          << QStringLiteral("             ON S.ANO_PROCESSO = C.ANO_PROCESSO AND S.NUMERO_PROCESSO "
                            "= C.NUMERO_PROCESSO")
          << QStringLiteral("           LEFT JOIN DORVA_MAT.BRC_TIPO_MATERIAL B")
          << QStringLiteral("             ON B.ID_TIPO_MATERIAL_BRC = M.ID_TIPO_MATERIAL_BRC")
          << QStringLiteral("           LEFT JOIN (");
    lines << innerLevel(participants);
    lines << QStringLiteral("                ) V ON V.CODIGO_MATERIAL = S.CODIGO_MATERIAL")
          << QStringLiteral("          WHERE C.ANO_PROCESSO = :ano_processo")
          << QStringLiteral("            AND C.NUMERO_PROCESSO = :numero_processo")
          << QStringLiteral(
                 "          GROUP BY S.CODIGO_MATERIAL, SUBSTR(M.NOME, 0, 250), S.QUANTIDADE,")
          << QStringLiteral("                   S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO, S.MARCA,")
          << QStringLiteral("                   M.CODIGO_UNIDADE_MEDIDA, C.ID_COTACAO_COMPRA,")
          << QStringLiteral("                   M.ID_TIPO_MATERIAL_BRC, B.DESCRICAO");
    return lines;
}

// How far a converted total stands above (or, negative, below) the lowest.
QString percentAboveLeast(int participant) {
    const QString v =
        QStringLiteral("MAX(X.%1)").arg(field(QLatin1String(ConvertedTotal), participant));
    const QString m = QStringLiteral("MAX(X.MENOR_VALOR)");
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

QStringList statement(int participants) {
    participants = qMax(0, participants);
    QStringList lines;
    lines
        << QStringLiteral("SELECT X.CODIGO_MATERIAL") << QStringLiteral("     , X.NOME_MATERIAL")
        << QStringLiteral("     , X.CODIGO_UNIDADE_MEDIDA")
        << QStringLiteral("     , X.ID_TIPO_MATERIAL_BRC")
        << QStringLiteral("     , X.DESC_TIPO_MATERIAL_BRC")
        << QStringLiteral("     , SUM(X.QUANTIDADE_SOLICITACAO) QUANTIDADE_SOLICITACAO")
        << QStringLiteral("     , SUM(X.QTDE_CONVERTIDA_SOLICITACAO) QTDE_CONVERTIDA_SOLICITACAO")
        << QStringLiteral("     , MAX(X.MARCA_SOLICITACAO) MARCA_SOLICITACAO")
        << QStringLiteral("     , MAX(X.VENCEDOR) VENCEDOR")
        << QStringLiteral("     , MAX(X.MENOR_VALOR) MENOR_VALOR")
        << QStringLiteral(
               "     , SUM(DECODE(X.id_tipo_material_brc, NULL, 0, 1)) OVER() ITENS_BRC_RASTREADO");
    for (int p = 1; p <= participants; ++p)
        for (const Source &s : Sources) {
            lines << QStringLiteral("     , MAX(X.%1) %1").arg(field(QLatin1String(s.stem), p));
            if (qstrcmp(s.stem, ConvertedTotal) == 0)
                lines << QStringLiteral("     , ") + percentAboveLeast(p);
        }
    lines << QStringLiteral("  FROM (");
    lines << middleLevel(participants);
    lines << QStringLiteral("       ) X")
          << QStringLiteral(
                 " GROUP BY X.CODIGO_MATERIAL, X.NOME_MATERIAL, X.CODIGO_UNIDADE_MEDIDA,")
          << QStringLiteral("          X.ID_TIPO_MATERIAL_BRC, X.DESC_TIPO_MATERIAL_BRC")
          << QStringLiteral(" ORDER BY X.NOME_MATERIAL");
    return lines;
}

QStringList itemUpdate() {
    QStringList sets;
    QStringList checks;
    for (const WrittenField &f : writtenFields()) {
        sets << QStringLiteral("       %1 = :%1").arg(f.column);
        // Compared as the comparison statement reads it.
        const QString current =
            f.column == u"TIPO_IMPOSTO"
                ? QStringLiteral("CASE WHEN TIPO_IMPOSTO = 'P' THEN '%' ELSE '$' END")
                : f.column;
        checks << QStringLiteral("   AND %1 IS NOT DISTINCT FROM :OLD_%2").arg(current, f.column);
    }
    sets << QStringLiteral("       CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA");
    QStringList lines;
    lines << QStringLiteral("UPDATE DORVA_MAT.COTACAO_COMPRA_MATERIAL /*PRG#7131*/")
          << QStringLiteral("   SET") + sets.join(QStringLiteral(",\n")).mid(6)
          << QStringLiteral(" WHERE ID_COTACAO_COMPRA_FORNECEDOR = :ID_COTACAO_COMPRA_FORNECEDOR")
          << QStringLiteral("   AND CODIGO_MATERIAL = :CODIGO_MATERIAL");
    lines << checks;
    return lines.join(u'\n').split(u'\n');
}

} // namespace comparison
