/*
 * Tests the data-aware edit over the items and quotes tables. It covers the display of text,
 * numbers with a decimal comma and dates as the current record moves or the query closes, and
 * typing that puts the query into Edit and writes on exit only. It checks refusals of typed text
 * that keep the focus and speak the session's language, keystrokes held to the column's length,
 * sign and digits with a beep for each refused key, and server refusals of posted values named by
 * the edit's label. It also covers the causes that block typing, typing that inserts into an empty
 * dataset, and updateRecord() writing pending text without leaving.
 */
#include "ControlTest.h"
#include "ModalAnswerer.h"

#include "data/ColumnCatalog.h"
#include "data/Database.h"
#include "data/Field.h"
#include "data/FieldRefusal.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBEdit.h"
#include "windows/Beep.h"
#include "windows/Clipboard.h"

#include <QtTest>

using plat::DBEdit;
using plat::Query;

// The data-aware edit over a real table: showing and following the
// current record, typing into edit state, writing on exit, null texts,
// refused texts and read-only states.
class tst_DBEdit : public ControlTest {
    Q_OBJECT
public:
    tst_DBEdit() : ControlTest(QStringLiteral("dbedit")) {}

private slots:
    void followsCurrentRecord_data();
    void followsCurrentRecord();
    void displayFormat();
    void typedTextReachesFieldOnExit_data();
    void typedTextReachesFieldOnExit();
    void refusedTextKeepsFocus();
    void textHeldToColumnLength_data();
    void textHeldToColumnLength();
    void numberTakesNoLetters();
    void numberHeldToItsColumn_data();
    void numberHeldToItsColumn();
    void serverRefusalNamesTheBox_data();
    void serverRefusalNamesTheBox();
    void refusalSpeaksSessionLanguage_data();
    void refusalSpeaksSessionLanguage();
    void typingRefusedWhenFieldCannotBeWritten_data();
    void typingRefusedWhenFieldCannotBeWritten();
    void typingIntoEmptyDataSetInserts();
    void updateRecordWritesPendingText();
};

void tst_DBEdit::followsCurrentRecord_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("shown");
    // Field names are found regardless of case: "NAME" reaches the name column.
    QTest::newRow("text") << "NAME" << QStringList{"Caneta", "Lápis", "Borracha"};
    // Numbers with the product's decimal comma, whatever the workstation's.
    QTest::newRow("number, null") << "price" << QStringList{"12,5", "", "3"};
    // Dates show day first, and the null born of row 2 shows as empty text.
    QTest::newRow("date") << "born" << QStringList{"31/01/2024", "", "31/12/1999"};
}

void tst_DBEdit::followsCurrentRecord() {
    QFETCH(QString, field);
    QFETCH(QStringList, shown);
    auto *edit = m_window->add(new DBEdit(m_source.get(), field));
    for (int row = 0; row < shown.size(); ++row) {
        // Records are numbered from 1, so row 0 of the list is record 1.
        m_items->setRecNo(row + 1);
        QCOMPARE(edit->text(), shown[row]);
    }
    m_items->first();
    QCOMPARE(edit->text(), shown[0]);
    // A closed query empties the edit and blocks editing; reopening lands on the first row again.
    m_items->close();
    QCOMPARE(edit->text(), QString());
    QVERIFY(!edit->canEdit());
    m_items->open();
    QCOMPARE(edit->text(), shown[0]);
    QVERIFY(edit->canEdit());
}

