#include "Settings.h"

#include <QFile>
#include <QTextStream>

namespace plat {

namespace {

QString valueFromFile(const QString &path, const QString &key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QString name = line.section('=', 0, 0).trimmed();
        if (name.startsWith(QLatin1String("export ")))
            name = name.mid(7).trimmed();
        if (name != key)
            continue;
        QString value = line.section('=', 1).trimmed();
        if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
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

} // namespace plat
