#pragma once

#include "PageSetup.h"

#include <QPageLayout>

namespace plat {

// The paper of a report for Qt's paged devices: no device margins, since
// the report's own margins are part of its layout.
QPageLayout pageLayoutOf(const PageSetup &setup);

} // namespace plat
