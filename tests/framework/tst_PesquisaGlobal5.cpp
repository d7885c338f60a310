// The wrapping look-up dialogs over a table with text, number and date
// columns, driven as a user does.
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "SearchTestTable.h"
#include "TestDb.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Query.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Button.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {
// The statement that the dialogs wrap. statementAfterSearchAndSort shows it placed as the middle
// line of `SELECT * FROM ( … ) X`.
const QString Sql = QStringLiteral("select codigo, nome, data from dorva.tst_pesquisa");

// Sets the dialog as a user would: the field combo, the operator combo, the radio for the case
// form and the search text. Combo entries are found by their visible text.
void choose(FieldSearchDialog *dialog, const QString &field, const QString &op, const QString &form,
            const QString &text) {
    dialog->ComboBox1->setCurrentIndex(dialog->ComboBox1->findText(field));
    dialog->ComboBox2->setCurrentIndex(dialog->ComboBox2->findText(op));
    dialog->findChild<QRadioButton *>(form)->setChecked(true);
    dialog->Word_Search->setText(text);
}
} // namespace

// errors gathers the messages that reach the application's exception handler. The tests count it
// and read it in place of an error window.
class tst_PesquisaGlobal5 : public LibrarySuite {
    Q_OBJECT
    QStringList errors;

private slots:
    void initTestCase() {
        LibrarySuite::initTestCase();
        // Row 4's name holds a quote and an accented letter, row 5 has a null name and row 4 a
        // null date. These cover quoting, case folding and null handling.
        createSearchTable(*m_lib, "tst_pesquisa",
                          "codigo numeric(5), nome varchar(40), data timestamp(0)",
                          "(1, 'Alfa', '2024-01-10'), (2, 'Beta', '2024-02-20'), "
                          "(3, 'alfabeto', '2024-12-31'), (4, 'D''Ávila', null), "
                          "(5, null, '2024-03-05')");
        // The codes 9, 10 and 11 put text order and number order apart: as text "10" < "9", as
        // numbers 9 < 10. The null valor on row 11 tests how `<>` treats nulls.
        createSearchTable(*m_lib, "tst_tipos",
                          "codigo numeric(5), valor numeric(6,1), data timestamp(0)",
                          "(9, 2, '2024-01-10'), (10, 12.5, '2024-02-20'), "
                          "(11, null, '2024-12-31')");
        // Exceptions raised inside the dialogs end up here as messages instead of in a window, so
        // a test can go on after an error.
        plat::Application::instance().setExceptionHandler(
            [this](QObject *, const std::exception &e) { errors << plat::messageOf(e); });
    }
    // QtTest calls init before each test function and each data row, so the count of errors starts
    // at zero every time.
    void init() { errors.clear(); }

    void predicate_data();
    void predicate();
    void search_data();
    void search();
    void identicalComparesInTheColumnsType_data();
    void identicalComparesInTheColumnsType();
    void statementAfterSearchAndSort();
    void nullWhenNothingChosen_data();
    void nullWhenNothingChosen();
    void rowidIsHidden();
    void failingSearchReachesTheErrorWindow();
};

// Each row gives the operator, the typed text and the value bound to the search parameter. An
// empty bound value means Predicado must throw instead.
void tst_PesquisaGlobal5::predicate_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bound");
    // The spaces around " a'b " are trimmed and the text is wrapped in % on both sides. The quote
    // is kept as it is, because the value is bound and not spliced into the SQL.
    QTest::newRow("contains") << "Contendo"
                              << " a'b "
                              << "%a'b%";
    QTest::newRow("starts") << "Iniciado"
                            << "a"
                            << "a%";
    QTest::newRow("ends") << "Finalizado"
                          << "a"
                          << "%a";
    QTest::newRow("comparison") << "<="
                                << " 7 "
                                << "7";
    // An operator outside the known set throws plat::Error, so text such as "= 1 or 1" never
    // becomes part of the statement.
    QTest::newRow("anything else is refused") << "= 1 or 1"
                                              << "x"
                                              << "";
}

void tst_PesquisaGlobal5::predicate() {
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(QString, bound);
    if (bound.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(plat::Error, F_PesquisaGlobal5->Predicado(op, text));
        return;
    }
    // The worded operators (Contendo, Iniciado, Finalizado) become LIKE, and the symbol operators
    // stay as written. Either is followed by the bound parameter.
    const QString param = ":" + SearchParameter;
    QCOMPARE(F_PesquisaGlobal5->Predicado(op, text),
             (op.front().isLetter() ? QString("LIKE") : op) + " " + param);
    QCOMPARE(searchPredicate(op, text).value, bound);
}

