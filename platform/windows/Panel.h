#pragma once

#include <QFrame>

namespace plat {

// A plain panel: a coloured surface that holds controls and may show a
// caption centred on it.
class Panel : public QFrame {
    Q_OBJECT
public:
    Panel(QWidget *parent, const QString &name, const QColor &color = {});

    QColor color() const;
    void setColor(const QColor &color);
    QColor fontColor() const;
    void setFontColor(const QColor &color);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
};

} // namespace plat