// A number shown by its display format reads back as itself and follows
// what is typed.
void tst_DBEdit::displayFormat() {
    auto *edit = m_window->add(new DBEdit(m_source.get(), QStringLiteral("price")));
    // ",0.00" adds a thousands point and always two decimals: 12.5 shows "12,50", and 1234.5 shows
    // "1.234,50".
    edit->setDisplayFormat(QStringLiteral(",0.00"));
    QCOMPARE(edit->text(), QStringLiteral("12,50"));
    m_items->setRecNo(2);
    QCOMPARE(edit->text(), QString());
    m_items->first();
    QVERIFY(m_window->showActive());
    // Entering and leaving without typing must write back 12.5, not a value misread from the
    // formatted "12,50".
    ControlWindow::enter(edit);
    m_window->leave();
    QCOMPARE(m_items->fieldByName(QStringLiteral("price")).asFloat(), 12.5);
    ControlWindow::enter(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1234,5"));
    m_window->leave();
    QCOMPARE(m_items->fieldByName(QStringLiteral("price")).asFloat(), 1234.5);
    QCOMPARE(edit->text(), QStringLiteral("1.234,50"));
    // Without a format, as before.
    edit->setDisplayFormat(QString());
    // With the format cleared the same 1234.5 shows without a thousands point or padded decimals.
    QCOMPARE(edit->text(), QStringLiteral("1234,5"));
}

void tst_DBEdit::typedTextReachesFieldOnExit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("charCase");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QString>("shownAfter");
    // written is compared with the field's asString, so a number's QVariant gives "7.25" with a
    // point; shownAfter is the edit's text once written: "1.234,5" reads the point as thousands
    // and shows "1234,5", while "7.5", with no comma, reads the point as the decimal and shows
    // "7,5".
    const int normal = int(DBEdit::CharCase::Normal);
    QTest::newRow("text") << "name"
                          << "Regua" << normal << QVariant("Regua") << "Regua";
    QTest::newRow("upper case") << "name"
                                << "regua" << int(DBEdit::CharCase::Upper) << QVariant("REGUA")
                                << "REGUA";
    QTest::newRow("number with comma") << "price"
                                       << "7,25" << normal << QVariant(7.25) << "7,25";
    QTest::newRow("number with thousands") << "price"
                                           << "1.234,5" << normal << QVariant(1234.5) << "1234,5";
    QTest::newRow("number with a point") << "price"
                                         << "7.5" << normal << QVariant(7.5) << "7,5";
    QTest::newRow("empty number is null") << "price"
                                          << "" << normal << QVariant() << "";
    QTest::newRow("empty text is null") << "name"
                                        << "" << normal << QVariant() << "";
}

void tst_DBEdit::typedTextReachesFieldOnExit() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, charCase);
    QFETCH(QVariant, written);
    QFETCH(QString, shownAfter);
    auto *edit = m_window->add(new DBEdit(m_source.get(), field));
    edit->setCharCase(DBEdit::CharCase(charCase));
    QVariantList exits;
    // Each exit records the field's value as OnExit sees it, so a single entry proves one call
    // after the write.
    edit->OnExit = [&](QObject *sender) {
        QCOMPARE(sender, edit);
        exits << m_items->fieldByName(field).value();
    };
    QVERIFY(m_window->showActive());
    const QVariant before = m_items->fieldByName(field).value();

    ControlWindow::enter(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    // Before leaving, the query is in Edit but the field still holds its old value and OnExit has
    // not run.
    QCOMPARE(m_items->state(), Query::State::Edit);
    QCOMPARE(m_items->fieldByName(field).value(), before);
    QVERIFY(exits.isEmpty());

    m_window->leave();
    const plat::Field &f = m_items->fieldByName(field);
    // An empty written QVariant stands for null, which both the empty number and the empty text
    // must become.
    QCOMPARE(f.isNull(), !written.isValid());
    if (written.isValid())
        QCOMPARE(f.asString(), written.toString());
    QCOMPARE(edit->text(), shownAfter);
    QCOMPARE(exits, QVariantList{written});
}

