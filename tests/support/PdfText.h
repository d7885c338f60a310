#pragma once

// Reads printed PDF files back through the poppler tools.

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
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

// One word as printed: its text and its box in points from the page's top
// left corner.
struct Word {
    QString text;
    QRectF box;
};

// The words of one page (1-based) with their boxes (pdftotext -bbox).
inline QList<Word> words(const QString &file, int page) {
    const QString html =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    QList<Word> found;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        found << Word{text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return found;
}

// Pairs of words of a page printed over each other (their boxes overlap by
// more than a hair), as "word / word" texts; empty when none is.
inline QStringList overprints(const QList<Word> &words) {
    QStringList found;
    for (int i = 0; i < words.size(); ++i)
        for (int k = i + 1; k < words.size(); ++k) {
            const QRectF common = words[i].box.intersected(words[k].box);
            if (common.width() > 0.3 && common.height() > 0.3)
                found << words[i].text + QStringLiteral(" / ") + words[k].text;
        }
    return found;
}

} // namespace pdftext
