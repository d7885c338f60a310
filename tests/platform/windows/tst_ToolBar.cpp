// Tool buttons as large as their glyph and caption need, never smaller than
// their design size, and the toolbar band as high as its buttons.
#include "LayoutCheck.h"
#include "windows/Glyphs.h"
#include "windows/ToolBar.h"
#include "windows/ToolBarPanel.h"
#include "windows/ToolButton.h"

#include <QVBoxLayout>
#include <QtTest>

// Lets the GlyphLayout enum serve as a QTest data column.
Q_DECLARE_METATYPE(plat::GlyphLayout)

class tst_ToolBar : public QObject {
    Q_OBJECT
private slots:
    void buttonsFitTheirCaption_data();
    void buttonsFitTheirCaption();
    void bandFollowsItsButtons();
};

void tst_ToolBar::buttonsFitTheirCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<plat::GlyphLayout>("layout");
    QTest::addColumn<bool>("designSize");
    // designSize: the caption fits the 65x26 design.
    QTest::newRow("short, glyph left") << "&Ok" << plat::GlyphLayout::Left << true;
    QTest::newRow("long, glyph left")
        << "Histórico Prorrogação" << plat::GlyphLayout::Left << false;
    QTest::newRow("short, glyph above") << "&Sair" << plat::GlyphLayout::Top << false;
    QTest::newRow("long, glyph above") << "En&viar O.C." << plat::GlyphLayout::Top << false;
}

void tst_ToolBar::buttonsFitTheirCaption() {
    QFETCH(QString, caption);
    QFETCH(plat::GlyphLayout, layout);
    QFETCH(bool, designSize);
    QWidget window;
    window.setObjectName("F_Lista");
    // The panel is placed in a layout so the window's size follows the panel's size hint.
    auto *panel = new plat::ToolBarPanel(&window);
    (new QVBoxLayout(&window))->addWidget(panel);
    plat::ToolButton *button =
        panel->toolBar()->addButton("B_Teste", caption, {}, plat::Glyph::Exit, {65, 26}, layout);
    layoutcheck::showAndSettle(&window);
    LAYOUT_CHECK(&window);
    // The button is never smaller than its design size, in either dimension.
    QVERIFY(button->width() >= 65 && button->height() >= 26);
    // It equals the design size only in rows marked designSize.
    QCOMPARE(button->size() == QSize(65, 26), designSize);
    // A longer caption in another language grows the button.
    button->setCaption(caption + QStringLiteral(" (traducción)"));
    layoutcheck::settleLayouts();
    LAYOUT_CHECK(&window);
}

void tst_ToolBar::bandFollowsItsButtons() {
    plat::ToolBarPanel panel(nullptr);
    // An empty panel is 37 high, and a button of 26 high with its glyph on the left leaves the
    // hint at 37.
    QCOMPARE(panel.height(), 37);
    QCOMPARE(panel.sizeHint().height(), 37);
    panel.toolBar()->addButton("B_Novo", "&Novo", {}, plat::Glyph::New, {67, 26});
    QCOMPARE(panel.sizeHint().height(), 37);
    plat::ToolButton *top = panel.toolBar()->addButton("B_Sair", "&Sair", {}, plat::Glyph::Exit,
                                                       {65, 26}, plat::GlyphLayout::Top);
    // With a glyph-above button, the band has to fit that button's hint plus 5 and 3 pixels: a
    // hint of 40 high needs at least 48.
    QVERIFY(panel.sizeHint().height() >= top->sizeHint().height() + 5 + 3);
    // Both buttons fit side by side: B_Novo's design width of 67 plus the top button's hint width.
    QVERIFY(panel.minimumSizeHint().width() >= 67 + top->sizeHint().width());
}

QTEST_MAIN(tst_ToolBar)
#include "tst_ToolBar.moc"
