/*
 * Reads and writes plain text on the application's clipboard through QGuiApplication.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace plat {

void Clipboard::setText(const QString &text) {
    QGuiApplication::clipboard()->setText(text);
}

QString Clipboard::text() {
    return QGuiApplication::clipboard()->text();
}

} // namespace plat
