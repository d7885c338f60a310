#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtEndian>
#include <cstring>
#include <utility>

// Just enough of a reader of Excel 97-2003 files to check what our writer
// put in: the compound document's "Workbook" stream, its shared strings
// (CONTINUE records included) and the LABELSST and NUMBER cells.
class BiffReader {
public:
    explicit BiffReader(const QByteArray &file) : m_file(file) { parse(); }

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QByteArray workbook() const { return m_workbook; }
    // (row, column) -> QString or double
    QMap<std::pair<int, int>, QVariant> cells;
    QStringList strings;

private:
    quint32 u32(const QByteArray &b, qsizetype at) const {
        return qFromLittleEndian<quint32>(b.constData() + at);
    }
    quint16 u16(const QByteArray &b, qsizetype at) const {
        return qFromLittleEndian<quint16>(b.constData() + at);
    }
    QByteArray sector(quint32 n) const { return m_file.mid(512 + qsizetype(n) * 512, 512); }
    QByteArray chain(quint32 start, const QList<quint32> &fat) const {
        QByteArray out;
        for (quint32 s = start; s < 0xFFFFFFF0u && out.size() < m_file.size(); s = fat.value(s))
            out += sector(s);
        return out;
    }

    void fail(const QString &why) {
        m_ok = false;
        m_error = why;
    }

    void parse() {
        if (!m_file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
            return fail(QStringLiteral("no compound document signature"));
        QList<quint32> fat;
        const quint32 fatSectors = u32(m_file, 44);
        for (quint32 i = 0; i < fatSectors && i < 109; ++i) {
            const QByteArray s = sector(u32(m_file, 76 + 4 * i));
            for (int k = 0; k < 128; ++k)
                fat << u32(s, 4 * k);
        }
        const QByteArray dir = chain(u32(m_file, 48), fat);
        for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
            const int nameBytes = u16(dir, at + 64);
            QString name;
            for (int i = 0; i + 2 < nameBytes; i += 2)
                name += QChar(u16(dir, at + i));
            if (name == QStringLiteral("Workbook") && dir[at + 66] == 2)
                m_workbook = chain(u32(dir, at + 116), fat).left(u32(dir, at + 120));
        }
        if (m_workbook.isEmpty())
            return fail(QStringLiteral("no Workbook stream"));
        readRecords();
    }

    void readRecords() {
        QList<QByteArray> sst;
        bool inSst = false;
        for (qsizetype at = 0; at + 4 <= m_workbook.size();) {
            const quint16 type = u16(m_workbook, at);
            const quint16 size = u16(m_workbook, at + 2);
            const QByteArray body = m_workbook.mid(at + 4, size);
            at += 4 + size;
            if (type == 0x00FC) {
                sst = {body};
                inSst = true;
                continue;
            }
            if (type == 0x003C && inSst) {
                sst << body;
                continue;
            }
            if (inSst)
                readStrings(sst);
            inSst = false;
            if (type == 0x00FD)
                cells[{u16(body, 0), u16(body, 2)}] = strings.value(int(u32(body, 6)));
            if (type == 0x0203) {
                double v;
                const quint64 bits = qFromLittleEndian<quint64>(body.constData() + 6);
                std::memcpy(&v, &bits, sizeof v);
                cells[{u16(body, 0), u16(body, 2)}] = v;
            }
        }
    }

    // Strings of the SST; a string's characters may go on in the next
    // CONTINUE record, after a repeated option byte.
    void readStrings(const QList<QByteArray> &parts) {
        int part = 0;
        qsizetype at = 8;
        const quint32 unique = u32(parts[0], 4);
        for (quint32 i = 0; i < unique; ++i) {
            if (at >= parts[part].size()) {
                ++part;
                at = 0;
            }
            const quint16 length = u16(parts[part], at);
            quint8 flags = quint8(parts[part][at + 2]);
            at += 3;
            QString text;
            while (text.size() < length) {
                if (at >= parts[part].size()) {
                    ++part;
                    flags = quint8(parts[part][0]);
                    at = 1;
                }
                if (flags & 1) {
                    text += QChar(u16(parts[part], at));
                    at += 2;
                } else {
                    text += QChar(quint8(parts[part][at]));
                    at += 1;
                }
            }
            strings << text;
        }
    }

    QByteArray m_file;
    QByteArray m_workbook;
    bool m_ok = true;
    QString m_error;
};
