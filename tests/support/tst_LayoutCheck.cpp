// The layout check on small windows made to show each fault it finds, and
// on their corrected twins, which pass.
#include "LayoutCheck.h"
#include "dbcontrols/DBDateEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// A window that places its children itself.
struct Placed : QWidget {
    // The name "Placed" is how problem lines cite the window, as in "Stray: stands out of Placed".
    // The 300x200 size is the frame children are measured against: Stray at (250, 180, 100, 24)
    // reaches x 350 and y 204, past both edges.
    Placed() {
        setObjectName("Placed");
        resize(300, 200);
    }
};

// Makes a T owned by parent, so it is deleted with the stack window. It is named so problem lines
// can cite it, and placed by absolute geometry with no layout, so cuts and overlaps stay exactly
// as given.
template <class T> T *child(QWidget *parent, const QString &name, const QRect &geometry) {
    auto *w = new T(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}

// Each problem becomes a line "widget: what". An empty result means the check found nothing, which
// is what every passing case compares against.
QString problemsText(QWidget *window) {
    QStringList lines;
    for (const layoutcheck::Problem &p : layoutcheck::problems(window))
        lines << p.widget + ": " + p.what;
    return lines.join('\n');
}

} // namespace

class tst_LayoutCheck : public QObject {
    Q_OBJECT
private slots:
    void shownText_data();
    void shownText();
    void cutCaptions_data();
    void cutCaptions();
    void dateEditShowsAWholeDate();
    void overlapsAndStrays();
    void windowSmallerThanItsLayout();
    void columnHeaders();
    void windowLargerThanTheDesktop();
    void hiddenWindowIsAProblem();
    void wellLaidOutWindowPasses();
};

// A single & marks an access key and is dropped, even mid-word. A doubled && shows one ampersand,
// and a caption with no & comes back unchanged.
void tst_LayoutCheck::shownText_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("access key") << "&Sair"
                                << "Sair";
    QTest::newRow("inside") << "En&viar O.C."
                            << "Enviar O.C.";
    QTest::newRow("ampersand") << "Luz && Força"
                               << "Luz & Força";
    QTest::newRow("none") << "Período"
                          << "Período";
}

void tst_LayoutCheck::shownText() {
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QCOMPARE(layoutcheck::shownText(caption), shown);
}

void tst_LayoutCheck::cutCaptions_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("label") << "label"
                           << "Label1: caption \"Período\"";
    QTest::newRow("check box") << "check"
                               << "ckbPendente: caption \"Pendente\"";
    QTest::newRow("tool button") << "tool"
                                 << "B_Sair: caption \"Sair\"";
    QTest::newRow("glyph alone") << "glyph"
                                 << "b_Empresa: its glyph";
    QTest::newRow("push button") << "push"
                                 << "B_OK: caption \"Confirmar\"";
    QTest::newRow("group box") << "group"
                               << "GroupBox1: title \"Situação\"";
    QTest::newRow("line edit") << "edit"
                               << "Edit1: text \"ROLAMENTOS LINHA 3\"";
}

void tst_LayoutCheck::cutCaptions() {
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    // Each kind is built twice, each time in a fresh window declared inside the loop. At 12 px
    // wide every caption is cut, so the expected problem must lead the text. At 280 px the same
    // widget must yield no problem at all.
    for (const bool cut : {true, false}) {
        Placed window;
        const int width = cut ? 12 : 280;
        const QRect place(4, 4, width, 40);
        if (kind == "label")
            child<QLabel>(&window, "Label1", place)->setText("Período");
        else if (kind == "check")
            child<QCheckBox>(&window, "ckbPendente", place)->setText("Pendente");
        else if (kind == "tool")
            child<QToolButton>(&window, "B_Sair", place)->setText("&Sair");
        else if (kind == "glyph") {
            // The button has an icon and no text, so a cut is reported against "its glyph" rather
            // than a caption.
            QPixmap glyph(16, 16);
            glyph.fill(Qt::darkBlue);
            child<QToolButton>(&window, "b_Empresa", place)->setIcon(QIcon(glyph));
        } else if (kind == "push")
            child<QPushButton>(&window, "B_OK", place)->setText("Confirmar");
        else if (kind == "group")
            child<QGroupBox>(&window, "GroupBox1", QRect(4, 4, width, 80))->setTitle("Situação");
        else
            child<QLineEdit>(&window, "Edit1", place)->setText("ROLAMENTOS LINHA 3");
        // The window is shown and settled before checking; a window never shown is itself
        // reported, as hiddenWindowIsAProblem expects.
        layoutcheck::showAndSettle(&window);
        const QString found = problemsText(&window);
        if (cut)
            QVERIFY2(found.startsWith(expected), qPrintable(found));
        else
            QVERIFY2(found.isEmpty(), qPrintable(found));
    }
}

void tst_LayoutCheck::dateEditShowsAWholeDate() {
    // An empty date edit still needs the room of a whole date.
    Placed window;
    // The edit is 28 px wide and holds no date, yet it is still measured against the room of
    // "00/00/0000".
    auto *edit = child<plat::DBDateEdit>(&window, "cxDateEdit1", QRect(4, 4, 28, 24));
    layoutcheck::showAndSettle(&window);
    QVERIFY2(problemsText(&window).startsWith("cxDateEdit1: a date \"00/00/0000\""),
             qPrintable(problemsText(&window)));
    // The width of a whole date plus 30 px clears the problem; wellLaidOutWindowPasses gives its
    // date edit the same margin.
    edit->resize(edit->fontMetrics().horizontalAdvance("00/00/0000") + 30, 24);
    QCOMPARE(problemsText(&window), QString());
}

