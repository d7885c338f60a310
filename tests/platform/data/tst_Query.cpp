/*
 * Exercises plat::Query against a live database that DataTestDb sets up once in initTestCase. The
 * database holds a three-row items table. Each test builds its own Query, usually opened through
 * openItems, and asserts on field types and values, null handling, navigation, parameter binding,
 * events, bookmarks, locate and refresh. Data-driven tests pair a _data method that fills QTest
 * columns with a body that fetches one row of them per run. Tests that write to server rows either
 * expect the write to be refused or put the seeded value back, so other tests still read the same
 * three rows.
 */
#include "DataTestDb.h"

#include <QSignalSpy>
#include <QtTest>

using plat::FieldType;
using plat::Query;

// Registering these types lets them travel inside QVariant, which QTest::addColumn and QFETCH need
// for data columns.
Q_DECLARE_METATYPE(plat::FieldType)
Q_DECLARE_METATYPE(Query::LocateOptions)

// Datasets over the real server: reading rows and fields, binding
// parameters, states and events, bookmarks and searching (the item model
// over a dataset is the grids' own, tested with them).
class tst_Query : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void fieldTypesAndValues_data();
    void fieldTypesAndValues();
    void nullsAndBlanks();
    void navigation();
    void fieldLookUp();
    void parameterValues_data();
    void parameterValues();
    void explicitParameterTypes_data();
    void explicitParameterTypes();
    void parameterErrorsAndRebuild();
    void blankTextAsNull();
    void nulCharacterRefused_data();
    void nulCharacterRefused();
    void openAfterTextChangedInPlace();
    void dateStyles_data();
    void dateStyles();
    void eventOrder();
    void beforeEventAborts_data();
    void beforeEventAborts();
    void newRecordDefaultsAndBrowseMode();
    void bookmarks();
    void locate_data();
    void locate();
    void refreshKeepsPlace();

private:
    void openItems(Query &q);
    // Owns the fixture database for the whole run; tests reach its Database and admin connection
    // through it.
    std::unique_ptr<DataTestDb> m_db;
};

void tst_Query::initTestCase() {
    // Row 1 fills every column, row 2 has only id and name with every other column NULL, and row 3
    // holds edge values: zero, false, empty text, empty bytea and 1e20. Tests count on exactly
    // these three rows and values.
    m_db = std::make_unique<DataTestDb>(
        QStringLiteral("query"),
        testTable(QStringLiteral("items"),
                  QStringLiteral("id numeric(10) PRIMARY KEY, name varchar(40), "
                                 "price numeric(12,2), born pg_catalog.date, stamp timestamp(0), "
                                 "active boolean, qty integer, notes text, big bigint, "
                                 "ratio double precision, data bytea"),
                  {QStringLiteral("1, 'Caneta', 12.50, '2024-01-31', '2024-01-31 10:20:30', "
                                  "true, 7, 'azul', 9000000000, 0.25, '\\x0102'"),
                   QStringLiteral("2, 'Lápis', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                                  "NULL, NULL"),
                   QStringLiteral("3, 'Borracha', 3, '1999-12-31', '1999-12-31 00:00:00', "
                                  "false, 0, '', 1, 1e20, ''")}));
}

void tst_Query::cleanupTestCase() {
    m_db.reset();
}

// Ordering by id makes recNo 1, 2 and 3 line up with ids 1, 2 and 3, which setRecNo calls in other
// tests rely on.
void tst_Query::openItems(Query &q) {
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT * FROM public.items ORDER BY id"));
    q.open();
}

void tst_Query::fieldTypesAndValues_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    // numeric(10) reads as LargeInt with a qlonglong value, while numeric(12,2) below stays
    // Numeric; the mixed-case names show that field lookup ignores case.
    QTest::newRow("numeric(10) key") << "ID" << FieldType::LargeInt << QVariant(1LL) << "1";
    QTest::newRow("varchar") << "Name" << FieldType::String << QVariant("Caneta") << "Caneta";
    // The stored 12.50 comes back as the double 12.5, and its text drops the trailing zero.
    QTest::newRow("numeric(12,2)") << "PRICE" << FieldType::Numeric << QVariant(12.5) << "12.5";
    // Date and timestamp text use day/month/year order regardless of how the server sends them.
    QTest::newRow("date") << "born" << FieldType::Date << QVariant(QDate(2024, 1, 31))
                          << "31/01/2024";
    QTest::newRow("timestamp(0)") << "Stamp" << FieldType::DateTime
                                  << QVariant(QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30)))
                                  << "31/01/2024 10:20:30";
    QTest::newRow("boolean") << "active" << FieldType::Boolean << QVariant(true) << "True";
    QTest::newRow("integer") << "qty" << FieldType::Integer << QVariant(7) << "7";
    QTest::newRow("text") << "notes" << FieldType::String << QVariant("azul") << "azul";
    QTest::newRow("bigint") << "big" << FieldType::LargeInt << QVariant(9000000000LL)
                            << "9000000000";
    QTest::newRow("double") << "ratio" << FieldType::Float << QVariant(0.25) << "0.25";
    // bytea arrives as raw bytes, and asString maps each byte to one Latin-1 character.
    QTest::newRow("bytea") << "data" << FieldType::Blob << QVariant(QByteArray("\x01\x02", 2))
                           << QString::fromLatin1("\x01\x02", 2);
}

