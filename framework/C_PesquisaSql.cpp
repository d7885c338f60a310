#include "C_PesquisaSql.h"

#include "app/Error.h"
#include "data/Query.h"

#include <QRegularExpression>

namespace {

// The text with every character inside a comment, a string literal or a
// quoted identifier replaced by a blank, so keywords are only found in the
// statement itself. Block comments nest, as the server reads them.
QString MascaraTextos(const QString &Sql) {
    QString masked = Sql;
    const int n = int(Sql.size());
    int i = 0;
    auto blank = [&](int from, int to) {
        for (int k = from; k < to && k < n; ++k)
            if (masked[k] != u'\n')
                masked[k] = u' ';
    };
    while (i < n) {
        const QChar c = Sql[i];
        if (c == u'-' && i + 1 < n && Sql[i + 1] == u'-') {
            int end = int(Sql.indexOf(u'\n', i));
            if (end < 0)
                end = n;
            blank(i, end);
            i = end;
        } else if (c == u'/' && i + 1 < n && Sql[i + 1] == u'*') {
            int depth = 0;
            int k = i;
            while (k < n) {
                if (Sql[k] == u'/' && k + 1 < n && Sql[k + 1] == u'*') {
                    ++depth;
                    k += 2;
                } else if (Sql[k] == u'*' && k + 1 < n && Sql[k + 1] == u'/') {
                    k += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++k;
                }
            }
            blank(i, k);
            i = k;
        } else if (c == u'\'' || c == u'"') {
            int k = i + 1;
            while (k < n) {
                if (Sql[k] == c) {
                    if (k + 1 < n && Sql[k + 1] == c) {
                        k += 2;
                        continue;
                    }
                    ++k;
                    break;
                }
                ++k;
            }
            blank(i, k);
            i = k;
        } else {
            ++i;
        }
    }
    return masked;
}

bool ParteDePalavra(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

QString CampoEntreAspas(const QString &Nome) {
    QString name = Nome;
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

int UltimaLinhaCom(const QStringList &Linhas, const QString &Texto) {
    for (int i = int(Linhas.size()) - 1; i >= 0; --i)
        if (Linhas.at(i).contains(Texto))
            return i;
    return -1;
}

QString ColunaComoTexto(const QString &Campo, plat::FieldType Tipo) {
    const QString column = CampoEntreAspas(Campo);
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
    static const QStringList comparisons = {QStringLiteral("="),  QStringLiteral("<"),
                                            QStringLiteral("<="), QStringLiteral(">"),
                                            QStringLiteral(">="), QStringLiteral("<>")};
    const QString value = Valor.trimmed();
    const QString param = QLatin1Char(':') + ParametroPesquisa;
    if (Operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + param, QLatin1Char('%') + value + QLatin1Char('%')};
    if (Operador == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + param, value + QLatin1Char('%')};
    if (Operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + param, QLatin1Char('%') + value};
    if (comparisons.contains(Operador))
        return {Operador + QLatin1Char(' ') + param, value};
    throw plat::Error(QStringLiteral("Operador inválido: %1").arg(Operador));
}

CondicaoPesquisa MontaCondicaoPesquisa(const QString &Campo, plat::FieldType Tipo,
                                       const QString &Operador, FormaComparacao Forma,
                                       const QString &Texto) {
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
    return {QStringLiteral("WHERE ") + form + QLatin1Char(' ') + predicate.Texto, predicate.Valor};
}

void LigaValorPesquisa(plat::Query &Query, const QString &Valor) {
    plat::Param &param = Query.paramByName(ParametroPesquisa);
    param.setDataType(plat::FieldType::String);
    param.setAsStringOrNull(Valor);
}

int PosicaoForaDeTextos(const QString &Sql, const QString &Palavra, int *Comprimento) {
    const QString masked = MascaraTextos(Sql);
    const QStringList words = Palavra.simplified().split(u' ');
    const int n = int(masked.size());
    for (int start = 0; start < n; ++start) {
        if (start > 0 && ParteDePalavra(masked[start - 1]))
            continue;
        int pos = start;
        bool match = true;
        for (int w = 0; w < words.size() && match; ++w) {
            if (w > 0) {
                const int before = pos;
                while (pos < n && masked[pos].isSpace())
                    ++pos;
                if (pos == before) {
                    match = false;
                    break;
                }
            }
            const QString &word = words.at(w);
            if (masked.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
                match = false;
            else
                pos += int(word.size());
        }
        if (match && (pos >= n || !ParteDePalavra(masked[pos]))) {
            if (Comprimento)
                *Comprimento = pos - start;
            return start;
        }
    }
    return -1;
}

QString TextoLiteral(const QString &Texto) {
    QString text = Texto;
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString ParaCommaText(const QStringList &Itens) {
    QStringList items;
    for (const QString &item : Itens) {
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
    const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}
