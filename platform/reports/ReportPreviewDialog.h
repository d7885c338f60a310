#pragma once

#include "ReportDocument.h"

#include <QDialog>

class QLabel;
class QToolButton;

namespace plat {

class ReportPreview;

// The report engine's own preview window: a laid-out report maximized
// and zoomed to show whole pages, with page buttons, printing and saving
// to a PDF (the default) or spreadsheet file. Page Up and Page Down turn
// the pages, Esc closes.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(ReportDocument document, QWidget *parent = nullptr);

    // Shows the document modally; returns when the window closes.
    static void execute(ReportDocument document, QWidget *parent = nullptr);

    ReportPreview *preview() const { return m_preview; }
    // Writes the document by the file's extension (".xls": spreadsheet,
    // anything else PDF).
    bool saveTo(const QString &fileName);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QToolButton *addButton(const QString &name, const QString &caption, const QString &hint);
    void save();
    void print();
    void showStatus();

    ReportPreview *m_preview;
    QLabel *m_status;
    QWidget *m_toolBar;
};

} // namespace plat