// Each row checks the type, the value, the exact variant type, the text, and that oldValue equals
// value right after open.
void tst_Query::fieldTypesAndValues() {
    QFETCH(QString, name);
    QFETCH(FieldType, type);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    Query q;
    openItems(q);
    plat::Field &field = q.fieldByName(name);
    QCOMPARE(field.dataType(), type);
    QCOMPARE(field.value(), value);
    // QVariant equality can hold across different numeric types, so 1 and 1LL would compare equal;
    // the meta type is compared separately to pin the exact type.
    QCOMPARE(field.value().metaType(), value.metaType());
    QCOMPARE(field.asString(), text);
    QCOMPARE(field.oldValue(), value);
    QVERIFY(!field.isNull());
}

void tst_Query::nullsAndBlanks() {
    Query q;
    openItems(q);
    // Row 2 holds NULL in every column but id and name.
    q.setRecNo(2);
    for (const char *name : {"price", "born", "stamp", "active", "qty", "notes", "data"}) {
        const plat::Field &field = q.fieldByName(QLatin1String(name));
        QVERIFY2(field.isNull(), name);
        QVERIFY2(!field.value().isValid(), name);
        // A null reads as empty text and as integer 0 rather than raising an error.
        QCOMPARE(field.asString(), QString());
        QCOMPARE(field.asInteger(), 0);
    }
    q.setRecNo(3);
    QVERIFY(!q.fieldByName("notes").isNull()); // '' is a value, not null
    QCOMPARE(q.fieldByName("notes").asString(), QString());
    // 1e20 is printed with all its digits, not in exponent form.
    QCOMPARE(q.fieldByName("ratio").asString(), QString("100000000000000000000"));
    QCOMPARE(q.fieldByName("price").asInteger(), 3);
    // A midnight timestamp shows only its date, so the time part is left out when it is 00:00:00.
    QCOMPARE(q.fieldByName("stamp").asString(), QString("31/12/1999"));
}

void tst_Query::navigation() {
    Query q;
    openItems(q);
    // Right after open the cursor sits on the first row, and bof is already true there.
    QCOMPARE(q.recordCount(), 3);
    QVERIFY(q.bof());
    QVERIFY(!q.eof());
    QList<int> ids;
    // next past the last row sets eof instead of moving, which ends the loop.
    for (q.first(); !q.eof(); q.next())
        ids << q.fieldByName("id").asInteger();
    QCOMPARE(ids, (QList<int>{1, 2, 3}));
    QCOMPARE(q.recNo(), 3); // eof stays on the last row
    q.prior();
    QCOMPARE(q.recNo(), 2);
    QVERIFY(!q.eof() && !q.bof());
    q.first();
    // prior on the first row sets bof and leaves the cursor on row 1.
    q.prior();
    QVERIFY(q.bof());
    QCOMPARE(q.recNo(), 1);
    // moveBy returns how many rows it actually moved: from row 1 a request of 10 moves only 2 to
    // reach row 3, then sets eof.
    QCOMPARE(q.moveBy(10), 2);
    QVERIFY(q.eof());
    q.last();
    QVERIFY(q.eof());
    QCOMPARE(q.fieldByName("id").asInteger(), 3);
    q.setRecNo(2);
    QCOMPARE(q.fieldByName("name").asString(), QString("Lápis"));

    // With an empty result, bof and eof are both true, recNo is 0, and fields read as null instead
    // of throwing.
    Query empty;
    empty.setDatabaseName(QStringLiteral("Data_Base"));
    empty.setSql(QStringLiteral("SELECT * FROM public.items WHERE false"));
    empty.open();
    QVERIFY(empty.isEmpty() && empty.bof() && empty.eof());
    QCOMPARE(empty.recNo(), 0);
    QVERIFY(empty.fieldByName("name").isNull());
}

