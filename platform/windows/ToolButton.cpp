/*
 * Configures an auto-raised tool button that takes no focus. Its size is the larger of Qt's own
 * hint and a design size. Its text-and-icon style is reapplied whenever the icon or the glyph
 * layout changes, and clicks fire OnClick through the guard.
 */
#include "ToolButton.h"

namespace plat {

ToolButton::ToolButton(QWidget *parent, const QString &name, const QString &caption,
                       const QString &hint)
    : QToolButton(parent) {
    setObjectName(name);
    setText(caption);
    setToolTip(hint);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    // A fixed policy makes a layout give the button exactly its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyStyle();
    connect(this, &QToolButton::clicked, this, [this] { fireGuarded(OnClick, this); });
}

void ToolButton::setDesignSize(const QSize &size) {
    m_designSize = size;
    // resize covers a button not yet in a layout; updateGeometry tells the layout it sits in.
    resize(sizeHint());
    updateGeometry();
}

QSize ToolButton::sizeHint() const {
    // Grows each dimension on its own: a Qt hint of 60x22 with a design size of 75x0 gives 75x22.
    return QToolButton::sizeHint().expandedTo(m_designSize);
}

QSize ToolButton::minimumSizeHint() const {
    return sizeHint();
}

void ToolButton::setGlyph(const QIcon &glyph) {
    setIcon(glyph);
    applyStyle();
}

void ToolButton::setGlyphLayout(GlyphLayout layout) {
    m_layout = layout;
    applyStyle();
}

void ToolButton::applyStyle() {
    // With no icon the button is text-only, so no empty glyph space is reserved.
    if (icon().isNull())
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    else
        setToolButtonStyle(m_layout == GlyphLayout::Top ? Qt::ToolButtonTextUnderIcon
                                                        : Qt::ToolButtonTextBesideIcon);
}

} // namespace plat
