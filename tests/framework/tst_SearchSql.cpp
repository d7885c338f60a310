// Every rewriter of statement texts, in one table: the dialect's (subquery
// aliases, SYSDATE), the title sorts of both generations and of the older
// look-up, the search and sort of the wrapping dialogs and the statements
// of both filters. Each rewritten statement also runs on the server.
#include "LibrarySuite.h"
#include "SearchSql.h"
#include "SearchTestTable.h"
#include "TitleSort.h"
#include "data/Query.h"
#include "data/SqlText.h"
#include "dialect/Dialect.h"

#include <QtTest>
#include <functional>

namespace {

using plat::sqltext::orderByMarker;
using plat::sqltext::whereMarker;

// Base statement on the table that initTestCase creates; nearly every row builds its input and
// expected text from it, so each rewritten text can also be opened on the server.
const QString S = QStringLiteral("SELECT codigo, nome, data FROM dorva.tst_reescrita");

// Splits on '\n' only, so a text with no line break gives a one-element list; the rewriters that
// work on lines go through this and join back with '\n'.
QStringList lines(const QString &text) {
    return text.split(u'\n');
}

using Rewriter = std::function<QString(const QString &sql, const QString &arg)>;

// Maps the name in a row's "rewriter" column to a lambda that adapts one rewriter to the shape
// (sql, arg) -> text; arg is a field, a condition, criteria or order entries depending on the
// rewriter, and is ignored by the dialect ones. The table is static and built on the first call.
const QHash<QString, Rewriter> &rewriters() {
    using TitleSort::WhereLine;
    static const QHash<QString, Rewriter> all{
        {"subquery",
         [](const QString &sql, const QString &) { return plat::dialect::subquery(sql); }},
        {"subquery, re-read form",
         [](const QString &sql, const QString &) {
             // Explicit opening and closing texts; the expected rows show they are used verbatim,
             // spaces included, and that the line break after a -- comment is still added.
             return plat::dialect::subquery(sql, "SELECT * FROM ( ", " )");
         }},
        {"subquery lines",
         [](const QString &sql, const QString &) {
             // The line form puts the statement on a line of its own between "SELECT * FROM (" and
             // ") X".
             return plat::dialect::subqueryLines(sql).join(u'\n');
         }},
        {"subquery lines, own alias",
         [](const QString &sql, const QString &) {
             // Prefix and suffix are taken as given, so the alias T and the trailing space survive
             // into the result.
             return plat::dialect::subqueryLines(sql, "SELECT T.*  FROM (", ") T ").join(u'\n');
         }},
        {"SYSDATE",
         [](const QString &sql, const QString &) { return plat::dialect::withSysdate(sql); }},
        {"first-generation sort",
         [](const QString &sql, const QString &field) {
             // toggledOrderBy builds the new ORDER BY from the current one (ASC becomes DESC in
             // the rows below), and cutAtFirstMarker puts it after the first order-by marker,
             // wrapping the statement in a subquery when there is none.
             return TitleSort::cutAtFirstMarker(
                 sql, TitleSort::toggledOrderBy(sql, plat::sqltext::quoteIdentifier(field)));
         }},
        {"fifth-generation sort, list",
         [](const QString &sql, const QString &field) {
             // WhenTextHasNone: a where-marker line is added when the statement has none, as the
             // list rows expect.
             return TitleSort::cutAtLastMarker(lines(sql),
                                               "ORDER BY " + plat::sqltext::quoteIdentifier(field),
                                               WhereLine::WhenTextHasNone)
                 .join(u'\n');
         }},
        {"fifth-generation sort, editor",
         [](const QString &sql, const QString &field) {
             // WhenNoOrderByMarker: a statement that already has an order-by marker gets no where
             // line, as the editor row expects.
             return TitleSort::cutAtLastMarker(lines(sql),
                                               "ORDER BY " + plat::sqltext::quoteIdentifier(field),
                                               WhereLine::WhenNoOrderByMarker)
                 .join(u'\n');
         }},
        {"older look-up sort",
         [](const QString &sql, const QString &field) { return orderedByTitle(sql, field); }},
        {"dialog search",
         [](const QString &sql, const QString &line) {
             // The search line replaces the line after the last where marker, or is inserted there
             // when none follows.
             return withSearchCondition(lines(sql), line).join(u'\n');
         }},
        {"dialog sort",
         [](const QString &sql, const QString &field) {
             return orderedByField(lines(sql), field).join(u'\n');
         }},
        {"criteria filter",
         [](const QString &sql, const QString &criteria) {
             // head holds the statement up to its where section and order holds the order-by
             // section; the criteria lines go between them.
             const FilterSections sections = filterSections(lines(sql));
             // The criteria text carries its own where-marker line, so the marker is not repeated;
             // with no markers, order is empty and the criteria are appended.
             return (sections.head + lines(criteria) + sections.order).join(u'\n');
         }},
        {"free filter",
         [](const QString &sql, const QString &condition) {
             // An empty order argument means no ORDER BY; command is the statement wrapped as a
             // subquery with the condition appended.
             return filterStatements(sql, condition, {}).command;
         }},
        {"free filter, test",
         [](const QString &sql, const QString &condition) {
             // test is the same wrapped statement ending in "and 1 = 0", so it parses on the
             // server but returns no rows.
             return filterStatements(sql, condition, {}).test;
         }},
        {"free filter, order",
         [](const QString &sql, const QString &entries) {
             // Entries arrive comma-separated, e.g. "nome,codigo desc" gives two entries that
             // become "\"nome\",\"codigo\" desc".
             return filterStatements(sql, {}, filterOrderClause(entries.split(u','))).command;
         }},
    };
    return all;
}

} // namespace