// generation picks which dialog runs: 5 for F_PesquisaGlobal5, any other value for
// F_PesquisaGlobal2.
void tst_PesquisaGlobal5::search_data() {
    QTest::addColumn<int>("generation");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rows");
    const QString up = "RadioMaiuscula", low = "RadioMinuscula", same = "RadioIdentico";
    // "alf " in upper form matches 'Alfa' and 'alfabeto'. Two hits leave the dialog open for the
    // user to choose.
    QTest::newRow("upper contains, two hits stay")
        << 5 << "nome"
        << "Contendo" << up << "alf " << QList<int>{1, 3};
    // The identical form keeps case, so "alf" finds only 'alfabeto', since 'Alfa' starts with a
    // capital.
    QTest::newRow("identical contains") << 5 << "nome"
                                        << "Contendo" << same << "alf" << QList<int>{3};
    QTest::newRow("lower starts") << 5 << "nome"
                                  << "Iniciado" << low << "BET" << QList<int>{2};
    QTest::newRow("upper ends") << 5 << "nome"
                                << "Finalizado" << up << "eto" << QList<int>{3};
    // The upper form matches "d'ávila" to 'D''Ávila', quote and accented letter included.
    QTest::newRow("value with a quote") << 5 << "nome"
                                        << "=" << up << "d'ávila" << QList<int>{4};
    // 'Alfa' is equal to the text, and row 5 has a null name. Both drop out, leaving 2, 3 and 4.
    QTest::newRow("different") << 5 << "nome"
                               << "<>" << up << "alfa" << QList<int>{2, 3, 4};
    // An empty "contains" matches every name that is not null, rows 1 to 4. An empty "=" matches
    // none.
    QTest::newRow("empty contains: not null") << 5 << "nome"
                                              << "Contendo" << up << "" << QList<int>{1, 2, 3, 4};
    QTest::newRow("empty equals: nothing") << 5 << "nome"
                                           << "=" << up << "" << QList<int>{};
    QTest::newRow("number equals") << 5 << "codigo"
                                   << "=" << same << "2" << QList<int>{2};
    QTest::newRow("number less") << 5 << "codigo"
                                 << "<" << same << "2" << QList<int>{1};
    QTest::newRow("number less or equal") << 5 << "codigo"
                                          << "<=" << same << "2" << QList<int>{1, 2};
    QTest::newRow("number greater") << 5 << "codigo"
                                    << ">" << up << "3" << QList<int>{4, 5};
    QTest::newRow("number greater or equal") << 5 << "codigo"
                                             << ">=" << low << "4" << QList<int>{4, 5};
    // "Contendo" on a number column still works. Only code 5 contains the digit 5.
    QTest::newRow("number contains") << 5 << "codigo"
                                     << "Contendo" << up << "5" << QList<int>{5};
    // Dates are typed day/month/year. "20/" starts only 20/02/2024, so 10/01/2024 is not a match.
    QTest::newRow("date equals") << 5 << "data"
                                 << "=" << same << "31/12/2024" << QList<int>{3};
    QTest::newRow("date starts") << 5 << "data"
                                 << "Iniciado" << up << "20/" << QList<int>{2};
    // Every row with a date ends in "/2024". Row 4, whose date is null, is left out.
    QTest::newRow("date ends") << 5 << "data"
                               << "Finalizado" << up << "/2024" << QList<int>{1, 2, 3, 5};
    // The generation 2 dialog does not accept a single hit on its own, so it stays open.
    QTest::newRow("gen 2: one hit stays open") << 2 << "nome"
                                               << "Iniciado" << low << "BET" << QList<int>{2};
    QTest::newRow("gen 2: number") << 2 << "codigo"
                                   << ">=" << same << "4" << QList<int>{4, 5};
}

