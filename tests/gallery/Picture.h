#pragma once

#include "LayoutCheck.h"

#include <QDebug>
#include <QString>
#include <QWidget>

namespace gallerypicture {

// Saves a picture of the shown window to file and lists the window's
// layout problems in the output; false when nothing could be written.
inline bool take(QWidget *shown, const QString &file) {
    const bool taken = shown->grab().save(file);
    const QList<layoutcheck::Problem> problems = layoutcheck::problems(shown);
    if (!problems.isEmpty())
        qInfo().noquote() << layoutcheck::describe(shown, problems);
    return taken;
}

} // namespace gallerypicture