void tst_Query::fieldLookUp() {
    Query q;
    q.setObjectName(QStringLiteral("Q_Teste"));
    q.setDatabaseName(QStringLiteral("data_base")); // names are case-insensitive too
    // Duplicate column names get a _1 suffix, and the quoted alias keeps its mixed case.
    q.setSql(QStringLiteral("SELECT 1 AS x, 2 AS x, 3 AS \"Mixed\""));
    q.open();
    QCOMPARE(q.fieldNames(), (QStringList{"x", "x_1", "Mixed"}));
    QCOMPARE(q.fieldByName("X_1").asInteger(), 2);
    QCOMPARE(q.fieldByName("mixed").asInteger(), 3);
    // findField returns null on a miss, while fieldByName throws plat::Error with the object name
    // as the message prefix.
    QVERIFY(!q.findField("nope"));
    try {
        q.fieldByName("nope");
        QFAIL("no error");
    } catch (const plat::Error &e) {
        QCOMPARE(e.message(), QString("Q_Teste: Field 'nope' not found"));
    }
    // The assertions below show that Field objects outlive close: the same address is returned
    // after reopening.
    plat::Field *x = &q.fieldByName("x");
    q.close();
    QCOMPARE(q.fieldCount(), 0);
    QVERIFY(x->isNull()); // a kept pointer reads null while closed
    q.open();
    QCOMPARE(&q.fieldByName("x"), x); // and serves again after reopening
    QCOMPARE(x->asInteger(), 1);
}

void tst_Query::parameterValues_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("id");

    // Each row gives a condition, a value bound to :v and the first matching id, with -1 meaning
    // no row. The value types deliberately differ from the column types.
    QTest::newRow("double against numeric") << "price = :v" << QVariant(12.5) << 1;
    QTest::newRow("text against numeric") << "price = :v" << QVariant("12.50") << 1;
    QTest::newRow("integer against numeric key") << "id = :v" << QVariant(2) << 2;
    QTest::newRow("text against key") << "id = :v" << QVariant("2") << 2;
    QTest::newRow("date") << "born = :v" << QVariant(QDate(2024, 1, 31)) << 1;
    QTest::newRow("date-time") << "stamp = :v"
                               << QVariant(QDateTime(QDate(1999, 12, 31), QTime(0, 0))) << 3;
    QTest::newRow("boolean") << "active = :v" << QVariant(false) << 3;
    QTest::newRow("empty text is not null") << "notes = :v" << QVariant("") << 3;
    // An invalid QVariant binds as SQL NULL. IS NOT DISTINCT FROM then matches row 2's NULL notes,
    // and the cast gives the server a type for the bare parameter.
    QTest::newRow("null") << "notes IS NOT DISTINCT FROM CAST(:v AS text)" << QVariant() << 2;
    // An invalid QDate also binds as NULL.
    QTest::newRow("invalid date is null")
        << "born IS NOT DISTINCT FROM CAST(:v AS pg_catalog.date)" << QVariant(QDate()) << 2;
    QTest::newRow("bytes") << "data = :v" << QVariant(QByteArray("\x01\x02", 2)) << 1;
    QTest::newRow("accents") << "name = :v" << QVariant("Lápis") << 2;
    QTest::newRow("large double") << "ratio = :v" << QVariant(1e20) << 3;
    // The value is sent as a parameter, not spliced into the text. Both :v uses share one value,
    // so :v = 'x''y' is true for every row and the first id is 1.
    QTest::newRow("quote in value") << "name = :v OR :v = 'x''y'" << QVariant("x'y") << 1;
    // :v and :V are one parameter, which paramCount confirms is 1. id = 7 AND qty = 0 matches
    // nothing, so the expected result is -1.
    QTest::newRow("repeated name") << "id = :v AND qty = :V - 7" << QVariant(7) << -1;
}

