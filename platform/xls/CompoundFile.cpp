/*
 * Writes a version-3 compound file holding one stream. It consists of a 512-byte header, the
 * stream's sectors padded to a whole sector, one directory sector, the FAT, then any DIFAT
 * sectors. Layout fixes every sector number first, so the header, directory, FAT and DIFAT buffers
 * can all be filled before writeAll sends them in file order. Sector n starts at file offset 512 *
 * (n + 1). A refused write throws IoError after part of the file is already out.
 */
#include "platform/xls/CompoundFile.h"

#include <QCoreApplication>
#include <QtEndian>
#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "platform/Errors.h"
#include "platform/text/SystemError.h"

namespace platform::xls {
namespace {

constexpr qsizetype SectorSize = 512;
constexpr quint32 IdsPerSector = SectorSize / 4;
constexpr quint32 HeaderDifatEntries = 109;
// A DIFAT sector's last entry links to the next DIFAT sector.
constexpr quint32 DifatEntriesPerSector = IdsPerSector - 1;

constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;

// Rounds the quotient up: ceilDiv(1025, 512) is 3.
constexpr quint32 ceilDiv(quint64 a, quint64 b) { return quint32((a + b - 1) / b); }

void put16(QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// QIODevice::write may accept fewer bytes than asked, so the loop resends the rest. A result of 0
// or -1 throws, using the device's error string or a fallback text.
void writeAll(QIODevice& out, const char* data, qsizetype size) {
    while (size > 0) {
        const qint64 n = out.write(data, size);
        if (n <= 0) {
            const QString reason = out.errorString();
            throw IoError(
                QCoreApplication::translate("platform::xls::Workbook", "Cannot write the workbook: %1.")
                    .arg(reason.isEmpty() ? QCoreApplication::translate("platform::xls::Workbook",
                                                                        "the device accepts no more data")
                                          : text::systemErrorText(reason)));
        }
        data += n;
        size -= n;
    }
}

void writeAll(QIODevice& out, const QByteArray& bytes) { writeAll(out, bytes.constData(), bytes.size()); }

// Where everything goes: the stream first, then one directory sector, the FAT, and the DIFAT sectors
// needed once the FAT outgrows the 109 slots in the header.
struct Layout {
    quint32 streamSectors = 0;
    quint32 directory = 0;
    quint32 firstFat = 0;
    quint32 fatCount = 0;
    quint32 firstDifat = 0;
    quint32 difatCount = 0;

    explicit Layout(quint64 streamSize) {
        streamSectors = ceilDiv(streamSize, SectorSize);
        directory = streamSectors;
        firstFat = directory + 1;
        // The FAT has to map its own sectors and the DIFAT's too: grow it until it covers everything.
        for (;;) {
            difatCount = fatCount > HeaderDifatEntries
                             ? ceilDiv(fatCount - HeaderDifatEntries, DifatEntriesPerSector)
                             : 0;
            const quint32 needed = ceilDiv(quint64(firstFat) + fatCount + difatCount, IdsPerSector);
            if (needed <= fatCount) break;
            fatCount = needed;
        }
        firstDifat = firstFat + fatCount;
    }
};

QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
    QByteArray e(128, '\0');
    // At most 31 UTF-16 units fill 62 bytes, and the zero-filled entry supplies the terminator.
    for (qsizetype i = 0; i < name.size(); ++i) put16(e, 2 * i, name.at(i).unicode());
    put16(e, 64, quint16((name.size() + 1) * 2));  // byte length including the terminating zero
    e[66] = char(type);
    e[67] = 1;  // black: a tree of one node per level is trivially a valid red-black tree
    put32(e, 68, NoStream);
    put32(e, 72, NoStream);
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

QByteArray unusedDirectoryEntry() {
    QByteArray e(128, '\0');
    put32(e, 68, NoStream);
    put32(e, 72, NoStream);
    put32(e, 76, NoStream);
    return e;
}

}  // namespace

void writeCompoundFile(QIODevice& out, const QString& name, const QByteArray& data) {
    // The 64-byte name field holds 31 units plus the terminating zero.
    if (name.isEmpty() || name.size() > 31) throw std::invalid_argument("compound file stream name length");
    if (data.size() < MinStreamSize)
        throw std::invalid_argument("compound file stream below the mini-stream cutoff");
    // The directory entry stores the stream size in 32 bits.
    if (quint64(data.size()) > std::numeric_limits<quint32>::max())
        throw IoError(QCoreApplication::translate("platform::xls::Workbook",
                                                  "The workbook is too large for an Excel 97-2003 file."));

    const Layout layout(quint64(data.size()));

    QByteArray header(SectorSize, '\0');
    static constexpr unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(signature), std::end(signature), header.begin());
    put16(header, 24, 0x003E);  // minor version
    put16(header, 26, 0x0003);  // major version 3: 512-byte sectors
    put16(header, 28, 0xFFFE);  // little-endian
    put16(header, 30, 9);       // sector size 2^9
    put16(header, 32, 6);       // mini sector size 2^6
    put32(header, 44, layout.fatCount);
    put32(header, 48, layout.directory);
    put32(header, 56, quint32(MinStreamSize));
    put32(header, 60, EndOfChain);  // no mini FAT
    put32(header, 68, layout.difatCount ? layout.firstDifat : EndOfChain);
    put32(header, 72, layout.difatCount);
    // The header lists the first 109 FAT sector numbers; the unused slots are marked free.
    for (quint32 i = 0; i < HeaderDifatEntries; ++i)
        put32(header, 76 + 4 * i, i < layout.fatCount ? layout.firstFat + i : FreeSector);

