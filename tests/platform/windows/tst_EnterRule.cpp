/*
 * Checks how plat::applyEnterRule handles the Return key on a form, depending on which EnterSpare
 * flags are set. EnterWindow stacks a line edit, a plain-text memo, a table view, a SiteGrid and a
 * second line edit. With key preview on, every key press reaches applyEnterRule first, together
 * with the spared flags of the data row. Each row focuses one widget, sends a single Return and
 * then checks where focus went, the grid's current column, whether the memo got a line break and
 * how many Enters the site grid received.
 */
#include "windows/EnterRule.h"
#include "windows/Form.h"
#include "windows/GridNavigation.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using plat::EnterSpare;
using plat::EnterSpares;

namespace {

// A grid view that takes Enter for itself.
class SiteGrid : public QWidget, public plat::GridNavigation {
public:
    // Strong focus lets the site take focus by setFocus and by focus moves.
    explicit SiteGrid(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    // Reporting Kind::Site is what marks this widget as a grid site for the rule, as opposed to
    // the table view.
    Kind gridKind() const override { return Kind::Site; }
    // This only counts calls; every data row expects it never to be called.
    void moveToNextColumn() override { ++columnMoves; }
    int enters = 0;
    int columnMoves = 0;

protected:
    // It counts the Enter keys that reach the site and accepts every key, so none travels on to
    // the form.
    void keyPressEvent(QKeyEvent *event) override {
        enters += plat::isEnterKey(event);
        event->accept();
    }
};

// edit1, memo, grid (four columns, the third hidden), site, edit2.
class EnterWindow : public plat::Form {
public:
    EnterWindow(QWidget *parent, EnterSpares spared) : plat::Form(parent) {
        auto *layout = new QVBoxLayout(this);
        edit1 = add<QLineEdit>("edit1");
        memo = add<QPlainTextEdit>("memo");
        grid = add<QTableView>("grid");
        site = add<SiteGrid>("site");
        edit2 = add<QLineEdit>("edit2");
        // The widgets are created in this order, which gives the focus chain the expected moves
        // follow: edit1, memo, grid, site, edit2.
        for (QWidget *w : {(QWidget *)edit1, (QWidget *)memo, (QWidget *)grid, (QWidget *)site,
                           (QWidget *)edit2})
            layout->addWidget(w);
        model.setRowCount(2);
        model.setColumnCount(4);
        grid->setModel(&model);
        // With column 2 hidden, column 3 is the last visible one; moving on from it wraps to
        // column 0.
        grid->setColumnHidden(2, true);
        setKeyPreview(true);
        // The rule's result goes back to Form as the key-press result, which decides whether the
        // focused widget still sees the key.
        OnKeyPress = [this, spared](QObject *, QKeyEvent *key) {
            return plat::applyEnterRule(*this, key, spared);
        };
    }

    // Each widget is parented to the window, so the window owns and deletes it.
    template <class W> W *add(const char *name) {
        auto *w = new W(this);
        w->setObjectName(name);
        return w;
    }

    QLineEdit *edit1, *edit2;
    QPlainTextEdit *memo;
    QTableView *grid;
    SiteGrid *site;
    QStandardItemModel model;
};

} // namespace

class tst_EnterRule : public QObject {
    Q_OBJECT
private slots:
    void enterMovesOnOrIsSpared_data();
    void enterMovesOnOrIsSpared();
};

void tst_EnterRule::enterMovesOnOrIsSpared_data() {
    QTest::addColumn<int>("spared");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expectedFocus");
    QTest::addColumn<int>("expectedColumn");
    QTest::addColumn<bool>("memoBreaksLine");
    QTest::addColumn<int>("siteEnters");

    // all combines the three flags; grid and memo each spare one kind of widget alone.
    const int all = int(EnterSpare::Grid | EnterSpare::Memo | EnterSpare::GridSite);
    const int grid = int(EnterSpare::Grid);
    const int memo = int(EnterSpare::Memo);
    // The grid starts on its last visible column (3).
    QTest::newRow("edit moves on") << all << "edit1" << 0 << "memo" << 3 << false << 0;
    QTest::newRow("spared memo breaks the line") << memo << "memo" << 0 << "memo" << 3 << true << 0;
    QTest::newRow("memo not spared moves on") << grid << "memo" << 0 << "grid" << 3 << false << 0;
    // When the grid is spared, Enter moves on within the grid, from column 3 back to column 0, and
    // focus stays on it.
    QTest::newRow("spared grid wraps to its first column")
        << grid << "grid" << 0 << "grid" << 0 << false << 0;
    QTest::newRow("grid not spared moves on") << memo << "grid" << 0 << "site" << 3 << false << 0;
    QTest::newRow("spared site keeps Enter") << all << "site" << 0 << "site" << 3 << false << 1;
    QTest::newRow("site not spared moves on") << grid << "site" << 0 << "edit2" << 3 << false << 0;
    // With no flags, the grid is left like any plain control, and focus moves to the next widget.
    QTest::newRow("nothing spared") << 0 << "grid" << 0 << "site" << 3 << false << 0;
    // With Control held, the key does not count as Enter, so focus stays put and nothing else
    // changes.
    QTest::newRow("Ctrl+Enter is no Enter")
        << all << "edit1" << int(Qt::ControlModifier) << "edit1" << 3 << false << 0;
}

void tst_EnterRule::enterMovesOnOrIsSpared() {
    QFETCH(int, spared);
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    QFETCH(QString, expectedFocus);
    QFETCH(int, expectedColumn);
    QFETCH(bool, memoBreaksLine);
    QFETCH(int, siteEnters);

    auto window = plat::makeForm<EnterWindow>(nullptr, EnterSpares(spared));
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Each row starts with the grid on row 0, column 3, so expectedColumn shows whether the grid
    // moved.
    window->grid->setCurrentIndex(window->model.index(0, 3));
    auto *target = window->findChild<QWidget *>(focus);
    target->setFocus();
    // The key goes to whatever widget holds focus after setFocus, the same as a user's keystroke.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));

    QCOMPARE(QApplication::focusWidget()->objectName(), expectedFocus);
    QCOMPARE(window->grid->currentIndex().column(), expectedColumn);
    QCOMPARE(window->memo->toPlainText().contains('\n'), memoBreaksLine);
    QCOMPARE(window->site->enters, siteEnters);
    // No row may make the rule call the site's moveToNextColumn.
    QCOMPARE(window->site->columnMoves, 0);
}

QTEST_MAIN(tst_EnterRule)
#include "tst_EnterRule.moc"
