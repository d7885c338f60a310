// Every window of cotaplug, opened as its callers open it on the demo data,
// laid out so that a person sees all of it: no caption cut, no window
// smaller than its content or larger than the 1366x768 desktop, nothing
// drawn over its neighbour, in Portuguese, Spanish and English.
#include "LayoutCheck.h"
#include "LibraryFixture.h"
#include "WindowCatalog.h"

#include <QWidget>
#include <QtTest>

class tst_layout : public QObject {
    Q_OBJECT
    LibraryFixture *m_library = nullptr;

private slots:
    void initTestCase() {
        m_library = new LibraryFixture();
        m_library->sync();
    }
    void cleanupTestCase() {
        catalog::setLanguage(1);
        delete m_library;
    }
    void cleanup() { catalog::setLanguage(1); }

    void everyWindow_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("language");
        const QList<catalog::Window> all = catalog::windows();
        for (int language = 1; language <= 3; ++language)
            for (int i = 0; i < all.size(); ++i)
                QTest::newRow(qPrintable(all[i].name + u'.' + catalog::languageCode(language)))
                    << i << language;
    }
    void everyWindow() {
        QFETCH(int, index);
        QFETCH(int, language);
        catalog::setLanguage(language);
        bool visited = false;
        catalog::windows().at(index).open(*m_library, [&](QWidget *window) {
            visited = true;
            layoutcheck::verify(window, __FILE__, __LINE__);
        });
        QVERIFY2(visited, "the window was not shown");
    }
};

QTEST_MAIN(tst_layout)
#include "tst_layout.moc"
