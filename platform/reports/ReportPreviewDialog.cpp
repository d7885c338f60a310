/*
 * Builds the preview window: a toolbar of buttons wired to the preview's page navigation and to
 * print, save and close, above the preview and a status label. The document moves into the
 * preview, and saving and printing read it back from there. The status label follows the preview's
 * pageChanged signal.
 */
#include "ReportPreviewDialog.h"

#include "ReportPdfWriter.h"
#include "ReportPreview.h"
#include "ReportPrinter.h"
#include "ReportXlsWriter.h"
#include "app/Application.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace plat {

ReportPreviewDialog::ReportPreviewDialog(ReportDocument document, QWidget *parent)
    : QDialog(parent), m_preview(new ReportPreview), m_status(new QLabel), m_toolBar(new QWidget) {
    setObjectName(QStringLiteral("ReportPreviewDialog"));
    setWindowTitle(document.title.isEmpty() ? QStringLiteral("Visualização") : document.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    m_status->setObjectName(QStringLiteral("Status"));

    // addButton adds to m_toolBar's layout, so this layout must exist before the first button is
    // made.
    auto *tools = new QHBoxLayout(m_toolBar);
    tools->setContentsMargins(4, 4, 4, 4);
    connect(addButton(QStringLiteral("FirstPage"), QStringLiteral("|<"),
                      QStringLiteral("Primeira página")),
            &QToolButton::clicked, m_preview, &ReportPreview::firstPage);
    connect(addButton(QStringLiteral("PriorPage"), QStringLiteral("<"),
                      QStringLiteral("Página anterior")),
            &QToolButton::clicked, m_preview, &ReportPreview::priorPage);
    connect(addButton(QStringLiteral("NextPage"), QStringLiteral(">"),
                      QStringLiteral("Próxima página")),
            &QToolButton::clicked, m_preview, &ReportPreview::nextPage);
    connect(addButton(QStringLiteral("LastPage"), QStringLiteral(">|"),
                      QStringLiteral("Última página")),
            &QToolButton::clicked, m_preview, &ReportPreview::lastPage);
    connect(addButton(QStringLiteral("Print"), QStringLiteral("&Imprimir"),
                      QStringLiteral("Imprimir o relatório")),
            &QToolButton::clicked, this, &ReportPreviewDialog::print);
    connect(addButton(QStringLiteral("Save"), QStringLiteral("&Salvar"),
                      QStringLiteral("Salvar em arquivo")),
            &QToolButton::clicked, this, &ReportPreviewDialog::save);
    connect(addButton(QStringLiteral("Close"), QStringLiteral("&Fechar"),
                      QStringLiteral("Fechar a janela")),
            &QToolButton::clicked, this, &QDialog::reject);
    // The stretch after the buttons keeps them packed to the left.
    tools->addStretch();

    // The widgets created without a parent in the initializer list are reparented to the dialog
    // when added to this layout.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_status);

    // Set before the document, so the zoom setDocument computes for the new page size already fits
    // whole pages.
    m_preview->setZoomMode(ReportPreview::ZoomMode::WholePage);
    m_preview->setDocument(std::move(document));
    // Connected after setDocument, whose pageChanged has already fired, so showStatus is called
    // once by hand.
    connect(m_preview, &ReportPreview::pageChanged, this, &ReportPreviewDialog::showStatus);
    showStatus();
}

void ReportPreviewDialog::execute(ReportDocument document, QWidget *parent) {
    ReportPreviewDialog dialog(std::move(document), parent);
    // exec blocks until the window closes; the dialog lives only in this stack frame.
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}

QToolButton *ReportPreviewDialog::addButton(const QString &name, const QString &caption,
                                            const QString &hint) {
    auto *button = new QToolButton(m_toolBar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    m_toolBar->layout()->addWidget(button);
    return button;
}

bool ReportPreviewDialog::saveTo(const QString &fileName) {
    // Only an .xls extension, letter case ignored, picks the spreadsheet writer: "out.XLS" goes
    // there, while "out.txt" is written as PDF.
    if (fileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return ReportXlsWriter::write(m_preview->document(), fileName);
    return ReportPdfWriter::write(m_preview->document(), fileName);
}

void ReportPreviewDialog::save() {
    guarded(this, [this] {
        const QString pdf = QStringLiteral("PDF (*.pdf)");
        QString filter = pdf;
        // filter starts as the PDF entry and receives the entry the user chose.
        QString name =
            QFileDialog::getSaveFileName(this, QStringLiteral("Salvar"), QString(),
                                         pdf + QStringLiteral(";;Excel 97-2003 (*.xls)"), &filter);
        if (name.isEmpty())
            return;
        // The file name's own extension decides; without one of the two
        // (a dot in a folder's name is none), the type chosen adds its own.
        const QString suffix = QFileInfo(name).suffix().toLower();
        if (suffix != QLatin1String("pdf") && suffix != QLatin1String("xls"))
            name += filter == pdf ? QStringLiteral(".pdf") : QStringLiteral(".xls");
        // For an empty document the PDF writer removes the file and returns false; that result is
        // not used here.
        saveTo(name);
    });
}

void ReportPreviewDialog::print() {
    guarded(this, [this] { ReportPrinter::printWithDialog(m_preview->document(), this); });
}

void ReportPreviewDialog::showStatus() {
    m_status->setText(m_preview->statusText());
}

void ReportPreviewDialog::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    // Page Up and Page Down are consumed here; every other key, Esc included, goes to QDialog,
    // which rejects the dialog on Esc.
    case Qt::Key_PageUp:
        m_preview->priorPage();
        return;
    case Qt::Key_PageDown:
        m_preview->nextPage();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace plat
