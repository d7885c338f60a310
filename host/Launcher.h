#pragma once

#include <QWidget>

class AlcaplugPlugin;
class CotaplugPlugin;
class HostSession;
class QSpinBox;

// The host's window: opens "Compra de Suprimentos" and "Alçadas de Compras
// Suprimentos" (of the plug-ins loaded) modally or not, as often as the
// user likes, and switches the user's current company.
class Launcher : public QWidget {
    Q_OBJECT
public:
    Launcher(HostSession &session, CotaplugPlugin *cotaplug, AlcaplugPlugin *alcaplug,
             double company, QWidget *parent = nullptr);

private:
    void openPurchasing(bool modal);
    void openApprovals(bool modal);
    void switchCompany();
    // The host catches what the exports throw.
    template <class F> void call(F &&f);

    HostSession &m_session;
    CotaplugPlugin *m_cotaplug;
    AlcaplugPlugin *m_alcaplug;
    QSpinBox *m_company;
};
