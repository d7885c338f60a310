/*
 * Writes a BIFF8 workbook stream by hand and wraps it with CompoundFile into an .xls file.
 * XlsSheet collects cells in a map ordered by row, then column, while the number format codes live
 * in the workbook and are indexed by formatIndex. workbookStream first gathers the distinct texts
 * for the shared strings table. It then emits the globals, the formats, the cell formats, the
 * sheet entries and the strings, followed by each sheet's records. Each sheet entry is patched
 * with the stream offset of its sheet. save writes through QSaveFile.
 */
#include "XlsWorkbook.h"

#include "CompoundFile.h"
#include "app/Error.h"

#include <QHash>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace plat {

namespace {

// The largest body one record may carry; longer data goes on in CONTINUE records, as sharedStrings
// does.
constexpr int maxRecordData = 8224;
// Cell formats (XF): 0 to 14 are the style formats Excel expects, 15 the
// General cell format, and 16 on one per number format code.
constexpr quint16 generalXf = 15;
// Number format codes of our own are numbered from 164 on.
constexpr quint16 firstCustomFormat = 164;

enum Record : quint16 {
    Bof = 0x0809,
    Eof = 0x000A,
    CodePage = 0x0042,
    Window1 = 0x003D,
    Font = 0x0031,
    Format = 0x041E,
    Xf = 0x00E0,
    Style = 0x0293,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    ExtSst = 0x00FF,
    Continue = 0x003C,
    Dimensions = 0x0200,
    Window2 = 0x023E,
    LabelSst = 0x00FD,
    Number = 0x0203,
};

// A little-endian byte builder whose writers return the builder itself, so the fields of a record
// chain.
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
        // The double's bit pattern is copied as it is, then stored little-endian.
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

// A record is its type and body length, two bytes each, followed by the body. The length is cast
// to 16 bits, so the caller must keep the body short enough to fit.
void record(QByteArray &out, quint16 type, const QByteArray &body) {
    Bytes r;
    r.u16(type).u16(quint16(body.size())).raw(body);
    out += r.data;
}

QByteArray bof(quint16 kind) {
    return Bytes().u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x00000006).data;
}

// Writes 16-bit code units with no length prefix; a character outside the basic plane goes out as
// two units.
QByteArray utf16(const QString &text) {
    Bytes b;
    for (QChar c : text)
        b.u16(c.unicode());
    return b.data;
}

