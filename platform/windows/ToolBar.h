#pragma once

#include "Glyphs.h"
#include "ToolButton.h"

#include <QWidget>

class QFrame;
class QHBoxLayout;

namespace plat {

// A row of tool buttons from the left, with dividers between groups.
class ToolBar : public QWidget {
    Q_OBJECT
public:
    ToolBar(QWidget *parent, const QString &name);

    // Adds w after the last control (buttons, dividers, small panels).
    void addControl(QWidget *w);
    void insertControl(int index, QWidget *w);
    // A tool button with its glyph after the last control, at least size
    // (a width of 0: as wide as its caption) and larger where its glyph and
    // caption need it.
    ToolButton *addButton(const QString &name, const QString &caption, const QString &hint,
                          Glyph glyph, QSize size, GlyphLayout layout = GlyphLayout::Left);
    // A vertical line between groups of buttons.
    QFrame *addDivider();
    int controlCount() const;

private:
    QHBoxLayout *m_layout;
};

} // namespace plat
