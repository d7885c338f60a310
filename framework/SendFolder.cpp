#include "SendFolder.h"

#include "NotificationRoutines.h"
#include "app/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Names are written within 200 characters; a type is its last dot and at
// most 16 characters after it.
constexpr qsizetype MaxNameLength = 200;
constexpr qsizetype MaxSuffixLength = 17;

} // namespace

SendFolder::SendFolder()
    : m_dir(std::make_unique<QTemporaryDir>(
          QDir::temp().filePath(QStringLiteral("dorva-envio-XXXXXX")))) {
    // mkdtemp makes it for this user alone (0700).
    if (!m_dir->isValid())
        throw plat::Error(QStringLiteral("Não foi possível criar a pasta temporária do envio: ") +
                          m_dir->errorString());
    QFile::setPermissions(m_dir->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

SendFolder::~SendFolder() = default;

QString SendFolder::path() const {
    return QDir(m_dir->path()).absolutePath();
}

QString SendFolder::reserve(const QString &name) {
    const QString clean = cleanName(name);
    const QFileInfo info(clean);
    const QString stem = info.completeBaseName().isEmpty() ? clean : info.completeBaseName();
    const QString suffix = info.completeBaseName().isEmpty() || info.suffix().isEmpty()
                               ? QString()
                               : u'.' + info.suffix();
    const QDir dir(path());
    QString candidate = dir.filePath(clean);
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix));
    // Held at once, so the next reservation of the same name moves on.
    QFile hold(candidate);
    if (!hold.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw plat::Error(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                              .arg(candidate, hold.errorString()));
    hold.setPermissions(OwnerOnly);
    return candidate;
}

QString SendFolder::write(const QString &name, const QByteArray &content) {
    const QString target = reserve(name);
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        throw plat::Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(target, file.errorString()));
    return target;
}

QString SendFolder::cleanName(const QString &name) {
    // Either kind of folder separator ends a folder.
    QString base = name;
    const qsizetype cut = qMax(base.lastIndexOf(u'/'), base.lastIndexOf(u'\\'));
    if (cut >= 0)
        base = base.mid(cut + 1);
    QString clean;
    for (const QChar c : std::as_const(base)) {
        // Nothing a mail header refuses either: the name is also the
        // attachment's name in the queue.
        if (isControlCharacter(c) || c.category() == QChar::Other_Format ||
            QStringLiteral("<>:\"|?*").contains(c))
            clean += u'_';
        else
            clean += c;
    }
    while (!clean.isEmpty() && (clean.front() == u'.' || clean.front().isSpace()))
        clean.remove(0, 1);
    while (!clean.isEmpty() && (clean.back() == u'.' || clean.back().isSpace()))
        clean.chop(1);
    if (clean.isEmpty())
        return QStringLiteral("anexo");
    if (clean.size() <= MaxNameLength)
        return clean;
    // A shortened name keeps its type (a type too long to be one is cut
    // as the rest).
    const qsizetype dot = clean.lastIndexOf(u'.');
    const qsizetype suffix = dot > 0 ? clean.size() - dot : 0;
    if (suffix > 0 && suffix <= MaxSuffixLength)
        return clean.left(MaxNameLength - suffix) + clean.mid(dot);
    return clean.left(MaxNameLength);
}
