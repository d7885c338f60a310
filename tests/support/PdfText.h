#pragma once

// Reads printed PDF files back through the poppler tools.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace pdftext {

// The tool's standard output; empty when it fails or takes too long.
inline QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text as laid out on the page; page 0 reads every page.
inline QString text(const QString &file, int page = 0) {
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    return run(QStringLiteral("pdftotext"), arguments << file << QStringLiteral("-"));
}

// One "key: value" line of the file's information, the value alone.
inline QString info(const QString &file, const QString &key) {
    const QStringList lines = run(QStringLiteral("pdfinfo"), {file}).split(u'\n');
    for (const QString &line : lines)
        if (line.startsWith(key + u':'))
            return line.mid(key.size() + 1).trimmed();
    return QString();
}

} // namespace pdftext
