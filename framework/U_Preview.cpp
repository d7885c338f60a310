/*
 * Builds and runs the report preview window: a toolbar with exit and print buttons, a paging group
 * around a page-number box, a zoom combo, the viewer and a status line, plus a popup menu whose
 * shortcuts forward to those controls. Execute keeps the report and shows the window modally.
 * FormShow resets the per-showing flags and lays the pages out on the next event-loop turn, unless
 * entering the page box has already done so. The viewer's pageChanged signal and the page box both
 * end in showPage, which keeps the box and the status line in step with the viewer. Keys reach
 * NumEdit1KeyDown only while the page box has focus, so scrolling and paging are driven from that
 * box.
 */
#include "U_Preview.h"

#include "NumEdit.h"
#include "app/Application.h"
#include "reports/Report.h"
#include "reports/ReportPreview.h"
#include "reports/ReportPrinter.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// The destructor clears this pointer only when it points to the window being destroyed.
TF_Preview *F_Preview = nullptr;

namespace {

// Scroll-bar steps of one Page Up or Page Down.
constexpr int passosPorPagina = 10;

// Appends to the parent's existing layout, so each caller gives the parent a layout first (tools
// for the toolbar, a QHBoxLayout for each group box).
plat::ToolButton *botao(QWidget *parent, const QString &name, const QString &caption,
                        const QString &hint) {
    auto *button = new plat::ToolButton(parent, name, caption, hint);
    parent->layout()->addWidget(button);
    return button;
}

} // namespace