void tst_Query::parameterValues() {
    QFETCH(QString, condition);
    QFETCH(QVariant, value);
    QFETCH(int, id);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // sql() gives a list of lines that can be appended to. paramByName works before open, so
    // parameters are found as soon as the text is set.
    q.sql() << QStringLiteral("SELECT id FROM public.items") << QStringLiteral("WHERE ") + condition
            << QStringLiteral("ORDER BY id");
    q.paramByName(QStringLiteral("V")).setValue(value);
    q.open();
    QCOMPARE(q.paramCount(), 1);
    // An empty result maps to -1 to match the no-row rows in the data.
    QCOMPARE(q.isEmpty() ? -1 : q.fieldByName("id").asInteger(), id);
}

void tst_Query::explicitParameterTypes_data() {
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("serverType");
    QTest::newRow("integer") << FieldType::Integer << QVariant(5) << "integer";
    QTest::newRow("float") << FieldType::Float << QVariant(5.5) << "double precision";
    QTest::newRow("numeric") << FieldType::Numeric << QVariant(5.5) << "numeric";
    QTest::newRow("string") << FieldType::String << QVariant("x") << "text";
    QTest::newRow("date") << FieldType::Date << QVariant(QDate(2024, 2, 29)) << "pg_catalog.date";
    QTest::newRow("date-time") << FieldType::DateTime << QVariant(QDateTime::currentDateTime())
                               << "timestamp without time zone";
    QTest::newRow("boolean") << FieldType::Boolean << QVariant(true) << "boolean";
}

void tst_Query::explicitParameterTypes() {
    QFETCH(FieldType, type);
    QFETCH(QVariant, value);
    QFETCH(QString, serverType);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // pg_typeof reports the type the server gave :v. :expected arrives as text and the cast to
    // regtype makes the two comparable.
    q.setSql(QStringLiteral("SELECT pg_typeof(:v) = CAST(:expected AS regtype) AS same"));
    // setDataType fixes the type sent to the server whatever the QVariant holds: with Numeric, 5.5
    // arrives as numeric, not double precision.
    q.paramByName("v").setDataType(type);
    q.paramByName("v").setValue(value);
    q.paramByName("expected").setValue(serverType);
    q.open();
    QVERIFY(q.fieldByName("same").asBoolean());
}

void tst_Query::parameterErrorsAndRebuild() {
    Query q;
    q.setObjectName(QStringLiteral("Q_Params"));
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.sql() << QStringLiteral("SELECT id FROM public.items WHERE id = :id")
            << QStringLiteral("AND name = :name");
    // Only :id gets a value, so open fails and names the unbound parameter, name.
    q.paramByName("id").setAsInteger(1);
    try {
        q.open();
        QFAIL("opened with a parameter without value");
    } catch (const plat::Error &e) {
        QCOMPARE(e.message(), QString("Q_Params: No value for parameter 'name'"));
    }
    // An unknown parameter name throws from paramByName, while findParam returns null.
    QVERIFY_THROWS_EXCEPTION(plat::Error, q.paramByName("nome"));
    QVERIFY(!q.findParam("nome"));

    plat::Param *id = &q.paramByName("ID");
    q.sql()[1] = QStringLiteral("AND qty = :qty"); // a screen changes one line
    // Changing a line parses the parameters again: name is dropped, qty is added, and id keeps
    // both its object and its value.
    QCOMPARE(q.params().names(), (QStringList{"id", "qty"}));
    QCOMPARE(&q.paramByName("id"), id); // kept, with its value
    QCOMPARE(id->asInteger(), 1);
    QVERIFY(!q.paramByName("qty").isBound());
    q.paramByName("qty").setAsInteger(7);
    q.open();
    // id = 1 with qty = 7 matches only the first seeded row.
    QCOMPARE(q.recordCount(), 1);

    Query q2;
    q2.setSql(QStringLiteral("SELECT 1"));
    // A database name that resolves to nothing makes open throw.
    q2.setDatabaseName(QStringLiteral("Nowhere"));
    QVERIFY_THROWS_EXCEPTION(plat::Error, q2.open());
    Query notRows;
    notRows.setDatabaseName(QStringLiteral("Data_Base"));
    // A statement that returns no rows cannot be opened, and the query stays Inactive after the
    // error.
    notRows.setSql(QStringLiteral("DO $$BEGIN END$$"));
    QVERIFY_THROWS_EXCEPTION(plat::Error, notRows.open());
    QCOMPARE(notRows.state(), Query::State::Inactive);
}

