/*
 * Tests keyboard dispatch of plat::PopupMenu items. MenuWindow attaches one menu to the form and
 * another to its grid, and both bind Ins. Each item's handler appends the item's name to clicked.
 * The main test focuses a widget, sends one key and expects exactly one item (or none) to have
 * run. Other tests check that a disabled item does not run by key or by click(), and how an item's
 * text shows its shortcut.
 */
#include "windows/Form.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

// A window with a menu of its own and a grid with another: both bind Ins.
class MenuWindow : public plat::Form {
public:
    // The widgets come first so that rows can attach to grid. The form's menu covers the whole
    // window, and the grid's menu is nearer when the grid has focus.
    explicit MenuWindow(QWidget *parent) : plat::Form(parent) {
        edit = new QLineEdit(this);
        edit->setObjectName("edit");
        grid = new QTableView(this);
        grid->setObjectName("grid");
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(grid);

        auto *own = new plat::PopupMenu(this, "PopupMenu1");
        own->addItem("Novo1", "&Novo", QKeySequence(Qt::Key_Insert), note("Novo1"));
        own->addItem("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                     note("Exclui1"));
        own->addItem("Altera1", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return), note("Altera1"));
        // The returned item is kept so tests can disable it and read its caption and text.
        Sair1 = own->addItem("Sair1", "&Sair", QKeySequence(Qt::Key_Escape), note("Sair1"));
        own->attachTo(this);
        auto *rows = new plat::PopupMenu(this, "PopupMenu2");
        rows->addItem("Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert), note("Adiciona1"));
        rows->attachTo(grid);
    }

    // The handler ignores its QObject argument and records names in the order the items run.
    plat::NotifyEvent note(const QString &name) {
        return [this, name](QObject *) { clicked << name; };
    }

    QLineEdit *edit;
    QTableView *grid;
    plat::MenuItem *Sair1;
    QStringList clicked;
};

class tst_PopupMenu : public QObject {
    Q_OBJECT
private slots:
    void nearestMenuTakesTheShortcut_data();
    void nearestMenuTakesTheShortcut();
    void disabledItemDoesNotRun();
    void itemShowsItsShortcut();
};

void tst_PopupMenu::nearestMenuTakesTheShortcut_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Ins in the edit: window's item")
        << "edit" << int(Qt::Key_Insert) << 0 << "Novo1";
    QTest::newRow("Ins in the grid: grid's item")
        << "grid" << int(Qt::Key_Insert) << 0 << "Adiciona1";
    QTest::newRow("Esc in the grid: window's item")
        << "grid" << int(Qt::Key_Escape) << 0 << "Sair1";
    // The edit claims Ctrl+Del for itself among Qt shortcuts; the menu wins.
    QTest::newRow("Ctrl+Del in the edit")
        << "edit" << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "Exclui1";
    // Key_Enter is the keypad key, yet the item bound to Alt+Return is expected to run.
    QTest::newRow("Alt+Enter of the keypad")
        << "edit" << int(Qt::Key_Enter) << int(Qt::AltModifier) << "Altera1";
    // An empty expected name means no item may run: the letter only goes to the edit.
    QTest::newRow("a letter is typed") << "edit" << int(Qt::Key_A) << 0 << "";
}

void tst_PopupMenu::nearestMenuTakesTheShortcut() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    auto window = plat::makeForm<MenuWindow>(nullptr);
    window->show();
    // The window must be active before keys are sent, or the focused widget would not receive
    // them.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *target = window->findChild<QWidget *>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The compare needs a list of exactly one name, so it also fails if both menus handled the
    // key.
    QCOMPARE(window->clicked, expected.isEmpty() ? QStringList() : QStringList{expected});
}

void tst_PopupMenu::disabledItemDoesNotRun() {
    auto window = plat::makeForm<MenuWindow>(nullptr);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The item is disabled before both paths are tried, the Esc key and a direct click(); neither
    // may add to clicked.
    window->Sair1->setEnabled(false);
    window->edit->setFocus();
    QTest::keyClick(window->edit, Qt::Key_Escape);
    window->Sair1->click();
    QVERIFY(window->clicked.isEmpty());
}

void tst_PopupMenu::itemShowsItsShortcut() {
    auto window = plat::makeForm<MenuWindow>(nullptr);
    QCOMPARE(window->Sair1->caption(), "&Sair");
    // text() is the caption followed by a tab and the shortcut's text, so a menu can show "Esc"
    // without a Qt shortcut being set.
    QCOMPARE(window->Sair1->text(), "&Sair\tEsc");
    // No Qt shortcut: the dispatcher runs it.
    QVERIFY(window->Sair1->shortcut().isEmpty());
}

QTEST_MAIN(tst_PopupMenu)
#include "tst_PopupMenu.moc"
