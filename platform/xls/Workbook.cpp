#include "platform/xls/Workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Errors.h"
#include "platform/text/SystemError.h"
#include "platform/xls/CompoundFile.h"

namespace platform::xls {
namespace {

// Record ids.
constexpr quint16 BofId = 0x0809;
constexpr quint16 EofId = 0x000A;
constexpr quint16 CodepageId = 0x0042;
constexpr quint16 Window1Id = 0x003D;
constexpr quint16 FontId = 0x0031;
constexpr quint16 XfId = 0x00E0;
constexpr quint16 StyleId = 0x0293;
constexpr quint16 BoundsheetId = 0x0085;
constexpr quint16 SstId = 0x00FC;
constexpr quint16 ContinueId = 0x003C;
constexpr quint16 ExtSstId = 0x00FF;
constexpr quint16 DimensionsId = 0x0200;
constexpr quint16 NumberId = 0x0203;
constexpr quint16 LabelSstId = 0x00FD;
constexpr quint16 BoolErrId = 0x0205;
constexpr quint16 Window2Id = 0x023E;

// Readers reject record bodies longer than this; longer data goes on in CONTINUE records.
constexpr qsizetype MaxRecordBody = 8224;
// Every cell uses the one cell XF after the fifteen style XFs.
constexpr quint16 CellXf = 15;
// Text is always stored as UTF-16 (the "high byte" flag), never compressed to Latin-1.
constexpr quint8 Utf16Flag = 0x01;
constexpr quint8 NumError = 0x24;  // #NUM!

// The growing Workbook stream: little-endian fields and records whose length is filled in on close.
class Stream {
  public:
    QByteArray bytes;

    qsizetype size() const { return bytes.size(); }

    void u8(quint8 v) { bytes.append(char(v)); }
    void u16(quint16 v) { append<quint16>(v); }
    void u32(quint32 v) { append<quint32>(v); }
    void f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        append<quint64>(bits);
    }
    void utf16(const QChar* chars, qsizetype count) {
        const qsizetype at = bytes.size();
        bytes.resize(at + 2 * count);
        qToLittleEndian<quint16>(chars, count, bytes.data() + at);
    }
    void put32(qsizetype at, quint32 v) { qToLittleEndian(v, bytes.data() + at); }

    void begin(quint16 id) {
        m_record = bytes.size();
        u16(id);
        u16(0);
    }
    void end() {
        const qsizetype length = bodySize();
        Q_ASSERT(length <= MaxRecordBody);
        qToLittleEndian(quint16(length), bytes.data() + m_record + 2);
    }
    qsizetype recordStart() const { return m_record; }
    qsizetype bodySize() const { return bytes.size() - m_record - 4; }
    qsizetype room() const { return MaxRecordBody - bodySize(); }

  private:
    template <typename T>
    void append(T v) {
        char raw[sizeof(T)];
        qToLittleEndian(v, raw);
        bytes.append(raw, sizeof(T));
    }