void tst_Query::blankTextAsNull() {
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT CAST(:a AS text) IS NULL AS a, CAST(:b AS text) IS NULL AS b, "
                            "CAST(:c AS text) IS NULL AS c"));
    // setAsString with empty text binds an empty value. setAsStringOrNull binds NULL for empty
    // text but keeps a single space as a value, so no trimming takes place.
    q.paramByName("a").setAsString(QString());
    q.paramByName("b").setAsStringOrNull(QString());
    q.paramByName("c").setAsStringOrNull(QStringLiteral(" "));
    q.open();
    QCOMPARE(q.fieldByName("a").asBoolean(), false); // '' is a value
    QCOMPARE(q.fieldByName("b").asBoolean(), true);
    QCOMPARE(q.fieldByName("c").asBoolean(), false);
    q.close();
    // setBindBlankAsNull applies to the whole query, so the same empty :a now reaches the server
    // as NULL.
    q.setBindBlankAsNull(true);
    q.open();
    QCOMPARE(q.fieldByName("a").asBoolean(), true);
}

// libpq reads values as C strings: a NUL would silently cut them short.
void tst_Query::nulCharacterRefused_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<FieldType>("type");
    // Untyped text, typed text, and bytes forced to String must each be refused before sending.
    QTest::newRow("text") << QVariant(QString::fromUtf8("abc\0def", 7)) << FieldType::Unknown;
    QTest::newRow("typed text") << QVariant(QString::fromUtf8("abc\0def", 7)) << FieldType::String;
    QTest::newRow("bytes as text") << QVariant(QByteArray("abc\0def", 7)) << FieldType::String;
}

void tst_Query::nulCharacterRefused() {
    QFETCH(QVariant, value);
    QFETCH(FieldType, type);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("UPDATE public.items SET notes = :notes WHERE id = 1"));
    q.paramByName("notes").setDataType(type);
    q.paramByName("notes").setValue(value);
    try {
        q.execSQL();
        QFAIL("a text with a NUL was sent");
    } catch (const plat::Error &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("A text cannot hold the NUL character (parameter :notes)"));
    }
    // The UPDATE never ran: row 1 still holds 'azul', which fieldTypesAndValues expects.
    QCOMPARE(m_db->adminScalar(QStringLiteral("SELECT notes FROM public.items WHERE id = 1")),
             QStringLiteral("azul"));

    // Bytes travel whole.
    Query blob;
    blob.setDatabaseName(QStringLiteral("Data_Base"));
    blob.setSql(QStringLiteral("SELECT length(CAST(:b AS bytea)) n"));
    // An untyped QByteArray travels as bytes, so the length counts all 7 bytes, the NUL included.
    blob.paramByName("b").setValue(QByteArray("abc\0def", 7));
    blob.open();
    QCOMPARE(blob.fieldByName("n").asInteger(), 7);
}

void tst_Query::openAfterTextChangedInPlace() {
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.sql() << QStringLiteral("SELECT id FROM public.items")
            << QStringLiteral("/* Clausula WHERE */") << QStringLiteral("ORDER BY id");
    q.open();
    q.open(); // open already: nothing happens
    QCOMPARE(q.recordCount(), 3);
    // Changing a line of an open query lets the next open run the new text, unlike the repeated
    // open above, which does nothing.
    q.sql()[1] = QStringLiteral("WHERE id > 1");
    q.open();
    QCOMPARE(q.recordCount(), 2);
}

// Each DateStyle changes how the server writes dates and times as text; the reading must give the
// same values in every style.
void tst_Query::dateStyles_data() {
    QTest::addColumn<QString>("style");
    QTest::newRow("ISO, DMY") << "ISO, DMY";
    QTest::newRow("SQL, DMY") << "SQL, DMY";
    QTest::newRow("SQL, MDY") << "SQL, MDY";
    QTest::newRow("German") << "German";
    QTest::newRow("Postgres, DMY") << "Postgres, DMY";
    QTest::newRow("Postgres, MDY") << "Postgres, MDY";
}

