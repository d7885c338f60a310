/*
 * Helpers that build and rewrite SQL text for the search dialogs. They turn a column, an operator
 * and typed text into a WHERE line on the search parameter plus the value to bind, and
 * LigaValorPesquisa binds that value to a query. They place such a line, or an ORDER BY, between
 * the marker lines of a statement, toggle a title sort in free SQL text, and build a filter's test
 * and real commands. Typed numbers and dates are parsed, and item lists are converted to and from
 * comma text. Only constant static tables are shared, and only LigaValorPesquisa changes anything
 * outside its return value.
 */
#include "C_PesquisaSql.h"

#include "app/Error.h"
#include "data/Query.h"
#include "dialect/Dialect.h"

#include <QRegularExpression>

using plat::sqltext::orderByMarker;
using plat::sqltext::quoteIdentifier;
using plat::sqltext::whereMarker;

namespace {

// Exact match against the six comparison operators; Contendo, Iniciado and Finalizado are not
// comparisons.
bool Comparacao(const QString &Operador) {
    static const QStringList comparisons = {QStringLiteral("="),  QStringLiteral("<"),
                                            QStringLiteral("<="), QStringLiteral(">"),
                                            QStringLiteral(">="), QStringLiteral("<>")};
    return comparisons.contains(Operador);
}

} // namespace

bool TipoNumerico(plat::FieldType Tipo) {
    return Tipo == plat::FieldType::Integer || Tipo == plat::FieldType::LargeInt ||
           Tipo == plat::FieldType::Float || Tipo == plat::FieldType::Numeric;
}

bool TipoData(plat::FieldType Tipo) {
    return Tipo == plat::FieldType::Date || Tipo == plat::FieldType::DateTime;
}

// The column as text for a text comparison: strings as they are, dates in DD/MM/YYYY so typed
// dates can match, anything else cast to text.
QString ColunaComoTexto(const QString &Campo, plat::FieldType Tipo) {
    const QString column = quoteIdentifier(Campo);
    switch (Tipo) {
    case plat::FieldType::String:
        return column;
    case plat::FieldType::Date:
    case plat::FieldType::DateTime:
        return QStringLiteral("TO_CHAR(%1, 'DD/MM/YYYY')").arg(column);
    default:
        return QStringLiteral("CAST(%1 AS text)").arg(column);
    }
}

PredicadoPesquisa MontaPredicado(const QString &Operador, const QString &Valor) {
    // The value is trimmed: Iniciado with " ab " gives LIKE on the parameter with ab%; an operator
    // not listed throws.
    const QString value = Valor.trimmed();
    const QString param = QLatin1Char(':') + ParametroPesquisa;
    if (Operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + param, QLatin1Char('%') + value + QLatin1Char('%')};
    if (Operador == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + param, value + QLatin1Char('%')};
    if (Operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + param, QLatin1Char('%') + value};
    if (Comparacao(Operador))
        return {Operador + QLatin1Char(' ') + param, value};
    throw plat::Error(QStringLiteral("Operador inválido: %1").arg(Operador));
}

CondicaoPesquisa MontaCondicaoPesquisa(const QString &Campo, plat::FieldType Tipo,
                                       const QString &Operador, FormaComparacao Forma,
                                       const QString &Texto) {
    // An exact comparison on a numeric or date column compares the column itself against the
    // converted value; the predicate is built with an empty value because only its text is used.
    if (Forma == FormaComparacao::Identico && Comparacao(Operador) &&
        (TipoNumerico(Tipo) || TipoData(Tipo))) {
        const QString predicate = MontaPredicado(Operador, QString()).Texto;
        return {QStringLiteral("WHERE ") + quoteIdentifier(Campo) + QLatin1Char(' ') + predicate,
                ValorDigitado(Texto, Tipo),
                TipoData(Tipo) ? plat::FieldType::Date : plat::FieldType::Numeric};
    }
    // Every other case compares the column as text, with both sides upper- or lower-cased when
    // that form is chosen.
    const QString column = ColunaComoTexto(Campo, Tipo);
    QString form;
    QString value;
    switch (Forma) {
    case FormaComparacao::Maiusculas:
        form = QStringLiteral("Upper(%1)").arg(column);
        value = Texto.toUpper();
        break;
    case FormaComparacao::Minusculas:
        form = QStringLiteral("Lower(%1)").arg(column);
        value = Texto.toLower();
        break;
    case FormaComparacao::Identico:
        form = column;
        value = Texto;
        break;
    }
    const PredicadoPesquisa predicate = MontaPredicado(Operador, value);
    return {QStringLiteral("WHERE ") + form + QLatin1Char(' ') + predicate.Texto,
            predicate.Valor.isEmpty() ? QVariant() : QVariant(predicate.Valor),
            plat::FieldType::String};
}

