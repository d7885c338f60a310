/*
 * Splits SQL text into spans: code, comments, single-quoted strings, quoted names, dollar-quoted
 * literals and :name parameters. Parameters are recognised only in code. parse records each
 * parameter name once, in order of first use, and keeps the text between uses as chunks. There is
 * always one more chunk than there are uses. render rebuilds the statement by interleaving those
 * chunks with placeholders.
 */
#include "ParsedSql.h"

namespace plat {

namespace {

// $ and # count as identifier characters besides letters, digits and underscore.
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

class Scanner {
public:
    explicit Scanner(const QString &text) : s(text), n(text.size()) {}

    // Out of range it returns a null QChar, so look-behind and look-ahead at either end need no
    // bounds test.
    QChar at(qsizetype i) const { return i >= 0 && i < n ? s.at(i) : QChar(); }

    // Each skip returns the index just past the construct.
    qsizetype skipLineComment(qsizetype i) const {
        while (i < n && s.at(i) != u'\n')
            ++i;
        return i;
    }

    qsizetype skipBlockComment(qsizetype i) const {
        int depth = 1;
        i += 2;
        while (i < n && depth > 0) {
            if (s.at(i) == u'/' && at(i + 1) == u'*') {
                ++depth;
                i += 2;
            } else if (s.at(i) == u'*' && at(i + 1) == u'/') {
                --depth;
                i += 2;
            } else {
                ++i;
            }
        }
        // An unterminated comment runs to the end of the text.
        return i;
    }

    qsizetype skipQuoted(qsizetype i, QChar quote, bool backslashEscapes) const {
        ++i;
        while (i < n) {
            const QChar c = s.at(i);
            if (backslashEscapes && c == u'\\') {
                // With backslash escapes, the character after a backslash is skipped, including a
                // quote.
                i += 2;
            } else if (c == quote) {
                // A doubled quote stands for the quote itself: 'it''s' is a single string.
                if (at(i + 1) == quote)
                    i += 2;
                else
                    return i + 1;
            } else {
                ++i;
            }
        }
        // An unterminated literal runs to the end of the text.
        return n;
    }

    // At a '$' that may open a dollar-quoted literal: returns the end of
    // the literal, or -1 when it is no opening tag.
    qsizetype skipDollarQuoted(qsizetype i) const {
        qsizetype j = i + 1;
        // The tag is optional, so both $$ and $tag$ open a literal.
        if (j < n && (s.at(j).isLetter() || s.at(j) == u'_')) {
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_'))
                ++j;
        }
        if (j >= n || s.at(j) != u'$')
            return -1;
        // The tag includes both dollar signs, and the same tag must close the literal.
        const QString tag = s.mid(i, j - i + 1);
        const qsizetype close = s.indexOf(tag, j + 1);
        // When the closing tag is missing, the literal runs to the end.
        return close < 0 ? n : close + tag.size();
    }

    const QString &s;
    const qsizetype n;
};

} // namespace

QVector<SqlSpan> ParsedSql::spans(const QString &text) {
    QVector<SqlSpan> result;
    Scanner sc(text);
    qsizetype code = 0; // where the current stretch of code began
    qsizetype i = 0;
    // Emits any code pending since the last span, then this span, and restarts the code stretch at
    // its end.
    auto push = [&](SqlSpan::Kind kind, qsizetype end) {
        if (i > code)
            result.append({SqlSpan::Code, code, i - code});
        result.append({kind, i, end - i});
        i = code = end;
    };
    while (i < sc.n) {
        const QChar c = text.at(i);
        const QChar next = sc.at(i + 1);
        if (c == u'-' && next == u'-') {
            push(SqlSpan::LineComment, sc.skipLineComment(i));
        } else if (c == u'/' && next == u'*') {
            push(SqlSpan::BlockComment, sc.skipBlockComment(i));
        } else if (c == u'\'') {
            const QChar prev = sc.at(i - 1);
            // E'…' takes backslash escapes only when the E stands alone. In nameE'x' the E belongs
            // to an identifier.
            const bool escapeString = (prev == u'E' || prev == u'e') && !isIdentChar(sc.at(i - 2));
            push(SqlSpan::String, sc.skipQuoted(i, u'\'', escapeString));
        } else if (c == u'"') {
            push(SqlSpan::QuotedName, sc.skipQuoted(i, u'"', false));
        } else if (c == u'$' && !isIdentChar(sc.at(i - 1)) && !next.isDigit()) {
            const qsizetype end = sc.skipDollarQuoted(i);
            // A $ that is not an opening tag stays part of the code.
            if (end < 0)
                ++i;
            else
                push(SqlSpan::DollarString, end);
        } else if (c == u':' && next == u':') {
            i += 2;
        } else if (c == u':' && isIdentChar(next) && !isIdentChar(sc.at(i - 1))) {
            qsizetype end = i + 1;
            while (end < sc.n && isIdentChar(text.at(end)))
                ++end;
            push(SqlSpan::Parameter, end);
        } else {
            ++i;
        }
    }
    // Flushes code that runs on to the end of the text.
    if (i > code)
        result.append({SqlSpan::Code, code, i - code});
    return result;
}

ParsedSql ParsedSql::parse(const QString &text) {
    ParsedSql result;
    result.m_text = text;
    QString chunk;
    for (const SqlSpan &span : spans(text)) {
        const QStringView piece = QStringView(text).mid(span.start, span.length);
        switch (span.kind) {
        case SqlSpan::LineComment:
        case SqlSpan::BlockComment:
            chunk += piece;
            break;
        case SqlSpan::Code:
            // Whitespace and comments alone leave the statement blank.
            for (QChar c : piece)
                if (!c.isSpace())
                    result.m_blank = false;
            chunk += piece;
            break;
        case SqlSpan::String:
        case SqlSpan::QuotedName:
        case SqlSpan::DollarString:
            result.m_blank = false;
            chunk += piece;
            break;
        case SqlSpan::Parameter: {
            result.m_blank = false;
            // The colon is dropped from the name.
            const QString name = piece.mid(1).toString();
            // Repeats match case-insensitively: :A then :a give the names [A] and the uses [0, 0].
            int index = result.indexOf(name);
            if (index < 0) {
                index = int(result.m_names.size());
                result.m_names.append(name);
            }
            // The text before this parameter closes as one chunk, and the parameter itself adds
            // nothing to any chunk.
            result.m_chunks.append(chunk);
            result.m_uses.append(index);
            chunk.clear();
            break;
        }
        }
    }
    // The final chunk makes the count of chunks one more than the count of uses.
    result.m_chunks.append(chunk);
    return result;
}

int ParsedSql::indexOf(const QString &name) const {
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ParsedSql::render(const std::function<QString(int)> &placeholder) const {
    QString out;
    out.reserve(m_text.size() + 8 * m_uses.size());
    for (int i = 0; i < m_uses.size(); ++i) {
        out += m_chunks.at(i);
        // The placeholder receives the index into the names, so every use of a repeated name
        // renders with the same index.
        out += placeholder(m_uses.at(i));
    }
    // The trailing chunk always exists after parse, even for empty text.
    out += m_chunks.last();
    return out;
}

} // namespace plat