void tst_DBEdit::refusedTextKeepsFocus() {
    auto *edit = m_window->add(new DBEdit(m_source.get(), QStringLiteral("price")));
    int exits = 0;
    edit->OnExit = [&](QObject *) { ++exits; };
    QVERIFY(m_window->showActive());
    ControlWindow::enter(edit);
    edit->selectAll();
    // Written only with what numbers are written with, and still no number.
    QTest::keyClicks(edit, QStringLiteral("1,2,3"));
    const QString refusal = m_window->leaveRefused();
    QVERIFY2(refusal.contains(QStringLiteral("1,2,3")), qPrintable(refusal));
    QCOMPARE(m_window->focusWidget(), edit);
    // The window is activated again after the box closes so the application's focus widget can be
    // checked.
    QVERIFY(m_window->showActive());
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), QStringLiteral("1,2,3"));
    // The refused text stays in the edit for correction, but price keeps 12.5 and OnExit has not
    // run.
    QCOMPARE(m_items->fieldByName(QStringLiteral("price")).asFloat(), 12.5);
    QCOMPARE(exits, 0);

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("12"));
    m_window->leave();
    // A valid text then leaves normally: 12 is written and OnExit runs once.
    QCOMPARE(m_items->fieldByName(QStringLiteral("price")).asFloat(), 12.0);
    QCOMPARE(exits, 1);
}

void tst_DBEdit::textHeldToColumnLength_data() {
    QTest::addColumn<int>("ownLimit");
    QTest::addColumn<int>("held");
    // name is varchar(40): the column's length, as the server reports it.
    QTest::newRow("the column's length") << 32767 << 40;
    // 32767 is QLineEdit's default maximum length, so the column's 40 applies; an own limit of 10
    // is smaller and wins.
    QTest::newRow("a smaller limit of the edit's own") << 10 << 10;
}

// Pasted or typed, the edit takes no more than the column holds and never
// a NUL, which the server would refuse when the record is saved.
void tst_DBEdit::textHeldToColumnLength() {
    QFETCH(int, ownLimit);
    QFETCH(int, held);
    auto *edit = m_window->add(new DBEdit(m_source.get(), QStringLiteral("name")));
    edit->setMaxLength(ownLimit);
    QVERIFY(m_window->showActive());
    ControlWindow::enter(edit);
    edit->selectAll();
    // With held 10, the paste's first ten characters "Ca", NUL, "neta " and "xx" lose the NUL,
    // leaving the nine "Caneta xx"; one of "yyy" fills the tenth place and the rest are refused.
    // With held 40, 39 pasted characters plus one "y" make 40.
    const QString pasted =
        QStringLiteral("Ca") + QChar(0) + QStringLiteral("neta ") + QString(100000, u'x');
    plat::Clipboard::setText(pasted);
    edit->paste();
    // The paste is cut at the limit; the NUL in it never lands.
    QCOMPARE(edit->text(), QString(pasted.left(held)).remove(QChar(0)));
    QTest::keyClicks(edit, QStringLiteral("yyy"));
    QCOMPARE(edit->text().size(), held);
    m_window->leave();
    const QString written = m_items->fieldByName(QStringLiteral("name")).asString();
    QCOMPARE(written, edit->text());
    // Posting shows the server stored exactly held characters, with nothing cut or refused on its
    // side.
    m_items->post();
    QCOMPARE(m_items->fieldByName(QStringLiteral("name")).asString().size(), held);
}

// A number's box refuses a letter as it is typed (with a beep), not only
// when the focus leaves.
void tst_DBEdit::numberTakesNoLetters() {
    int beeps = 0;
    // The beep hook counts refusals; the guard restores the previous hook even when a QCOMPARE
    // returns early.
    const auto hook = plat::setBeepHook([&] { ++beeps; });
    const auto restore = qScopeGuard([&] { plat::setBeepHook(hook); });
    auto *edit = m_window->add(new DBEdit(m_source.get(), QStringLiteral("price")));
    auto *text = m_window->add(new DBEdit(m_source.get(), QStringLiteral("name")));
    QVERIFY(m_window->showActive());
    ControlWindow::enter(edit);
    edit->selectAll();
    // Each of the two letters is dropped with one beep, leaving "12,5".
    QTest::keyClicks(edit, QStringLiteral("1a2,b5"));
    QCOMPARE(edit->text(), QStringLiteral("12,5"));
    QCOMPARE(beeps, 2);
    plat::Clipboard::setText(QStringLiteral("doze"));
    // A pasted word is refused whole, leaving the text as it was.
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("12,5"));
    m_window->leave();
    QCOMPARE(m_items->fieldByName(QStringLiteral("price")).asFloat(), 12.5);
    // A text box takes letters as ever.
    ControlWindow::enter(text);
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Lapis 2b"));
    QCOMPARE(text->text(), QStringLiteral("Lapis 2b"));
}

