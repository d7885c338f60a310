#pragma once

#include "Panel.h"

namespace plat {

class ToolBar;

// The white band across the top of the toolbar windows: a thin strip at the
// top, the tool bar below it and a bevelled line along the bottom edge. The
// parts carry the names every toolbar window gives them. The band is 37
// pixels high, higher when its buttons are (a glyph above the caption),
// and as wide as its buttons at least.
class ToolBarPanel : public Panel {
    Q_OBJECT
public:
    static constexpr int StripHeight = 5;
    static constexpr int BarHeight = 30;
    static constexpr int BevelHeight = 3;

    explicit ToolBarPanel(QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    Panel *topStrip() const { return m_strip; }
    ToolBar *toolBar() const { return m_bar; }
    QFrame *bevel() const { return m_bevel; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    int barHeight() const;

    Panel *m_strip;
    ToolBar *m_bar;
    QFrame *m_bevel;
};

} // namespace plat
