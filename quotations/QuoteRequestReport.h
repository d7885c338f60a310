#pragma once

// The request for quotation of one participant (Q_Proposta): the materials
// of the process with their quantities in the quotation unit and empty
// boxes for the supplier's prices, under the buying company's and the
// supplier's data, ending with the supply conditions to fill in. Two
// layouts on one dataset: ppReport1 for the screen and the printer (with
// a "SEQ" heading), ppReportMail for the files sent by e-mail.
//
// One object per quotation sheet, a child of it found by name, so that the
// company's logo is read once in the window's life.

#include "reports/Report.h"

#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

namespace plat {
class Database;
class Query;
} // namespace plat

class QuoteRequestReport : public QObject {
    Q_OBJECT
public:
    enum class FileFormat { Pdf, Spreadsheet };

    explicit QuoteRequestReport(QObject *owner);
    ~QuoteRequestReport() override;
    // The sheet's report, made on first use.
    static QuoteRequestReport &of(QObject *sheet);

    plat::Query *Q_Proposta;
    plat::Report ppReport1;
    plat::Report ppReportMail;
    plat::ReportElement *ppImage1 = nullptr;
    plat::ReportElement *ppImage2 = nullptr;

    // "O processo de compra não possui Local de Entrega! ..."
    static QString noDeliveryPlaceMessage();
    // The names the supplier sees for the attached request.
    static QString attachmentName(FileFormat format);

    // Reads the participant's request. A process without a delivery place
    // is refused with an error (and a silent abort) before anything else,
    // since its request would print nothing.
    void open(const QVariant &participantId);
    // ppReport1 in the preview, owned by owner while it shows.
    void preview(QWidget *owner);
    // ppReportMail into the file (replaced); throws plat::Error when it
    // cannot be written or the request has no page.
    void writeFile(const QString &path, FileFormat format);

private:
    void build(plat::Report &report, bool printed);
    void beforeReport(plat::Report &report);
    void beforeDetail(plat::ReportBand &band);

    bool m_logoRead = false;
    QImage m_logo;
    int m_sequence = 0;
};
