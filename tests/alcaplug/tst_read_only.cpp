// Every window of alcaplug opens and reads for a user without insert,
// update or delete rights (CONSULTA, who looks at company 1's rules),
// whose writes the server refuses: no statement of theirs fails.
#include "AlcaplugFixture.h"
#include "WindowCatalogXE.h"
#include "data/Trace.h"

#include <QWidget>
#include <QtTest>

class tst_read_only : public QObject {
    Q_OBJECT
    AlcaplugFixture *m_library = nullptr;

private slots:
    void initTestCase() {
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        m_library = new AlcaplugFixture(QStringLiteral("CONSULTA"));
        const QStringList refused = windowvisit::refusedStatements();
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
    }
    void cleanupTestCase() {
        delete m_library;
        plat::Trace::setEnabled(false);
    }

    // Every window but the copy of rules: copying writes them, and the user
    // does not get the action.
    void everyWindow_data() {
        QTest::addColumn<int>("index");
        const QList<catalogxe::Window> all = catalogxe::windows();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].name != u"F_Alcadas_Compra_Copia")
                QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void everyWindow() {
        QFETCH(int, index);
        plat::Trace::clear();
        bool visited = false;
        catalogxe::windows().at(index).open(*m_library, [&](QWidget *) { visited = true; });
        QVERIFY2(visited, "the window was not shown");
        const QStringList refused = windowvisit::refusedStatements();
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
    }
};

QTEST_MAIN(tst_read_only)
#include "tst_read_only.moc"
