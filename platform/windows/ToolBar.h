#pragma once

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
    // A vertical line between groups of buttons.
    QFrame *addDivider();
    int controlCount() const;

private:
    QHBoxLayout *m_layout;
};

} // namespace plat
