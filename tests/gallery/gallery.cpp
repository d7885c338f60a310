// The gallery: a picture of every window of cotaplug at its opening size
// with the demo data, in the three languages, and of every page of every
// report, written to GALLERY_DIR (build/gallery). Look at them as a user
// would: cut captions, narrow columns, empty space, text over text.
//
//     cmake --build build --target gallery
//
// writes windows/<window>.<pt|es|en>.png and reports/<report>-<page>.png.
#include "LibraryFixture.h"
#include "Picture.h"
#include "WindowCatalog.h"

#include <QDir>
#include <QProcess>
#include <QWidget>
#include <QtTest>

class gallery : public QObject {
    Q_OBJECT
    LibraryFixture *m_library = nullptr;
    QDir m_dir;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windows_data();
    void windows();
    void reports_data();
    void reports();
};

void gallery::initTestCase() {
    m_dir = QDir(QStringLiteral(GALLERY_DIR));
    QVERIFY(m_dir.mkpath(QStringLiteral("windows")));
    QVERIFY(m_dir.mkpath(QStringLiteral("reports")));
    m_library = new LibraryFixture();
    m_library->sync();
}

void gallery::cleanupTestCase() {
    catalog::setLanguage(1);
    delete m_library;
}

void gallery::windows_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("language");
    const QList<catalog::Window> all = catalog::windows();
    for (int language = 1; language <= 3; ++language)
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name + u'.' + catalog::languageCode(language)))
                << i << language;
}

void gallery::windows() {
    QFETCH(int, index);
    QFETCH(int, language);
    const catalog::Window window = catalog::windows().at(index);
    catalog::setLanguage(language);
    const QString file = m_dir.filePath(
        QStringLiteral("windows/%1.%2.png").arg(window.name, catalog::languageCode(language)));
    bool taken = false;
    window.open(*m_library, [&](QWidget *shown) { taken = gallerypicture::take(shown, file); });
    catalog::setLanguage(1);
    QVERIFY2(taken, qPrintable(file));
}

void gallery::reports_data() {
    QTest::addColumn<int>("index");
    const QList<catalog::Report> all = catalog::reports();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(all[i].name)) << i;
}

void gallery::reports() {
    QFETCH(int, index);
    const catalog::Report report = catalog::reports().at(index);
    // Pages of an earlier, longer run would stay beside the new ones.
    QDir pages(m_dir.filePath(QStringLiteral("reports")));
    for (const QString &old : pages.entryList({report.name + QStringLiteral("-*.png")}))
        pages.remove(old);
    const QString pdf = m_dir.filePath(QStringLiteral("reports/%1.pdf").arg(report.name));
    QVERIFY2(report.write(*m_library, pdf), qPrintable(report.name + " printed nothing"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf,
                    m_dir.filePath(QStringLiteral("reports/") + report.name)});
    QVERIFY(pdftoppm.waitForFinished(60000));
    QCOMPARE(pdftoppm.exitCode(), 0);
}

QTEST_MAIN(gallery)
#include "gallery.moc"