TF_Preview::TF_Preview(QWidget *parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setBorderIcons(
        {plat::BorderIcon::SystemMenu, plat::BorderIcon::Minimize, plat::BorderIcon::Maximize});
    setKeyPreview(true);

    auto *toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto *tools = new QHBoxLayout(toolBar);
    tools->setContentsMargins(2, 2, 2, 2);
    B_Sair = botao(toolBar, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                   QStringLiteral("Fechar a janela"));
    B_Sair->setGlyph(plat::glyph(plat::Glyph::Exit));
    B_Imprime = botao(toolBar, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                      QStringLiteral("Imprimir o relatório"));
    B_Imprime->setGlyph(plat::glyph(plat::Glyph::Print));

    GB_Paginacao = new QGroupBox(QStringLiteral("Paginação"), toolBar);
    GB_Paginacao->setObjectName(QStringLiteral("GB_Paginacao"));
    // The layout installs itself on the group box, which is the layout botao and addWidget below
    // reach through layout().
    new QHBoxLayout(GB_Paginacao);
    tools->addWidget(GB_Paginacao);
    B_Primeira = botao(GB_Paginacao, QStringLiteral("B_Primeira"), QStringLiteral("|<"),
                       QStringLiteral("Primeira página"));
    B_Anterior = botao(GB_Paginacao, QStringLiteral("B_Anterior"), QStringLiteral("<"),
                       QStringLiteral("Página anterior"));
    NumEdit1 = new TNumEdit(GB_Paginacao);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setDecimals(0);
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setFixedWidth(60);
    GB_Paginacao->layout()->addWidget(NumEdit1);
    B_Proxima = botao(GB_Paginacao, QStringLiteral("B_Proxima"), QStringLiteral(">"),
                      QStringLiteral("Próxima página"));
    B_Ultima = botao(GB_Paginacao, QStringLiteral("B_Ultima"), QStringLiteral(">|"),
                     QStringLiteral("Última página"));

    GB_Zoom = new QGroupBox(QStringLiteral("Zoom"), toolBar);
    GB_Zoom->setObjectName(QStringLiteral("GB_Zoom"));
    new QHBoxLayout(GB_Zoom);
    tools->addWidget(GB_Zoom);
    AdrockComboBox1 = new QComboBox(GB_Zoom);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // The order matters: AdrockComboBox1Change maps indexes 0, 1 and 2 to modes and reads every
    // later entry as a percentage.
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"),
                               QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
                               QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"),
                               QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    GB_Zoom->layout()->addWidget(AdrockComboBox1);
    tools->addStretch();

    ppViewer1 = new plat::ReportPreview(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    // Matches combo index 0, which FormShow selects again on each showing.
    ppViewer1->setZoomMode(plat::ReportPreview::ZoomMode::PageWidth);
    L_Status = new QLabel(this);
    L_Status->setObjectName(QStringLiteral("L_Status"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(L_Status);

    PopupMenu1 = new plat::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P));
    IrParaPagina1 =
        PopupMenu1->addItem(QStringLiteral("IrParaPagina1"), QStringLiteral("Ir para página ..."),
                            QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = PopupMenu1->addItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"),
                                QKeySequence(Qt::CTRL | Qt::Key_Z));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("Sair"),
                                QKeySequence(Qt::Key_Escape));
    PopupMenu1->attachTo(this);

    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };
    B_Primeira->OnClick = [this](QObject *) { ppViewer1->firstPage(); };
    B_Anterior->OnClick = [this](QObject *) { ppViewer1->priorPage(); };
    B_Proxima->OnClick = [this](QObject *) { ppViewer1->nextPage(); };
    B_Ultima->OnClick = [this](QObject *) { ppViewer1->lastPage(); };
    // The menu items click the buttons, so a shortcut and its button run the same handler.
    Imprime1->OnClick = [this](QObject *) { B_Imprime->click(); };
    IrParaPagina1->OnClick = [this](QObject *) { NumEdit1->setFocus(Qt::ShortcutFocusReason); };
    Zoom1->OnClick = [this](QObject *) { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); };
    Sair1->OnClick = [this](QObject *) { B_Sair->click(); };
    NumEdit1->OnEnter = [this](QObject *sender) { NumEdit1Enter(sender); };
    NumEdit1->OnExit = [this](QObject *sender) { NumEdit1Exit(sender); };
    connect(AdrockComboBox1, &QComboBox::activated, this,
            [this] { plat::guarded(this, [this] { AdrockComboBox1Change(); }); });
    connect(ppViewer1, &plat::ReportPreview::pageChanged, this,
            [this](int page) { showPage(page); });
    OnShow = [this](QObject *sender) { FormShow(sender); };
    // The key counts as handled only while the page box has focus and NumEdit1KeyDown accepts it;
    // any other key, or any key with focus elsewhere, is not handled here.
    OnKeyPress = [this](QObject *, QKeyEvent *key) {
        return focusWidget() == NumEdit1 && NumEdit1KeyDown(key);
    };
}

TF_Preview::~TF_Preview() {
    if (F_Preview == this)
        F_Preview = nullptr;
}

void TF_Preview::Execute(plat::Report &Report) {
    m_report = &Report;
    setWindowState(Qt::WindowMaximized);
    showModal();
}

void TF_Preview::FormShow(QObject *) {
    // Both flags describe one showing, so a reused window starts over each time it is shown.
    m_generatedPages = false;
    m_printed = false;
    AdrockComboBox1->setCurrentIndex(0);
    ppViewer1->setZoomMode(plat::ReportPreview::ZoomMode::PageWidth);
    NumEdit1->setFocus(Qt::OtherFocusReason);
    // The page box's focus event waits for the window to become active;
    // should that not happen, the pages still appear once the window is up.
    QTimer::singleShot(0, this, [this] {
        plat::guarded(this, [this] {
            if (!m_generatedPages)
                generatePages();
        });
    });
}

// Entering the page box is the usual first trigger for laying out the pages; the flag keeps it to
// once per showing.
void TF_Preview::NumEdit1Enter(QObject *) {
    if (!m_generatedPages)
        generatePages();
}

void TF_Preview::NumEdit1Exit(QObject *) {
    goToTypedPage();
}

