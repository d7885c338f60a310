/*
 * Tests the Form5 single and consult forms. Return breaks the line in a memo but moves on from a
 * line edit, Esc reaches the Sair button's OnClick once, and the consult form's captions and
 * visibility are checked. The tests also confirm that pressing Localizar takes focus off the field
 * being typed, and that the static sortedStatement rewrites the ORDER BY tail of a statement held
 * as a list of lines. The last test runs CliqueTitulo against a fresh database from testdb and
 * checks that clicking a title reopens the query sorted by that field.
 */
#include "C_Consult_Form5.h"
#include "C_Form5.h"
#include "ModalAnswerer.h"
#include "TestDb.h"
#include "data/Database.h"
#include "data/PgConnection.h"
#include "data/Query.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

class Dialog5 : public TF_Single_Form5 {
public:
    explicit Dialog5(QWidget *parent) : TF_Single_Form5(parent) {
        auto *layout = new QVBoxLayout(clientArea());
        edit1 = new QLineEdit(clientArea());
        edit1->setObjectName("edit1");
        memo = new QPlainTextEdit(clientArea());
        memo->setObjectName("memo");
        edit2 = new QLineEdit(clientArea());
        edit2->setObjectName("edit2");
        layout->addWidget(edit1);
        layout->addWidget(memo);
        layout->addWidget(edit2);
    }
    // They point at children that the dialog owns through Qt parenting.
    QLineEdit *edit1, *edit2;
    QPlainTextEdit *memo;
};

// Counts how often a line edit lost the focus.
struct FocusLosses : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        // A bool adds 0 or 1. Returning false lets every event reach the edit unchanged.
        count += event->type() == QEvent::FocusOut;
        return false;
    }
};

} // namespace

class tst_C_Form5 : public QObject {
    Q_OBJECT
private slots:
    void enterInMemoBreaksLineInEditMovesOn_data();
    void enterInMemoBreaksLineInEditMovesOn();
    void escClosesAsSair();
    void consultLayout();
    void locatePostsTheValueBeingTyped();
    void sortedStatement_data();
    void sortedStatement();
    void titleClickReopensSorted();
};

void tst_C_Form5::enterInMemoBreaksLineInEditMovesOn_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("expectedFocus");
    QTest::addColumn<QString>("expectedMemo");
    QTest::newRow("edit") << "edit1"
                          << "memo"
                          << "";
    QTest::newRow("memo") << "memo"
                          << "memo"
                          << "\n";
}

void tst_C_Form5::enterInMemoBreaksLineInEditMovesOn() {
    QFETCH(QString, focus);
    QFETCH(QString, expectedFocus);
    QFETCH(QString, expectedMemo);
    auto dialog = plat::makeForm<Dialog5>(nullptr);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    dialog->findChild<QWidget *>(focus)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), expectedFocus);
    QCOMPARE(dialog->memo->toPlainText(), expectedMemo);
}

void tst_C_Form5::escClosesAsSair() {
    auto dialog = plat::makeForm<Dialog5>(nullptr);
    int leave = 0;
    // The wrapper counts and then forwards, so leave shows that Esc went through the button's
    // OnClick rather than straight to B_SairClick.
    dialog->B_Sair->OnClick = [&](QObject *sender) {
        ++leave;
        dialog->B_SairClick(sender);
    };
    ModalAnswerer answer(ModalAnswerer::pressEscape());
    QCOMPARE(dialog->showModal(), plat::mrCancel);
    QCOMPARE(leave, 1);
}

void tst_C_Form5::consultLayout() {
    auto consult = plat::makeForm<TF_Consult_Form5>(nullptr);
    consult->show();
    QCOMPARE(consult->windowTitle(), "F_Consult_Form5");
    QVERIFY(consult->borderIcons() & plat::BorderIcon::Maximize);
    QCOMPARE(consult->B_Sair->hint(), "Fechar a janela");
    QCOMPARE(consult->B_Sair->glyphLayout(), plat::GlyphLayout::Top);
    QCOMPARE(consult->Sair1->caption(), "&Sair");
    QCOMPARE(consult->B_Localiza->caption(), "&Localizar");
    QCOMPARE(consult->b_detalhe->hint(), "Exibir detalhes do item selecionado");
    QCOMPARE(consult->b_imprime->caption(), "&Imprime");
    QVERIFY(consult->B_Localiza->isVisible());
    QVERIFY(!consult->b_grafico->isVisible());
}

