#pragma once

#include "WindowVisit.h"

#include <QList>
#include <QString>
#include <functional>

class LibraryFixture;
class QWidget;
class TF_CotacaoCompraDetalhe;

// Every window of cotaplug, opened as its callers open it, on the demo
// data of a loaded library (LibraryFixture after DBSync), and every report
// written to a PDF file. The layout test runs its check on each window in
// the three languages; the gallery takes their pictures.
namespace catalog {

// Called while a window is shown at its opening size, settled.
using Visit = windowvisit::Visit;
using Window = windowvisit::Window<LibraryFixture>;

struct Report {
    QString name;
    // Writes the report to the PDF file; false when it printed nothing.
    std::function<bool(LibraryFixture &library, const QString &pdfFile)> write;
};

QList<Window> windows();
QList<Report> reports();

// The detail of demo process numero, opened from the process list as
// "Altera" does, on its first material while use runs.
void onQuotationSheet(int numero, const std::function<void(TF_CotacaoCompraDetalhe &)> &use);

// Switches every translated window of the library to the language
// (1 Portuguese, 2 Spanish, 3 English).
void setLanguage(int language);
// "pt", "es", "en".
QString languageCode(int language);

} // namespace catalog
