/*
 * A print-options window: a toolbar with preview, print and exit buttons, a popup menu with the
 * same three items, and a client area below them for the descendant's controls. The constructor
 * binds the buttons to the virtual click methods. FormCreate later swaps the preview and print
 * bindings for guarded wrappers that keep whatever handler is bound at that moment, so a
 * descendant must override or rebind before FormCreate runs. The BotaoClicado flag, shared by both
 * wrappers, keeps a preview and a print from running inside one another.
 */
#include "C_Print_Form.h"

#include "U_DORVA.h"

#include "app/Error.h"
#include "windows/EnterRule.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolBarPanel.h"
#include "windows/ToolButton.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

TF_Print_Form::TF_Print_Form(QWidget *parent) : plat::Form(parent) {
    bindFormEvents(*this);
    setObjectName(QStringLiteral("F_Print_Form"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setBorderStyle(plat::BorderStyle::Single);
    setBorderIcons(plat::BorderIcon::SystemMenu);
    setPosition(plat::FormPosition::ScreenCenter);
    setKeyPreview(true);

    Panel_ToolBar = new plat::ToolBarPanel(this);
    Panel_TopToolBar = Panel_ToolBar->topStrip();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    B_Visualiza = ToolBar1->addButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                      QStringLiteral("Exibe o relatório no vídeo"),
                                      plat::Glyph::Preview, QSize{0, 26});
    B_Imprime = ToolBar1->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprime o relatório"), plat::Glyph::Print,
                                    QSize{0, 26});
    ToolBar1->addDivider();
    B_Sair = ToolBar1->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fecha a tela"), plat::Glyph::Exit, QSize{0, 26});

    PopupMenu1 = new plat::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Visualiza1 = PopupMenu1->addItem(QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"),
                                     QKeySequence(Qt::CTRL | Qt::Key_L));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                QKeySequence(Qt::Key_Escape));
    PopupMenu1->attachTo(this);

    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));
    // The toolbar keeps its own height and the client area takes all the remaining space (stretch
    // 1), with no margins or spacing between them.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(m_clientArea, 1);

    // The lambdas call the virtual methods, so a descendant's overrides run; FormCreate later
    // captures these bindings.
    B_Visualiza->OnClick = [this](QObject *sender) { B_VisualizaClick(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };

    setClientSize(467, 199);
}

TF_Print_Form::~TF_Print_Form() = default;

// The printer and the dialog are made together on the first call and reused after that; the
// printer is owned here, and the dialog is a child of the form.
QPrintDialog *TF_Print_Form::PrintDialog1() {
    if (!m_printDialog) {
        m_printer = std::make_unique<QPrinter>();
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
        m_printDialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return m_printDialog;
}

void TF_Print_Form::FormCreate(QObject *) {
    QCoreApplication::processEvents();
    // Whatever the descendant bound to the two buttons runs behind a guard.
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](QObject *sender) { VisualizaProtegido(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { ImprimeProtegido(sender); };
    BotaoClicado = false;
}

void TF_Print_Form::FormShow(QObject *) {
    // Preview and print share the one "print" permission, asked for this form's object name.
    const bool permitted = VerificaPermissao(QStringLiteral("print"), objectName());
    B_Imprime->setEnabled(permitted);
    B_Visualiza->setEnabled(permitted);
}

bool TF_Print_Form::FormKeyPress(QObject *, QKeyEvent *key) {
    return plat::applyEnterRule(*this, key, plat::EnterSpare::Grid);
}

void TF_Print_Form::B_SairClick(QObject *) {
    close();
}

void TF_Print_Form::B_ConfiguraClick(QObject *) {
    PrintDialog1()->exec();
}

void TF_Print_Form::B_VisualizaClick(QObject *) {}

void TF_Print_Form::B_ImprimeClick(QObject *) {}

void TF_Print_Form::VisualizaProtegido(QObject *sender) {
    runGuarded(EventoVisualizaFilho, sender);
}

void TF_Print_Form::ImprimeProtegido(QObject *sender) {
    runGuarded(EventoImprimeFilho, sender);
}

void TF_Print_Form::runGuarded(const plat::NotifyEvent &handler, QObject *sender) {
    removeFocus();
    // A call made while a guarded handler runs finds BotaoClicado set and goes to plat::abort()
    // without running the handler.
    if (BotaoClicado)
        plat::abort();
    BotaoClicado = true;
    // The destructor clears the flag however the handler ends, including by an exception, so a
    // failed preview or print does not lock both buttons.
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{BotaoClicado};
    if (handler)
        handler(sender);
}
