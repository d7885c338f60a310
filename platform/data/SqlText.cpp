#include "SqlText.h"

#include "ParsedSql.h"

#include <QVector>

namespace plat::sqltext {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The statement as its code alone: comments, literals, quoted names and
// parameters blanked out (line breaks kept), and the parenthesis depth
// before each character.
struct Code {
    QString text;
    QVector<int> depth;

    explicit Code(const QString &sql) : text(sql), depth(sql.size() + 1, 0) {
        for (const SqlSpan &span : ParsedSql::spans(sql)) {
            if (span.kind == SqlSpan::Code)
                continue;
            // A parameter stays a mark that is no word, so "x=:p" still
            // ends the word before it.
            const QChar fill = span.kind == SqlSpan::Parameter ? QChar(u'?') : QChar(u' ');
            for (qsizetype k = span.start; k < span.start + span.length; ++k)
                if (text.at(k) != u'\n')
                    text[k] = fill;
        }
        int level = 0;
        for (qsizetype k = 0; k < text.size(); ++k) {
            depth[k] = level;
            if (text.at(k) == u'(')
                ++level;
            else if (text.at(k) == u')')
                --level;
        }
        depth[text.size()] = level;
    }

    bool inScope(qsizetype at, Scope scope) const {
        return scope == Scope::Anywhere || depth.at(at) <= 0;
    }

    // The length matched by the words of keyword at position at; 0 when
    // they do not stand there.
    qsizetype matchAt(qsizetype at, const QStringList &words) const {
        const qsizetype n = text.size();
        if (at > 0 && isWordChar(text.at(at - 1)))
            return 0;
        qsizetype pos = at;
        for (qsizetype w = 0; w < words.size(); ++w) {
            if (w > 0) {
                const qsizetype before = pos;
                while (pos < n && text.at(pos).isSpace())
                    ++pos;
                if (pos == before)
                    return 0;
            }
            const QString &word = words.at(w);
            if (QStringView(text).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
                return 0;
            pos += word.size();
        }
        if (pos < n && isWordChar(text.at(pos)))
            return 0;
        return pos - at;
    }
};

QStringList wordsOf(const QString &keyword) {
    return keyword.simplified().split(u' ', Qt::SkipEmptyParts);
}

} // namespace

QString quoteIdentifier(const QString &name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

Match findKeyword(const QString &sql, const QString &keyword, Scope scope) {
    const QStringList words = wordsOf(keyword);
    if (words.isEmpty())
        return {};
    const Code code(sql);
    for (qsizetype at = 0; at < code.text.size(); ++at) {
        if (!code.inScope(at, scope))
            continue;
        if (const qsizetype length = code.matchAt(at, words))
            return {at, length};
    }
    return {};
}

QString replaceKeyword(const QString &sql, const QString &keyword, const QString &replacement) {
    const QStringList words = wordsOf(keyword);
    if (words.isEmpty())
        return sql;
    const Code code(sql);
    QString result;
    result.reserve(sql.size());
    qsizetype copied = 0;
    for (qsizetype at = 0; at < code.text.size();) {
        if (const qsizetype length = code.matchAt(at, words)) {
            result += QStringView(sql).mid(copied, at - copied);
            result += replacement;
            at += length;
            copied = at;
        } else {
            ++at;
        }
    }
    result += QStringView(sql).mid(copied);
    return result;
}

qsizetype findMarker(const QString &sql, const QString &marker, Occurrence which, Scope scope) {
    const Code code(sql);
    qsizetype found = -1;
    for (const SqlSpan &span : ParsedSql::spans(sql)) {
        if (span.kind != SqlSpan::BlockComment || !code.inScope(span.start, scope))
            continue;
        const qsizetype inside = QStringView(sql).mid(span.start, span.length).indexOf(marker);
        if (inside < 0)
            continue;
        found = span.start + inside;
        if (which == Occurrence::First)
            break;
    }
    return found;
}

int lastMarkerLine(const QStringList &lines, const QString &marker) {
    const QString sql = lines.join(u'\n');
    const qsizetype at = findMarker(sql, marker, Occurrence::Last, Scope::TopLevel);
    if (at < 0)
        return -1;
    // The line (list entry) that holds it: an entry may hold line breaks of
    // its own, as a caller's statement of several lines does.
    qsizetype start = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype end = start + lines.at(i).size();
        if (at < end)
            return i;
        start = end + 1;
    }
    return int(lines.size()) - 1;
}

bool endsInLineComment(const QString &sql) {
    const QVector<SqlSpan> spans = ParsedSql::spans(sql);
    if (spans.isEmpty() || spans.last().kind != SqlSpan::LineComment)
        return false;
    // A line comment runs to its line break; one that ends at the text's
    // end is still open.
    const SqlSpan &last = spans.last();
    return last.start + last.length == sql.size() && !sql.endsWith(u'\n');
}

QString append(const QString &head, const QString &tail) {
    return endsInLineComment(head) ? head + QLatin1Char('\n') + tail : head + tail;
}

QString wrap(const QString &sql, const QString &opening, const QString &closing) {
    return append(opening + sql, closing);
}

} // namespace plat::sqltext
