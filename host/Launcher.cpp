/*
 * Builds the host's window: two buttons (modal and modeless) for each plug-in present, and a row
 * with a company spin box and a switch button. Every click goes through call, which runs the
 * plug-in export or the session change and shows any std::exception in a critical box instead of
 * letting it escape the slot. The window holds the session by reference and the plug-ins by raw
 * pointer, so they must outlive it.
 */
#include "Launcher.h"

#include "HostSession.h"
#include "Plugin.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

Launcher::Launcher(HostSession &session, CotaplugPlugin *cotaplug, AlcaplugPlugin *alcaplug,
                   double company, QWidget *parent)
    : QWidget(parent), m_session(session), m_cotaplug(cotaplug), m_alcaplug(alcaplug) {
    setObjectName(QStringLiteral("Launcher"));
    setWindowTitle(QStringLiteral("Suprimentos"));
    auto *layout = new QVBoxLayout(this);
    // Each button gets an object name so that main can find it with findChild and click it.
    auto button = [&](const QString &name, const QString &caption, auto action) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, action);
    };
    // With cotaplug null no purchasing buttons are made, so openPurchasing is never reached with a
    // null m_cotaplug.
    if (cotaplug) {
        button(QStringLiteral("B_Modal"), QStringLiteral("Compra de Suprimentos"),
               [this] { openPurchasing(true); });
        button(QStringLiteral("B_NaoModal"), QStringLiteral("Compra de Suprimentos (não modal)"),
               [this] { openPurchasing(false); });
    }
    if (alcaplug) {
        button(QStringLiteral("B_AlcadasModal"), QStringLiteral("Alçadas de Compras Suprimentos"),
               [this] { openApprovals(true); });
        button(QStringLiteral("B_AlcadasNaoModal"),
               QStringLiteral("Alçadas de Compras Suprimentos (não modal)"),
               [this] { openApprovals(false); });
    }
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Empresa"), this);
    m_company = new QSpinBox(this);
    m_company->setObjectName(QStringLiteral("E_Empresa"));
    m_company->setRange(0, 9999);
    // The double is truncated, so 12.7 becomes 12, and QSpinBox clamps anything outside 0..9999.
    m_company->setValue(int(company));
    label->setBuddy(m_company);
    auto *switchButton = new QPushButton(QStringLiteral("Trocar Empresa"), this);
    switchButton->setObjectName(QStringLiteral("B_TrocaEmpresa"));
    row->addWidget(label);
    row->addWidget(m_company, 1);
    row->addWidget(switchButton);
    layout->addLayout(row);
    connect(switchButton, &QPushButton::clicked, this, [this] { switchCompany(); });
}

template <class F> void Launcher::call(F &&f) {
    try {
        f();
    } catch (const std::exception &e) {
        // e.what() is read as UTF-8.
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

void Launcher::openPurchasing(bool modal) {
    call([&] { m_cotaplug->openPurchasing(modal); });
}

void Launcher::openApprovals(bool modal) {
    call([&] { m_alcaplug->openApprovals(modal); });
}

void Launcher::switchCompany() {
    // The host's own session, then the approval plug-in's, which keeps a
    // session of its own.
    call([&] {
        // If the host session rejects the company, the throw skips the plug-in call and leaves the
        // plug-in on its previous company.
        m_session.setCompany(QString::number(m_company->value()));
        if (m_alcaplug)
            m_alcaplug->setEmpresa(m_company->value());
    });
}