void tst_Query::dateStyles() {
    QFETCH(QString, style);
    plat::Database &db = *m_db->database;
    // The style is set through the fixture's Database before the query opens.
    db.execute(QStringLiteral("SET DateStyle = '%1'").arg(style));
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT CAST('2024-01-31' AS pg_catalog.date) AS d, "
                            "TIMESTAMP '2024-01-31 10:20:30.5' AS ts, TIME '08:09:10' AS t, "
                            "CAST(:d AS pg_catalog.date) AS echo"));
    q.paramByName("d").setAsDate(QDate(2024, 2, 3)); // ISO input reads in every style
    q.open();
    // The style is restored before the compares because a failing QCOMPARE returns early and would
    // leave it changed for later rows.
    db.execute(QStringLiteral("SET DateStyle = 'ISO, DMY'"));
    QCOMPARE(q.fieldByName("d").value(), QVariant(QDate(2024, 1, 31)));
    // The .5 of a second becomes 500 milliseconds.
    QCOMPARE(q.fieldByName("ts").asDateTime(),
             QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30, 500)));
    QCOMPARE(q.fieldByName("t").value(), QVariant(QTime(8, 9, 10)));
    QCOMPARE(q.fieldByName("echo").asDate(), QDate(2024, 2, 3));
}

void tst_Query::eventOrder() {
    Query q;
    QStringList log;
    // logger makes a handler that appends its event name. log is captured by reference and name is
    // a pointer to a string literal.
    auto logger = [&log](const char *name) { return [&log, name](Query &) { log << name; }; };
    q.beforeOpen = logger("beforeOpen");
    q.afterOpen = logger("afterOpen");
    q.beforeClose = logger("beforeClose");
    q.afterClose = logger("afterClose");
    q.beforeInsert = logger("beforeInsert");
    q.afterInsert = logger("afterInsert");
    q.beforeEdit = logger("beforeEdit");
    q.afterEdit = logger("afterEdit");
    q.beforePost = logger("beforePost");
    q.afterPost = logger("afterPost");
    q.beforeCancel = logger("beforeCancel");
    q.afterCancel = logger("afterCancel");
    q.beforeDelete = logger("beforeDelete");
    q.afterDelete = logger("afterDelete");
    q.beforeScroll = logger("beforeScroll");
    q.afterScroll = logger("afterScroll");
    q.onNewRecord = logger("onNewRecord");

    // step clears the log, runs one operation and returns the event names joined by spaces, so
    // each compare sees only that operation's events.
    auto step = [&](auto operation) {
        log.clear();
        operation();
        return log.join(u' ');
    };
    QCOMPARE(step([&] {
                 // createDataSet builds an in-memory dataset from field definitions, here a
                 // 20-character String, and fires only the open events.
                 q.createDataSet({{"CODE", FieldType::Integer}, {"NAME", FieldType::String, 20}});
             }),
             QString("beforeOpen afterOpen"));
    QCOMPARE(step([&] { q.append(); }),
             QString("beforeInsert beforeScroll onNewRecord afterInsert afterScroll"));
    QCOMPARE(q.state(), Query::State::Insert);
    q.fieldByName("code").setValue(1);
    QCOMPARE(step([&] { q.post(); }), QString("beforePost afterPost"));
    QCOMPARE(step([&] { q.edit(); }), QString("beforeEdit afterEdit"));
    QCOMPARE(step([&] { q.cancel(); }), QString("beforeCancel afterCancel"));
    // With a single posted row, next only sets eof, yet both scroll events still fire.
    QCOMPARE(step([&] { q.next(); }), QString("beforeScroll afterScroll"));
    // Deleting the only row also scrolls, between beforeDelete and afterDelete.
    QCOMPARE(step([&] { q.remove(); }),
             QString("beforeDelete beforeScroll afterDelete afterScroll"));
    QCOMPARE(step([&] { q.close(); }), QString("beforeClose afterClose"));
    QCOMPARE(step([&] { q.open(); }), QString("beforeOpen afterOpen")); // empty: no scroll
}

void tst_Query::beforeEventAborts_data() {
    QTest::addColumn<QString>("event");
    QTest::newRow("beforePost") << "beforePost";
    QTest::newRow("beforeDelete") << "beforeDelete";
    QTest::newRow("beforeInsert") << "beforeInsert";
    QTest::newRow("onNewRecord") << "onNewRecord";
    QTest::newRow("beforeEdit") << "beforeEdit";
    QTest::newRow("beforeCancel") << "beforeCancel";
    QTest::newRow("beforeScroll") << "beforeScroll";
}

