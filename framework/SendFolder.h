#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTemporaryDir;

// A private folder for the files of one send to the notification queue
// (a rendered document, the attachments read from the database): made
// anew for each send, open to the user alone, and removed with everything
// in it when the object goes, that is once the files were queued. The
// composer is handed absolute paths inside it.
class SendFolder {
public:
    // Throws plat::Error when no private folder can be made.
    SendFolder();
    ~SendFolder();
    SendFolder(const SendFolder &) = delete;
    SendFolder &operator=(const SendFolder &) = delete;

    QString path() const;

    // A new absolute path for a file named after name: its cleaned base
    // name, made unique within the folder ("desenho.txt", then
    // "desenho (2).txt"), so two files of one name both survive. Nothing
    // is written.
    QString reserve(const QString &name);
    // Writes content to a reserved path, readable by the user alone, and
    // answers it. Throws plat::Error when the file cannot be written.
    QString write(const QString &name, const QByteArray &content);

    // The base name a file is written under, and the name it is queued
    // under: no folder, no control, line-separator or reserved characters,
    // no leading or trailing dots or blanks, at most 200 characters, a
    // shortened one keeping its type ("....pdf"); "anexo" when nothing is
    // left.
    static QString cleanName(const QString &name);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
