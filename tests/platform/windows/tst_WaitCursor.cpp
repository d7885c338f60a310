/*
 * Checks that plat::WaitCursor puts Qt::WaitCursor on the application's override cursor while it
 * lives, and that no override cursor is left once every instance is gone. The scope ends normally
 * or by exception, with one instance or two nested ones.
 */
#include "windows/WaitCursor.h"

#include <QGuiApplication>
#include <QTest>
#include <optional>

class tst_WaitCursor : public QObject {
    Q_OBJECT
private slots:
    void hourglassRestoredOnEveryPath_data();
    void hourglassRestoredOnEveryPath();
};

void tst_WaitCursor::hourglassRestoredOnEveryPath_data() {
    QTest::addColumn<bool>("throws");
    QTest::addColumn<bool>("nested");
    QTest::newRow("normal end") << false << false;
    QTest::newRow("exception") << true << false;
    QTest::newRow("nested, exception inside") << true << true;
}

void tst_WaitCursor::hourglassRestoredOnEveryPath() {
    QFETCH(bool, throws);
    QFETCH(bool, nested);
    bool hourglassShown = false;
    try {
        plat::WaitCursor outer;
        // With std::optional, the inner cursor exists only in nested rows and is still destroyed
        // before outer as the scope unwinds.
        std::optional<plat::WaitCursor> inner;
        if (nested)
            inner.emplace();
        // The cursor is sampled inside the scope, because after it ends the cursor must be gone.
        hourglassShown = QGuiApplication::overrideCursor() &&
                         QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        if (throws)
            throw std::runtime_error("failed");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(hourglassShown);
    // nullptr means every override pushed by the instances was removed, nested ones included.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(tst_WaitCursor)
#include "tst_WaitCursor.moc"
