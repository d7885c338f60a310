// The criteria filter: the WHERE section it writes between the markers,
// the values it binds, and the criteria it refuses.
#include "C_FiltroGlobal2.h"
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "SearchSql.h"
#include "SearchTestTable.h"
#include "app/Application.h"
#include "data/Query.h"
#include "windows/Button.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QtTest>

namespace {
const QString Head =
    QStringLiteral("select * from (select codigo, nome, data from dorva.tst_filtro) x");
const QStringList Order{plat::sqltext::orderByMarker, QStringLiteral("order by codigo")};

} // namespace

class tst_FiltroGlobal2 : public LibrarySuite {
    Q_OBJECT
    std::unique_ptr<plat::Query> list;

    // Restores the unfiltered statement before each case, so a filter left by an earlier case
    // cannot change the rows found.
    void resetList() {
        list->close();
        list->setSql(QStringList{Head} + Order);
        list->open();
    }
    // Runs the dialog with the criteria rows "connector|field|operator|v1|v2"
    // and answers the message boxes that follow with OK.
    bool filter(const QStringList &rows, QStringList *messages = nullptr) {
        auto dialog = plat::makeForm<TF_FiltroGlobal2>(nullptr);
        for (const QString &row : rows) {
            const QStringList parts = row.split(u'|');
            dialog->Q_Criterio->append();
            const QStringList fields{"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"};
            for (int i = 0; i < fields.size(); ++i)
                dialog->Q_Criterio->fieldByName(fields[i]).setAsString(parts.value(i));
            dialog->Q_Criterio->post();
        }
        ModalAnswerer answer("&OK");
        if (messages)
            answer.then("OK");
        dialog->Filtro(*list);
        if (!answer.waitDone())
            return false;
        if (messages)
            *messages = answer.texts().mid(1);
        return dialog->OK;
    }

private slots:
    void initTestCase() {
        LibrarySuite::initTestCase();
        createFilterTable(*m_lib);
        list = std::make_unique<plat::Query>();
        list->setDatabaseName("Data_Base");
    }
    void cleanupTestCase() {
        list.reset();
        LibrarySuite::cleanupTestCase();
    }
    void init() { resetList(); }

    void criteria_data();
    void criteria();
    void noRowsRemovesThePreviousFilter();
    void refusedCriteriaLeaveTheList_data();
    void refusedCriteriaLeaveTheList();
    void newRowDefaultsAndOperatorRules();
};

void tst_FiltroGlobal2::criteria_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("where");
    QTest::addColumn<QList<int>>("found");
    // Placeholders are numbered by position, as in the builder's own test.
    const QString p1 = ":FILTRO_1", p2 = ":FILTRO_2";
    QTest::newRow("equal, then OR greater")
        << QStringList{"E|nome|IGUAL|Alfa|", "OU|codigo|MAIOR|2|"}
        << QStringList{"  \"nome\" = " + p1, "OR  \"codigo\" > " + p2} << QList<int>{1, 3};
    QTest::newRow("AND before OR")
        << QStringList{"E|codigo|MAIOR IGUAL|2|", "E|codigo|MENOR|3|"}
        << QStringList{"  \"codigo\" >= " + p1, "AND  \"codigo\" < " + p2} << QList<int>{2};
    QTest::newRow("different, value with a quote")
        << QStringList{"E|nome|DIFERENTE|D'Ávila|"} << QStringList{"  \"nome\" <> " + p1}
        << QList<int>{1, 3};
    // The value " 1 " is trimmed, and the range 1 to 2 finds codes 1 and 2.
    QTest::newRow("between") << QStringList{"E|codigo|ENTRE| 1 |2"}
                             << QStringList{"  \"codigo\" BETWEEN " + p1 + " AND " + p2}
                             << QList<int>{1, 2};
    // The blank second value is bound as null, and BETWEEN with a null bound finds no rows.
    QTest::newRow("between, blank second value")
        << QStringList{"E|codigo|ENTRE|1|"}
        << QStringList{"  \"codigo\" BETWEEN " + p1 + " AND " + p2} << QList<int>{};
    QTest::newRow("null") << QStringList{"E|data|NULO||"} << QStringList{"  \"data\" IS NULL"}
                          << QList<int>{3};
    QTest::newRow("in") << QStringList{"E|codigo|DENTRO|1, 3|"}
                        << QStringList{"  \"codigo\" IN (" + p1 + ", " + p2 + ")"}
                        << QList<int>{1, 3};
    QTest::newRow("starts") << QStringList{"E|nome|INICIADO|Al|"}
                            << QStringList{"  \"nome\" LIKE " + p1} << QList<int>{1};
    QTest::newRow("ends") << QStringList{"E|nome|FINALIZADO|ta|"}
                          << QStringList{"  \"nome\" LIKE " + p1} << QList<int>{3};
    QTest::newRow("number contains")
        << QStringList{"E|codigo|CONTENDO|2|"}
        << QStringList{"  CAST(\"codigo\" AS text) LIKE " + p1} << QList<int>{2};
    // 1,5 is read as 1.5, so codes 2 and 3 pass.
    QTest::newRow("decimal comma") << QStringList{"E|codigo|MAIOR|1,5|"}
                                   << QStringList{"  \"codigo\" > " + p1} << QList<int>{2, 3};
    QTest::newRow("between with decimal commas")
        << QStringList{"E|codigo|ENTRE|0,5|2,5"}
        << QStringList{"  \"codigo\" BETWEEN " + p1 + " AND " + p2} << QList<int>{1, 2};
    QTest::newRow("date equal") << QStringList{"E|data|IGUAL|31/12/2024|"}
                                << QStringList{"  \"data\" = " + p1} << QList<int>{1};
    // Day first: 10/1/2024 is 10 January.
    QTest::newRow("date less or equal") << QStringList{"E|data|MENOR IGUAL|10/1/2024|"}
                                        << QStringList{"  \"data\" <= " + p1} << QList<int>{2};
}

