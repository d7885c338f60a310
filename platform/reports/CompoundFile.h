#pragma once

#include <QByteArray>
#include <QString>

namespace plat {

// The OLE2 compound document container (version 3, 512-byte sectors)
// holding a single stream, as Excel 97-2003 workbooks are stored.
class CompoundFile {
public:
    // Streams under 4096 bytes are padded to that size, so the file needs
    // no mini stream. Throws plat::Error beyond about 7 MB.
    static QByteArray build(const QString &streamName, QByteArray stream);
};

} // namespace plat