// The shared strings table, split into CONTINUE records as BIFF8 wants (a
// string's header never splits, and characters continued in a new record
// are preceded by their option byte again), and its index EXTSST, which
// points at every dsst-th string.
void sharedStrings(QByteArray &out, const QStringList &strings, int total) {
    // The index step is at least 8, which keeps the bucket count at 128 or fewer. For example,
    // 2000 strings give (2000 + 127) / 128 = 16, and so 125 buckets.
    const int dsst = std::max(8, int((strings.size() + 127) / 128));
    struct Bucket {
        int record;
        int offset;
    };
    QList<Bucket> buckets;
    QList<QByteArray> records;
    Bytes current;
    // The table opens with the count of string cells, duplicates included, followed by the count
    // of distinct strings.
    current.u32(quint32(total)).u32(quint32(strings.size()));
    auto flush = [&] {
        records << current.data;
        current = Bytes();
    };
    for (int i = 0; i < strings.size(); ++i) {
        const QString &s = strings[i];
        // A string's 3-byte header and at least its first character must fit in the current
        // record; otherwise the record is closed first.
        if (current.data.size() + 3 + 2 > maxRecordData)
            flush();
        // A bucket is noted after any flush, so it points at the string's header in the record
        // that holds it.
        if (i % dsst == 0)
            buckets.append({int(records.size()), int(current.data.size())});
        current.u16(quint16(s.size())).u8(0x01);
        int done = 0;
        while (done < s.size()) {
            int room = int((maxRecordData - current.data.size()) / 2);
            // When a record is full, the rest of the string goes on in a new record that starts
            // with the option byte again. That leaves (8224 - 1) / 2 = 4111 characters of room.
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
    QList<qsizetype> starts;
    for (int i = 0; i < records.size(); ++i) {
        starts << out.size();
        record(out, i == 0 ? Sst : Continue, records[i]);
    }
    Bytes index;
    index.u16(quint16(dsst));
    for (const Bucket &b : buckets)
        index.u32(quint32(starts[b.record] + 4 + b.offset)).u16(quint16(4 + b.offset)).u16(0);
    record(out, ExtSst, index.data);
}

// Used for General (format 0) and for each custom code; the attribute byte is set only for a
// custom code.
QByteArray xf(quint16 format) {
    // Font 0, the format, a locked cell of style 0, bottom aligned, with
    // its number format as its own attribute; default colours.
    return Bytes()
        .u16(0)
        .u16(format)
        .u16(0x0001)
        .u8(0x20)
        .u8(0)
        .u8(0)
        .u8(format == 0 ? 0x00 : 0x04)
        .u32(0)
        .u32(0)
        .u16(0x20C0)
        .data;
}

} // namespace

XlsSheet::XlsSheet(XlsWorkbook &workbook, QString name)
    : m_workbook(workbook), m_name(std::move(name)) {}

bool XlsSheet::inside(int row, int column) const {
    return row >= 0 && column >= 0 && row < XlsWorkbook::maxRows &&
           column < XlsWorkbook::maxColumns;
}

void XlsSheet::setText(int row, int column, const QString &text) {
    if (inside(row, column))
        m_cells[{row, column}] = {text.left(32767), -1};
}

void XlsSheet::setNumber(int row, int column, double value, const QString &formatCode) {
    if (inside(row, column))
        m_cells[{row, column}] = {value, m_workbook.formatIndex(formatCode)};
}

void XlsSheet::setDateTime(int row, int column, const QDateTime &value, const QString &formatCode) {
    if (!value.isValid())
        return;
    // The serial is the days since 30/12/1899 plus the time as a fraction of a day: 01/01/1900 at
    // 12:00 gives 2.5.
    const double serial = double(QDate(1899, 12, 30).daysTo(value.date())) +
                          value.time().msecsSinceStartOfDay() / 86400000.0;
    setNumber(row, column, serial, formatCode);
}

int XlsSheet::rowCount() const {
    // The map orders its keys by row first, so the last key holds the highest row.
    return m_cells.isEmpty() ? 0 : m_cells.lastKey().first + 1;
}

XlsWorkbook::XlsWorkbook(const QString &firstSheetName) {
    addSheet(firstSheetName);
}

XlsWorkbook::~XlsWorkbook() = default;

XlsSheet &XlsWorkbook::addSheet(const QString &name) {
    m_sheets.push_back(std::unique_ptr<XlsSheet>(new XlsSheet(*this, name)));
    return *m_sheets.back();
}

int XlsWorkbook::formatIndex(const QString &code) {
    if (code.isEmpty())
        return -1;
    // Duplicate codes share one index, so each distinct code gets a single FORMAT record and a
    // single XF record.
    int at = int(m_formats.indexOf(code));
    if (at < 0) {
        at = int(m_formats.size());
        m_formats << code;
    }
    return at;
}

QByteArray XlsWorkbook::workbookStream() const {
    QStringList strings;
    QHash<QString, int> index;
    int totalStrings = 0;
    // Every string cell adds to the total. Each distinct text is indexed once, in the order first
    // seen across the sheets.
    for (const auto &sheet : m_sheets)
        for (const XlsSheet::Cell &cell : std::as_const(sheet->m_cells)) {
            if (cell.value.typeId() != QMetaType::QString)
                continue;
            ++totalStrings;
            const QString text = cell.value.toString();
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
    for (int i = 0; i < m_formats.size(); ++i)
        record(globals, Format,
               Bytes()
                   .u16(quint16(firstCustomFormat + i))
                   .u16(quint16(m_formats[i].size()))
                   .u8(0x01)
                   .raw(utf16(m_formats[i]))
                   .data);
    const QByteArray styleXf = QByteArray::fromHex("00000000F5FF200000F40000000000000000C020");
    for (int i = 0; i < 15; ++i)
        record(globals, Xf, styleXf);
    // General sits right after the 15 style formats, at 15, and custom code i sits at 16 + i,
    // matching the XF that cell records compute.
    record(globals, Xf, xf(0));
    for (int i = 0; i < m_formats.size(); ++i)
        record(globals, Xf, xf(quint16(firstCustomFormat + i)));
    record(globals, Style, Bytes().u16(0x8000).u8(0).u8(0xFF).data);
    QList<int> boundSheetAt;
    for (const auto &sheet : m_sheets) {
        // Where this entry starts, so its first body field can be patched later with the sheet's
        // offset.
        boundSheetAt << int(globals.size());
        record(globals, BoundSheet,
               Bytes()
                   .u32(0)
                   .u8(0)
                   .u8(0)
                   .u8(quint8(sheet->m_name.size()))
                   .u8(1)
                   .raw(utf16(sheet->m_name))
                   .data);
    }
    sharedStrings(globals, strings, totalStrings);
    record(globals, Eof, {});

    // The globals open the stream, so the offsets taken inside them stay valid.
    QByteArray stream = globals;
    for (int s = 0; s < sheetCount(); ++s) {
        const XlsSheet &sheet = *m_sheets[s];
        // The sheet's BOF, as the globals' BOUNDSHEET points at it.
        qToLittleEndian(quint32(stream.size()), stream.data() + boundSheetAt[s] + 4);
        int lastColumn = -1;
        // Map order gives the highest row but not the highest column, so the columns are scanned.
        for (auto it = sheet.m_cells.cbegin(); it != sheet.m_cells.cend(); ++it)
            lastColumn = std::max(lastColumn, it.key().second);
        record(stream, Bof, bof(0x0010));
        record(stream, Dimensions,
               Bytes()
                   .u32(0)
                   .u32(quint32(sheet.rowCount()))
                   .u16(0)
                   .u16(quint16(lastColumn + 1))
                   .u16(0)
                   .data);
        // Only the first sheet is selected and shown.
        record(stream, Window2,
               Bytes()
                   .u16(s == 0 ? 0x06B6 : 0x00B6)
                   .u16(0)
                   .u16(0)
                   .u32(0x40)
                   .u16(0)
                   .u16(0)
                   .u32(0)
                   .data);
        // Cells go out row by row, left to right, in map order.
        for (auto it = sheet.m_cells.cbegin(); it != sheet.m_cells.cend(); ++it) {
            const auto [row, column] = it.key();
            const XlsSheet::Cell &c = it.value();
            Bytes cell;
            cell.u16(quint16(row))
                .u16(quint16(column))
                .u16(c.format < 0 ? generalXf : quint16(generalXf + 1 + c.format));
            if (c.value.typeId() == QMetaType::QString) {
                // The text's position in the shared strings table.
                cell.u32(quint32(index.value(c.value.toString())));
                record(stream, LabelSst, cell.data);
            } else {
                cell.f64(c.value.toDouble());
                record(stream, Number, cell.data);
            }
        }
        record(stream, Eof, {});
    }
    return stream;
}

QByteArray XlsWorkbook::fileContents() const {
    return CompoundFile::build(QStringLiteral("Workbook"), workbookStream());
}

void XlsWorkbook::save(const QString &fileName) const {
    QSaveFile file(fileName);
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(fileContents()) < 0 || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName));
}

} // namespace plat
