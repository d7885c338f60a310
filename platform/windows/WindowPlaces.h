#pragma once

#include <QString>

class QWidget;

namespace plat {

// Where the user left each window: its size, its position and whether it
// was maximised, per user and per screen (by the screen's geometry), kept
// in a settings file of our own ("windows.ini") in the user's
// configuration folder. A window (Form) reads its place as it is shown and
// writes it as it is hidden, by its objectName. Without a user nothing is
// read or written, and windows open as their opening rule says.
class WindowPlaces {
public:
    // The user whose places are kept; empty keeps none.
    static void setUser(const QString &user);
    static QString user();

    // The store's folder; empty (the default) is "suprimentos" in the
    // user's configuration folder (XDG_CONFIG_HOME or ~/.config). Returns
    // the folder set before (empty for the default).
    static QString setFolder(const QString &folder);
    static QString folder();
    static QString filePath();

    // Remembers where the window is now (its normal geometry when it is
    // maximised).
    static void save(const QWidget *window);
    // Puts the window where it was left on this screen: its size too when
    // withSize (never below what its layout needs), brought back onto the
    // screen when it no longer fits there, maximised again when it was.
    // False when nothing was remembered for it.
    static bool restore(QWidget *window, bool withSize);
    // Forgets every place of the current user.
    static void forget();
};

} // namespace plat
