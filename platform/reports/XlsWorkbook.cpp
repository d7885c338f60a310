#include "XlsWorkbook.h"

#include "CompoundFile.h"
#include "app/Error.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace plat {

namespace {

constexpr int maxRecordData = 8224;
constexpr quint16 cellXf = 15;

enum Record : quint16 {
    Bof = 0x0809,
    Eof = 0x000A,
    CodePage = 0x0042,
    Window1 = 0x003D,
    Font = 0x0031,
    Xf = 0x00E0,
    Style = 0x0293,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    Continue = 0x003C,
    Dimensions = 0x0200,
    Window2 = 0x023E,
    LabelSst = 0x00FD,
    Number = 0x0203,
};

class Bytes {
public:
    Bytes &u8(quint8 v) {
        data.append(char(v));
        return *this;
    }
    Bytes &u16(quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
        return *this;
    }
    Bytes &u32(quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes &f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        data.append(b, 8);
        return *this;
    }
    Bytes &raw(const QByteArray &b) {
        data.append(b);
        return *this;
    }
    QByteArray data;
};

void record(QByteArray &out, quint16 type, const QByteArray &body) {
    Bytes r;
    r.u16(type).u16(quint16(body.size())).raw(body);
    out += r.data;
}

QByteArray bof(quint16 kind) {
    return Bytes().u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x00000006).data;
}

QByteArray utf16(const QString &text) {
    Bytes b;
    for (QChar c : text)
        b.u16(c.unicode());
    return b.data;
}

// The shared strings table, split into CONTINUE records as BIFF8 wants:
// a string's header never splits, and characters continued in a new
// record are preceded by their option byte again.
void sharedStrings(QByteArray &out, const QStringList &strings, int total) {
    QList<QByteArray> records;
    Bytes current;
    current.u32(quint32(total)).u32(quint32(strings.size()));
    auto flush = [&] {
        records << current.data;
        current = Bytes();
    };
    for (const QString &s : strings) {
        if (current.data.size() + 3 + 2 > maxRecordData)
            flush();
        current.u16(quint16(s.size())).u8(0x01);
        int done = 0;
        while (done < s.size()) {
            int room = int((maxRecordData - current.data.size()) / 2);
            if (room <= 0) {
                flush();
                current.u8(0x01);
                room = (maxRecordData - 1) / 2;
            }
            const int take = std::min(room, int(s.size()) - done);
            current.raw(utf16(s.mid(done, take)));
            done += take;
        }
    }
    flush();
    for (int i = 0; i < records.size(); ++i)
        record(out, i == 0 ? Sst : Continue, records[i]);
}

} // namespace

XlsWorkbook::XlsWorkbook(QString sheetName) : m_sheetName(std::move(sheetName)) {}

void XlsWorkbook::setText(int row, int column, const QString &text) {
    if (row < 0 || column < 0 || row >= maxRows || column >= maxColumns)
        return;
    m_cells[{row, column}] = text.left(32767);
}

void XlsWorkbook::setNumber(int row, int column, double value) {
    if (row < 0 || column < 0 || row >= maxRows || column >= maxColumns)
        return;
    m_cells[{row, column}] = value;
}

int XlsWorkbook::rowCount() const {
    return m_cells.isEmpty() ? 0 : m_cells.lastKey().first + 1;
}

QByteArray XlsWorkbook::workbookStream() const {
    QStringList strings;
    QHash<QString, int> index;
    int totalStrings = 0;
    int lastColumn = -1;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        lastColumn = std::max(lastColumn, it.key().second);
        if (it.value().typeId() != QMetaType::QString)
            continue;
        ++totalStrings;
        const QString text = it.value().toString();
        if (!index.contains(text)) {
            index.insert(text, int(strings.size()));
            strings << text;
        }
    }

    QByteArray globals;
    record(globals, Bof, bof(0x0005));
    record(globals, CodePage, Bytes().u16(1200).data);
    record(globals, Window1,
           Bytes()
               .u16(0)
               .u16(0)
               .u16(0x4000)
               .u16(0x2000)
               .u16(0x0038)
               .u16(0)
               .u16(0)
               .u16(1)
               .u16(0x0258)
               .data);
    // Index 4 is never used by Excel, so five fonts give 0 to 3 and 5.
    for (int i = 0; i < 5; ++i)
        record(globals, Font,
               Bytes()
                   .u16(200)
                   .u16(0)
                   .u16(0x7FFF)
                   .u16(400)
                   .u16(0)
                   .u8(0)
                   .u8(0)
                   .u8(0)
                   .u8(0)
                   .u8(5)
                   .u8(0)
                   .raw("Arial")
                   .data);
    const QByteArray styleXf = QByteArray::fromHex("00000000F5FF200000F40000000000000000C020");
    const QByteArray cellXfBytes = QByteArray::fromHex("000000000100200000000000000000000000C020");
    for (int i = 0; i < 15; ++i)
        record(globals, Xf, styleXf);
    record(globals, Xf, cellXfBytes);
    record(globals, Style, Bytes().u16(0x8000).u8(0).u8(0xFF).data);
    const int boundSheetAt = int(globals.size());
    record(globals, BoundSheet,
           Bytes()
               .u32(0)
               .u8(0)
               .u8(0)
               .u8(quint8(m_sheetName.size()))
               .u8(1)
               .raw(utf16(m_sheetName))
               .data);
    sharedStrings(globals, strings, totalStrings);
    record(globals, Eof, {});
    qToLittleEndian(quint32(globals.size()), globals.data() + boundSheetAt + 4);

    QByteArray sheet;
    record(sheet, Bof, bof(0x0010));
    record(sheet, Dimensions,
           Bytes().u32(0).u32(quint32(rowCount())).u16(0).u16(quint16(lastColumn + 1)).u16(0).data);
    record(sheet, Window2, Bytes().u16(0x06B6).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0).data);
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const auto [row, column] = it.key();
        Bytes cell;
        cell.u16(quint16(row)).u16(quint16(column)).u16(cellXf);
        if (it.value().typeId() == QMetaType::QString) {
            cell.u32(quint32(index.value(it.value().toString())));
            record(sheet, LabelSst, cell.data);
        } else {
            cell.f64(it.value().toDouble());
            record(sheet, Number, cell.data);
        }
    }
    record(sheet, Eof, {});
    return globals + sheet;
}

QByteArray XlsWorkbook::fileContents() const {
    return CompoundFile::build(QStringLiteral("Workbook"), workbookStream());
}

void XlsWorkbook::save(const QString &fileName) const {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(fileContents()) < 0 || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName));
}

} // namespace plat
