/*
 * Lays out the OK/Cancel dialog base: an empty client area stretching above a right-aligned row of
 * two fixed-size buttons. Key presses go to the shared Enter rule, which spares grids and memos.
 */
#include "C_Filter.h"

#include "windows/Button.h"
#include "windows/EnterRule.h"
#include "windows/Glyphs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TFilter::TFilter(QWidget *parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("Filter"));
    setWindowTitle(QStringLiteral("Filter"));
    setBorderStyle(plat::BorderStyle::Single);
    setPosition(plat::FormPosition::ScreenCenter);
    setKeyPreview(true);

    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));
    B_OK = new plat::Button(this, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_OK->setIcon(plat::glyph(plat::Glyph::Ok));
    B_OK->setFixedSize(76, 25);
    B_Cancela = new plat::Button(this, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Cancela->setIcon(plat::glyph(plat::Glyph::Cancel));
    B_Cancela->setFixedSize(76, 25);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Cancela);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_clientArea, 1);
    layout->addLayout(buttons);

    B_OK->OnClick = [this](QObject *sender) { B_OKClick(sender); };
    B_Cancela->OnClick = [this](QObject *sender) { B_CancelaClick(sender); };
    OnKeyPress = [this](QObject *sender, QKeyEvent *key) { return FormKeyPress(sender, key); };

    // The client size is set once the layout is complete.
    setClientSize(356, 148);
}

void TFilter::B_OKClick(QObject *) {
    // OK and Cancel behave alike here; only descendant overrides tell them apart.
    close();
}

void TFilter::B_CancelaClick(QObject *) {
    close();
}

bool TFilter::FormKeyPress(QObject *, QKeyEvent *key) {
    using plat::EnterSpare;
    // Grids and memos are both left out of the Enter rule.
    return plat::applyEnterRule(*this, key, EnterSpare::Grid | EnterSpare::Memo);
}