void tst_Query::beforeEventAborts() {
    QFETCH(QString, event);
    Query q;
    openItems(q);
    q.setRecNo(2);
    // post and cancel need an edit in progress, so those cases first edit row 2 and change its
    // name to Grafite.
    const bool editing = event == u"beforePost" || event == u"beforeCancel";
    if (editing) {
        q.edit();
        q.fieldByName("name").setValue("Grafite");
    }
    // Counts rowRemoved signals, which only the onNewRecord case expects.
    QSignalSpy rowsGone(&q, &Query::rowRemoved);
    auto refuse = [](Query &) { throw plat::Error("refused"); };
    // Maps each event name to the handler member it stores into and the operation that fires it.
    const std::map<QString, std::pair<Query::Event *, std::function<void()>>> cases{
        {"beforePost", {&q.beforePost, [&] { q.post(); }}},
        {"beforeDelete", {&q.beforeDelete, [&] { q.remove(); }}},
        {"beforeInsert", {&q.beforeInsert, [&] { q.insert(); }}},
        {"onNewRecord", {&q.onNewRecord, [&] { q.insert(); }}},
        {"beforeEdit", {&q.beforeEdit, [&] { q.edit(); }}},
        {"beforeCancel", {&q.beforeCancel, [&] { q.cancel(); }}},
        {"beforeScroll", {&q.beforeScroll, [&] { q.next(); }}},
    };
    // slot points at a Query::Event member; assigning refuse makes that handler throw.
    const auto &[slot, operation] = cases.at(event);
    *slot = refuse;
    QVERIFY_THROWS_EXCEPTION(plat::Error, operation());
    // After the refusal the state, row count, position and any pending edit are all as they were.
    QCOMPARE(q.state(), editing ? Query::State::Edit : Query::State::Browse);
    QCOMPARE(q.recordCount(), 3);
    QCOMPARE(q.recNo(), 2);
    QCOMPARE(q.fieldByName("name").asString(), QString(editing ? "Grafite" : "Lápis"));
    // onNewRecord runs after the row exists, so refusing it removes that row, seen as one
    // rowRemoved signal.
    if (event == u"onNewRecord")
        QCOMPARE(rowsGone.count(), 1); // the half-made row was taken back
}

void tst_Query::newRecordDefaultsAndBrowseMode() {
    Query q;
    q.createDataSet({{"CODE", FieldType::Integer}, {"NAME", FieldType::String, 20}});
    // Sets a default name on each new record.
    q.onNewRecord = [](Query &self) { self.fieldByName("NAME").setValue("novo"); };
    // In browse state a field cannot be written; a change needs edit or insert first.
    QVERIFY_THROWS_EXCEPTION(plat::Error, q.fieldByName("code").setValue(1)); // browse state
    q.edit(); // on an empty dataset edit inserts
    QCOMPARE(q.state(), Query::State::Insert);
    QCOMPARE(q.fieldByName("name").asString(), QString("novo"));
    QVERIFY(!q.isModified()); // defaults are no change
    q.first();                // leaving an untouched new record drops it
    QCOMPARE(q.recordCount(), 0);
    q.append();
    // The text "42" converts to the Integer field's value 42.
    q.fieldByName("code").setAsString("42");
    QVERIFY(q.isModified());
    q.first(); // leaving a changed one posts it
    QCOMPARE(q.state(), Query::State::Browse);
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.fieldByName("code").value(), QVariant(42));
    // The lambda is called at once. edit succeeds before the bad conversion throws, so the lines
    // after it run in Edit state.
    QVERIFY_THROWS_EXCEPTION(plat::Error, [&] {
        q.edit();
        q.fieldByName("code").setAsString("abc");
    }());
    q.fieldByName("code").setAsString(""); // blank text is null
    QVERIFY(q.fieldByName("code").isNull());
    q.fieldByName("name").setValue(""); // a value given as such stays
    QVERIFY(!q.fieldByName("name").isNull());
    q.fieldByName("name").setAsString("");
    QVERIFY(q.fieldByName("name").isNull());
    // Posts the row with a null code and a null name.
    q.post();
}

