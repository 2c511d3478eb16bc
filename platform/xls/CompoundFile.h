#pragma once
// The OLE2 compound-file container of an .xls file: version 3, 512-byte sectors, a root storage holding
// exactly one stream. Excel looks for its data in a stream named "Workbook" inside such a container.
#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace platform::xls {

// Streams shorter than this would have to live in the mini stream, which this writer never builds.
inline constexpr qsizetype MinStreamSize = 4096;

// Writes a compound file whose root holds one stream `name` (at most 31 UTF-16 units) with `data`
// (at least MinStreamSize bytes, so it lives in regular sectors). Throws platform::IoError when the
// device refuses the bytes or the stream is too large for the container.
void writeCompoundFile(QIODevice& out, const QString& name, const QByteArray& data);

}  // namespace platform::xls
