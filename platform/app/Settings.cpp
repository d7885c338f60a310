/*
 * Looks a deployment setting up in the environment first and, when that variable is empty or
 * absent, in a KEY=VALUE file named by another environment variable. requiredSetting turns an
 * empty answer into an error.
 */
#include "Settings.h"

#include "Error.h"

#include <QFile>
#include <QTextStream>

namespace plat {

namespace {

QString valueFromFile(const QString &path, const QString &key) {
    QFile file(path);
    // A file that cannot be read must not pass for a setting left empty (a
    // wrong role password, for one).
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Cannot read the settings file %1 (SUPRIMENTOS_SETTINGS): %2")
                        .arg(path, file.errorString()));
    QTextStream in(&file);
    // Blank lines and lines starting with # are skipped, and the first line whose key matches
    // wins.
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The key is the text before the first = (a shell-style export prefix is dropped). The
        // value is everything after it, so a value may itself contain =.
        QString name = line.section('=', 0, 0).trimmed();
        if (name.startsWith(QLatin1String("export ")))
            name = name.mid(7).trimmed();
        if (name != key)
            continue;
        QString value = line.section('=', 1).trimmed();
        // Only matching outer quotes are stripped: 'abc' gives abc, while 'abc stays as written.
        if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    // A key absent from the file reads as empty, like an unset setting.
    return {};
}

} // namespace

QString setting(const QString &key) {
    const QByteArray env = qgetenv(key.toLocal8Bit().constData());
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    const QString file = QString::fromLocal8Bit(qgetenv("SUPRIMENTOS_SETTINGS"));
    return file.isEmpty() ? QString() : valueFromFile(file, key);
}

QString requiredSetting(const QString &key) {
    const QString value = setting(key);
    if (value.isEmpty())
        throw Error(QStringLiteral("The setting %1 is not set (neither in the environment nor in "
                                   "the file named by SUPRIMENTOS_SETTINGS)")
                        .arg(key));
    return value;
}

} // namespace plat
