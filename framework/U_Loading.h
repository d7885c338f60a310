#pragma once

#include "windows/Form.h"

namespace plat {
class BusyIndicator;
class Database;
class Panel;
} // namespace plat

// The overlay laid over a busy window while it loads or changes data: a
// borderless, semi-transparent window with a message and an animation.
// The caller creates it without owner, calls ExecutaLoading, does its work,
// then hides and frees it.
class TF_Loading : public plat::Form {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget *parent = nullptr);

    plat::Panel *pnlMsg;
    plat::BusyIndicator *imgLoading;

    // Covers AOwner exactly and shows AMensagem on ACorFundo, with
    // ATransparencia (0 transparent to 255 opaque) as its opacity.
    void ExecutaLoading(QWidget *AOwner, const QString &AMensagem, const QColor &ACorFundo,
                        quint8 ATransparencia);

    quint8 alphaBlendValue() const { return m_alphaBlendValue; }
    void setAlphaBlendValue(quint8 value);

private:
    quint8 m_alphaBlendValue = 200;
};

// A long transfer of a window's data (a document read or written) while it
// lives: the overlay lies over the window with the message (black, 170),
// and each statement that waits on the database lets the events other than
// the user's run meanwhile (plat::Database::setWaiting), so the windows
// stay painted and the overlay moves. Without a window it does nothing.
// Gone, the overlay is hidden and freed and statements block again.
class LongTransfer {
public:
    LongTransfer(QWidget *window, plat::Database &database, const QString &message);
    ~LongTransfer();
    LongTransfer(const LongTransfer &) = delete;
    LongTransfer &operator=(const LongTransfer &) = delete;

private:
    plat::Database *m_database = nullptr;
    TF_Loading *m_overlay = nullptr;
};
