/*
 * Writes a document as a PDF at 600 dpi with the document's page setup, one painter page per
 * laid-out page; an empty document instead removes any file of that name and returns false.
 */
#include "ReportPdfWriter.h"

#include "PageLayout.h"
#include "ReportPagePainter.h"
#include "app/Error.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace plat {

bool ReportPdfWriter::write(const ReportDocument &document, const QString &fileName) {
    if (document.isEmpty()) {
        QFile::remove(fileName);
        return false;
    }
    {
        QPdfWriter writer(fileName);
        writer.setTitle(document.title);
        if (!document.creator.isEmpty())
            writer.setCreator(document.creator);
        writer.setResolution(600);
        writer.setPageLayout(pageLayoutOf(document.setup));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName));
        for (int i = 0; i < document.pageCount(); ++i) {
            // The writer already starts with an open page, so only pages after the first call
            // newPage.
            if (i > 0)
                writer.newPage();
            ReportPagePainter::paint(painter, document.pages[i]);
        }
        painter.end();
    }
    return true;
}

} // namespace plat
