#pragma once

#include <QWidget>

class CotaplugPlugin;

// The host's window: opens "Compra de Suprimentos" modally or not, as often
// as the user likes.
class Launcher : public QWidget {
    Q_OBJECT
public:
    explicit Launcher(CotaplugPlugin &plugin, QWidget *parent = nullptr);

private:
    void open(bool modal);
    CotaplugPlugin &m_plugin;
};