    qsizetype m_record = 0;
};

void bof(Stream& s, quint16 type) {
    s.begin(BofId);
    s.u16(0x0600);  // BIFF8
    s.u16(type);
    s.u16(0x0DBB);  // build
    s.u16(0x07CC);  // year
    s.u32(0);       // file history
    s.u32(0x0006);  // lowest version that can read the file: BIFF8
    s.end();
}

void eof(Stream& s) {
    s.begin(EofId);
    s.end();
}

void globalsPreamble(Stream& s) {
    s.begin(CodepageId);
    s.u16(1200);  // UTF-16
    s.end();

    s.begin(Window1Id);
    for (quint16 v : {0x0000, 0x0000, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258}) s.u16(v);
    s.end();

    // Font index 4 does not exist in this format: five records are fonts 0-3 and 5.
    const QString face = QStringLiteral("Arial");
    for (int i = 0; i < 5; ++i) {
        s.begin(FontId);
        s.u16(200);     // 10 pt in twips
        s.u16(0);       // no italic, strike-out...
        s.u16(0x7FFF);  // automatic colour
        s.u16(400);     // normal weight
        s.u16(0);       // no super/subscript
        s.u8(0);        // no underline
        s.u8(0);        // family
        s.u8(0);        // character set
        s.u8(0);
        s.u8(quint8(face.size()));
        s.u8(Utf16Flag);
        s.utf16(face.constData(), face.size());
        s.end();
    }

    // Fifteen style XFs (Normal and the built-in ones readers expect), then the one cell XF.
    for (int i = 0; i <= int(CellXf); ++i) {
        const bool style = i < int(CellXf);
        s.begin(XfId);
        s.u16(0);                         // font
        s.u16(0);                         // number format: General
        s.u16(style ? 0xFFF5 : 0x0001);   // locked; style XFs have no parent, the cell XF inherits Normal
        s.u8(0x20);                       // general horizontal alignment, bottom vertical
        s.u8(0);                          // no rotation
        s.u8(0);                          // no indent
        s.u8(style && i > 0 ? 0xF4 : 0);  // attribute groups as Excel marks them in built-in styles
        s.u32(0);                         // no borders
        s.u32(0);
        s.u16(0x20C0);  // pattern colours: system foreground and background
        s.end();
    }

    s.begin(StyleId);
    s.u16(0x8000);  // built-in style on XF 0
    s.u8(0);        // Normal
    s.u8(0xFF);
    s.end();
}

// Writes the BOUNDSHEET record and returns where its sheet offset goes once the sheet's place is known.
qsizetype boundsheet(Stream& s, const QString& name) {
    s.begin(BoundsheetId);
    const qsizetype offsetAt = s.size();
    s.u32(0);
    s.u8(0);  // visible
    s.u8(0);  // worksheet
    s.u8(quint8(name.size()));
    s.u8(Utf16Flag);
    s.utf16(name.constData(), name.size());
    s.end();
    return offsetAt;
}

// How many UTF-16 units of `text` from `from` fit in `room` bytes, keeping surrogate pairs together so
// that readers decoding record by record never see half a character.
qsizetype unitsThatFit(const QString& text, qsizetype from, qsizetype room) {
    qsizetype n = std::min(room / 2, text.size() - from);
    if (n > 0 && from + n < text.size() && text.at(from + n - 1).isHighSurrogate()) --n;
    return n;
}

// The shared string table, continued in CONTINUE records. A string's header (length and flags) never
// straddles two records; when its characters do, the continuation starts with a fresh flags byte.
// EXTSST then points into the table every `perBucket` strings.
void sst(Stream& s, const std::vector<const QString*>& strings, quint32 references) {
    const quint32 count = quint32(strings.size());
    const quint32 perBucket = std::max<quint32>(8, (count + 127) / 128);
    struct Bucket {
        quint32 streamPos;
        quint16 recordOffset;
    };
    std::vector<Bucket> buckets;
    buckets.reserve((count + perBucket - 1) / perBucket);

    s.begin(SstId);
    s.u32(references);
    s.u32(count);
    for (quint32 i = 0; i < count; ++i) {
        const QString& text = *strings[i];
        const qsizetype firstChar = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
        if (s.room() < 3 + 2 * firstChar) {
            s.end();
            s.begin(ContinueId);
        }
        if (i % perBucket == 0) buckets.push_back({quint32(s.size()), quint16(s.size() - s.recordStart())});
        s.u16(quint16(text.size()));
        s.u8(Utf16Flag);
        for (qsizetype done = 0;;) {
            const qsizetype n = unitsThatFit(text, done, s.room());
            s.utf16(text.constData() + done, n);
            done += n;
            if (done == text.size()) break;
            s.end();
            s.begin(ContinueId);
            s.u8(Utf16Flag);
        }
    }
    s.end();

    s.begin(ExtSstId);
    s.u16(quint16(perBucket));
    for (const Bucket& b : buckets) {
        s.u32(b.streamPos);
        s.u16(b.recordOffset);
        s.u16(0);
    }
    s.end();
}

QString validSheetName(const QString& wanted) {
    QString name = wanted.left(31);
    for (QChar& c : name)
        if (QStringView(u":\\/?*[]").contains(c)) c = u'_';
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

void checkPlace(int row, int column) {
    if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns)
        throw IoError(
            QCoreApplication::translate("platform::xls::Workbook",
                                        "Cannot put a cell in row %1, column %2: an Excel 97-2003 sheet "
                                        "holds at most %3 rows and %4 columns.")
                .arg(row + 1)
                .arg(column + 1)
                .arg(MaxRows)
                .arg(MaxColumns));
}

}  // namespace

Workbook::Workbook(const QString& sheetName) : m_sheetName(validSheetName(sheetName)) {}

Workbook::Value& Workbook::slot(int row, int column) {
    checkPlace(row, column);
    if (std::size_t(row) >= m_rows.size()) m_rows.resize(std::size_t(row) + 1);
    std::vector<Value>& cells = m_rows[std::size_t(row)];
    if (std::size_t(column) >= cells.size()) cells.resize(std::size_t(column) + 1);
    return cells[std::size_t(column)];
}

void Workbook::setCell(int row, int column, double value) { slot(row, column) = value; }

