#pragma once

#include "windows/Form.h"

namespace plat {
class BusyIndicator;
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
