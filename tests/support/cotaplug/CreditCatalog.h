#pragma once

#include "WindowCatalog.h"

// The supplier-credit windows and their print, for the window catalog.
namespace catalog {

QList<Window> creditWindows();
QList<Report> creditReports();

} // namespace catalog