void Workbook::setCell(int row, int column, const QString& text) {
    if (text.isEmpty()) {
        clearCell(row, column);
        return;
    }
    if (text.size() > MaxTextLength)
        throw IoError(QCoreApplication::translate("platform::xls::Workbook",
                                                  "The text in row %1, column %2 has %3 characters; an Excel "
                                                  "97-2003 cell holds at most %4.")
                          .arg(row + 1)
                          .arg(column + 1)
                          .arg(text.size())
                          .arg(MaxTextLength));
    slot(row, column) = text;
}

void Workbook::clearCell(int row, int column) {
    checkPlace(row, column);
    if (std::size_t(row) < m_rows.size() && std::size_t(column) < m_rows[std::size_t(row)].size())
        m_rows[std::size_t(row)][std::size_t(column)] = std::monostate{};
}

int Workbook::rowCount() const {
    for (std::size_t r = m_rows.size(); r > 0; --r)
        for (const Value& v : m_rows[r - 1])
            if (!std::holds_alternative<std::monostate>(v)) return int(r);
    return 0;
}

QByteArray Workbook::workbookStream() const {
    // The table of distinct strings, in order of first use, and each text cell's index into it.
    QHash<QString, quint32> indexOf;
    std::vector<const QString*> strings;
    std::vector<quint32> textCells;
    int firstRow = MaxRows, lastRow = -1, firstColumn = MaxColumns, lastColumn = -1;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const std::vector<Value>& cells = m_rows[r];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (std::holds_alternative<std::monostate>(cells[c])) continue;
            firstRow = std::min(firstRow, int(r));
            lastRow = int(r);
            firstColumn = std::min(firstColumn, int(c));
            lastColumn = std::max(lastColumn, int(c));
            if (const QString* text = std::get_if<QString>(&cells[c])) {
                auto it = indexOf.constFind(*text);
                if (it == indexOf.cend()) {
                    it = indexOf.insert(*text, quint32(strings.size()));
                    strings.push_back(text);
                }
                textCells.push_back(*it);
            }
        }
    }

    Stream s;
    s.bytes.reserve(4096 + qsizetype(textCells.size()) * 14 + qsizetype(strings.size()) * 16);
    bof(s, 0x0005);
    globalsPreamble(s);
    const qsizetype sheetOffsetAt = boundsheet(s, m_sheetName);
    sst(s, strings, quint32(textCells.size()));
    eof(s);

    s.put32(sheetOffsetAt, quint32(s.size()));
    bof(s, 0x0010);
    s.begin(DimensionsId);
    if (lastRow < 0) firstRow = firstColumn = 0;  // an empty sheet spans nothing
    s.u32(quint32(firstRow));
    s.u32(quint32(lastRow + 1));
    s.u16(quint16(firstColumn));
    s.u16(quint16(lastColumn + 1));
    s.u16(0);
    s.end();

    auto nextText = textCells.cbegin();
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const std::vector<Value>& cells = m_rows[r];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const Value& v = cells[c];
            if (std::holds_alternative<std::monostate>(v)) continue;
            const double* number = std::get_if<double>(&v);
            const bool error = number && !std::isfinite(*number);
            s.begin(number ? (error ? BoolErrId : NumberId) : LabelSstId);
            s.u16(quint16(r));
            s.u16(quint16(c));
            s.u16(CellXf);
            if (error) {
                s.u8(NumError);
                s.u8(1);
            } else if (number) {
                s.f64(*number);
            } else {
                s.u32(*nextText++);
            }
            s.end();
        }
    }

    s.begin(Window2Id);
    s.u16(0x06B6);  // grid, headers, zeros, default grid colour, outline symbols, selected, active
    s.u16(0);       // top row
    s.u16(0);       // left column
    s.u16(0x40);    // grid colour: automatic
    for (int i = 0; i < 5; ++i) s.u16(0);  // zoom factors left at their defaults
    s.end();
    eof(s);

    // Trailing zero bytes read as nothing after the sheet's EOF.
    if (s.size() < MinStreamSize) s.bytes.append(MinStreamSize - s.size(), '\0');
    return std::move(s.bytes);
}

void Workbook::write(QIODevice& out) const {
    writeCompoundFile(out, QStringLiteral("Workbook"), workbookStream());
}

void Workbook::save(const QString& path) const {
    const auto failure = [&path](const QString& reason) {
        return IoError(
            QCoreApplication::translate("platform::xls::Workbook", "Cannot save the workbook %1: %2.")
                .arg(QDir::toNativeSeparators(path), text::systemErrorText(reason)));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw failure(file.errorString());
    try {
        write(file);
    } catch (const IoError& e) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : e.message();
        file.cancelWriting();
        throw failure(reason);
    }
    if (!file.commit()) throw failure(file.errorString());
}

}  // namespace platform::xls