    QByteArray directory;
    directory.reserve(SectorSize);
    // The root storage's child is entry 1, the stream, whose chain starts at sector 0.
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    directory += directoryEntry(name, 2, NoStream, 0, quint32(data.size()));
    // Four 128-byte entries fill the single 512-byte directory sector exactly.
    directory += unusedDirectoryEntry();
    directory += unusedDirectoryEntry();

    QByteArray fat(qsizetype(layout.fatCount) * SectorSize, '\xFF');  // FreeSector everywhere
    // MinStreamSize guarantees at least 8 stream sectors, so streamSectors - 1 never wraps. Each
    // sector links to the next, and the last one ends the chain.
    for (quint32 i = 0; i + 1 < layout.streamSectors; ++i) put32(fat, 4 * qsizetype(i), i + 1);
    put32(fat, 4 * qsizetype(layout.streamSectors - 1), EndOfChain);
    put32(fat, 4 * qsizetype(layout.directory), EndOfChain);
    for (quint32 i = 0; i < layout.fatCount; ++i) put32(fat, 4 * qsizetype(layout.firstFat + i), FatSector);
    for (quint32 i = 0; i < layout.difatCount; ++i)
        put32(fat, 4 * qsizetype(layout.firstDifat + i), DifatSector);

    QByteArray difat(qsizetype(layout.difatCount) * SectorSize, '\xFF');
    // FAT number i beyond the header's 109 goes into DIFAT sector k / 127, slot k % 127. For i =
    // 236, k is 127, which gives sector 1, slot 0, byte 512.
    for (quint32 i = HeaderDifatEntries; i < layout.fatCount; ++i) {
        const quint32 k = i - HeaderDifatEntries;
        put32(difat, 4 * qsizetype((k / DifatEntriesPerSector) * IdsPerSector + k % DifatEntriesPerSector),
              layout.firstFat + i);
    }
    // Slot 127 of each DIFAT sector links to the next DIFAT sector; the last one ends the chain.
    for (quint32 s = 0; s < layout.difatCount; ++s)
        put32(difat, 4 * qsizetype(s * IdsPerSector + DifatEntriesPerSector),
              s + 1 < layout.difatCount ? layout.firstDifat + s + 1 : EndOfChain);

    writeAll(out, header);
    writeAll(out, data);
    // Zero padding puts the directory on a sector boundary: a 5000-byte stream takes 10 sectors
    // plus 120 padding bytes.
    writeAll(out, QByteArray(qsizetype(layout.streamSectors) * SectorSize - data.size(), '\0'));
    writeAll(out, directory);
    writeAll(out, fat);
    writeAll(out, difat);
}

}  // namespace platform::xls