void tst_LayoutCheck::overlapsAndStrays() {
    Placed window;
    // Label2 spans x 10 to 130 and the combo x 60 to 180 on the same rows. Their shared area is 70
    // px wide and the full 24 px high, giving the expected "70x24 px".
    child<QLabel>(&window, "Label2", QRect(10, 10, 120, 24))->setText("Período");
    child<QLineEdit>(&window, "DBLookupComboBox1", QRect(60, 10, 120, 24));
    child<QLabel>(&window, "Stray", QRect(250, 180, 100, 24))->setText("x");
    // A dividing line and a background may lie under the others.
    auto *line = child<QFrame>(&window, "Bevel_Panel", QRect(0, 20, 300, 3));
    line->setFrameShape(QFrame::HLine);
    auto *background = child<QLabel>(&window, "Image1", QRect(0, 0, 300, 200));
    // lower() puts the background beneath its siblings in stacking order, under the widgets it
    // covers.
    background->lower();
    layoutcheck::showAndSettle(&window);
    const QString found = problemsText(&window);
    QVERIFY2(found.contains("DBLookupComboBox1: overlaps Label2 by 70x24 px"), qPrintable(found));
    QVERIFY2(found.contains("Stray: stands out of Placed"), qPrintable(found));
    QVERIFY2(!found.contains("Bevel_Panel") && !found.contains("Image1"), qPrintable(found));
}

void tst_LayoutCheck::windowSmallerThanItsLayout() {
    // A window whose fixed size squeezes its row of check boxes.
    QWidget window;
    window.setObjectName("F_Lista");
    auto *row = new QHBoxLayout(&window);
    for (const char *caption : {"Pendente", "Liberado Aprovação", "Aguardando Recebimento"}) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), &window);
        row->addWidget(box);
    }
    // The fixed 120x40 size is far below what three captioned boxes need. The window is reported
    // first, then the unnamed last box, cited by its class and caption.
    window.setFixedSize(120, 40);
    layoutcheck::showAndSettle(&window);
    const QString found = problemsText(&window);
    QVERIFY2(found.startsWith("F_Lista: the window's layout needs"), qPrintable(found));
    QVERIFY2(found.contains("QCheckBox \"Aguardando Recebimento\" in F_Lista: caption"),
             qPrintable(found));
    // With the layout's own minimum as the fixed size, every box gets its room and nothing is
    // reported.
    window.setFixedSize(window.minimumSizeHint());
    QCOMPARE(problemsText(&window), QString());
}

void tst_LayoutCheck::columnHeaders() {
    QWidget window;
    window.setObjectName("F_Historico");
    auto *view = new QTableView(&window);
    view->setObjectName("cxGrid1DBTableView1");
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({"Data", "Valor Anterior"});
    view->setModel(&model);
    // Without stretching, column 1 keeps the 30 px set next, too narrow for "Valor Anterior"; a
    // stretched last section would widen it to fill the view.
    view->horizontalHeader()->setStretchLastSection(false);
    view->horizontalHeader()->resizeSection(1, 30);
    (new QHBoxLayout(&window))->addWidget(view);
    window.resize(400, 200);
    layoutcheck::showAndSettle(&window);
    const QString found = problemsText(&window);
    QVERIFY2(found.startsWith("cxGrid1DBTableView1: column 1: caption \"Valor Anterior\""),
             qPrintable(found));
    // At 160 px the caption fits, and the same problems are read again without settling anew.
    view->horizontalHeader()->resizeSection(1, 160);
    QCOMPARE(problemsText(&window), QString());
}

void tst_LayoutCheck::windowLargerThanTheDesktop() {
    Placed window;
    const QSize desktop = window.screen()->availableGeometry().size();
    // The window is 100 px wider than the screen's available area, which leaves out space the
    // desktop reserves.
    window.resize(desktop + QSize(100, 0));
    layoutcheck::showAndSettle(&window);
    QVERIFY2(problemsText(&window).contains("is larger than the"),
             qPrintable(problemsText(&window)));
}

void tst_LayoutCheck::hiddenWindowIsAProblem() {
    Placed window;
    // Never shown, the window yields exactly one problem and no checks on its children.
    QCOMPARE(problemsText(&window), QString("Placed: the window is not shown"));
}

void tst_LayoutCheck::wellLaidOutWindowPasses() {
    QWidget window;
    window.setObjectName("F_Bom");
    auto *row = new QHBoxLayout(&window);
    auto *label = new QLabel("Período", &window);
    auto *date = new plat::DBDateEdit(&window);
    date->setMinimumWidth(date->fontMetrics().horizontalAdvance("00/00/0000") + 30);
    row->addWidget(label);
    row->addWidget(date);
    // This long caption would be cut in the squeezed window above; here the window is not fixed,
    // so the layout gives it its full width.
    row->addWidget(new QCheckBox("Aguardando Recebimento", &window));
    layoutcheck::showAndSettle(&window);
    LAYOUT_CHECK(&window);
}

// QTEST_MAIN supplies main with a QApplication, which the widgets need before any test runs.
QTEST_MAIN(tst_LayoutCheck)
#include "tst_LayoutCheck.moc"
