#pragma once

#include <QString>

namespace plat {

// The system clipboard, for plain text.
class Clipboard {
public:
    static void setText(const QString &text);
    static QString text();
};

} // namespace plat