void tst_PesquisaGlobal5::search() {
    QFETCH(int, generation);
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, form);
    QFETCH(QString, text);
    QFETCH(QList<int>, rows);
    // Both dialogs are driven through the FieldSearchDialog members that choose and the checks
    // use.
    FieldSearchDialog *dialog =
        generation == 5 ? static_cast<FieldSearchDialog *>(F_PesquisaGlobal5) : F_PesquisaGlobal2;
    QList<int> found;
    bool stayedOpen = false;
    ModalAnswerer answer([&](QWidget *) {
        choose(dialog, field, op, form, text);
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
        found = codes(dialog->Query);
        // Lets a self-accept after a single hit close the dialog before its visibility is read.
        QCoreApplication::processEvents();
        stayedOpen = dialog->isVisible() && dialog->modalResult() == plat::mrNone;
        // A dialog still open is closed with Escape, so that Open returns.
        if (stayedOpen)
            QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
    });
    const QVariant result = generation == 5 ? F_PesquisaGlobal5->Open(Sql, 1, 2, 3, pgWordSearch)
                                            : F_PesquisaGlobal2->Open(Sql, 1, 2, 1, pgWordSearch);
    QVERIFY(answer.waitDone());
    QCOMPARE(found, rows);
    QVERIFY(errors.isEmpty());
    // Only generation 5 with exactly one hit accepts by itself and returns that code. Example:
    // "lower starts" returns 2 in generation 5, while the same search in generation 2 stays open
    // and gives null after Escape.
    const bool accepted = generation == 5 && rows.size() == 1;
    QCOMPARE(stayedOpen, !accepted);
    if (accepted)
        QCOMPARE(result.toInt(), rows.first());
    else
        QVERIFY(result.isNull());
    // Open leaves the query closed whichever way the dialog ends.
    QVERIFY(!dialog->Query->isActive());
}

// With the identical form, the typed text is compared in the column's type and not as text. This
// shows in the rows where text order and number or date order would give different answers.
void tst_PesquisaGlobal5::identicalComparesInTheColumnsType_data() {
    QTest::addColumn<int>("generation");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("error"); // the start of the message shown, or none
    // Compared as numbers only 9 is below 10; compared as text, neither "10" nor "11" is below
    // "10", and "9" is not either.
    QTest::newRow("number less: 9 < 10") << 5 << "codigo"
                                         << "<"
                                         << "10" << QList<int>{9} << "";
    QTest::newRow("number less or equal") << 5 << "codigo"
                                          << "<="
                                          << "10" << QList<int>{9, 10} << "";
    QTest::newRow("number greater") << 5 << "codigo"
                                    << ">"
                                    << " 9 " << QList<int>{10, 11} << "";
    QTest::newRow("decimal column equals a whole number") << 5 << "valor"
                                                          << "="
                                                          << "2" << QList<int>{9} << "";
    // A decimal comma is read like a decimal point: "12,5" equals the stored 12.5.
    QTest::newRow("decimal comma") << 5 << "valor"
                                   << "="
                                   << "12,5" << QList<int>{10} << "";
    QTest::newRow("decimal point") << 5 << "valor"
                                   << ">="
                                   << "12.5" << QList<int>{10} << "";
    // Row 11 has a null valor, so `<> 2` leaves it out along with row 9.
    QTest::newRow("different skips nulls") << 5 << "valor"
                                           << "<>"
                                           << "2" << QList<int>{10} << "";
    QTest::newRow("date less") << 5 << "data"
                               << "<"
                               << "20/02/2024" << QList<int>{9} << "";
    QTest::newRow("date greater or equal") << 5 << "data"
                                           << ">="
                                           << "20/02/2024" << QList<int>{10, 11} << "";
    // "1/3/2024" is read as 1 March 2024, so only 31/12/2024 comes after it. Read as 3 January, it
    // would also match 20/02/2024.
    QTest::newRow("date in day/month order") << 5 << "data"
                                             << ">"
                                             << "1/3/2024" << QList<int>{11} << "";
    QTest::newRow("empty equals: nothing") << 5 << "codigo"
                                           << "="
                                           << "" << QList<int>{} << "";
    // Text that is not a number, or an impossible date like 31/02, makes the search throw. The
    // start of the message is compared.
    QTest::newRow("not a number") << 5 << "codigo"
                                  << "<"
                                  << "dez" << QList<int>{} << "Valor Inválido!";
    QTest::newRow("not a date") << 5 << "data"
                                << "<"
                                << "31/02/2024" << QList<int>{} << "Data Inválida!";
    QTest::newRow("gen 2: number less") << 2 << "codigo"
                                        << "<"
                                        << "10" << QList<int>{9} << "";
    QTest::newRow("gen 2: decimal comma") << 2 << "valor"
                                          << "<"
                                          << "12,6" << QList<int>{9, 10} << "";
}