void tst_DBEdit::numberHeldToItsColumn_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    // shown is what stays after the keys and beeps counts refused keys. In "-12,5" on freight only
    // the minus is dropped; 20 nines keep 15 with 5 beeps; numeric(3) drops the fourth digit and
    // the comma, so "12,5" shows "125"; numeric(5, 2) drops the fourth whole digit and the third
    // decimal, so "1234,567" shows "123,56".
    QTest::newRow("minus where it cannot be negative") << "freight"
                                                       << "-12,5"
                                                       << "12,5" << 1;
    QTest::newRow("minus where it can") << "rate"
                                        << "-12,5"
                                        << "-12,5" << 0;
    QTest::newRow("twenty digits: a double holds fifteen") << "freight"
                                                           << "99999999999999999999"
                                                           << "999999999999999" << 5;
    QTest::newRow("numeric(3)") << "days"
                                << "1234"
                                << "123" << 1;
    QTest::newRow("numeric(3) takes no decimals") << "days"
                                                  << "12,5"
                                                  << "125" << 1;
    QTest::newRow("numeric(5, 2)") << "discount"
                                   << "1234,567"
                                   << "123,56" << 2;
}

// As the digits are typed: no minus where the column's check refuses a
// negative value, no more digits than the column keeps exactly.
void tst_DBEdit::numberHeldToItsColumn() {
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    int beeped = 0;
    const auto hook = plat::setBeepHook([&] { ++beeped; });
    const auto restore = qScopeGuard([&] { plat::setBeepHook(hook); });
    // A query of its own over quotes, since the fixture's query reads items.
    Query quotes;
    openSql(quotes, QStringLiteral("SELECT * FROM public.quotes"));
    plat::DataSource source(&quotes);
    auto *edit = m_window->add(new DBEdit(&source, field));
    QVERIFY(m_window->showActive());
    ControlWindow::enter(edit);
    edit->selectAll(); // typed over what is shown
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(beeped, beeps);
    // Cancelling drops the typed value, so the quote row the test case shares stays as created.
    quotes.cancel();
}

void tst_DBEdit::serverRefusalNamesTheBox_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("transaction");
    // In each row the program sets a value one of quotes' checks or column types refuses: freight
    // below zero, discount above 100, days over three digits, or a NaN freight that only the
    // second check refuses.
    QTest::newRow("Portuguese") << 1 << "freight"
                                << "&Frete:" << -5.0 << "\"Frete\" não pode ser negativo." << false;
    QTest::newRow("Spanish") << 2 << "freight"
                             << "&Flete:" << -5.0 << "\"Flete\" no puede ser negativo." << false;
    QTest::newRow("English") << 3 << "freight"
                             << "&Freight:" << -5.0 << "\"Freight\" cannot be negative." << false;
    QTest::newRow("another check")
        << 3 << "discount"
        << "&Discount:" << 120.0 << "The value of \"Discount\" is not accepted." << false;
    QTest::newRow("too many digits") << 2 << "days"
                                     << "&Plazo:" << 1234.0
                                     << "El valor de \"Plazo\" tiene más dígitos de los que "
                                        "el campo admite."
                                     << false;
    // The column's second check (quotes_freight_check1), refused inside a
    // transaction, where the catalog can no longer be asked: the name the
    // server gave the check tells the column.
    QTest::newRow("second check, in a transaction")
        << 3 << "freight"
        << "&Freight:" << qQNaN() << "The value of \"Freight\" is not accepted." << true;
}