void tst_C_Form5::locatePostsTheValueBeingTyped() {
    auto consult = plat::makeForm<TF_Consult_Form5>(nullptr);
    // Parented to the client area so the form owns it and shows it with itself.
    auto *edit = new QLineEdit(consult->clientArea());
    FocusLosses losses;
    edit->installEventFilter(&losses);
    QString searched;
    // Checks, right after the handler returns, whether any widget still has focus; "posted" means
    // the handler cleared it.
    consult->B_Localiza->OnClick = [&](QObject *sender) {
        consult->B_LocalizaClick(sender);
        searched = QApplication::focusWidget() ? "focused" : "posted";
    };
    consult->show();
    QVERIFY(QTest::qWaitForWindowActive(consult.get()));
    edit->setFocus();
    // The typed text is still inside the editor when Localizar is clicked.
    QTest::keyClicks(edit, "123");
    QTest::mouseClick(consult->B_Localiza, Qt::LeftButton);
    QCOMPARE(searched, "posted");
    // Exactly one FocusOut reached the edit during the click.
    QCOMPARE(losses.count, 1);
}

// Each row gives the input lines and the lines expected after sorting by the field Razão "X". The
// name is wrapped in double quotes with its inner quotes doubled, giving "Razão ""X""". It
// replaces everything after the last ORDER BY marker. With no markers, both markers and the clause
// are appended.
void tst_C_Form5::sortedStatement_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    const QString where = "/* Clausula WHERE */";
    const QString order = "/* Clausula ORDER BY */";
    QTest::newRow("markers") << QStringList{"SELECT * FROM t", where, order, "ORDER BY 1"}
                             << QStringList{"SELECT * FROM t", where, order,
                                            "ORDER BY \"Razão \"\"X\"\"\""};
    // Cutting at the first marker would drop ") x" and the outer select, so only the text after
    // the last marker is replaced.
    QTest::newRow("two ORDER BY markers: cut at the last")
        << QStringList{"SELECT * FROM (SELECT a FROM t", order, ") x", order, "ORDER BY 2"}
        << QStringList{"SELECT * FROM (SELECT a FROM t", order, ") x", order,
                       "ORDER BY \"Razão \"\"X\"\"\""};
    QTest::newRow("no marker") << QStringList{"SELECT * FROM t"}
                               << QStringList{"SELECT * FROM t", where, order,
                                              "ORDER BY \"Razão \"\"X\"\"\""};
}

void tst_C_Form5::sortedStatement() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(TF_Consult_Form5::sortedStatement(lines, "Razão \"X\""), expected);
}

void tst_C_Form5::titleClickReopensSorted() {
    // A database is created for this test and dropped at the end.
    const QString name = testdb::createDatabase("consult");
    testdb::Connection session(testdb::connect(name));
    plat::Database database("Data_Base");
    database.attach(plat::PgConnection::adopt(session.get()));
    plat::Query query;
    query.setDatabaseName("Data_Base");
    // The WHERE line is kept before both markers, and the sort clause below them is the part
    // CliqueTitulo replaces.
    query.setSql(QStringList{
        "SELECT * FROM (VALUES (1, 'c'), (2, 'a'), (3, 'b'), (4, 'd')) v(codigo, \"Nome\")",
        "WHERE codigo <= :maximo", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
        "ORDER BY codigo"});
    // With maximo 3 only rows 1 to 3 remain, which read c, a, b in codigo order.
    query.paramByName("maximo").setValue(3);
    query.open();
    auto consult = plat::makeForm<TF_Consult_Form5>(nullptr);
    consult->CliqueTitulo(query, "Nome");
    QStringList names;
    for (query.first(); !query.eof(); query.next())
        names << query.fieldByName("Nome").asString();
    // Sorted by Nome the rows read a, b, c, and row 4 (d) is still absent, so the parameter
    // survived the reopen.
    QCOMPARE(names, (QStringList{"a", "b", "c"}));
    QCOMPARE(query.sql().last(), "ORDER BY \"Nome\"");
    // A field as the product spells it sorts by the server's own name.
    consult->CliqueTitulo(query, "CODIGO");
    // "CODIGO" is matched to the server's lowercase field, and the first row is back to codigo 1.
    QCOMPARE(query.sql().last(), "ORDER BY \"codigo\"");
    QCOMPARE(query.fieldByName("codigo").asInteger(), 1);
    // Query, database and session are released first, because PostgreSQL refuses to drop a
    // database that still has open connections.
    query.close();
    database.close();
    session.reset();
    testdb::dropDatabase(name);
}

QTEST_MAIN(tst_C_Form5)
#include "tst_C_Form5.moc"
