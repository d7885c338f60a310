// The free filter: the statements it builds, its operator buttons and a
// criterion that fails its test.
#include "C_FiltroGlobal.h"
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "SearchTestTable.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Query.h"
#include "windows/Button.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
const QString Sql = QStringLiteral("select codigo, nome, data from dorva.tst_filtro");
// What Filtro is expected to return: the list's statement as a subquery, with the where and order
// text appended after it.
const QString Wrapped = QStringLiteral("SELECT * FROM ( ") + Sql + QStringLiteral(") X");

// Not a value to type. type() rejects the input box when it sees this.
const QString Cancel = QStringLiteral("<cancel>");

// Types value into the next input box and confirms it; Cancel cancels it.
ModalAnswerer::Action type(const QString &value) {
    // Throws when the next modal is not an input box, so an unexpected message box fails the case
    // instead of being filled in.
    return [value](QWidget *modal) {
        auto *box = qobject_cast<QInputDialog *>(modal);
        if (!box)
            throw std::runtime_error("not an input box");
        if (value == Cancel) {
            box->reject();
            return;
        }
        box->setTextValue(value);
        box->accept();
    };
}
} // namespace

class tst_FiltroGlobal : public LibrarySuite {
    Q_OBJECT
    std::unique_ptr<plat::Query> list;
    QStringList errors;

    // Each case gets a fresh dialog whose main table is Sql.
    plat::FormPtr<TF_FiltroGlobal> dialog() {
        auto d = plat::makeForm<TF_FiltroGlobal>(nullptr);
        d->SQL_MAINTABLE = Sql;
        return d;
    }

private slots:
    void initTestCase() {
        LibrarySuite::initTestCase();
        createFilterTable(*m_lib);
        list = std::make_unique<plat::Query>();
        list->setDatabaseName("Data_Base");
        list->setSql(Sql);
        list->open();
        plat::Application::instance().setExceptionHandler(
            [this](QObject *, const std::exception &e) { errors << plat::messageOf(e); });
    }
    void cleanupTestCase() {
        list.reset();
        LibrarySuite::cleanupTestCase();
    }
    void init() { errors.clear(); }

    void statement_data();
    void statement();
    void buttons_data();
    void buttons();
    void orderPage();
    void badCriterionKeepsTheDialogOpen();
    void cancelReturnsTheCurrentStatement();
};

void tst_FiltroGlobal::statement_data() {
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("rows");
    // No criterion, extra condition or order: Wrapped alone, with all three rows of the table.
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << Wrapped << 3;
    // The outer spaces of the criterion are trimmed and both parts are put in parentheses, so the
    // OR cannot join the extra condition. Here only codigo 1 passes codigo < 2.
    QTest::newRow("OR stays inside with an extra condition")
        << " \"nome\" = 'Alfa' OR \"codigo\" = 2 "
        << "\"codigo\" < 2"
        << "" << Wrapped + " where (\"nome\" = 'Alfa' OR \"codigo\" = 2) AND (\"codigo\" < 2)" << 1;
    QTest::newRow("extra condition only") << ""
                                          << "\"codigo\" > 1"
                                          << "" << Wrapped + " where (\"codigo\" > 1)" << 2;
    // Each comma item is a field. A quoted "codigo desc" becomes "codigo" desc, and the order
    // follows the marker comment with no space between.
    QTest::newRow("order with a descending entry")
        << "\"codigo\" >= 2"
        << ""
        << "nome,\"codigo desc\""
        << Wrapped + " where (\"codigo\" >= 2)/* Clausula ORDER BY */ order by \"nome\","
                     "\"codigo\" desc"
        << 2;
}

void tst_FiltroGlobal::statement() {
    QFETCH(QString, criterion);
    QFETCH(QString, extra);
    QFETCH(QString, order);
    QFETCH(QString, expected);
    QFETCH(int, rows);
    auto d = dialog();
    d->MemoWhere->setPlainText(criterion);
    d->CONDICAO_EXTRA = extra;
    d->setOrderSelectCommaText(order);
    // With true, no ModalAnswerer is set up and the statement comes straight back.
    const QString result = d->Filtro(*list, true);
    QCOMPARE(result, expected);
    // The returned statement is run against the server, which checks that it is valid and that the
    // row count matches.
    plat::Query run;
    run.setDatabaseName("Data_Base");
    run.setSql(result);
    run.open();
    QCOMPARE(run.recordCount(), rows);
}

