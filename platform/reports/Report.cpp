/*
 * Holds a report's groups, finds elements by name across every band and starts a layout.
 */
#include "Report.h"

#include "ReportLayouter.h"
#include "ReportSubDetail.h"

namespace plat {

Report::Report() = default;
Report::~Report() = default;

ReportGroup &Report::addGroup(const QString &fieldName) {
    m_groups.push_back(std::make_unique<ReportGroup>(fieldName));
    return *m_groups.back();
}

// Searches the band itself first, then goes depth-first into each sub-detail's header, detail and
// footer; the first element with the name wins.
static ReportElement *findIn(const ReportBand &band, const QString &name) {
    if (ReportElement *e = band.element(name))
        return e;
    for (const auto &sub : band.subDetails())
        for (const ReportBand *b : {&sub->header, &sub->detail, &sub->footer})
            if (ReportElement *e = findIn(*b, name))
                return e;
    return nullptr;
}

// The fixed bands are searched first, then each group's header and footer, outermost group first,
// so a duplicate name resolves to the earliest match.
ReportElement *Report::findElement(const QString &name) const {
    for (const ReportBand *band :
         {&titleBand, &pageHeader, &columnHeader, &detail, &summary, &pageFooter})
        if (ReportElement *e = findIn(*band, name))
            return e;
    for (const auto &group : m_groups)
        for (const ReportBand *band : {&group->header, &group->footer})
            if (ReportElement *e = findIn(*band, name))
                return e;
    return nullptr;
}

// beforePrint runs before the layouter is built, so the layout sees any changes it makes to the
// report.
ReportDocument Report::layout() {
    if (beforePrint)
        beforePrint(*this);
    ReportLayouter layouter(*this);
    return layouter.run();
}

} // namespace plat
