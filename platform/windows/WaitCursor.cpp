/*
 * Pushes Qt's wait override cursor while alive and pops it on destruction.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace plat {

WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace plat
