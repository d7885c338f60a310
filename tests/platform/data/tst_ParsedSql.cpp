/*
 * Checks the statement-text parser through several views of one text: the text rendered with each
 * parameter replaced by a numbered placeholder, the list of distinct parameter names, whether the
 * text is blank, and the classified spans that cover it. Each data row pairs an input with its
 * expected output. Its row name states the lexical rule it pins down, such as comments, strings,
 * dollar quotes and casts keeping a colon from being read as a parameter.
 */
#include "data/ParsedSql.h"

#include <QtTest>

using plat::ParsedSql;

// Parameter parsing of statement texts: what reaches the server and which
// names the statement needs.
class tst_ParsedSql : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void blank_data();
    void blank();
    void spans_data();
    void spans();
};

void tst_ParsedSql::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("plain") << "select * from t where a = :a"
                           << "select * from t where a = $1" << QStringList{"a"};
    // Names match without regard to case, so ID reuses index 0 of id and renders as $1, and only
    // the first spelling enters the names list.
    QTest::newRow("repeated name, any case")
        << "where a = :id or b = :ID or c = :other"
        << "where a = $1 or b = $1 or c = $2" << QStringList{"id", "other"};
    // A double colon is a cast, not a parameter, so :p::numeric gives parameter p followed by the
    // cast left as code.
    QTest::newRow("cast stays a cast") << "select x::text, :p::numeric from t"
                                       << "select x::text, $1::numeric from t" << QStringList{"p"};
    QTest::newRow("after operators") << "a>=:a and b<>:b or c=-:c and d||:d and (:e) in (:f,:g)"
                                     << "a>=$1 and b<>$2 or c=-$3 and d||$4 and ($5) in ($6,$7)"
                                     << QStringList{"a", "b", "c", "d", "e", "f", "g"};
    // A name made only of digits is still a parameter, and its name is the string "1".
    QTest::newRow("numeric name") << "WHERE CODIGO = :1"
                                  << "WHERE CODIGO = $1" << QStringList{"1"};
    QTest::newRow("old values") << "where id = :OLD_ID and x = :X"
                                << "where id = $1 and x = $2" << QStringList{"OLD_ID", "X"};
    QTest::newRow("line comment") << "select 1 -- where :skip\nfrom t where a = :a"
                                  << "select 1 -- where :skip\nfrom t where a = $1"
                                  << QStringList{"a"};
    QTest::newRow("block comment") << "/* Clausula WHERE :x */ a = :a"
                                   << "/* Clausula WHERE :x */ a = $1" << QStringList{"a"};
    // Block comments nest, so :y after the inner close is still inside a comment and only :a
    // counts.
    QTest::newRow("nested comments")
        << "/* outer /* inner :x */ still comment :y */ a = :a"
        << "/* outer /* inner :x */ still comment :y */ a = $1" << QStringList{"a"};
    // A double colon inside a block comment is neither a cast nor a parameter, and the whole
    // comment passes through untouched.
    QTest::newRow("inactive section")
        << "/*FILTRO(R) and x = ::P FILTRO(R)*/ and y = :Q"
        << "/*FILTRO(R) and x = ::P FILTRO(R)*/ and y = $1" << QStringList{"Q"};
    QTest::newRow("active section") << "/*FILTRO(I)*/ and x = :P /*FILTRO(F)*/"
                                    << "/*FILTRO(I)*/ and x = $1 /*FILTRO(F)*/" << QStringList{"P"};
    QTest::newRow("string literal") << "select 'it''s :x at 10:30' || :a"
                                    << "select 'it''s :x at 10:30' || $1" << QStringList{"a"};
    // In an E string a backslash escapes the quote, so the literal runs on to the next quote and
    // hides :x.
    QTest::newRow("escape string") << "select E'\\' :x' || :a"
                                   << "select E'\\' :x' || $1" << QStringList{"a"};
    // Here the E belongs to the word ELSE, so the backslash is plain text and the quote right
    // after it closes the string.
    QTest::newRow("E ending a word is no escape")
        << "CASE WHEN a THEN 1 ELSE'x\\' END, :b"
        << "CASE WHEN a THEN 1 ELSE'x\\' END, $1" << QStringList{"b"};
    QTest::newRow("quoted identifier")
        << "select \"col:x\" from t where a = :a"
        << "select \"col:x\" from t where a = $1" << QStringList{"a"};
    // A dollar quote ends only at the same tag, so $$ inside $tag$ does not close it and :z stays
    // hidden.
    QTest::newRow("dollar quoted")
        << "select $$ :x $$ || $tag$ :y $$ :z $tag$ || :a"
        << "select $$ :x $$ || $tag$ :y $$ :z $tag$ || $1" << QStringList{"a"};
    QTest::newRow("anonymous block") << "DO $$BEGIN x := :y; END$$"
                                     << "DO $$BEGIN x := :y; END$$" << QStringList{};
    // A dollar sign inside an identifier does not open a dollar quote.
    QTest::newRow("dollar inside a name")
        << "select * from v$session where a = :a"
        << "select * from v$session where a = $1" << QStringList{"a"};
    // A colon right after a digit, as in a slice bound, is not taken as a parameter.
    QTest::newRow("array slice") << "select arr[1:2] from t"
                                 << "select arr[1:2] from t" << QStringList{};
    // An unterminated string runs to the end of the text, so nothing after its opening quote is
    // parsed.
    QTest::newRow("unterminated string") << "select 'abc :x"
                                         << "select 'abc :x" << QStringList{};
    QTest::newRow("lone colon at the end") << "select a :"
                                           << "select a :" << QStringList{};
    QTest::newRow("accented name") << "where a = :situação"
                                   << "where a = $1" << QStringList{"situação"};
}

