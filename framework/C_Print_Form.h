#pragma once

#include "FormHandlers.h"
#include "windows/Form.h"
#include "windows/NotifyEvent.h"

#include <memory>

class QFrame;
class QPrintDialog;
class QPrinter;

namespace plat {
class MenuItem;
class Panel;
class PopupMenu;
class ToolBar;
class ToolBarPanel;
class ToolButton;
} // namespace plat

// The print-options base: "&Visualiza", "&Imprime" and "&Sair". The
// descendant's preview and print handlers run guarded: a second click while
// the first one's work runs does nothing.
class TF_Print_Form : public plat::Form, public FormHandlers {
    Q_OBJECT
public:
    explicit TF_Print_Form(QWidget *parent = nullptr);
    ~TF_Print_Form() override;

    plat::ToolBarPanel *Panel_ToolBar;
    plat::Panel *Panel_TopToolBar;
    plat::ToolBar *ToolBar1;
    QFrame *Bevel_Panel;
    plat::ToolButton *B_Visualiza;
    plat::ToolButton *B_Imprime;
    plat::ToolButton *B_Sair;
    // Its items have no handlers here; descendants bind them.
    plat::PopupMenu *PopupMenu1;
    plat::MenuItem *Visualiza1;
    plat::MenuItem *Imprime1;
    plat::MenuItem *Sair1;
    // Made on first use: building a printer asks the print system.
    QPrintDialog *PrintDialog1();

    QWidget *clientArea() const { return m_clientArea; }
    // A guarded handler is running.
    bool isButtonRunning() const { return BotaoClicado; }

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
    virtual void B_SairClick(QObject *sender);
    virtual void B_ConfiguraClick(QObject *sender);
    virtual void B_VisualizaClick(QObject *sender);
    virtual void B_ImprimeClick(QObject *sender);

private:
    void VisualizaProtegido(QObject *sender);
    void ImprimeProtegido(QObject *sender);
    void runGuarded(const plat::NotifyEvent &handler, QObject *sender);

    bool BotaoClicado = false;
    plat::NotifyEvent EventoVisualizaFilho;
    plat::NotifyEvent EventoImprimeFilho;
    QWidget *m_clientArea;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog *m_printDialog = nullptr;
};
