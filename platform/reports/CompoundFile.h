#pragma once

#include <QByteArray>
#include <QString>

namespace plat {

// The OLE2 compound document container (version 3, 512-byte sectors)
// holding a single stream, as Excel 97-2003 workbooks are stored.
class CompoundFile {
public:
    // Streams under 4096 bytes are padded to that size, so the file needs
    // no mini stream. Streams of any size up to 2 GB: a file whose
    // allocation table outgrows the header's 109 slots lists the rest of
    // its table's sectors in further (DIFAT) sectors.
    static QByteArray build(const QString &streamName, QByteArray stream);
};

} // namespace plat