void tst_PesquisaGlobal5::identicalComparesInTheColumnsType() {
    QFETCH(int, generation);
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(QList<int>, rows);
    QFETCH(QString, error);
    FieldSearchDialog *dialog =
        generation == 5 ? static_cast<FieldSearchDialog *>(F_PesquisaGlobal5) : F_PesquisaGlobal2;
    QList<int> found;
    ModalAnswerer answer([&](QWidget *) {
        choose(dialog, field, op, "RadioIdentico", text);
        // guarded runs the click so that a thrown error goes to the exception handler and the
        // callback still goes on to close the dialog.
        plat::guarded(dialog, [&] { dialog->searchClick(dialog); });
        found = codes(dialog->Query);
        // Cancels only when the search has not already closed the dialog.
        if (dialog->isVisible() && dialog->modalResult() == plat::mrNone)
            dialog->B_Cancela->click();
    });
    const QString sql = "select codigo, valor, data from dorva.tst_tipos";
    if (generation == 5)
        F_PesquisaGlobal5->Open(sql, 1, 1, 4, pgWordSearch);
    else
        F_PesquisaGlobal2->Open(sql, 1, 1, 4, pgWordSearch);
    QVERIFY(answer.waitDone());
    if (error.isEmpty()) {
        QCOMPARE(errors, QStringList());
        QCOMPARE(found, rows);
    } else {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
    }
}

// Records the statement lines after two searches, a title click and a third search. This shows
// which line each step rewrites and which it keeps.
void tst_PesquisaGlobal5::statementAfterSearchAndSort() {
    QStringList afterSearch, afterSecond, afterSort, afterThird;
    QString bound;
    QVariant result;
    ModalAnswerer answer([&](QWidget *) {
        auto *d = F_PesquisaGlobal5;
        choose(d, "nome", "Contendo", "RadioMaiuscula", "a");
        plat::guarded(d, [&] { d->B_LocalizaClick(d->B_Localiza); });
        afterSearch = d->Query->sql();
        choose(d, "nome", "Iniciado", "RadioMaiuscula", "al");
        plat::guarded(d, [&] { d->B_LocalizaClick(d->B_Localiza); });
        afterSecond = d->Query->sql();
        emit d->DBGrid1->titleClicked(d->DBGrid1->columnByField("data"));
        afterSort = d->Query->sql();
        // A search after a sort keeps the order.
        choose(d, "codigo", ">", "RadioIdentico", "2");
        plat::guarded(d, [&] { d->B_LocalizaClick(d->B_Localiza); });
        afterThird = d->Query->sql();
        bound = d->Query->paramByName(SearchParameter).asString();
        d->DBGrid1->setFocus();
        QTest::keyClick(d->DBGrid1, Qt::Key_Return);
    });
    // The last argument gives the starting order: the first search already ends in ORDER BY
    // "codigo".
    result = F_PesquisaGlobal5->Open(Sql, 1, 1, 1, pgWordSearch, "codigo");
    QVERIFY(answer.waitDone());
    // The user's statement is wrapped as a subquery aliased X, followed by the WHERE marker line.
    // The search condition goes after the marker and the order after the ORDER BY marker.
    const QStringList head{"SELECT * FROM (", Sql, ") X", plat::sqltext::whereMarker};
    const QString byNome = "WHERE Upper(\"nome\") LIKE :PALAVRA_PESQUISA";
    const QStringList expectSearch =
        head + QStringList{byNome, plat::sqltext::orderByMarker, "ORDER BY \"codigo\""};
    QCOMPARE(afterSearch, expectSearch);
    // Changing "Contendo a" to "Iniciado al" on the same field leaves the statement text the same.
    // Only the value bound to :PALAVRA_PESQUISA changes.
    QCOMPARE(afterSecond, afterSearch);
    const QStringList expectSort =
        head + QStringList{byNome, plat::sqltext::orderByMarker, "ORDER BY \"data\""};
    // The title click replaces only the ORDER BY line and keeps the search condition.
    QCOMPARE(afterSort, expectSort);
    const QStringList expectThird =
        head + QStringList{"WHERE \"codigo\" > :PALAVRA_PESQUISA", plat::sqltext::orderByMarker,
                           "ORDER BY \"data\""};
    QCOMPARE(afterThird, expectThird);
    // A comparison binds the trimmed text as typed, without any % added.
    QCOMPARE(bound, "2");
    // Rows 3, 4 and 5 in date order: 5 comes first.
    QCOMPARE(result.toInt(), 5);
    QVERIFY(errors.isEmpty());
}

