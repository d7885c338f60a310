#pragma once

#include "Panel.h"

namespace plat {

class ToolBar;

// The white band across the top of the toolbar windows: a thin strip at the
// top, the tool bar below it and a bevelled line along the bottom edge. The
// parts carry the names every toolbar window gives them.
class ToolBarPanel : public Panel {
    Q_OBJECT
public:
    static constexpr int PanelHeight = 37;
    static constexpr int StripHeight = 5;
    static constexpr int BarHeight = 30;
    static constexpr int BevelHeight = 3;

    explicit ToolBarPanel(QWidget *parent);

    Panel *topStrip() const { return m_strip; }
    ToolBar *toolBar() const { return m_bar; }
    QFrame *bevel() const { return m_bevel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    Panel *m_strip;
    ToolBar *m_bar;
    QFrame *m_bevel;
};

} // namespace plat