void tst_FiltroGlobal::buttons_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("appended");
    QTest::addColumn<QString>("message");
    // The quote is doubled inside the literal, so 'D''Ávila' stays one string.
    QTest::newRow("quote stays one literal")
        << "nome"
        << "B_Igual" << QStringList{"D'Ávila"} << " \"nome\" = 'D''Ávila'"
        << "";
    QTest::newRow("number as typed") << "codigo"
                                     << "B_MaiorIgual" << QStringList{"2"} << " \"codigo\" >= 2"
                                     << "";
    // The decimal comma becomes a dot, and numbers are written without quotes.
    QTest::newRow("number with a decimal comma")
        << "codigo"
        << "B_Menor" << QStringList{"1,5"} << " \"codigo\" < 1.5"
        << "";
    // The input box is still shown without a field. After it is cancelled the message appears,
    // while the same cancel with a field selected shows nothing.
    QTest::newRow("cancelled, no field selected") << ""
                                                  << "B_Diferente" << QStringList{Cancel} << ""
                                                  << "Selecione um campo disponível!";
    QTest::newRow("cancelled, a field selected") << "nome"
                                                 << "B_Igual" << QStringList{Cancel} << ""
                                                 << "";
    // The typed date is rewritten with leading zeros: 1/1/2024 is searched as '%01/01/2024%' in
    // the TO_CHAR text.
    QTest::newRow("like on a date") << "data"
                                    << "B_Contendo" << QStringList{"1/1/2024"}
                                    << " TO_CHAR(\"data\", 'DD/MM/YYYY') like '%01/01/2024%'"
                                    << "";
    QTest::newRow("like on a date that is none") << "data"
                                                 << "B_Iniciado" << QStringList{"2024-12"} << ""
                                                 << "Data Inválida!\nEstilo válido : DD/MM/AAAA";
    // Comparisons on a date write a TO_DATE literal rather than the bare text.
    QTest::newRow("date") << "data"
                          << "B_Menor" << QStringList{"31/12/2024"}
                          << " \"data\" < TO_DATE('31/12/2024','DD-MM-YYYY')"
                          << "";
    QTest::newRow("invalid date") << "data"
                                  << "B_Diferente" << QStringList{"2024-12-31"} << ""
                                  << "Data Inválida!\nEstilo válido : DD/MM/AAAA";
    // An empty value still closes the input box but appends nothing.
    QTest::newRow("empty value appends nothing") << "nome"
                                                 << "B_Maior" << QStringList{""} << ""
                                                 << "";
    QTest::newRow("no field selected") << ""
                                       << "B_Igual" << QStringList{"x"} << ""
                                       << "Selecione um campo disponível!";
    // The value is trimmed: " al " becomes 'al%'.
    QTest::newRow("starts") << "nome"
                            << "B_Iniciado" << QStringList{" al "} << " \"nome\" like 'al%'"
                            << "";
    QTest::newRow("contains a number")
        << "codigo"
        << "B_Contendo" << QStringList{"1"} << " CAST(\"codigo\" AS text) like '%1%'"
        << "";
    QTest::newRow("ends") << "nome"
                          << "B_Finalizado" << QStringList{"fa"} << " \"nome\" like '%fa'"
                          << "";
    QTest::newRow("period of dates") << "data"
                                     << "B_Periodo" << QStringList{"1/1/2024", "31/12/2024"}
                                     << " \"data\" BETWEEN TO_DATE('01/01/2024','DD-MM-YYYY') AND "
                                        "TO_DATE('31/12/2024','DD-MM-YYYY')"
                                     << "";
    // The connector and parenthesis buttons ask for no value and append their text with spaces
    // around it.
    QTest::newRow("and") << ""
                         << "B_E" << QStringList{} << " AND "
                         << "";
    QTest::newRow("or") << ""
                        << "B_OU" << QStringList{} << " OR "
                        << "";
    QTest::newRow("parentheses") << ""
                                 << "B_AbreParenteses" << QStringList{} << " ( "
                                 << "";
}

