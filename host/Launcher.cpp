#include "Launcher.h"

#include "Plugin.h"

#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

Launcher::Launcher(CotaplugPlugin &plugin, QWidget *parent) : QWidget(parent), m_plugin(plugin) {
    setObjectName(QStringLiteral("Launcher"));
    setWindowTitle(QStringLiteral("Suprimentos"));
    auto *layout = new QVBoxLayout(this);
    auto *modal = new QPushButton(QStringLiteral("Compra de Suprimentos"), this);
    modal->setObjectName(QStringLiteral("B_Modal"));
    auto *modeless = new QPushButton(QStringLiteral("Compra de Suprimentos (não modal)"), this);
    modeless->setObjectName(QStringLiteral("B_NaoModal"));
    layout->addWidget(modal);
    layout->addWidget(modeless);
    connect(modal, &QPushButton::clicked, this, [this] { open(true); });
    connect(modeless, &QPushButton::clicked, this, [this] { open(false); });
}

void Launcher::open(bool modal) {
    // The host catches what the exports throw.
    try {
        m_plugin.openPurchasing(modal);
    } catch (const std::exception &e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}
