/*
 * Tests that WindowPlaces stores window geometry per user and per screen, and restores it when a
 * form with the same object name is shown again. init() points the store at a new temporary folder
 * and sets a user, and cleanup() restores the folder that was set before. Most tests show a form,
 * change its geometry, close it, open a new one and compare. Others write the INI store directly
 * through QSettings under keys of user, screen geometry, object name and "geometry", then check
 * how the form is placed.
 */
#include "windows/Form.h"
#include "windows/WindowPlaces.h"

#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using plat::Form;
using plat::WindowPlaces;

// Windows come back where the user left them: size, place and maximised
// state per user and per screen, in a store of the test's own folder;
// brought back onto the screen when they no longer fit there.
class tst_WindowPlaces : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    // The folder setFolder() returned in init(), restored in cleanup().
    QString m_before;

    // A list-like window of 400x300 with an edit that needs 200 wide.
    static plat::FormPtr<Form> window(plat::BorderStyle border = plat::BorderStyle::Sizeable) {
        // The object name is part of the store key, so each window() form shares one stored entry.
        auto form = plat::makeForm<Form>(nullptr);
        form->setObjectName(QStringLiteral("F_Lista"));
        form->setBorderStyle(border);
        form->setClientSize(400, 300);
        auto *edit = new QLineEdit(form.get());
        edit->setMinimumWidth(200);
        (new QVBoxLayout(form.get()))->addWidget(edit);
        return form;
    }
    // Returns an empty rect if the window never becomes exposed, so comparisons fail instead of
    // waiting. processEvents() lets pending geometry changes land before the rect is read.
    static QRect shown(Form *form) {
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            return {};
        QCoreApplication::processEvents();
        return form->geometry();
    }
    // The available geometry leaves out areas such as a taskbar, so a frame that fits here is
    // fully usable.
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        m_before = WindowPlaces::setFolder(m_folder->path());
        WindowPlaces::setUser(QStringLiteral("COMPRADOR"));
    }
    void cleanup() {
        WindowPlaces::setUser({});
        WindowPlaces::setFolder(m_before);
        // The temporary folder is deleted only after the store has been pointed away from it.
        m_folder.reset();
    }

    void rememberedPerUserAndScreen();
    void broughtBackOntoTheScreen_data();
    void broughtBackOntoTheScreen();
    void maximisedKept();
    void fixedSizeKeepsOnlyItsPlace();
    void withoutUserNothingKept();
};

void tst_WindowPlaces::rememberedPerUserAndScreen() {
    QRect opening;
    {
        auto form = window();
        opening = shown(form.get());
        // With nothing stored, the first opening has the 400x300 client size.
        QCOMPARE(opening.size(), QSize(400, 300));
        form->setGeometry(50, 60, 900, 500);
        form->close();
    }
    {
        auto form = window();
        QCOMPARE(shown(form.get()), QRect(50, 60, 900, 500));
        form->close();
    }
    // Kept under the user and the screen's whole geometry, in our own file.
    QCOMPARE(WindowPlaces::filePath(), QDir(m_folder->path()).filePath("windows.ini"));
    QSettings store(WindowPlaces::filePath(), QSettings::IniFormat);
    // The literal key expects a primary screen of 1366x768 at 0,0.
    QCOMPARE(store.value("COMPRADOR/1366x768+0+0/F_Lista/geometry").toRect(),
             QRect(50, 60, 900, 500));
    // What was left on another desktop does not apply to this one.
    store.setValue("GERENTE/1920x1080+0+0/F_Lista/geometry", QRect(10, 10, 1800, 1000));
    store.sync();
    WindowPlaces::setUser(QStringLiteral("GERENTE"));
    auto other = window();
    QCOMPARE(shown(other.get()), opening);
}

void tst_WindowPlaces::broughtBackOntoTheScreen_data() {
    QTest::addColumn<QRect>("left");
    QTest::addColumn<QSize>("size");
    QTest::newRow("off to the right and below") << QRect(3000, 2000, 900, 500) << QSize(900, 500);
    QTest::newRow("above and left") << QRect(-700, -400, 900, 500) << QSize(900, 500);
    // An invalid QSize skips the size compare: these rows only need the window on screen and no
    // smaller than its layout needs.
    QTest::newRow("larger than the screen") << QRect(0, 0, 2500, 1500) << QSize();
    // Never below what its layout needs.
    QTest::newRow("smaller than its content") << QRect(100, 100, 20, 20) << QSize();
}

void tst_WindowPlaces::broughtBackOntoTheScreen() {
    QFETCH(QRect, left);
    QFETCH(QSize, size);
    QSettings store(WindowPlaces::filePath(), QSettings::IniFormat);
    store.setValue("COMPRADOR/1366x768+0+0/F_Lista/geometry", left);
    store.sync();
    auto form = window();
    const QRect place = shown(form.get());
    // The frame, title bar included, must lie in the available area; on failure the message shows
    // the place the window got.
    QVERIFY2(area().contains(form->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(place.x())
                                                                    .arg(place.y())
                                                                    .arg(place.width())
                                                                    .arg(place.height())));
    if (size.isValid())
        QCOMPARE(place.size(), size);
    QVERIFY(place.width() >= form->minimumSizeHint().width());
    QVERIFY(place.height() >= form->minimumSizeHint().height());
}

void tst_WindowPlaces::maximisedKept() {
    {
        auto form = window();
        shown(form.get());
        // The normal geometry is set before maximising, so it is what showNormal() should restore
        // later.
        form->setGeometry(70, 80, 700, 400);
        form->showMaximized();
        QTRY_VERIFY(form->isMaximized());
        form->close();
    }
    auto form = window();
    shown(form.get());
    // QTRY_ waits, because the window manager may apply the maximised state after show() returns.
    QTRY_VERIFY(form->isMaximized());
    // Back to normal, it is where it was before it was maximised.
    form->showNormal();
    QTRY_COMPARE(form->geometry(), QRect(70, 80, 700, 400));
}

void tst_WindowPlaces::fixedSizeKeepsOnlyItsPlace() {
    QSize opening;
    {
        // A Single border gives a fixed size: only the position carries over, and the size stays
        // as it first opened.
        auto form = window(plat::BorderStyle::Single);
        opening = shown(form.get()).size();
        form->move(100, 120);
        form->close();
    }
    auto form = window(plat::BorderStyle::Single);
    const QRect place = shown(form.get());
    QCOMPARE(place.size(), opening);
    QCOMPARE(form->pos(), QPoint(100, 120));
}

void tst_WindowPlaces::withoutUserNothingKept() {
    WindowPlaces::setUser({});
    QRect opening;
    {
        auto form = window();
        opening = shown(form.get());
        form->setGeometry(50, 60, 900, 500);
        form->close();
    }
    auto form = window();
    QCOMPARE(shown(form.get()), opening);
    // Without a user, not even the store file is created.
    QVERIFY(!QFile::exists(WindowPlaces::filePath()));
}

QTEST_MAIN(tst_WindowPlaces)
#include "tst_WindowPlaces.moc"