// Four ways to leave the dialog without choosing a row. Each one must give a null result.
void tst_PesquisaGlobal5::nullWhenNothingChosen_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("window closed") << "close";
    QTest::newRow("OK over an empty list") << "empty";
}

void tst_PesquisaGlobal5::nullWhenNothingChosen() {
    QFETCH(QString, how);
    // Each way is tried on both dialogs in turn, opened with the same statement.
    for (FieldSearchDialog *dialog : {static_cast<FieldSearchDialog *>(F_PesquisaGlobal5),
                                      static_cast<FieldSearchDialog *>(F_PesquisaGlobal2)}) {
        ModalAnswerer answer([&](QWidget *) {
            if (how == "cancel") {
                dialog->B_Cancela->click();
            } else if (how == "esc") {
                QTest::keyClick(dialog->DBGrid1, Qt::Key_Escape);
            } else if (how == "close") {
                dialog->close();
            } else {
                // No name is equal to "nenhum", so the list is empty and OK has no row to return.
                choose(dialog, "nome", "=", "RadioMaiuscula", "nenhum");
                plat::guarded(dialog, [&] { dialog->searchClick(dialog); });
                QVERIFY(dialog->Query->isEmpty());
                dialog->B_OK->click();
            }
        });
        const QVariant result = dialog == F_PesquisaGlobal5
                                    ? F_PesquisaGlobal5->Open(Sql, 1, 1, 1, pgWordSearch)
                                    : F_PesquisaGlobal2->Open(Sql, 1, 1, 1, pgWordSearch);
        QVERIFY(answer.waitDone());
        QVERIFY(result.isNull());
        QVERIFY(!dialog->Query->isActive());
    }
}

// A column named rowid is not offered as a search field and is hidden in the grid. The focus goes
// to the first field that is offered.
void tst_PesquisaGlobal5::rowidIsHidden() {
    QStringList fields;
    QString selected;
    bool rowidShown = true;
    ModalAnswerer answer([&](QWidget *) {
        auto *d = F_PesquisaGlobal5;
        for (int i = 0; i < d->ComboBox1->count(); ++i)
            fields << d->ComboBox1->itemText(i);
        selected = d->ComboBox1->currentText();
        rowidShown = d->DBGrid1->columnByField("rowid")->isVisible();
        d->B_OK->click();
    });
    const QVariant result = F_PesquisaGlobal5->Open(
        "select codigo as rowid, nome, data from dorva.tst_pesquisa order by codigo", 2, 2, 1,
        pgWordSearch);
    QVERIFY(answer.waitDone());
    QCOMPARE(fields, (QStringList{"nome", "data"}));
    QCOMPARE(selected, "nome");
    QVERIFY(!rowidShown);
    // OK with the first row current returns that row's name, 'Alfa'.
    QCOMPARE(result, QVariant("Alfa"));
}

void tst_PesquisaGlobal5::failingSearchReachesTheErrorWindow() {
    // The table exists when Open lists it. The callback drops it before searching, so the search
    // fails once the dialog is already showing.
    testdb::exec(m_lib->admin(), "create table dorva.tst_some as select * from dorva.tst_pesquisa");
    testdb::exec(m_lib->admin(), "grant select on dorva.tst_some to dorva_user");
    bool stayedOpen = false;
    QStringList failed;
    ModalAnswerer answer([&](QWidget *) {
        auto *d = F_PesquisaGlobal2;
        testdb::exec(m_lib->admin(), "drop table dorva.tst_some");
        choose(d, "nome", "Contendo", "RadioMaiuscula", "a");
        // The failing search reaches the exception handler as one message, and the dialog stays
        // open.
        d->B_Pesquisa->click();
        stayedOpen = d->isVisible();
        failed = d->Query->sql();
        d->B_Cancela->click();
    });
    const QVariant result =
        F_PesquisaGlobal2->Open("select codigo, nome from dorva.tst_some", 1, 2, 1, pgWordSearch);
    QVERIFY(answer.waitDone());
    QCOMPARE(errors.size(), 1);
    QVERIFY(stayedOpen);
    QCOMPARE(failed.value(4), "WHERE Upper(\"nome\") LIKE :PALAVRA_PESQUISA");
    QVERIFY(result.isNull());
}

QTEST_MAIN(tst_PesquisaGlobal5)
#include "tst_PesquisaGlobal5.moc"
