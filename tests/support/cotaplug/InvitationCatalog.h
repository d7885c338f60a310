#pragma once

#include "WindowCatalog.h"

// The invitations of demo process 41 (one participant on paper, one by
// e-mail and one through the web) for the window catalog: the sheet with
// the three send formats, the request in the preview, the composer with
// the request attached, and the request's two layouts and Spanish texts.
namespace catalog {

QList<Window> invitationWindows();
QList<Report> invitationReports();

} // namespace catalog
