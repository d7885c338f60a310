#include "CompoundFile.h"

#include "app/Error.h"

#include <QtEndian>

namespace plat {

namespace {

constexpr int sectorSize = 512;
constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 noStream = 0xFFFFFFFF;
constexpr int headerFatSlots = 109;
constexpr int miniStreamCutoff = 4096;

void put16(QByteArray &b, int at, quint16 v) {
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray &b, int at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}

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
    if (stream.size() < miniStreamCutoff)
        stream.append(QByteArray(miniStreamCutoff - stream.size(), '\0'));
    const int streamSectors = int((stream.size() + sectorSize - 1) / sectorSize);
    stream.append(QByteArray(streamSectors * sectorSize - stream.size(), '\0'));
    const int dirSectors = 1;
    int fatSectors = 1;
    while (fatSectors * (sectorSize / 4) < streamSectors + dirSectors + fatSectors)
        ++fatSectors;
    if (fatSectors > headerFatSlots)
        throw Error(QStringLiteral("Planilha grande demais para o arquivo."));
    const quint32 dirStart = quint32(streamSectors);
    const quint32 fatStart = dirStart + dirSectors;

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
    put32(header, 68, endOfChain);
    for (int i = 0; i < headerFatSlots; ++i)
        put32(header, 76 + 4 * i, i < fatSectors ? fatStart + quint32(i) : freeSector);

    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    directory += directoryEntry(streamName, 2, noStream, 0, quint32(stream.size()));
    directory += directoryEntry({}, 0, 0, 0, 0);
    directory += directoryEntry({}, 0, 0, 0, 0);

    QByteArray fat(fatSectors * sectorSize, '\xFF');
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, 4 * i, i + 1 < streamSectors ? quint32(i + 1) : endOfChain);
    put32(fat, 4 * int(dirStart), endOfChain);
    for (int i = 0; i < fatSectors; ++i)
        put32(fat, 4 * int(fatStart + i), fatSector);

    return header + stream + directory + fat;
}

} // namespace plat