void tst_ParsedSql::parse() {
    QFETCH(QString, text);
    QFETCH(QString, server);
    QFETCH(QStringList, names);
    const ParsedSql parsed = ParsedSql::parse(text);
    // The callback gets each name's zero-based position in names(), so index 0 becomes $1 and a
    // repeated name gets the same placeholder.
    QCOMPARE(parsed.render([](int i) { return QStringLiteral("$%1").arg(i + 1); }), server);
    QCOMPARE(parsed.names(), names);
    // Parsing keeps the source text unchanged beside the rendered form.
    QCOMPARE(parsed.text(), text);
}

void tst_ParsedSql::blank_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << "" << true;
    // Text holding only comments and whitespace counts as blank.
    QTest::newRow("comment only") << "/* inserido para permitir alterar */" << true;
    QTest::newRow("comments and blanks") << "  -- nada\n /* a /* b */ */ \n" << true;
    QTest::newRow("statement") << "UPDATE DUAL SET DUMMY = DUMMY" << false;
    // A parameter alone is content, so the text is not blank.
    QTest::newRow("parameter only") << ":a" << false;
}

void tst_ParsedSql::blank() {
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(ParsedSql::parse(text).isBlank(), blank);
}

void tst_ParsedSql::spans_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces"); // kind letter and text of each span
    // The E prefix stays in the code span and the string span starts at its quote, while :p is one
    // parameter span and the following ::int stays code.
    QTest::newRow("every kind")
        << "a -- c\n/* b */'s' E'\\'' \"q\" $t$ d $t$ :p::int"
        << QStringList{"C:a ", "L:-- c",  "C:\n", "B:/* b */",   "S:'s'", "C: E", "S:'\\''",
                       "C: ",  "Q:\"q\"", "C: ",  "D:$t$ d $t$", "C: ",   "P::p", "C:::int"};
    QTest::newRow("unterminated runs to the end") << "a 'b" << QStringList{"C:a ", "S:'b"};
    QTest::newRow("code only") << "select 1" << QStringList{"C:select 1"};
}

void tst_ParsedSql::spans() {
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    // The span's kind value is used as an index into these letters, in the order the expected
    // pieces use.
    static const QString kinds = QStringLiteral("CLBSQDP");
    QStringList actual;
    // next holds where the following span must start, so any gap or overlap between spans fails
    // the comparison.
    qsizetype next = 0;
    for (const plat::SqlSpan &span : ParsedSql::spans(text)) {
        QCOMPARE(span.start, next); // contiguous, covering all of it
        next = span.start + span.length;
        actual << kinds.at(span.kind) + QStringLiteral(":") + text.mid(span.start, span.length);
    }
    QCOMPARE(next, text.size());
    QCOMPARE(actual, pieces);
}

QTEST_GUILESS_MAIN(tst_ParsedSql)
#include "tst_ParsedSql.moc"
