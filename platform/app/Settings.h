#pragma once

#include <QString>

namespace plat {

// Deployment settings such as the database role's password. A value comes
// from the environment variable of the same name or, failing that, from the
// KEY=VALUE file named by SUPRIMENTOS_SETTINGS. Secrets are never built in.
QString setting(const QString &key);

} // namespace plat
