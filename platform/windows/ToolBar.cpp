/*
 * Lays controls out in one tight horizontal row that ends in a stretch, which keeps them packed at
 * the left. Every insert goes before that stretch. addButton and addDivider build a control and
 * append it.
 */
#include "ToolBar.h"

#include <QFrame>
#include <QHBoxLayout>

namespace plat {

ToolBar::ToolBar(QWidget *parent, const QString &name) : QWidget(parent) {
    setObjectName(name);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}

int ToolBar::controlCount() const {
    // The trailing stretch is a layout item but not a control: two buttons give a count of 3 and
    // report 2.
    return m_layout->count() - 1;
}

void ToolBar::addControl(QWidget *w) {
    insertControl(controlCount(), w);
}

void ToolBar::insertControl(int index, QWidget *w) {
    // The index is clamped so nothing lands after the stretch; -1 inserts first and 99 appends.
    m_layout->insertWidget(qBound(0, index, controlCount()), w, 0, Qt::AlignVCenter);
}

ToolButton *ToolBar::addButton(const QString &name, const QString &caption, const QString &hint,
                               Glyph glyph, QSize size, GlyphLayout layout) {
    auto *button = new ToolButton(this, name, caption, hint);
    button->setGlyph(plat::glyph(glyph));
    button->setGlyphLayout(layout);
    button->setDesignSize(size);
    addControl(button);
    return button;
}

QFrame *ToolBar::addDivider() {
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedWidth(8);
    addControl(divider);
    return divider;
}

} // namespace plat
