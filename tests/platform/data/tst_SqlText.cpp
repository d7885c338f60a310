// Keyword and marker searches, quoting and wrapping on statement texts:
// whatever sits in comments, literals ('', E'', $$) and quoted names is not
// the statement's.
#include "data/SqlText.h"

#include <QtTest>

using namespace plat::sqltext;

// Each _data function lists rows of inputs and expectations, and the slot of the same name runs
// once per row with the values fetched by column name.
class tst_SqlText : public QObject {
    Q_OBJECT

private slots:
    void findKeyword_data();
    void findKeyword();
    void replaceKeyword_data();
    void replaceKeyword();
    void findMarker_data();
    void findMarker();
    void lastMarkerLine_data();
    void lastMarkerLine();
    void wrapAndAppend_data();
    void wrapAndAppend();
    void quoteIdentifier_data();
    void quoteIdentifier();
};

// Positions are zero-based indices into sql and length is the span actually matched, which can
// exceed the keyword's own length; a miss is position -1 with length 0.
void tst_SqlText::findKeyword_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("topLevel");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");

    QTest::newRow("plain") << "select a from t where b = 1"
                           << "where" << false << 16 << 5;
    QTest::newRow("any case") << "select a from t WhErE b = 1"
                              << "where" << false << 16 << 5;
    // "nowhere" and "where_x" contain the word but are not whole words, so the first match is the
    // standalone where at 31.
    QTest::newRow("whole words only") << "select nowhere, where_x from t where b"
                                      << "where" << false << 31 << 5;
    // The blank in "order by" matches the newline and three spaces, so the match runs from ORDER
    // at 16 to the end of BY at 26, length 11 instead of 8.
    QTest::newRow("blank matches a run of blanks") << "select a from t ORDER\n   BY a"
                                                   << "order by" << false << 16 << 11;
    QTest::newRow("blank must be there") << "select a from t orderby a"
                                         << "order by" << false << -1 << 0;
    // Each row from here hides a "where" in text that is not statement code and expects a later
    // real one; in the escape string \' does not end the literal, which closes only at 18, so the
    // match is at 27.
    QTest::newRow("string literal") << "select 'where' from t where b"
                                    << "where" << false << 22 << 5;
    QTest::newRow("doubled quote in a literal") << "select 'it''s where' from t where b"
                                                << "where" << false << 28 << 5;
    QTest::newRow("escape string") << "select E'x\\' where' from t where b"
                                   << "where" << false << 27 << 5;
    // Inside $f$ ... $f$ a bare $$ does not close the literal, so the words at 10 and 24 are both
    // skipped and the match is at 44.
    QTest::newRow("dollar quoted") << "select $$ where $$, $f$ where $$ $f$ from t where b"
                                   << "where" << false << 44 << 5;
    QTest::newRow("quoted name") << "select \"where\" from t where b"
                                 << "where" << false << 22 << 5;
    QTest::newRow("line comment") << "select a -- where\nfrom t where b"
                                  << "where" << false << 25 << 5;
    QTest::newRow("nested comment") << "select a /* x /* where */ where */ from t where b"
                                    << "where" << false << 42 << 5;
    // A bind parameter :where is not the keyword, so the match stays at the first where, 16.
    QTest::newRow("parameter named like it") << "select a from t where b = :where"
                                             << "where" << false << 16 << 5;
    // Anywhere finds the where inside the parentheses at 31; TopLevel skips it and finds the outer
    // one at 42.
    QTest::newRow("subquery, anywhere") << "select * from (select a from t where b) x where c"
                                        << "where" << false << 31 << 5;
    QTest::newRow("subquery, top level") << "select * from (select a from t where b) x where c"
                                         << "where" << true << 42 << 5;
    QTest::newRow("none") << "select a from t"
                          << "where" << false << -1 << 0;
}

void tst_SqlText::findKeyword() {
    QFETCH(QString, sql);
    QFETCH(QString, keyword);
    QFETCH(bool, topLevel);
    QFETCH(int, position);
    QFETCH(int, length);
    const Match match =
        plat::sqltext::findKeyword(sql, keyword, topLevel ? Scope::TopLevel : Scope::Anywhere);
    QCOMPARE(int(match.position), position);
    QCOMPARE(int(match.length), length);
    // found() must agree with a non-negative position.
    QCOMPARE(match.found(), position >= 0);
}

void tst_SqlText::replaceKeyword_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // Replacement ignores case, so lowercase sysdate is replaced too, while literals, quoted
    // names, comments, longer words and the :SYSDATE parameter are left alone.
    QTest::newRow("code") << "select trunc(SYSDATE), sysdate - 1 from dual"
                          << "select trunc(NOW()), NOW() - 1 from dual";
    QTest::newRow("not in texts")
        << "select 'SYSDATE', \"SYSDATE\", $$SYSDATE$$ /* SYSDATE */ -- SYSDATE\nfrom dual"
        << "select 'SYSDATE', \"SYSDATE\", $$SYSDATE$$ /* SYSDATE */ -- SYSDATE\nfrom dual";
    QTest::newRow("not in other words") << "select SYSDATE_X, X_SYSDATE, :SYSDATE from dual"
                                        << "select SYSDATE_X, X_SYSDATE, :SYSDATE from dual";
}

