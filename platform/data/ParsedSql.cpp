#include "ParsedSql.h"

namespace plat {

namespace {

bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

class Scanner {
public:
    explicit Scanner(const QString &text) : s(text), n(text.size()) {}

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
        return i;
    }

    qsizetype skipQuoted(qsizetype i, QChar quote, bool backslashEscapes) const {
        ++i;
        while (i < n) {
            const QChar c = s.at(i);
            if (backslashEscapes && c == u'\\') {
                i += 2;
            } else if (c == quote) {
                if (at(i + 1) == quote)
                    i += 2;
                else
                    return i + 1;
            } else {
                ++i;
            }
        }
        return n;
    }

    // At a '$' that may open a dollar-quoted literal: returns the end of
    // the literal, or -1 when it is no opening tag.
    qsizetype skipDollarQuoted(qsizetype i) const {
        qsizetype j = i + 1;
        if (j < n && (s.at(j).isLetter() || s.at(j) == u'_')) {
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_'))
                ++j;
        }
        if (j >= n || s.at(j) != u'$')
            return -1;
        const QString tag = s.mid(i, j - i + 1);
        const qsizetype close = s.indexOf(tag, j + 1);
        return close < 0 ? n : close + tag.size();
    }

    const QString &s;
    const qsizetype n;
};

} // namespace

ParsedSql ParsedSql::parse(const QString &text) {
    ParsedSql result;
    result.m_text = text;
    Scanner sc(text);
    QString chunk;
    qsizetype i = 0;
    auto copyTo = [&](qsizetype end) {
        chunk += QStringView(text).mid(i, end - i);
        i = end;
    };
    while (i < sc.n) {
        const QChar c = text.at(i);
        const QChar next = sc.at(i + 1);
        if (c == u'-' && next == u'-') {
            copyTo(sc.skipLineComment(i));
        } else if (c == u'/' && next == u'*') {
            copyTo(sc.skipBlockComment(i));
        } else if (c == u'\'') {
            const QChar prev = sc.at(i - 1);
            const bool escapeString = (prev == u'E' || prev == u'e') && !isIdentChar(sc.at(i - 2));
            result.m_blank = false;
            copyTo(sc.skipQuoted(i, u'\'', escapeString));
        } else if (c == u'"') {
            result.m_blank = false;
            copyTo(sc.skipQuoted(i, u'"', false));
        } else if (c == u'$' && !isIdentChar(sc.at(i - 1)) && !next.isDigit()) {
            result.m_blank = false;
            const qsizetype end = sc.skipDollarQuoted(i);
            copyTo(end < 0 ? i + 1 : end);
        } else if (c == u':' && next == u':') {
            result.m_blank = false;
            copyTo(i + 2);
        } else if (c == u':' && isIdentChar(next) && !isIdentChar(sc.at(i - 1))) {
            result.m_blank = false;
            qsizetype end = i + 1;
            while (end < sc.n && isIdentChar(text.at(end)))
                ++end;
            const QString name = text.mid(i + 1, end - i - 1);
            int index = result.indexOf(name);
            if (index < 0) {
                index = int(result.m_names.size());
                result.m_names.append(name);
            }
            result.m_chunks.append(chunk);
            result.m_uses.append(index);
            chunk.clear();
            i = end;
        } else {
            if (!c.isSpace())
                result.m_blank = false;
            copyTo(i + 1);
        }
    }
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
        out += placeholder(m_uses.at(i));
    }
    out += m_chunks.last();
    return out;
}

} // namespace plat