// A value the server refuses (set by the program: typing would not have
// taken it) is told by the box's label in the session's language, never by
// the constraint; the server's text stays for the technical copy.
void tst_DBEdit::serverRefusalNamesTheBox() {
    QFETCH(int, language);
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(double, value);
    QFETCH(QString, message);
    QFETCH(bool, transaction);
    const SessionLanguage session(language);
    plat::UpdateSQL update;
    // post() sends the edited values through this statement, so the server's checks judge them.
    update.modifySQL() << QStringLiteral("UPDATE public.quotes SET freight = :FREIGHT, days = "
                                         ":DAYS, discount = :DISCOUNT WHERE id = :OLD_ID");
    Query quotes;
    quotes.setUpdateObject(&update);
    openSql(quotes, QStringLiteral("SELECT * FROM public.quotes"));
    plat::DataSource source(&quotes);
    auto *edit = m_window->add(new DBEdit(&source, field));
    m_window->label(edit, label);
    if (transaction) {
        quotes.database()->catalog().clear(); // the table not yet read
        // The scope guard below rolls this transaction back on every way out of the function.
        quotes.database()->startTransaction();
    }
    const auto end = qScopeGuard([&] {
        if (transaction)
            quotes.database()->rollback();
    });
    quotes.edit();
    // A value set by the program skips the edit's keystroke checks, so only the server can refuse
    // it.
    quotes.fieldByName(field).setValue(value);
    try {
        quotes.post();
        QFAIL("the server took the value");
    } catch (const plat::FieldRefusal &e) {
        // userMessage() is exactly the first line of message(), and the lines after it carry the
        // server's text starting "ERROR:".
        QCOMPARE(e.userMessage(), message);
        QCOMPARE(e.message().section(u'\n', 0, 0), message);
        // The server's own text follows, for the technical copy.
        QVERIFY2(e.message().section(u'\n', 1).startsWith(QStringLiteral("ERROR:")),
                 qPrintable(e.message()));
    }
    // The refused post leaves the query in Edit, and cancel() drops the bad value.
    QCOMPARE(quotes.state(), Query::State::Edit);
    quotes.cancel();
}

void tst_DBEdit::refusalSpeaksSessionLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message");
    // The typed text is quoted as typed, "1,2,3", in every language.
    QTest::newRow("Portuguese") << 1 << "&Preço:"
                                << "'1,2,3' não é um número válido para \"Preço\".";
    QTest::newRow("Spanish") << 2 << "&Precio:"
                             << "'1,2,3' no es un número válido para \"Precio\".";
    QTest::newRow("English") << 3 << "&Price:"
                             << "'1,2,3' is not a valid number for \"Price\".";
    QTest::newRow("no label") << 1 << ""
                              << "'1,2,3' não é um número válido.";
}

