#pragma once

#include "WindowCatalog.h"

// The windows the quotation sheet opens from a participant's column or a
// material (its details, observations, history and credits) and the
// observations' print, for the window catalog.
namespace catalog {

QList<Window> sheetSideWindows();
QList<Report> sheetSideReports();

} // namespace catalog
