#pragma once

#include "WindowVisit.h"

#include <QList>
#include <QString>
#include <functional>

class AlcaplugFixture;

// Every window of alcaplug, opened as its callers open it, on the demo
// rules of a connected library (AlcaplugFixture). The library shows
// Portuguese only, so each window is looked at once. The gallery takes
// their pictures.
namespace catalogxe {

using Visit = windowvisit::Visit;
using Window = windowvisit::Window<AlcaplugFixture>;

QList<Window> windows();

} // namespace catalogxe