void tst_FiltroGlobal::buttons() {
    QFETCH(QString, field);
    QFETCH(QString, button);
    QFETCH(QStringList, values);
    QFETCH(QString, appended);
    QFETCH(QString, message);
    auto d = dialog();
    d->MemoWhere->setPlainText("\"codigo\" > 0");
    // ready answers the dialog opened by Filtro(*list, false). Every check below runs while that
    // dialog is up.
    ModalAnswerer ready([&](QWidget *) {
        if (!field.isEmpty())
            d->ListFieldWhere->findItems(field, Qt::MatchExactly).first()->setSelected(true);
        std::unique_ptr<ModalAnswerer> inner;
        // One answerer per typed value, in order: the first creates inner, and the rest are
        // chained with then().
        for (const QString &value : values)
            inner ? (void)inner->then(type(value))
                  : (void)(inner = std::make_unique<ModalAnswerer>(type(value)));
        // Every row with a message also has a value, so inner exists here. The message box is
        // answered after the input boxes.
        if (!message.isEmpty())
            inner->then("OK");
        d->findChild<plat::Button *>(button)->click();
        if (inner) {
            QVERIFY(inner->waitDone());
            if (!message.isEmpty())
                QCOMPARE(inner->text(int(values.size())), message);
        }
        QCOMPARE(d->MemoWhere->toPlainText(), "\"codigo\" > 0" + appended);
        // Cancelling closes the dialog, so Filtro returns and waitDone can succeed.
        d->B_Cancela->click();
    });
    d->Filtro(*list, false);
    QVERIFY(ready.waitDone());
    // No exception from the button handlers reached the application handler.
    QVERIFY(errors.isEmpty());
}

void tst_FiltroGlobal::orderPage() {
    auto d = dialog();
    d->setOrderSelectCommaText("\"codigo desc\"");
    ModalAnswerer ready([&](QWidget *) {
        // codigo is already chosen for the order, so only the other two fields are listed as
        // available.
        QCOMPARE(d->ListFieldOrder->count(), 2);
        d->ListFieldOrder->findItems("nome", Qt::MatchExactly).first()->setSelected(true);
        d->ListFieldOrder->setCurrentItem(
            d->ListFieldOrder->findItems("nome", Qt::MatchExactly).first());
        d->ckDesc->setChecked(true);
        d->B_Adiciona->click();
        d->ListFieldOrderSelect->setCurrentRow(0);
        // Row 0 is "codigo desc". Removing it puts codigo back in the available list and leaves
        // only "nome desc".
        d->B_Remove->click();
        QCOMPARE(d->OrderSelectCommaText(), "\"nome desc\"");
        QVERIFY(!d->ListFieldOrder->findItems("codigo", Qt::MatchExactly).isEmpty());
        d->B_OK->click();
    });
    const QString result = d->Filtro(*list, false);
    QVERIFY(ready.waitDone());
    // No criterion was typed, so the result has only the order clause after Wrapped.
    QCOMPARE(result, Wrapped + "/* Clausula ORDER BY */ order by \"nome\" desc");
}

void tst_FiltroGlobal::badCriterionKeepsTheDialogOpen() {
    auto d = dialog();
    // A malformed criterion that the server refuses when OK tries it.
    d->MemoWhere->setPlainText("\"nome\" = = 1");
    QString message;
    bool open = false;
    ModalAnswerer ready([&](QWidget *) {
        // A nested answerer for the error box that OK raises while the dialog is still open.
        ModalAnswerer box("OK");
        d->B_OK->click();
        QVERIFY(box.waitDone());
        message = box.text();
        open = d->isVisible();
        d->B_Cancela->click();
    });
    const QString result = d->Filtro(*list, false);
    QVERIFY(ready.waitDone());
    QVERIFY(open);
    QVERIFY2(message.startsWith("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui "
                                "erros.\n"),
             qPrintable(message));
    // The cancel after the failure returns the list's statement unchanged.
    QCOMPARE(result, list->sqlText());

    // Hidden, the same failure ends the caller's action silently.
    ModalAnswerer box("OK");
    // Hidden, the error box is still shown and answered, and then SilentAbort is thrown.
    QVERIFY_THROWS_EXCEPTION(plat::SilentAbort, d->Filtro(*list, true));
    QVERIFY(box.waitDone());
}

void tst_FiltroGlobal::cancelReturnsTheCurrentStatement() {
    auto d = dialog();
    d->MemoWhere->setPlainText("\"codigo\" = 1");
    // Only the cancel button is answered. The statement comes back as Sql, and the typed criterion
    // is still in the memo.
    ModalAnswerer ready("&Cancela");
    QCOMPARE(d->Filtro(*list, false), Sql);
    QVERIFY(ready.waitDone());
    QCOMPARE(d->MemoWhere->toPlainText(), "\"codigo\" = 1");
}

QTEST_MAIN(tst_FiltroGlobal)
#include "tst_FiltroGlobal.moc"