void tst_FiltroGlobal2::criteria() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, where);
    QFETCH(QList<int>, found);
    QVERIFY(filter(rows));
    const QStringList expected =
        QStringList{Head, plat::sqltext::whereMarker, "WHERE "} + where + Order;
    QCOMPARE(list->sql(), expected);
    QCOMPARE(codes(*list), found);
    // A second filter replaces the section instead of adding to it.
    QVERIFY(filter({"E|codigo|IGUAL|3|"}));
    const QStringList replaced =
        QStringList{Head, plat::sqltext::whereMarker, "WHERE ", "  \"codigo\" = :FILTRO_1"} + Order;
    QCOMPARE(list->sql(), replaced);
    QCOMPARE(codes(*list), QList<int>{3});
}

void tst_FiltroGlobal2::noRowsRemovesThePreviousFilter() {
    QVERIFY(filter({"E|codigo|IGUAL|1|"}));
    QCOMPARE(list->recordCount(), 1);
    // With no rows, the section and markers are removed and all three codes come back.
    QVERIFY(filter({}));
    QCOMPARE(list->sql(), QStringList{Head} + Order);
    QCOMPARE(codes(*list), (QList<int>{1, 2, 3}));
}

void tst_FiltroGlobal2::refusedCriteriaLeaveTheList_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("message");
    QTest::newRow("date in another form") << "E|data|IGUAL|2024-12-31|"
                                          << "Data Inválida!\nFormato válido : DD/MM/AAAA";
    QTest::newRow("text against a number") << "E|codigo|IGUAL|abc|"
                                           << "Erro no Critério de Seleção!";
    QTest::newRow("a field the list lacks") << "E|nome\" or 1=1 --|IGUAL|x|"
                                            << "Erro no Critério de Seleção!";
}

void tst_FiltroGlobal2::refusedCriteriaLeaveTheList() {
    QFETCH(QString, row);
    QFETCH(QString, message);
    // The list is first filtered to codes 1 and 2. A refused criterion must leave that statement
    // and those rows in place.
    QVERIFY(filter({"E|codigo|MENOR|3|"}));
    const QStringList before = list->sql();
    QStringList messages;
    // A refusal leaves the dialog's OK false and shows exactly one message box.
    QVERIFY(!filter({row}, &messages));
    QCOMPARE(messages, QStringList{message});
    QCOMPARE(list->sql(), before);
    QCOMPARE(codes(*list), (QList<int>{1, 2}));
}

void tst_FiltroGlobal2::newRowDefaultsAndOperatorRules() {
    auto dialog = plat::makeForm<TF_FiltroGlobal2>(nullptr);
    ModalAnswerer answer([&](QWidget *) {
        // B_Insere adds a row with the defaults E, IGUAL and the first field, codigo.
        dialog->B_Insere->click();
        plat::Query *q = dialog->Q_Criterio;
        QCOMPARE(q->fieldByName("CONECTOR").asString(), "E");
        QCOMPARE(q->fieldByName("OPERADOR").asString(), "IGUAL");
        QCOMPARE(q->fieldByName("CAMPO").asString(), "codigo");
        q->fieldByName("VALOR1").setAsString("1");
        q->fieldByName("VALOR2").setAsString("2");
        dialog->DBComboBox2->setCurrentIndex(dialog->DBComboBox2->findText("MAIOR"));
        // setCurrentIndex does not emit activated, so it is emitted by hand to run the operator
        // rules.
        emit dialog->DBComboBox2->activated(dialog->DBComboBox2->currentIndex());
        QCOMPARE(q->fieldByName("VALOR1").asString(), "1");
        // A single-value operator such as MAIOR clears VALOR2 and keeps VALOR1.
        QVERIFY(q->fieldByName("VALOR2").isNull());
        dialog->DBComboBox2->setCurrentIndex(dialog->DBComboBox2->findText("NULO"));
        emit dialog->DBComboBox2->activated(dialog->DBComboBox2->currentIndex());
        // NULO takes no value, so VALOR1 is cleared too.
        QVERIFY(q->fieldByName("VALOR1").isNull());
        dialog->B_OK->click();
    });
    dialog->Filtro(*list);
    QVERIFY(answer.waitDone());
    QVERIFY(dialog->OK);
    // The posted row ends as codigo NULO, and no row has a null codigo, so no codes are found.
    QCOMPARE(codes(*list), QList<int>{});
}

QTEST_MAIN(tst_FiltroGlobal2)
#include "tst_FiltroGlobal2.moc"