void tst_SqlText::replaceKeyword() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(plat::sqltext::replaceKeyword(sql, "SYSDATE", "NOW()"), expected);
}

void tst_SqlText::findMarker_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("last");
    QTest::addColumn<bool>("topLevel");
    QTest::addColumn<int>("position");
    // Positions include the marker's length: "last" is 2 + marker + 3 = 28 and "after the
    // subquery" is 24 + marker + 4 = 51, both consistent with a 23-character marker.
    const QString o = orderByMarker;
    QTest::newRow("first") << "a " + o + " b " + o << false << false << 2;
    QTest::newRow("last") << "a " + o + " b " + o << true << false << 28;
    QTest::newRow("inside a literal it is none") << "select '" + o + "' x" << false << false << -1;
    QTest::newRow("inside a line comment it is none") << "select 1 -- " + o << false << false << -1;
    // "select * from (" and "select 1 " take 24 characters, so the copy inside the parentheses
    // starts at 24; with TopLevel that copy is ignored.
    QTest::newRow("inside a subquery, anywhere")
        << "select * from (select 1 " + o + ") x" << false << false << 24;
    QTest::newRow("inside a subquery, top level")
        << "select * from (select 1 " + o + ") x" << false << true << -1;
    QTest::newRow("after the subquery, top level")
        << "select * from (select 1 " + o + ") x " + o << false << true << 51;
}

void tst_SqlText::findMarker() {
    QFETCH(QString, sql);
    QFETCH(bool, last);
    QFETCH(bool, topLevel);
    QFETCH(int, position);
    QCOMPARE(int(plat::sqltext::findMarker(sql, orderByMarker,
                                           last ? Occurrence::Last : Occurrence::First,
                                           topLevel ? Scope::TopLevel : Scope::Anywhere)),
             position);
}

void tst_SqlText::lastMarkerLine_data() {
    // line is an index into the list, not a text line number: in the last row the second entry
    // holds three text lines, yet the marker still counts as entry 3.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("line");
    const QString w = whereMarker;
    QTest::newRow("last of two") << QStringList{"select 1", w, "x", w} << 3;
    QTest::newRow("none") << QStringList{"select 1"} << -1;
    // The scan carries its state across entries, so a marker between a quote opened in one entry
    // and closed in another is inside a literal, and one between ( and ) is inside a subquery;
    // both give -1.
    QTest::newRow("in a literal") << QStringList{"select '", w, "'"} << -1;
    QTest::newRow("in a subquery") << QStringList{"select * from (", "select 1", w, ") x"} << -1;
    QTest::newRow("after a subquery")
        << QStringList{"select * from (", "select 1", w, ") x", w, "where 1 = 1"} << 4;
    QTest::newRow("after a line of several lines")
        << QStringList{"select * from (", "select 1\nfrom dual\nwhere 1 = 1", ") x", w,
                       "/* Clausula ORDER BY */"}
        << 3;
}

void tst_SqlText::lastMarkerLine() {
    QFETCH(QStringList, lines);
    QFETCH(int, line);
    QCOMPARE(plat::sqltext::lastMarkerLine(lines, whereMarker), line);
}

void tst_SqlText::wrapAndAppend_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("inComment");
    QTest::addColumn<QString>("wrapped");
    // inComment says whether the text ends inside a -- comment; only then do wrap and append put a
    // line break before what they add, so the closing parenthesis or suffix is not swallowed by
    // the comment.
    QTest::newRow("plain") << "select 1" << false << "(select 1)";
    QTest::newRow("line comment at the end")
        << "select 1 -- last" << true << "(select 1 -- last\n)";
    QTest::newRow("line comment, then a line break") << "select 1 -- last\n"
                                                     << false << "(select 1 -- last\n)";
    QTest::newRow("block comment at the end")
        << "select 1 /* -- */" << false << "(select 1 /* -- */)";
    QTest::newRow("dashes in a literal") << "select '--'" << false << "(select '--')";
}

void tst_SqlText::wrapAndAppend() {
    QFETCH(QString, sql);
    QFETCH(bool, inComment);
    QFETCH(QString, wrapped);
    QCOMPARE(endsInLineComment(sql), inComment);
    QCOMPARE(wrap(sql, "(", ")"), wrapped);
    // E.g. "select 1 -- last" with " x" becomes "select 1 -- last\n x"; otherwise the suffix is
    // just appended.
    QCOMPARE(append(sql, " x"), sql + (inComment ? "\n x" : " x"));
}

void tst_SqlText::quoteIdentifier_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quoted");
    // The name is wrapped in double quotes as written, keeping case and spaces, and each double
    // quote inside it is doubled: a"b becomes "a""b".
    QTest::newRow("plain") << "nome"
                           << "\"nome\"";
    QTest::newRow("case kept") << "Razão Social"
                               << "\"Razão Social\"";
    QTest::newRow("inner quotes doubled") << "a\"b"
                                          << "\"a\"\"b\"";
}

void tst_SqlText::quoteIdentifier() {
    QFETCH(QString, name);
    QFETCH(QString, quoted);
    QCOMPARE(plat::sqltext::quoteIdentifier(name), quoted);
}

QTEST_GUILESS_MAIN(tst_SqlText)
#include "tst_SqlText.moc"
