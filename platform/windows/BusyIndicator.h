#pragma once

#include <QTimer>
#include <QWidget>

namespace plat {

// An animated "working" picture: a ring of dots that turns while running.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    BusyIndicator(QWidget *parent, const QString &name);

    void start();
    void stop();
    bool isAnimating() const { return m_timer.isActive(); }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    int m_step = 0;
    QColor m_color = Qt::white;
};

} // namespace plat
