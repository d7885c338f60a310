#pragma once

// Reading and rewriting statement texts the way the server reads them:
// every search here skips comments (which nest), string literals ('..',
// E'..', $tag$..$tag$) and quoted names, on the scanner of ParsedSql.
// Nothing here knows one database from another; the rewrites that
// PostgreSQL needs are the dialect's (dialect/Dialect.h).

#include <QString>
#include <QStringList>

namespace plat::sqltext {

// The marker lines where a list's filter and title sort rewrite its
// statement: the search condition follows the first, the sort the second.
inline const QString whereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString orderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// A name as a quoted identifier: "NOME", embedded double quotes doubled.
QString quoteIdentifier(const QString &name);

// Where a search looks: anywhere in the statement, or only outside every
// parenthesis (the outermost query, not its subqueries).
enum class Scope { Anywhere, TopLevel };

struct Match {
    qsizetype position = -1;
    qsizetype length = 0;
    bool found() const { return position >= 0; }
};

// The first occurrence of the keyword, case-insensitive and as whole
// words; a blank in the keyword matches any run of blanks and line breaks
// ("order by" finds "ORDER\n  BY").
Match findKeyword(const QString &sql, const QString &keyword, Scope scope = Scope::Anywhere);

// The keyword replaced, wherever it stands as a word of the statement.
QString replaceKeyword(const QString &sql, const QString &keyword, const QString &replacement);

// The comments that hold the marker text, by position in the text.
enum class Occurrence { First, Last };
qsizetype findMarker(const QString &sql, const QString &marker, Occurrence which,
                     Scope scope = Scope::TopLevel);

// The statement as lines (joined by line breaks): the index of the last
// line (list entry, which may hold line breaks of its own) on which a
// comment holding the marker begins, outside every parenthesis; -1 when
// none.
int lastMarkerLine(const QStringList &lines, const QString &marker);

// True when the text ends inside a -- comment, which would swallow
// anything written after it on the same line.
bool endsInLineComment(const QString &sql);

// head followed by tail, with a line break between them when head ends
// inside a -- comment.
QString append(const QString &head, const QString &tail);

// The statement between opening and closing ("SELECT * FROM (" + sql +
// ")"), the closing on a line of its own when the statement ends in a --
// comment. The alias a subquery needs comes with the closing text.
QString wrap(const QString &sql, const QString &opening, const QString &closing);

} // namespace plat::sqltext
