// Every window of alcaplug, opened as its callers open it on the demo
// rules, laid out so that a person sees all of it: no caption cut, no
// window smaller than its content or larger than the 1366x768 desktop,
// nothing drawn over its neighbour. The library shows Portuguese only.
#include "AlcaplugFixture.h"
#include "LayoutCheck.h"
#include "WindowCatalogXE.h"

#include <QWidget>
#include <QtTest>

class tst_layout : public QObject {
    Q_OBJECT
    AlcaplugFixture *m_library = nullptr;

private slots:
    void initTestCase() { m_library = new AlcaplugFixture(QStringLiteral("GERENTE")); }
    void cleanupTestCase() { delete m_library; }

    void everyWindow_data() {
        QTest::addColumn<int>("index");
        const QList<catalogxe::Window> all = catalogxe::windows();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void everyWindow() {
        QFETCH(int, index);
        bool visited = false;
        catalogxe::windows().at(index).open(*m_library, [&](QWidget *window) {
            visited = true;
            layoutcheck::verify(window, __FILE__, __LINE__);
        });
        QVERIFY2(visited, "the window was not shown");
    }
};

QTEST_MAIN(tst_layout)
#include "tst_layout.moc"
