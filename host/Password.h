#pragma once

#include <QString>

// Reads a password from the terminal without echoing it; empty when there
// is no terminal.
QString readPasswordFromTerminal(const QString &prompt);