void LigaValorPesquisa(plat::Query &Query, const CondicaoPesquisa &Condicao) {
    plat::Param &param = Query.paramByName(ParametroPesquisa);
    // The type is set before the value, and a null value clears the parameter.
    param.setDataType(Condicao.Tipo);
    if (Condicao.Valor.isNull())
        param.clear();
    else
        param.setValue(Condicao.Valor);
}

QString NumeroDigitado(const QString &Texto) {
    QString text = Texto.trimmed();
    // A single comma with no dot becomes the decimal point: 1,5 gives 1.5; 1.234,5 and 1e3 give an
    // empty string.
    if (text.count(u',') == 1 && !text.contains(u'.'))
        text.replace(u',', u'.');
    // Digits as the server reads a number: no grouping, no exponent.
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return plain.match(text).hasMatch() ? text : QString();
}

QVariant ValorDigitado(const QString &Texto, plat::FieldType Tipo) {
    // Blank text gives a null value, which LigaValorPesquisa binds as a cleared parameter.
    if (Texto.trimmed().isEmpty())
        return {};
    if (TipoData(Tipo)) {
        const QDate date = DataDigitada(Texto);
        if (!date.isValid())
            throw plat::Error(QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA"));
        return date;
    }
    if (TipoNumerico(Tipo)) {
        const QString number = NumeroDigitado(Texto);
        if (number.isEmpty())
            throw plat::Error(
                QStringLiteral("Valor Inválido!\nNúmero esperado: %1").arg(Texto.trimmed()));
        // Numbers are returned as the normalised text and are not converted; other types keep the
        // text as typed, untrimmed.
        return number;
    }
    return Texto;
}

QStringList ComCondicaoPesquisa(const QStringList &Linhas, const QString &Linha) {
    QStringList lines = Linhas;
    int where = plat::sqltext::lastMarkerLine(lines, whereMarker);
    const int order = plat::sqltext::lastMarkerLine(lines, orderByMarker);
    // With no WHERE marker the line goes before the ORDER BY marker, or at the end when there is
    // none.
    if (where < 0)
        where = order < 0 ? int(lines.size()) : order;
    else if (order > where)
        lines.remove(where, order - where);
    lines.insert(where, whereMarker);
    lines.insert(where + 1, Linha);
    return lines;
}

QStringList OrdenadaPorCampo(const QStringList &Linhas, const QString &Campo) {
    QStringList lines = Linhas;
    const int order = plat::sqltext::lastMarkerLine(lines, orderByMarker);
    // Everything from the last ORDER BY marker on is dropped, including any order clause after it.
    if (order >= 0)
        lines.remove(order, lines.size() - order);
    lines << orderByMarker << QStringLiteral("ORDER BY ") + quoteIdentifier(Campo);
    return lines;
}

QString OrdenadaPorTitulo(const QString &Sql, const QString &Campo) {
    const QString field = quoteIdentifier(Campo);
    // The text as one block that ends in a line break.
    const QString text = Sql + u'\n';
    const plat::sqltext::Match w = plat::sqltext::findKeyword(text, QStringLiteral("where"));
    const plat::sqltext::Match o = plat::sqltext::findKeyword(text, QStringLiteral("order by"));
    // The index of the line break added above, which ends the condition and order parts.
    const qsizetype end = text.size() - 1;
    QString head;
    QString condition;
    QString order;
    // A WHERE counts only when it comes before ORDER BY; the condition runs from just past the
    // keyword up to ORDER BY or the end.
    if (w.found() && (!o.found() || w.position < o.position)) {
        head = text.left(w.position);
        // The +1 skips the one character that follows the keyword.
        const qsizetype from = w.position + w.length + 1;
        condition = text.mid(from, (o.found() ? o.position : end) - from);
    } else {
        head = o.found() ? text.left(o.position) : text;
    }
    if (o.found()) {
        const qsizetype from = o.position + o.length + 1;
        order = text.mid(from, end - from);
    }

    // Blanks at the end of the head would pile up, one per click.
    while (head.endsWith(u' ') || head.endsWith(u'\t'))
        head.chop(1);
    QString sorted = head;
    if (!condition.trimmed().isEmpty())
        sorted = plat::sqltext::append(sorted, QStringLiteral(" where ") + condition.trimmed());
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    // The toggle relies on the tagged clause: the first click on a field adds ASC with its tag,
    // the next finds that text and gives DESC, and the one after finds no ASC tag and gives ASC
    // again.
    const QString direction = text.contains(QStringLiteral(" order by ") + field + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    if (order != field)
        sorted = plat::sqltext::append(sorted, QStringLiteral(" order by ") + field + direction);
    return sorted;
}

SecoesFiltro SeparaSecoes(const QStringList &Linhas) {
    const int where = plat::sqltext::lastMarkerLine(Linhas, whereMarker);
    const int order = plat::sqltext::lastMarkerLine(Linhas, orderByMarker);
    SecoesFiltro sections;
    // Ordem holds the last ORDER BY marker and everything after it.
    if (order >= 0)
        sections.Ordem = Linhas.mid(order);
    const int end = where >= 0 ? where : order;
    // Inicio stops before the WHERE marker, or before the ORDER BY marker when there is no WHERE
    // marker, so any old condition is left out of both sections.
    sections.Inicio = end >= 0 ? Linhas.mid(0, end) : Linhas;
    return sections;
}

QString ClausulaOrdemFiltro(const QStringList &Entradas) {
    static const QString desc = QStringLiteral(" desc");
    QStringList orderList;
    for (const QString &item : Entradas) {
        const QString entry = item.trimmed();
        // A trailing " desc" in any case is kept: "DATA DESC" gives the quoted DATA followed by
        // desc.
        if (entry.endsWith(desc, Qt::CaseInsensitive))
            orderList << quoteIdentifier(entry.left(entry.size() - desc.size()).trimmed()) + desc;
        else
            orderList << quoteIdentifier(entry);
    }
    // With no entries the clause is empty, so no ORDER BY marker is added either.
    if (orderList.isEmpty())
        return {};
    return orderByMarker + QStringLiteral(" order by ") + orderList.join(u',');
}

ComandoFiltro MontaComandoFiltro(const QString &SqlPrincipal, const QString &Condicao,
                                 const QString &ClausulaOrdem) {
    const QString wrapped =
        plat::dialect::subquery(SqlPrincipal, QStringLiteral("SELECT * FROM ( "));
    using plat::sqltext::append;
    ComandoFiltro result;
    // Teste adds 1 = 0, so it runs the whole condition and order without returning rows; for X > 1
    // it ends in where X > 1 and 1 = 0.
    result.Teste = Condicao.isEmpty()
                       ? append(wrapped, QStringLiteral(" where 1 = 0"))
                       : append(append(wrapped, QStringLiteral(" where ") + Condicao),
                                QStringLiteral(" and 1 = 0"));
    result.Teste = append(result.Teste, ClausulaOrdem);
    result.Comando =
        Condicao.isEmpty() ? wrapped : append(wrapped, QStringLiteral(" where ") + Condicao);
    result.Comando = append(result.Comando, ClausulaOrdem);
    return result;
}

QString TextoLiteral(const QString &Texto) {
    QString text = Texto;
    // Single quotes are doubled: it's becomes 'it''s'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString ParaCommaText(const QStringList &Itens) {
    QStringList items;
    for (const QString &item : Itens) {
        // An item is quoted when it is empty or holds whitespace, a comma or a double quote, with
        // its inner quotes doubled: a, "b c" and an empty item give a,"b c","".
        bool quote = item.isEmpty();
        for (QChar c : item)
            if (c.isSpace() || c == u',' || c == u'"')
                quote = true;
        if (quote) {
            QString inner = item;
            inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            items << QLatin1Char('"') + inner + QLatin1Char('"');
        } else {
            items << item;
        }
    }
    return items.join(u',');
}

// Reverses ParaCommaText. Whitespace also ends an unquoted item, so a b gives two items, and a,,b
// gives a, an empty item and b; empty text gives an empty list.
QStringList DeCommaText(const QString &Texto) {
    QStringList items;
    const int n = int(Texto.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && Texto[i].isSpace())
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (Texto[i] == u'"') {
            ++i;
            while (i < n) {
                if (Texto[i] == u'"') {
                    // A doubled quote inside quotes stands for one quote; a single one closes the
                    // item.
                    if (i + 1 < n && Texto[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Texto[i++];
            }
        } else {
            // An unquoted item stops at a comma or a blank without consuming it; the separator is
            // skipped below.
            while (i < n && Texto[i] != u',' && !Texto[i].isSpace())
                item += Texto[i++];
        }
        items << item;
        skipBlanks();
        if (i < n && Texto[i] == u',') {
            ++i;
            skipBlanks();
        }
    }
    return items;
}

QDate DataDigitada(const QString &Texto) {
    const QString text = Texto.trimmed();
    // One- or two-digit day and month and a four-digit year, separated by slashes.
    const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    // QDate rejects impossible dates such as day 31 of month 2, so the caller sees them as
    // invalid.
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}
