/*
 * Keeps window geometry in an INI file through QSettings, under a group built from the user name,
 * the screen's whole geometry and the window's objectName. save writes the normal geometry and a
 * maximised flag. restore reads them back, can resize the window within its minimum, its maximum
 * and the screen's available area, then clamps its position onto the screen. Nothing is read or
 * written without a user or an object name, and forget removes the user's whole group.
 */
#include "WindowPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <utility>

namespace plat {

namespace {

// Each plug-in links the platform on its own, so each keeps its own (both
// write the same file, QSettings merging what the other wrote).
QString g_user;
// An override of the store's folder; empty means the default location.
QString g_folder;

QString safeKey(QString text) {
    // A slash would split the key into nested QSettings groups, so "a/b" becomes "a_b".
    text.replace(u'/', u'_');
    text.replace(u'\\', u'_');
    return text;
}

QScreen *screenOf(const QWidget *window) {
    QScreen *screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// user/screen/window: the screen by its whole geometry, so a window left
// on a 1920x1080 desktop does not come back so large on a 1366x768 one.
QString groupOf(const QWidget *window, const QScreen *screen) {
    const QRect area = screen->geometry();
    // A 1920x1080 screen at 0,0 gives "1920x1080+0+0"; a 1366x768 screen at -1366,0 gives
    // "1366x768-1366+0", since a negative number carries its own minus.
    return safeKey(g_user) + u'/' +
           QStringLiteral("%1x%2%3%4%5%6")
               .arg(area.width())
               .arg(area.height())
               .arg(area.x() < 0 ? QString() : QStringLiteral("+"))
               .arg(area.x())
               .arg(area.y() < 0 ? QString() : QStringLiteral("+"))
               .arg(area.y()) +
           u'/' + safeKey(window->objectName());
}

bool keeps(const QWidget *window) {
    return !g_user.isEmpty() && window && !window->objectName().isEmpty() && screenOf(window);
}

} // namespace

void WindowPlaces::setUser(const QString &user) {
    g_user = user.trimmed();
}

QString WindowPlaces::user() {
    return g_user;
}

QString WindowPlaces::setFolder(const QString &folder) {
    return std::exchange(g_folder, folder);
}

QString WindowPlaces::folder() {
    if (!g_folder.isEmpty())
        return g_folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/suprimentos");
}

QString WindowPlaces::filePath() {
    return QDir(folder()).filePath(QStringLiteral("windows.ini"));
}

void WindowPlaces::save(const QWidget *window) {
    if (!keeps(window))
        return;
    const bool maximized = window->isMaximized();
    // When maximised, the normal geometry is kept so that restoring does not take the maximised
    // size as the normal one.
    const QRect place = maximized ? window->normalGeometry() : window->geometry();
    if (!place.isValid())
        return;
    QDir().mkpath(folder());
    QSettings store(filePath(), QSettings::IniFormat);
    store.beginGroup(groupOf(window, screenOf(window)));
    store.setValue(QStringLiteral("geometry"), place);
    store.setValue(QStringLiteral("maximized"), maximized);
}

bool WindowPlaces::restore(QWidget *window, bool withSize) {
    if (!keeps(window) || !QFileInfo::exists(filePath()))
        return false;
    QScreen *screen = screenOf(window);
    QSettings store(filePath(), QSettings::IniFormat);
    store.beginGroup(groupOf(window, screen));
    QRect place = store.value(QStringLiteral("geometry")).toRect();
    if (!place.isValid())
        return false;
    const bool maximized = store.value(QStringLiteral("maximized")).toBool();
    const QRect area = screen->availableGeometry();
    // The title bar and frame stay on the desktop too.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize room = area.size() - frame;
    QSize size = window->size();
    if (withSize) {
        QSize needed = window->minimumSize();
        if (window->layout())
            needed = needed.expandedTo(window->minimumSizeHint());
        // A saved 800x600 with 900x500 needed and 1346x728 of room gives 900x600.
        size = place.size().expandedTo(needed).boundedTo(room).boundedTo(window->maximumSize());
    }
    place.setSize(size);
    // Brought back onto the screen where it no longer fits.
    const int right = area.left() + room.width() - size.width();
    const int bottom = area.top() + room.height() - size.height();
    // With an available area at 0,0 and 1350x700 of room, a 900x600 window saved at x 1200 moves
    // to x 450. The qMax keeps the left edge when the window is wider than the room.
    place.moveTo(qBound(area.left(), place.x(), qMax(area.left(), right)),
                 qBound(area.top(), place.y(), qMax(area.top(), bottom)));
    window->setGeometry(place);
    // Maximising is restored only together with the size.
    if (withSize && maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

void WindowPlaces::forget() {
    if (g_user.isEmpty() || !QFileInfo::exists(filePath()))
        return;
    QSettings store(filePath(), QSettings::IniFormat);
    // Removes the user's group for every screen and every window at once.
    store.remove(safeKey(g_user));
}

} // namespace plat