void TF_Preview::generatePages() {
    // The flag is set before the null check, so without a report the later triggers (focus, timer,
    // print) do not try again.
    m_generatedPages = true;
    if (!m_report)
        return;
    ppViewer1->setDocument(m_report->layout());
    // Syncs the page box and status line with whatever page the viewer settled on after taking the
    // document.
    showPage(ppViewer1->currentPage());
}

void TF_Preview::goToTypedPage() {
    // The edit's value is truncated to an int, e.g. 3.0 gives page 3.
    const int page = int(NumEdit1->value());
    // The viewer is only moved when the typed page differs, so leaving the box unchanged does not
    // reposition it.
    if (page != ppViewer1->currentPage())
        ppViewer1->setCurrentPage(page);
    // A page beyond the last shows where the viewer stayed.
    showPage(ppViewer1->currentPage());
}

void TF_Preview::showPage(int page) {
    NumEdit1->setValue(page);
    // Selecting the number lets the next typed digits replace it instead of appending.
    if (NumEdit1->hasFocus())
        NumEdit1->selectAll();
    L_Status->setText(ppViewer1->statusText());
}

void TF_Preview::AdrockComboBox1Change() {
    using Mode = plat::ReportPreview::ZoomMode;
    const int index = AdrockComboBox1->currentIndex();
    if (index == 0) {
        ppViewer1->setZoomMode(Mode::PageWidth);
    } else if (index == 1) {
        ppViewer1->setZoomMode(Mode::WholePage);
    } else if (index == 2) {
        // Tamanho Normal is a zoom factor of 1.0, the same as the 100% entry.
        ppViewer1->setZoom(1.0);
    } else {
        // The remaining entries end in '%': "150%" is chopped to "150" and becomes a factor of
        // 1.5.
        QString percent = AdrockComboBox1->currentText();
        percent.chop(1);
        ppViewer1->setZoom(percent.toDouble() / 100.0);
    }
    // Focus returns to the page box so the keyboard handling in NumEdit1KeyDown keeps working
    // after a zoom change.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick(QObject *) {
    // Printing from the button or Ctrl+P before the pages were laid out still prints the full
    // document.
    if (!m_generatedPages)
        generatePages();
    // m_printed is set only when printWithDialog reports true; a false result leaves it unchanged.
    if (plat::ReportPrinter::printWithDialog(ppViewer1->document(), this))
        m_printed = true;
}

void TF_Preview::B_SairClick(QObject *) {
    close();
}

bool TF_Preview::NumEdit1KeyDown(QKeyEvent *key) {
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        goToTypedPage();
        return true;
    case Qt::Key_PageUp:
        if (vertical->value() > vertical->minimum()) {
            // Page Up moves ten single steps: with a single step of 20 the scroll value drops by
            // 200. At the top it goes to the previous page and jumps to its bottom, so reading
            // continues upward.
            vertical->setValue(vertical->value() - passosPorPagina * vertical->singleStep());
        } else {
            ppViewer1->priorPage();
            vertical->setValue(vertical->maximum());
        }
        return true;
    case Qt::Key_PageDown:
        // Mirror of Page Up: ten steps down, or at the bottom the next page shown from its top.
        if (vertical->value() < vertical->maximum()) {
            vertical->setValue(vertical->value() + passosPorPagina * vertical->singleStep());
        } else {
            ppViewer1->nextPage();
            vertical->setValue(vertical->minimum());
        }
        return true;
    case Qt::Key_Home:
        // Ctrl+Home goes to the first page; plain Home only scrolls to the top of the current one.
        if (ctrl)
            ppViewer1->firstPage();
        else
            vertical->setValue(vertical->minimum());
        return true;
    case Qt::Key_End:
        // Ctrl+End goes to the last page; plain End only scrolls to the bottom of the current one.
        if (ctrl)
            ppViewer1->lastPage();
        else
            vertical->setValue(vertical->maximum());
        return true;
    // The arrow keys scroll by one single step in their direction and never change the page.
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        return true;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        return true;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        return true;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        return true;
    default:
        // Unhandled keys, such as digits, go on to the page box so a page number can be typed.
        return false;
    }
}
