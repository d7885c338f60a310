// The gallery of alcaplug: a picture of every window at its opening size
// with the demo rules, written to GALLERY_DIR (build/gallery) beside
// cotaplug's, as windows/<window>.pt.png: the library shows Portuguese
// only.
#include "AlcaplugFixture.h"
#include "Picture.h"
#include "WindowCatalogXE.h"

#include <QDir>
#include <QtTest>

class gallery_alcaplug : public QObject {
    Q_OBJECT
    AlcaplugFixture *m_library = nullptr;
    QDir m_dir;

private slots:
    void initTestCase() {
        m_dir = QDir(QStringLiteral(GALLERY_DIR));
        QVERIFY(m_dir.mkpath(QStringLiteral("windows")));
        // The manager may work in every demo company.
        m_library = new AlcaplugFixture(QStringLiteral("GERENTE"));
    }
    void cleanupTestCase() { delete m_library; }

    void windows_data() {
        QTest::addColumn<int>("index");
        const QList<catalogxe::Window> all = catalogxe::windows();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void windows() {
        QFETCH(int, index);
        const catalogxe::Window window = catalogxe::windows().at(index);
        const QString file = m_dir.filePath(QStringLiteral("windows/%1.pt.png").arg(window.name));
        bool taken = false;
        window.open(*m_library, [&](QWidget *shown) { taken = gallerypicture::take(shown, file); });
        QVERIFY2(taken, qPrintable(file));
    }
};

QTEST_MAIN(gallery_alcaplug)
#include "gallery_alcaplug.moc"
