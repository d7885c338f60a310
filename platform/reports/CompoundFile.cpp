/*
 * Writes a compound document holding one stream, all in memory. build pads the stream to whole
 * sectors and sizes the allocation table and the DIFAT together. It then writes the header, the
 * stream, a one-sector directory, the table and the DIFAT, in that order. Sector numbers count
 * from the first sector after the header, so the stream starts at sector 0. Every later part sits
 * at a number computed before any bytes are written.
 */
#include "CompoundFile.h"

#include "app/Error.h"

#include <QtEndian>

namespace plat {

namespace {

constexpr int sectorSize = 512;
constexpr int idsPerSector = sectorSize / 4;
// These markers fill allocation table entries and end chains; a table sector filled with 0xFF
// bytes reads as all free.
constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 difatSector = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;
constexpr int headerFatSlots = 109;
// Each DIFAT sector lists 127 table sectors and links to the next one.
constexpr int difatSlots = idsPerSector - 1;
constexpr int miniStreamCutoff = 4096;

void put16(QByteArray &b, qsizetype at, quint16 v) {
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray &b, qsizetype at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}

// Builds one 128-byte directory entry. Type 0 gives an unused entry whose only set fields are the
// three at offsets 68 to 76, set to noStream. Other types also get the name as UTF-16 cut to 31
// characters, its byte length counting a terminator (for "Root Entry", 2 × (10 + 1) = 22), the
// child, the first sector and the size.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start,
                          quint32 size) {
    QByteArray e(128, '\0');
    put32(e, 68, noStream);
    put32(e, 72, noStream);
    put32(e, 76, noStream);
    if (type == 0)
        return e;
    for (int i = 0; i < name.size() && i < 31; ++i)
        put16(e, 2 * i, name[i].unicode());
    put16(e, 64, quint16(2 * (std::min(int(name.size()), 31) + 1)));
    e[66] = char(type);
    e[67] = 1; // black
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

} // namespace

QByteArray CompoundFile::build(const QString &streamName, QByteArray stream) {
    // Sector numbers and the stream's size are 32-bit, and version 3 files
    // keep streams below 2 GB.
    if (stream.size() > qsizetype(0x7FFFFFFF) - 64 * sectorSize)
        throw Error(QStringLiteral("Planilha grande demais para o arquivo."));
    // The recorded size is taken after this padding, so a short stream is stored and reported as
    // 4096 bytes, with zeros at its end.
    if (stream.size() < miniStreamCutoff)
        stream.append(QByteArray(miniStreamCutoff - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    // A 10000-byte stream takes (10000 + 511) / 512 = 20 sectors, and the next line zero-fills its
    // last one.
    const int streamSectors = int((stream.size() + sectorSize - 1) / sectorSize);
    stream.append(QByteArray(qsizetype(streamSectors) * sectorSize - stream.size(), '\0'));
    const int dirSectors = 1;
    // The table covers every sector, its own and the DIFAT's included.
    int fatSectors = 1;
    int difatSectors = 0;
    // The table grows one sector at a time until it has an entry for every sector, since each
    // added table sector may itself need a DIFAT sector. With 20 stream sectors, 20 + 1 + 1 + 0 =
    // 22 ≤ 128 gives one table sector; a table of 110 sectors needs (110 − 109 + 126) / 127 = 1
    // DIFAT sector.
    for (;;) {
        difatSectors = fatSectors > headerFatSlots
                           ? (fatSectors - headerFatSlots + difatSlots - 1) / difatSlots
                           : 0;
        const qint64 sectors = qint64(streamSectors) + dirSectors + fatSectors + difatSectors;
        if (qint64(fatSectors) * idsPerSector >= sectors)
            break;
        ++fatSectors;
    }
    // Sectors in file order: the stream, the directory, the table, the DIFAT.
    const quint32 dirStart = quint32(streamSectors);
    const quint32 fatStart = dirStart + dirSectors;
    const quint32 difatStart = fatStart + quint32(fatSectors);

    QByteArray header(sectorSize, '\0');
    const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    header.replace(0, 8, QByteArray(signature, 8));
    put16(header, 24, 0x003E);
    put16(header, 26, 0x0003);
    put16(header, 28, 0xFFFE);
    put16(header, 30, 9);
    put16(header, 32, 6);
    put32(header, 44, quint32(fatSectors));
    put32(header, 48, dirStart);
    put32(header, 56, miniStreamCutoff);
    put32(header, 60, endOfChain);
    put32(header, 68, difatSectors > 0 ? difatStart : endOfChain);
    put32(header, 72, quint32(difatSectors));
    // The first 109 table sectors are listed here; unused slots hold freeSector.
    for (int i = 0; i < headerFatSlots; ++i)
        put32(header, 76 + 4 * i, i < fatSectors ? fatStart + quint32(i) : freeSector);

    // Each DIFAT sector holds the next 127 table sector numbers after the 109 in the header, with
    // unused slots left at 0xFF. Its last four bytes link to the next DIFAT sector or end the
    // chain.
    QByteArray difat(qsizetype(difatSectors) * sectorSize, '\xFF');
    for (int d = 0; d < difatSectors; ++d) {
        const qsizetype at = qsizetype(d) * sectorSize;
        for (int k = 0; k < difatSlots; ++k) {
            const int table = headerFatSlots + d * difatSlots + k;
            if (table < fatSectors)
                put32(difat, at + 4 * k, fatStart + quint32(table));
        }
        put32(difat, at + 4 * difatSlots,
              d + 1 < difatSectors ? difatStart + quint32(d + 1) : endOfChain);
    }

    // The root's child 1 is the index of the stream's entry; its start endOfChain and size 0 mean
    // it owns no mini stream. Two unused entries fill the directory to 4 × 128 = 512 bytes, one
    // sector.
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    directory += directoryEntry(streamName, 2, noStream, 0, streamSize);
    directory += directoryEntry({}, 0, 0, 0, 0);
    directory += directoryEntry({}, 0, 0, 0, 0);

    // Entries not written below stay freeSector. The stream's sectors form one chain 0, 1, ... up
    // to the last, the directory is a one-sector chain, and table and DIFAT sectors carry their
    // own markers.
    QByteArray fat(qsizetype(fatSectors) * sectorSize, '\xFF');
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, 4 * qsizetype(i), i + 1 < streamSectors ? quint32(i + 1) : endOfChain);
    put32(fat, 4 * qsizetype(dirStart), endOfChain);
    for (int i = 0; i < fatSectors; ++i)
        put32(fat, 4 * qsizetype(fatStart + quint32(i)), fatSector);
    for (int i = 0; i < difatSectors; ++i)
        put32(fat, 4 * qsizetype(difatStart + quint32(i)), difatSector);

    // The parts are joined in the same order as the sector numbers computed above.
    return header + stream + directory + fat + difat;
}

} // namespace plat
