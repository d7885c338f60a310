#pragma once

// Files the notification tests attach.

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes the file and answers its path.
inline QString escreve(const QString &caminho, const QByteArray &conteudo) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(caminho));
    arquivo.write(conteudo);
    return caminho;
}