// The refusal of a typed text speaks the session's language and names the
// box by its label, never by the field's internal name.
void tst_DBEdit::refusalSpeaksSessionLanguage() {
    QFETCH(int, language);
    QFETCH(QString, label);
    QFETCH(QString, message);
    const SessionLanguage session(language);
    auto *edit = m_window->add(new DBEdit(m_source.get(), QStringLiteral("price")));
    if (!label.isEmpty())
        m_window->label(edit, label);
    QVERIFY(m_window->showActive());
    ControlWindow::enter(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1,2,3"));
    QCOMPARE(m_window->leaveRefused(), message);
}

void tst_DBEdit::typingRefusedWhenFieldCannotBeWritten_data() {
    QTest::addColumn<QString>("cause");
    // Each cause alone must block typing: the dataset, the field or the edit made read-only,
    // automatic edit turned off at the source, or the source disabled.
    QTest::newRow("read-only dataset") << "dataset";
    QTest::newRow("read-only field") << "field";
    QTest::newRow("no automatic edit") << "autoEdit";
    QTest::newRow("read-only edit") << "edit";
    QTest::newRow("disabled source") << "source";
}

void tst_DBEdit::typingRefusedWhenFieldCannotBeWritten() {
    QFETCH(QString, cause);
    auto *edit = m_window->add(new DBEdit(m_source.get(), QStringLiteral("name")));
    if (cause == "dataset")
        m_items->setReadOnly(true);
    else if (cause == "field")
        m_items->fieldByName(QStringLiteral("name")).setReadOnly(true);
    else if (cause == "autoEdit")
        m_source->setAutoEdit(false);
    else if (cause == "edit")
        edit->setReadOnly(true);
    else
        m_source->setEnabled(false);
    QVERIFY(m_window->showActive());
    ControlWindow::enter(edit);
    // The keys and Backspace must neither change the text nor put the query into Edit.
    QTest::keyClicks(edit, QStringLiteral("xyz"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    m_window->leave();
    // A disabled source leaves the edit blank; with any other cause it keeps showing row 1's
    // "Caneta".
    QCOMPARE(edit->text(), cause == "source" ? QString() : QStringLiteral("Caneta"));
    QVERIFY(!edit->canEdit());
    QCOMPARE(m_items->state(), Query::State::Browse);
    QCOMPARE(m_items->fieldByName(QStringLiteral("name")).asString(), QStringLiteral("Caneta"));
}

void tst_DBEdit::typingIntoEmptyDataSetInserts() {
    Query memory;
    // An in-memory dataset with no records, whose upper-case field names the edits below find in
    // lower case.
    memory.createDataSet({{QStringLiteral("CODE"), plat::FieldType::Integer},
                          {QStringLiteral("TITLE"), plat::FieldType::String, 20}});
    memory.open();
    plat::DataSource source(&memory);
    auto *code = m_window->add(new DBEdit(&source, QStringLiteral("code")));
    auto *title = m_window->add(new DBEdit(&source, QStringLiteral("title")));
    QVERIFY(m_window->showActive());
    ControlWindow::enter(title);
    QTest::keyClicks(title, QStringLiteral("novo"));
    // Typing into the empty dataset starts an Insert, and the code is then typed into that same
    // new record.
    QCOMPARE(memory.state(), Query::State::Insert);
    QCOMPARE(title->text(), QStringLiteral("novo"));
    ControlWindow::enter(code);
    QTest::keyClicks(code, QStringLiteral("42"));
    m_window->leave();
    memory.post();
    // A single record holds both values, so the second edit did not start another insert.
    QCOMPARE(memory.recordCount(), 1);
    QCOMPARE(memory.fieldByName(QStringLiteral("code")).asInteger(), 42);
    QCOMPARE(memory.fieldByName(QStringLiteral("title")).asString(), QStringLiteral("novo"));
}

void tst_DBEdit::updateRecordWritesPendingText() {
    auto *edit = m_window->add(new DBEdit(m_source.get(), QStringLiteral("name")));
    QVERIFY(m_window->showActive());
    ControlWindow::enter(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Estojo"));
    // updateRecord() writes the pending text while the focus stays in the edit, so the post saves
    // "Estojo".
    m_source->updateRecord();
    QCOMPARE(QApplication::focusWidget(), edit);
    m_items->post();
    QCOMPARE(m_items->fieldByName(QStringLiteral("name")).asString(), QStringLiteral("Estojo"));
    // Another record drops what was typed and not written.
    QTest::keyClicks(edit, QStringLiteral("!!"));
    m_items->cancel();
    m_items->next();
    QCOMPARE(edit->text(), QStringLiteral("Lápis"));
    m_items->prior();
    QCOMPARE(edit->text(), QStringLiteral("Estojo"));
}

QTEST_MAIN(tst_DBEdit)
#include "tst_DBEdit.moc"