class tst_SearchSql : public LibrarySuite {
    Q_OBJECT

private slots:
    // The base suite must start first so that m_lib exists before the table is created.
    void initTestCase() {
        LibrarySuite::initTestCase();
        // Two rows, the second with a null date; the shape of the results is never compared, only
        // that the statement opens.
        createSearchTable(*m_lib, "tst_reescrita",
                          "codigo numeric(6,1), nome varchar(40), data timestamp(0)",
                          "(1, 'Alfa', '2024-12-31'), (2, 'Beta', null)");
    }

    void rewrite_data();
    void rewrite();
};

void tst_SearchSql::rewrite_data() {
    QTest::addColumn<QString>("rewriter");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("expected");
    // Short names for the two marker lines the marker-aware rewriters look for.
    const QString w = whereMarker, o = orderByMarker;
    // Statement, where-marker line, order-by marker line, then an existing ORDER BY: the layout
    // most sort and filter rows start from.
    const QString marked = S + "\n" + w + "\n" + o + "\nORDER BY codigo DESC";

    // The dialect.
    QTest::newRow("subquery gets the alias") << "subquery" << S << ""
                                             << "SELECT * FROM (" + S + ") X";
    // The closing parenthesis goes on a new line; otherwise the -- comment would swallow ") X".
    QTest::newRow("subquery after a -- comment") << "subquery" << S + " -- last"
                                                 << ""
                                                 << "SELECT * FROM (" + S + " -- last\n) X";
    QTest::newRow("subquery, re-read form") << "subquery, re-read form" << S + " -- last"
                                            << ""
                                            << "SELECT * FROM ( " + S + " -- last\n ) X";
    QTest::newRow("subquery lines") << "subquery lines" << S + " -- last"
                                    << ""
                                    << "SELECT * FROM (\n" + S + " -- last\n) X";
    QTest::newRow("subquery lines keep their own alias") << "subquery lines, own alias" << S << ""
                                                         << "SELECT T.*  FROM (\n" + S + "\n) T ";
    // Only the SYSDATE token in the code is replaced by plat::dialect::sysdate; the one in the
    // block comment and the one in the string literal stay.
    QTest::newRow("SYSDATE, only in the statement")
        << "SYSDATE"
        << "SELECT codigo FROM dorva.tst_reescrita WHERE data < trunc(SYSDATE) /* SYSDATE */"
           " AND nome <> 'SYSDATE'"
        << ""
        << "SELECT codigo FROM dorva.tst_reescrita WHERE data < trunc(" + plat::dialect::sysdate +
               ") /* SYSDATE */ AND nome <> 'SYSDATE'";

    // Title sorts.
    QTest::newRow("first generation: cut at the marker")
        << "first-generation sort" << marked << "nome"
        << S + "\n" + w + "\n" + o + "\nORDER BY \"nome\" ASC /* ORDER ASC */";
    // An existing ascending sort on the same field flips to DESC, and its comment tag flips with
    // it.
    QTest::newRow("first generation: toggled")
        << "first-generation sort" << S + "\n" + o + "\nORDER BY \"nome\" ASC /* ORDER ASC */"
        << "nome" << S + "\n" + o + "\nORDER BY \"nome\" DESC /* ORDER DESC */";
    // With no marker, the whole statement, its own ORDER BY 1 included, becomes a subquery, so the
    // new order applies outside it.
    QTest::newRow("first generation: wrapped without a marker")
        << "first-generation sort" << S + " ORDER BY 1"
        << "codigo"
        << "SELECT * FROM (" + S + " ORDER BY 1) X\n" + o +
               "\nORDER BY \"codigo\" ASC /* ORDER ASC */";
    QTest::newRow("first generation: wrapped after a -- comment")
        << "first-generation sort" << S + " -- last"
        << "codigo"
        << "SELECT * FROM (" + S + " -- last\n) X\n" + o +
               "\nORDER BY \"codigo\" ASC /* ORDER ASC */";
    // An order-by marker inside a string literal does not count, so both marker lines are appended
    // after the statement.
    QTest::newRow("fifth generation, list: marker in a literal is none")
        << "fifth-generation sort, list" << S + " WHERE nome <> '" + o + "'"
        << "nome" << S + " WHERE nome <> '" + o + "'\n" + w + "\n" + o + "\nORDER BY \"nome\"";
    QTest::newRow("fifth generation, list: last marker")
        << "fifth-generation sort, list" << marked << "nome"
        << S + "\n" + w + "\n" + o + "\nORDER BY \"nome\"";
    QTest::newRow("fifth generation, editor: no where line added")
        << "fifth-generation sort, editor" << S + "\n" + o + "\nORDER BY 1"
        << "data" << S + "\n" + o + "\nORDER BY \"data\"";
    // Markers inside the parenthesised subquery belong to it; the outer statement gets its own.
    QTest::newRow("fifth generation: markers of a subquery are not the statement's")
        << "fifth-generation sort, list"
        << "SELECT * FROM (\n" + marked + "\n) X"
        << "nome"
        << "SELECT * FROM (\n" + marked + "\n) X\n" + w + "\n" + o + "\nORDER BY \"nome\"";
    QTest::newRow("older look-up: condition kept, ascending")
        << "older look-up sort" << S + " where codigo > 0 order by nome"
        << "codigo" << S + " where codigo > 0 order by \"codigo\" ASC /* ORDER ASC */";
    QTest::newRow("older look-up: descending next")
        << "older look-up sort" << S + " order by \"codigo\" ASC /* ORDER ASC */"
        << "codigo" << S + " order by \"codigo\" DESC /* ORDER DESC */";
    // A trailing order by exactly "\"codigo\"" with no direction is dropped, leaving S with no
    // ORDER BY.
    QTest::newRow("older look-up: exactly that order goes")
        << "older look-up sort" << S + " order by \"codigo\""
        << "codigo" << S;
    // "where" inside an E'' escape string with an escaped quote, and "order by" inside $$ dollar
    // quotes, are not taken as clauses.
    QTest::newRow("older look-up: where in literals is none")
        << "older look-up sort"
        << "SELECT codigo, E'x\\' where' w, $$ order by $$ o FROM dorva.tst_reescrita where "
           "codigo > 0"
        << "nome"
        << "SELECT codigo, E'x\\' where' w, $$ order by $$ o FROM dorva.tst_reescrita where "
           "codigo > 0 order by \"nome\" ASC /* ORDER ASC */";
    // A line break is put after the -- comment before the order by, or the comment would hide it.
    QTest::newRow("older look-up: condition ending in a -- comment")
        << "older look-up sort" << S + " where codigo > 0 -- positive"
        << "nome" << S + " where codigo > 0 -- positive\n order by \"nome\" ASC /* ORDER ASC */";

    // The wrapping dialogs.
    const QString dialog = "SELECT * FROM (\n" + S + "\n) X\n" + w + "\n" + o;
    // Carries a bind parameter; rewrite() clears every parameter before opening.
    const QString search = "WHERE Upper(\"nome\") LIKE :PALAVRA_PESQUISA";
    QTest::newRow("dialog search")
        << "dialog search" << dialog << search
        << "SELECT * FROM (\n" + S + "\n) X\n" + w + "\n" + search + "\n" + o;
    // The existing "WHERE 1 = 0" after the last where marker is replaced, and the ORDER BY after
    // the order marker is kept.
    QTest::newRow("dialog search replaces the last")
        << "dialog search"
        << "SELECT * FROM (\n" + S + "\n) X\n" + w + "\nWHERE 1 = 0\n" + o + "\nORDER BY \"data\""
        << search
        << "SELECT * FROM (\n" + S + "\n) X\n" + w + "\n" + search + "\n" + o +
               "\nORDER BY \"data\"";
    // Sorting adds the ORDER BY after the order marker and leaves the search line untouched.
    QTest::newRow("dialog sort keeps the search")
        << "dialog sort"
        << "SELECT * FROM (\n" + S + "\n) X\n" + w + "\nWHERE 1 = 1\n" + o << "data"
        << "SELECT * FROM (\n" + S + "\n) X\n" + w + "\nWHERE 1 = 1\n" + o + "\nORDER BY \"data\"";

    // The filters.
    const QString criteria = w + "\nWHERE \n  \"codigo\" = 1";
    // Everything from the where marker up to the order marker is replaced by the criteria, and the
    // order section is kept.
    QTest::newRow("criteria filter replaces the where section")
        << "criteria filter" << S + "\n" + w + "\nWHERE 1 = 0\n" + o + "\nORDER BY 1" << criteria
        << S + "\n" + criteria + "\n" + o + "\nORDER BY 1";
    QTest::newRow("criteria filter without markers")
        << "criteria filter"
        << "SELECT * FROM (" + S + ") X" << criteria << "SELECT * FROM (" + S + ") X\n" + criteria;
    // The whole marked text, markers and ORDER BY included, goes inside the subquery, and the
    // condition follows "where" outside it.
    QTest::newRow("free filter") << "free filter" << marked << "(\"codigo\" = 1)"
                                 << "SELECT * FROM ( " + marked + ") X where (\"codigo\" = 1)";
    QTest::newRow("free filter, no condition") << "free filter" << marked << ""
                                               << "SELECT * FROM ( " + marked + ") X";
    QTest::newRow("free filter after a -- comment")
        << "free filter" << S + " -- last"
        << "(\"codigo\" = 1)"
        << "SELECT * FROM ( " + S + " -- last\n) X where (\"codigo\" = 1)";
    QTest::newRow("free filter, test")
        << "free filter, test" << S << "(\"codigo\" = 1)"
        << "SELECT * FROM ( " + S + ") X where (\"codigo\" = 1) and 1 = 0";
    // The order-by marker follows ") X" directly, with " order by" and the quoted entries after
    // it.
    QTest::newRow("free filter, order")
        << "free filter, order" << S << "nome,codigo desc"
        << "SELECT * FROM ( " + S + ") X" + o + " order by \"nome\",\"codigo\" desc";
}

void tst_SearchSql::rewrite() {
    QFETCH(QString, rewriter);
    QFETCH(QString, sql);
    QFETCH(QString, arg);
    QFETCH(QString, expected);
    // An unknown rewriter name fails the row and prints the name, rather than calling an empty
    // function.
    QVERIFY2(rewriters().contains(rewriter), qPrintable(rewriter));
    const QString rewritten = rewriters().value(rewriter)(sql, arg);
    QCOMPARE(rewritten, expected);

    // The server takes it as it stands.
    plat::Query query;
    query.setDatabaseName("Data_Base");
    query.setSql(rewritten);
    // Every bind parameter, such as the search parameter of the dialog rows, is cleared before
    // opening.
    for (int i = 0; i < query.paramCount(); ++i)
        query.params()[i].clear();
    // An exception from open becomes a failure of this row carrying its message.
    try {
        query.open();
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    // The "free filter, test" row returns no rows, so only the fields are checked, not any data.
    QVERIFY(query.fieldCount() >= 1);
}

QTEST_MAIN(tst_SearchSql)
#include "tst_SearchSql.moc"