void tst_Query::bookmarks() {
    Query q;
    openItems(q);
    q.setRecNo(2);
    // Bookmark on the row with id 2.
    const plat::Bookmark second = q.bookmark();
    q.first();
    q.insert(); // before the first row
    q.fieldByName("id").setValue(10);
    q.post();
    q.setRecNo(2); // the row with id 1, now second
    QCOMPARE(q.fieldByName("id").asInteger(), 1);
    const plat::Bookmark first = q.bookmark();
    q.remove();
    q.last();
    // second stays valid through an insert before it and the removal of another row.
    QVERIFY(q.bookmarkValid(second));
    q.gotoBookmark(second);
    QCOMPARE(q.fieldByName("id").asInteger(), 2);
    QVERIFY(!q.bookmarkValid(first)); // its row is gone
    QVERIFY_THROWS_EXCEPTION(plat::Error, q.gotoBookmark(first));
    QVERIFY(!q.bookmarkValid(plat::Bookmark()));

    q.close();
    q.open(); // after reopening a bookmark stands for its position
    QVERIFY(q.bookmarkValid(second));
    q.gotoBookmark(second);
    QCOMPARE(q.recNo(), 2);
    // The new text returns one row, so position 2 no longer exists.
    q.setSql(QStringLiteral("SELECT * FROM public.items WHERE id = 1"));
    q.open();
    QVERIFY(!q.bookmarkValid(second));
}

void tst_Query::locate_data() {
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariant>("values");
    QTest::addColumn<Query::LocateOptions>("options");
    QTest::addColumn<int>("id");
    // An empty option set means exact, case-sensitive matching.
    const Query::LocateOptions none;
    QTest::newRow("text") << "name" << QVariant("Lápis") << none << 2;
    QTest::newRow("case-insensitive")
        << "NAME" << QVariant("lápis") << Query::LocateOptions(Query::CaseInsensitive) << 2;
    QTest::newRow("case matters") << "name" << QVariant("lápis") << none << 0;
    QTest::newRow("partial") << "name" << QVariant("Bor") << Query::LocateOptions(Query::PartialKey)
                             << 3;
    // A semicolon-separated field list pairs with a QVariantList of values in the same order.
    QTest::newRow("two fields") << "id;name" << QVariant(QVariantList{3, "Borracha"}) << none << 3;
    QTest::newRow("two fields, no match")
        << "id;name" << QVariant(QVariantList{3, "Caneta"}) << none << 0;
    // Text is converted to the field's type before comparing, so "12.5" finds price 12.50.
    QTest::newRow("text for a number") << "price" << QVariant("12.5") << none << 1;
    QTest::newRow("null") << "price" << QVariant() << none << 2;
    QTest::newRow("date") << "born" << QVariant(QDate(1999, 12, 31)) << none << 3;
    // A value that cannot convert to the field's type counts as a miss, not an error.
    QTest::newRow("value the field cannot hold") << "id" << QVariant("abc") << none << 0;
}

void tst_Query::locate() {
    QFETCH(QString, fields);
    QFETCH(QVariant, values);
    QFETCH(Query::LocateOptions, options);
    QFETCH(int, id);
    Query q;
    openItems(q);
    q.setRecNo(2);
    // locate returns whether a row matched; an expected id of 0 means a miss.
    QCOMPARE(q.locate(fields, values, options), id != 0);
    QCOMPARE(q.fieldByName("id").asInteger(), id != 0 ? id : 2); // a miss stays put
    // lookup is checked only without options; it returns an invalid QVariant when nothing matches.
    if (!options) {
        const QVariant name = q.lookup(fields, values, QStringLiteral("name"));
        QCOMPARE(name.isValid(), id != 0);
    }
}

void tst_Query::refreshKeepsPlace() {
    Query q;
    openItems(q);
    q.setRecNo(3);
    // The row is changed through the admin connection, outside the query.
    testdb::exec(m_db->admin.get(),
                 QStringLiteral("UPDATE public.items SET qty = 99 WHERE id = 3"));
    // refresh reads the rows again and stays on recNo 3, now showing qty 99.
    q.refresh();
    QCOMPARE(q.recNo(), 3);
    QCOMPARE(q.fieldByName("qty").asInteger(), 99);
    // Restores the seeded qty of 0 for row 3.
    testdb::exec(m_db->admin.get(), QStringLiteral("UPDATE public.items SET qty = 0 WHERE id = 3"));
}

// Generates a main that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_Query)
#include "tst_Query.moc"
