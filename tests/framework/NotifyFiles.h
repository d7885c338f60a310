#pragma once

// Files the notification tests attach.

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes the file and answers its path.
inline QString writeFile(const QString &caminho, const QByteArray &contentsOf) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(caminho));
    arquivo.write(contentsOf);
    return caminho;
}
