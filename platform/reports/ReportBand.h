#pragma once

#include "ReportElement.h"
#include "ReportPrimitive.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

class Query;
class ReportSubDetail;

// A horizontal strip of a report, printed once per occasion of its kind
// (page, row, group, ...). Its height grows with its growing texts.
class ReportBand {
public:
    explicit ReportBand(BandKind kind, QString name = {});
    ~ReportBand();
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    BandKind kind() const { return m_kind; }
    const QString &name() const { return m_name; }

    double height = 0;
    // A band with no height and no elements is not printed at all.
    bool visible = true;
    // Starts a new page before the band, unless the page has no row yet.
    bool newPageBefore = false;
    // Page header and page footer only.
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    QColor fill;

    ReportElement &add(ReportElement::Kind kind, const QString &name, const QRectF &geometry);
    ReportElement &addLabel(const QString &name, const QRectF &geometry, const QString &text);
    ReportElement &addDataText(const QString &name, const QRectF &geometry,
                               const QString &fieldName);
    ReportElement &addMemo(const QString &name, const QRectF &geometry, const QString &text = {});
    ReportElement &addLine(const QString &name, const QPointF &from, const QPointF &to);
    ReportElement &addRect(const QString &name, const QRectF &geometry);
    ReportElement &addImage(const QString &name, const QRectF &geometry, const QImage &image = {});
    ReportElement &addSystemValue(const QString &name, const QRectF &geometry,
                                  const QString &textTemplate);

    // Deletes one of the band's elements.
    void remove(const ReportElement *element);
    const std::vector<std::unique_ptr<ReportElement>> &elements() const { return m_elements; }
    ReportElement *element(const QString &name) const;

    // Lists of another dataset printed right after this band, one row each.
    ReportSubDetail &addSubDetail(Query *dataSet);
    const std::vector<std::unique_ptr<ReportSubDetail>> &subDetails() const { return m_subDetails; }

    bool isUsed() const { return height > 0 || !m_elements.empty(); }

    // Before each printing (may hide the band or change it) and after it.
    std::function<void(ReportBand &)> beforePrint;
    std::function<void(ReportBand &)> afterPrint;

private:
    BandKind m_kind;
    QString m_name;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
    std::vector<std::unique_ptr<ReportSubDetail>> m_subDetails;
};

} // namespace plat
