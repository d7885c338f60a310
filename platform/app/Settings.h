#pragma once

#include <QString>

namespace plat {

// Deployment settings such as the database role's password. A value comes
// from the environment variable of the same name or, failing that, from the
// KEY=VALUE file named by SUPRIMENTOS_SETTINGS. Secrets are never built in.
// Empty when neither has it; throws plat::Error naming the file and the
// cause when the file is needed but cannot be read.
QString setting(const QString &key);
// A setting the caller cannot do without: throws plat::Error naming it
// when it is empty.
QString requiredSetting(const QString &key);

} // namespace plat
