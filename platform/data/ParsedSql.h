#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace plat {

// One stretch of a statement text as the server reads it. Code is
// everything outside the other kinds, cut at each parameter; "::" is code.
struct SqlSpan {
    enum Kind { Code, LineComment, BlockComment, String, QuotedName, DollarString, Parameter };
    Kind kind;
    qsizetype start;
    qsizetype length;
};

// A statement text split at its ":name" parameters. Comments (-- and the
// nesting /* */), string literals ('..', E'..', "..", $tag$..$tag$) are
// skipped, "::" stays a cast, and a name used twice is one parameter.
// Names compare case-insensitively; the first spelling is kept.
class ParsedSql {
public:
    static ParsedSql parse(const QString &text);
    // The text cut into its stretches, in order, covering all of it. An
    // unterminated literal or comment runs to the end of the text.
    static QVector<SqlSpan> spans(const QString &text);

    const QString &text() const { return m_text; }
    // Distinct parameter names in order of first use.
    const QStringList &names() const { return m_names; }
    int indexOf(const QString &name) const;
    // True when the text holds nothing but blanks and comments.
    bool isBlank() const { return m_blank; }

    // The text with each parameter replaced by placeholder(index), index
    // counting distinct names from 0.
    QString render(const std::function<QString(int)> &placeholder) const;

private:
    QString m_text;
    QStringList m_names;
    QVector<QString> m_chunks; // m_chunks.size() == m_uses.size() + 1
    QVector<int> m_uses;       // parameter index after each chunk
    bool m_blank = true;
};

} // namespace plat
