/*
 * Parses a byte array as a compound document, follows its allocation table to the Workbook stream,
 * then walks that stream's records to fill sheets, strings and the first sheet's cells. The
 * constructor runs parse() at once. Parsing stops at the first structural problem through fail(),
 * which clears ok(), sets error() and leaves sheets empty. While readRecords walks the stream it
 * keeps the number-format codes and the list of cell formats, so a cell takes its format code from
 * records read before it. Shared strings are gathered with their continuation records and decoded
 * when the next record of another type arrives.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtEndian>
#include <cstring>
#include <utility>

// Just enough of a reader of Excel 97-2003 files to check what our writer
// put in: the compound document's "Workbook" stream (its allocation table
// read through the header and any further DIFAT sectors), the shared
// strings (CONTINUE records included), the number formats and cell
// formats, and each sheet's LABELSST and NUMBER cells.
class BiffReader {
public:
    explicit BiffReader(const QByteArray &file) : m_file(file) { parse(); }

    struct Sheet {
        QString name;
        // (row, column) -> QString or double
        QMap<std::pair<int, int>, QVariant> cells;
        // (row, column) -> the cell's number format code ("General" when none)
        QMap<std::pair<int, int>, QString> formats;
    };

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QByteArray workbook() const { return m_workbook; }
    // One entry per sheet-opening record, in stream order, named by the sheet-name record at the
    // same position.
    QList<Sheet> sheets;
    // The first sheet's cells.
    QMap<std::pair<int, int>, QVariant> cells;
    // Shared strings in index order. A text cell looks its index up here, and an index past the
    // end gives an empty string.
    QStringList strings;

private:
    static quint32 u32(const QByteArray &b, qsizetype at) {
        return qFromLittleEndian<quint32>(b.constData() + at);
    }
    static quint16 u16(const QByteArray &b, qsizetype at) {
        return qFromLittleEndian<quint16>(b.constData() + at);
    }
    // Sectors are 512 bytes and the header fills the first 512, so sector n starts at byte 512 +
    // 512 * n; sector 3 starts at byte 2048. Past the end of the file, mid() returns a shorter or
    // empty piece.
    QByteArray sector(quint32 n) const { return m_file.mid(512 + qsizetype(n) * 512, 512); }
    // Follows the table from start until an entry at or above 0xFFFFFFF0 ends the chain. The size
    // check stops a chain that links back into itself once it has read as many bytes as the file
    // holds.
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
        // The count of allocation-table sectors; the loops below must find exactly that many
        // sector numbers.
        const quint32 fatSectors = u32(m_file, 44);
        QList<quint32> tableSectors;
        // The header lists up to 109 table sectors from offset 76. Any more come from the chain of
        // sectors that begins at the number at offset 68, with the chain's length at offset 72.
        for (quint32 i = 0; i < fatSectors && i < 109; ++i)
            tableSectors << u32(m_file, 76 + 4 * i);
        quint32 difat = u32(m_file, 68);
        for (quint32 d = 0; d < u32(m_file, 72) && difat < 0xFFFFFFF0u; ++d) {
            const QByteArray s = sector(difat);
            // Each such sector holds 127 sector numbers, and its last four bytes give the next
            // sector of the chain.
            for (int k = 0; k < 127 && quint32(tableSectors.size()) < fatSectors; ++k)
                tableSectors << u32(s, 4 * k);
            difat = u32(s, 508);
        }
        if (quint32(tableSectors.size()) != fatSectors)
            return fail(QStringLiteral("allocation table sectors missing"));
        QList<quint32> fat;
        for (quint32 t : tableSectors) {
            const QByteArray s = sector(t);
            // Each table sector holds 128 four-byte entries, so entry s of the flat list is the
            // successor of sector s.
            for (int k = 0; k < 128; ++k)
                fat << u32(s, 4 * k);
        }
        // Directory entries are 128 bytes each, read from the chain that starts at the sector
        // named at offset 48.
        const QByteArray dir = chain(u32(m_file, 48), fat);
        for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
            const int nameBytes = u16(dir, at + 64);
            QString name;
            // The name length in bytes counts a two-byte terminator, so "Workbook" has 18 and the
            // loop reads i = 0 to 14, eight characters.
            for (int i = 0; i + 2 < nameBytes; i += 2)
                name += QChar(u16(dir, at + i));
            // Only an entry whose byte 66 is 2 is taken. Its chain is cut to the byte size at
            // offset 120, because the last sector is padded to 512 bytes.
            if (name == QStringLiteral("Workbook") && dir[at + 66] == 2)
                m_workbook = chain(u32(dir, at + 116), fat).left(u32(dir, at + 120));
        }
        if (m_workbook.isEmpty())
            return fail(QStringLiteral("no Workbook stream"));
        readRecords();
        // sheets.value(0) yields an empty Sheet when no sheet was opened, so cells is then empty.
        cells = sheets.value(0).cells;
    }

    // A BIFF8 unicode string: length, option byte, characters.
    static QString unicodeString(const QByteArray &b, qsizetype at) {
        // The length counts characters, not bytes. With bit 0 of the option byte set, each
        // character takes two bytes, so "0.00" takes 3 + 4 bytes narrow or 3 + 8 wide.
        const int length = u16(b, at);
        const bool wide = quint8(b[at + 2]) & 1;
        QString text;
        for (int i = 0; i < length; ++i)
            text += wide ? QChar(u16(b, at + 3 + 2 * i)) : QChar(quint8(b[at + 3 + i]));
        return text;
    }

    void readRecords() {
        QList<QByteArray> sst;
        QMap<int, QString> formatCodes{{0, QStringLiteral("General")}};
        QList<int> xfFormats;
        QStringList names;
        bool inSst = false;
        bool inSheet = false;
        // Each record is a two-byte type, a two-byte size and the body. at moves past both even
        // when mid() had to shorten a body cut off by the end of the stream.
        for (qsizetype at = 0; at + 4 <= m_workbook.size();) {
            const quint16 type = u16(m_workbook, at);
            const quint16 size = u16(m_workbook, at + 2);
            const QByteArray body = m_workbook.mid(at + 4, size);
            at += 4 + size;
            // A shared-string record starts a new list of parts, and the continuation records
            // right after it are added to that list.
            if (type == 0x00FC) {
                sst = {body};
                inSst = true;
                continue;
            }
            if (type == 0x003C && inSst) {
                sst << body;
                continue;
            }
            // Any other record closes the list, so the strings are decoded before the cells that
            // index them are read.
            if (inSst)
                readStrings(sst);
            inSst = false;
            switch (type) {
            case 0x041E:
                formatCodes[u16(body, 0)] = unicodeString(body, 2);
                break;
            case 0x00E0:
                // A cell's format index is a position in this list, in the order the records
                // appear. The value at offset 2 of each record is its number-format index.
                xfFormats << u16(body, 2);
                break;
            case 0x0085:
                names << sheetName(body);
                break;
            case 0x0809:
                // Only a start record whose second field is 0x0010 opens a sheet. The sheet takes
                // the name read at its position among the sheet-name records, or an empty name if
                // there are fewer names.
                if (u16(body, 2) == 0x0010) {
                    sheets.append({names.value(int(sheets.size())), {}, {}});
                    inSheet = true;
                }
                break;
            case 0x00FD:
            case 0x0203: {
                // Cells before the first opened sheet are skipped. inSheet is never reset, so
                // every later cell goes to the sheet opened last.
                if (!inSheet)
                    break;
                const std::pair<int, int> key{u16(body, 0), u16(body, 2)};
                if (type == 0x00FD) {
                    sheets.back().cells[key] = strings.value(int(u32(body, 6)));
                } else {
                    double v;
                    // The eight bytes at offset 6 are copied bit for bit into a double.
                    const quint64 bits = qFromLittleEndian<quint64>(body.constData() + 6);
                    std::memcpy(&v, &bits, sizeof v);
                    sheets.back().cells[key] = v;
                }
                // The format index at offset 4 is looked up in xfFormats, and an unknown index
                // falls back to format 0, "General". A format with no code record reads as
                // "builtin N", for example "builtin 14".
                const int format = xfFormats.value(u16(body, 4), 0);
                sheets.back().formats[key] =
                    formatCodes.value(format, QStringLiteral("builtin %1").arg(format));
                break;
            }
            default:
                break;
            }
        }
    }

    // BOUNDSHEET: position, state, kind, then a short unicode name.
    static QString sheetName(const QByteArray &body) {
        const int length = quint8(body[6]);
        const bool wide = quint8(body[7]) & 1;
        QString name;
        for (int i = 0; i < length; ++i)
            name += wide ? QChar(u16(body, 8 + 2 * i)) : QChar(quint8(body[8 + i]));
        return name;
    }

    // Strings of the SST; a string's characters may go on in the next
    // CONTINUE record, after a repeated option byte.
    void readStrings(const QList<QByteArray> &parts) {
        int part = 0;
        // The strings begin at byte 8, after two counts; the count read is the second, at offset
        // 4.
        qsizetype at = 8;
        const quint32 unique = u32(parts[0], 4);
        for (quint32 i = 0; i < unique; ++i) {
            // A string that starts exactly at the end of a part begins at byte 0 of the next part,
            // with no repeated option byte.
            if (at >= parts[part].size()) {
                ++part;
                at = 0;
            }
            const quint16 length = u16(parts[part], at);
            quint8 flags = quint8(parts[part][at + 2]);
            at += 3;
            QString text;
            while (text.size() < length) {
                // Characters that run past a part go on after the next part's option byte, which
                // may switch between one and two bytes per character.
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
