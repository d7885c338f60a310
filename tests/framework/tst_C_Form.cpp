/*
 * Tests the base forms. The global form's title, size, border and toolbar height are checked, as
 * are the single form's sizable border, key preview, Sair button and the Escape shortcut on its
 * menu item. The local Dialog builds an edit, a memo, a grid and a second edit, and overrides
 * FormCreate, FormShow and B_SairClick so that each call is recorded in log. This lets the tests
 * check the handler order and that both Esc and Alt+S end in B_SairClick. The Return tests show
 * that on this form the memo passes focus on instead of breaking the line, and the grid wraps to
 * its first visible column.
 */
#include "C_Form.h"
#include "ModalAnswerer.h"
#include "windows/MenuItem.h"
#include "windows/ToolBar.h"
#include "windows/ToolBarPanel.h"
#include "windows/ToolButton.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A dialog as the screens build them: own controls, extended handlers.
class Dialog : public TF_Single_Form {
public:
    explicit Dialog(QWidget *parent) : TF_Single_Form(parent) {
        setObjectName("F_Dialog");
        auto *layout = new QVBoxLayout(clientArea());
        // Creation order sets Qt's default focus chain edit1, memo, grid, edit2, which the Return
        // rows move through.
        for (const char *name : {"edit1", "memo", "grid", "edit2"}) {
            QWidget *w = nullptr;
            // name is a raw char pointer, so it is wrapped in QByteArray to compare text rather
            // than addresses.
            if (QByteArray(name) == "memo")
                w = new QPlainTextEdit(clientArea());
            else if (QByteArray(name) == "grid")
                w = grid = new QTableView(clientArea());
            else
                w = new QLineEdit(clientArea());
            w->setObjectName(name);
            layout->addWidget(w);
        }
        model.setRowCount(1);
        model.setColumnCount(4);
        grid->setModel(&model);
        // Hiding column 1 makes the visible columns non-contiguous, which the grid row of
        // enterRule runs against.
        grid->setColumnHidden(1, true);
    }

    // Base first, then the log entry, so the entry only appears once the base handler has
    // returned.
    void FormCreate(QObject *sender) override {
        TF_Single_Form::FormCreate(sender);
        log << "create";
    }
    void FormShow(QObject *sender) override {
        TF_Single_Form::FormShow(sender);
        log << "show";
    }
    // Logs before delegating, since the base handler ends the modal loop in escClosesAsSair.
    void B_SairClick(QObject *sender) override {
        log << "sair";
        TF_Single_Form::B_SairClick(sender);
    }

    QTableView *grid = nullptr;
    QStandardItemModel model;
    // After one close by Esc or Alt+S it must read create, show, sair, each exactly once.
    QStringList log;
};

} // namespace

class tst_C_Form : public QObject {
    Q_OBJECT
private slots:
    void baseLayout();
    void escClosesAsSair_data();
    void escClosesAsSair();
    void enterRule_data();
    void enterRule();
};

void tst_C_Form::baseLayout() {
    auto global = plat::makeForm<TF_Global_Form>(nullptr);
    QCOMPARE(global->windowTitle(), "<Inserir um Título>");
    QCOMPARE(global->size(), QSize(400, 212));
    QCOMPARE(global->borderStyle(), plat::BorderStyle::Single);
    QCOMPARE(global->Panel_ToolBar->height(), 37);

    auto dialog = plat::makeForm<TF_Single_Form>(nullptr);
    QCOMPARE(dialog->borderStyle(), plat::BorderStyle::Sizeable);
    QVERIFY(dialog->keyPreview());
    QCOMPARE(dialog->findChild<plat::ToolButton *>("B_Sair"), dialog->B_Sair);
    QCOMPARE(dialog->B_Sair->caption(), "&Sair");
    QCOMPARE(dialog->B_Sair->hint(), "Cerra la pantalla");
    QCOMPARE(dialog->B_Sair->size(), QSize(80, 26));
    QCOMPARE(dialog->Sair1->caption(), "&Salir");
    // escClosesAsSair checks that this shortcut ends in the same B_SairClick as the button.
    QCOMPARE(dialog->Sair1->shortCut(), QKeySequence(Qt::Key_Escape));
    // Each name must exist as a child object; the name itself is the failure message.
    for (const char *name :
         {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Bevel_Panel", "PopupMenu3", "Sair1"})
        QVERIFY2(dialog->findChild<QObject *>(name), name);
}

void tst_C_Form::escClosesAsSair_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Alt+S is the access key that the "&Sair" caption defines.
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0;
    QTest::newRow("the access key of Sair") << int(Qt::Key_S) << int(Qt::AltModifier);
}

void tst_C_Form::escClosesAsSair() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto dialog = plat::makeForm<Dialog>(nullptr);
    ModalAnswerer answer([&](QWidget *) {
        // Focus is put in an ordinary line edit first, so the key must travel from there to the
        // Sair handling.
        dialog->findChild<QLineEdit *>("edit1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
    });
    // Closing through Sair leaves the result mrCancel, and the log confirms that create and show
    // ran first.
    QCOMPARE(dialog->showModal(), plat::mrCancel);
    QCOMPARE(dialog->log, (QStringList{"create", "show", "sair"}));
}

// Only the grid row changes the column; edit and memo leave it at its start.
void tst_C_Form::enterRule_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("expectedFocus");
    QTest::addColumn<int>("expectedColumn");
    // Visible columns 0, 2, 3; the grid starts on column 3, the last.
    QTest::newRow("edit moves on") << "edit1"
                                   << "memo" << 3;
    // Unlike the filter dialog, Return in this memo moves focus on to the grid.
    QTest::newRow("memo moves on") << "memo"
                                   << "grid" << 3;
    QTest::newRow("grid wraps to its first column") << "grid"
                                                    << "grid" << 0;
}

void tst_C_Form::enterRule() {
    QFETCH(QString, focus);
    QFETCH(QString, expectedFocus);
    QFETCH(int, expectedColumn);
    auto dialog = plat::makeForm<Dialog>(nullptr);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    dialog->grid->setCurrentIndex(dialog->model.index(0, 3));
    dialog->findChild<QWidget *>(focus)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), expectedFocus);
    QCOMPARE(dialog->grid->currentIndex().column(), expectedColumn);
    // The memo stays empty in every row, so Return never inserted a line break on this form.
    QVERIFY(dialog->findChild<QPlainTextEdit *>("memo")->toPlainText().isEmpty());
}

QTEST_MAIN(tst_C_Form)
#include "tst_C_Form.moc"
