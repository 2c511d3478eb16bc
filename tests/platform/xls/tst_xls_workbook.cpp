// The workbook writer checked from outside: every file is read back by xlrd and by a strict walk of
// its container and records (xls_probe.py), never by our own code.
#include <sys/resource.h>
#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <limits>
#include <variant>

#include "XlsFixtures.h"
#include "XlsProbe.h"
#include "platform/Errors.h"
#include "platform/xls/Workbook.h"

using platform::IoError;
using platform::xls::Workbook;
using xls_probe::probe;

namespace {

// xlrd's cell types.
constexpr int Text = 1;
constexpr int Number = 2;
constexpr int Error = 5;
// The code xlrd reports for an error cell holding #NUM!, which the NaN and infinity row expects as
// the cell's value.
constexpr int NumErrorCode = 0x24;

// One setCell call to replay in readsBackCells; the variant's alternative selects the double or
// QString overload, and an empty QString is still a call that clears the cell.
struct Put {
    int row;
    int column;
    std::variant<double, QString> value;
};
using Puts = QList<Put>;

// What failedSaveLeavesNoFile creates at the target's first path component before saving; None
// creates nothing, so the path fails on its own.
enum class Obstacle { None, Folder, File, ReadOnlyFolder };

// Builds a cell in the probe's [row, column, type, value] shape; tests compare these with the
// report as compact JSON text, so order and types must match exactly.
QJsonArray cell(int row, int column, int type, const QJsonValue& value) { return {row, column, type, value}; }

// Saves the workbook and returns the error message, or an empty string when saving succeeded.
QString saveError(const Workbook& book, const QString& path) {
    // Only IoError is caught; any other exception leaves the test function and fails the test.
    try {
        book.save(path);
    } catch (const IoError& e) {
        return e.message();
    }
    return {};
}

// Hidden and system entries are listed too, so any extra file a save leaves behind changes the
// result; "." and ".." are left out, so an empty folder gives an empty list.
QStringList entriesOf(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    // A missing or unreadable file yields empty bytes, which then fail a comparison with the
    // earlier content instead of aborting the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes bytes until a budget is spent, then fails the way a full disk does.
class FullDevice : public QIODevice {
  public:
    // Opened at construction so the writer can write at once; a budget of 0 makes the very first
    // write fail.
    explicit FullDevice(qint64 budget) : m_budget(budget) { open(QIODevice::WriteOnly); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Partial writes are accepted: with a budget of 512 and a 1000-byte write, 512 is returned,
    // and the next write returns -1 with the error string set.
    qint64 writeData(const char*, qint64 length) override {
        if (m_budget == 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 taken = std::min(length, m_budget);
        m_budget -= taken;
        return taken;
    }

  private:
    qint64 m_budget;
};

// Lowers the largest file this process may write, so a real file write fails halfway.
class FileSizeLimit {
  public:
    // SIGXFSZ is ignored before the limit drops, so a write past the limit fails with an error
    // instead of killing the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        // The old limit returns before the old handler, so no write can raise SIGXFSZ while the
        // default handler is back.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace

// Needed so QTest::addColumn and QFETCH accept these two types as data columns.
Q_DECLARE_METATYPE(Puts)
Q_DECLARE_METATYPE(Obstacle)

class TestXlsWorkbook : public QObject {
    Q_OBJECT

  private slots:
    void readsBackCells_data();
    void readsBackCells();
    void stringsMeetRecordBoundaries_data();
    void stringsMeetRecordBoundaries();
    void largeSheets_data();
    void largeSheets();
    void sheetName_data();
    void sheetName();
    void rejectsPlacesOutsideTheSheet_data();
    void rejectsPlacesOutsideTheSheet();
    void rejectsOverlongText();
    void writesFiveThousandRows();
    void writeReportsDeviceFailure_data();
    void writeReportsDeviceFailure();
    void saveReplacesEarlierFile();
    void failedSaveLeavesNoFile_data();
    void failedSaveLeavesNoFile();
    void failedSaveKeepsEarlierFile_data();
    void failedSaveKeepsEarlierFile();
};

// Puts are replayed in order; expected lists cells in the probe's order, row by row as the
// far-corner row shows; distinctStrings is checked against sstUnique and rows against both
// rowCount and the probe.
void TestXlsWorkbook::readsBackCells_data() {
    QTest::addColumn<Puts>("puts");
    QTest::addColumn<QJsonArray>("expected");
    QTest::addColumn<int>("distinctStrings");
    QTest::addColumn<int>("rows");

    QTest::newRow("Cyrillic captions") << Puts{{0, 0, QStringLiteral("Удобрение")},
                                               {0, 1, QStringLiteral("Азот (N), мг/л")},
                                               {0, 2, QStringLiteral("Ёмкость «А», ‰")},
                                               {1, 0, QStringLiteral("Кальциевая селитра")}}
                                       << QJsonArray{cell(0, 0, Text, QStringLiteral("Удобрение")),
                                                     cell(0, 1, Text, QStringLiteral("Азот (N), мг/л")),
                                                     cell(0, 2, Text, QStringLiteral("Ёмкость «А», ‰")),
                                                     cell(1, 0, Text, QStringLiteral("Кальциевая селитра"))}
                                       << 4 << 2;

    // Values whose bits must survive the round trip: 0.1 + 0.2 is not 0.3, the largest and
    // smallest subnormal doubles, and a literal with more digits than a double keeps.
    const double numbers[] = {0.0313,
                              210.1476,
                              -12.5,
                              0.1 + 0.2,
                              1e-300,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(),
                              123456789.123456789};
    Puts numberPuts;
    QJsonArray numberCells;
    for (int i = 0; i < int(std::size(numbers)); ++i) {
        numberPuts << Put{i, 3, numbers[i]};
        numberCells << cell(i, 3, Number, numbers[i]);
    }
    // No text is written, so the table holds 0 strings; each number sits in its own row of column
    // 3, giving 8 rows.
    QTest::newRow("numbers keep every bit") << numberPuts << numberCells << 0 << int(std::size(numbers));

    // Both a null and an empty QString leave no cell; rows is 3 because row 2 holds a number, and
    // only "Бор" reaches the string table.
    QTest::newRow("empty text writes no cell")
        << Puts{{0, 0, QString()}, {0, 1, QStringLiteral("Бор")}, {1, 1, QStringLiteral("")}, {2, 0, 1.0}}
        << QJsonArray{cell(0, 1, Text, QStringLiteral("Бор")), cell(2, 0, Number, 1.0)} << 1 << 3;

    // The last put wins even when it changes the cell's type, and an empty text removes (0, 2);
    // only "новое" counts as a distinct string.
    QTest::newRow("a later value replaces an earlier one")
        << Puts{{0, 0, QStringLiteral("старое")},
                {0, 0, 5.0},
                {0, 1, 1.0},
                {0, 1, QStringLiteral("новое")},
                {0, 2, QStringLiteral("убрать")},
                {0, 2, QString()}}
        << QJsonArray{cell(0, 0, Number, 5.0), cell(0, 1, Text, QStringLiteral("новое"))} << 1 << 1;

    // The same caption in 100 rows must be stored once in the shared string table.
    Puts repeated;
    QJsonArray repeatedCells;
    for (int r = 0; r < 100; ++r) {
        repeated << Put{r, 0, QStringLiteral("Кальций")};
        repeatedCells << cell(r, 0, Text, QStringLiteral("Кальций"));
    }
    QTest::newRow("repeated captions share one string") << repeated << repeatedCells << 1 << 100;

    QTest::newRow("NaN and infinities become #NUM!")
        << Puts{{0, 0, std::nan("")},
                {0, 1, std::numeric_limits<double>::infinity()},
                {0, 2, -std::numeric_limits<double>::infinity()}}
        << QJsonArray{cell(0, 0, Error, NumErrorCode), cell(0, 1, Error, NumErrorCode),
                      cell(0, 2, Error, NumErrorCode)}
        << 0 << 1;

    // The emoji and the mathematical letter are surrogate pairs in QString; tabs and line breaks
    // must come back unchanged.
    QTest::newRow("characters beyond the BMP, tabs and line breaks")
        << Puts{{0, 0, QStringLiteral("🌱 рост 𝑥²")}, {1, 0, QStringLiteral("таб\tи\nперенос")}}
        << QJsonArray{cell(0, 0, Text, QStringLiteral("🌱 рост 𝑥²")),
                      cell(1, 0, Text, QStringLiteral("таб\tи\nперенос"))}
        << 2 << 2;

    // An empty workbook must still save as a file the probe reads without problems.
    QTest::newRow("nothing at all") << Puts{} << QJsonArray{} << 0 << 0;

    // Row 65535 and column 255 are the highest places the sheet allows; (0, 0) is put second but
    // is read back first.
    QTest::newRow("far corner of the sheet")
        << Puts{{65535, 255, QStringLiteral("угол")}, {0, 0, 1.0}}
        << QJsonArray{cell(0, 0, Number, 1.0), cell(65535, 255, Text, QStringLiteral("угол"))} << 1 << 65536;
}

void TestXlsWorkbook::readsBackCells() {
    QFETCH(Puts, puts);
    QFETCH(QJsonArray, expected);
    QFETCH(int, distinctStrings);
    QFETCH(int, rows);

    Workbook book;
    // rowCount is checked before saving, so it reflects setCell alone.
    for (const Put& p : puts) std::visit([&](const auto& v) { book.setCell(p.row, p.column, v); }, p.value);
    QCOMPARE(book.rowCount(), rows);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xls"));
    book.save(path);
    const QJsonObject report = probe(path);
    VERIFY_CLEAN(report);
    QCOMPARE(QJsonDocument(report.value(QStringLiteral("cells")).toArray()).toJson(QJsonDocument::Compact),
             QJsonDocument(expected).toJson(QJsonDocument::Compact));
    QCOMPARE(report.value(QStringLiteral("rows")).toInt(), rows);
    QCOMPARE(report.value(QStringLiteral("sstUnique")).toInt(), distinctStrings);
}

// The shared string table fills records of at most 8224 bytes. Filler strings leave exactly `room`
// bytes in the first record; the next string must then keep its three-byte header whole, and a
// character (a surrogate pair counting as one) must never be cut between two records.
void TestXlsWorkbook::stringsMeetRecordBoundaries_data() {
    QTest::addColumn<QStringList>("fillers");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("nextStartsInContinue");

    const QString sprout = QStringLiteral("🌱");
    const QList<std::pair<const char*, QString>> nexts = {
        {"short", QStringLiteral("Бор")},
        {"long", QString(5000, u'Ж')},
        {"surrogate pairs", sprout.repeated(3000)},
        {"pairs after one unit", QStringLiteral("ж") + sprout.repeated(3000)},
    };
    // Each filler is written as its own cell in row 0, so fillers take distinct string-table
    // entries.
    const auto filler = [](int length) { return QString(length, u'ф'); };
    for (int room = 0; room <= 8; ++room) {
        // Each string takes 3 + 2n bytes after the table's 8-byte head: one filler leaves an odd
        // room, two leave an even one.
        const QStringList fillers = room % 2 ? QStringList{filler((8213 - room) / 2)}
                                             : QStringList{filler(100), filler((8210 - room) / 2 - 100)};
        for (const auto& [kind, next] : nexts) {
            // A leading high surrogate needs its low half in the same record, so the first
            // character then takes 4 bytes, not 2.
            const int firstCharBytes = next.at(0).isHighSurrogate() ? 4 : 2;
            // The next string moves to a CONTINUE record when its header and first character do
            // not fit: with room 4, "Бор" needs 3 + 2 = 5 bytes and moves; with room 5 it stays.
            QTest::addRow("%d bytes left, %s", room, kind) << fillers << next << (room < 3 + firstCharBytes);
        }
    }
}

void TestXlsWorkbook::stringsMeetRecordBoundaries() {
    QFETCH(QStringList, fillers);
    QFETCH(QString, next);
    QFETCH(bool, nextStartsInContinue);

    Workbook book;
    for (int i = 0; i < fillers.size(); ++i) book.setCell(0, i, fillers.at(i));
    book.setCell(1, 0, next);
    // A string after the split one shows whether the reader's position is still right once the
    // split string ends.
    book.setCell(2, 0, QStringLiteral("после"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xls"));
    book.save(path);
    const QJsonObject report = probe(path);
    VERIFY_CLEAN(report);

    // One entry per string-table string; its first item is the record the string starts in, 0
    // being the first record.
    const QJsonArray starts = report.value(QStringLiteral("stringStarts")).toArray();
    QCOMPARE(starts.size(), fillers.size() + 2);
    const int nextRecord = starts.at(fillers.size()).toArray().at(0).toInt();
    QCOMPARE(nextRecord != 0, nextStartsInContinue);

    const QJsonArray cells = report.value(QStringLiteral("cells")).toArray();
    QCOMPARE(cells.size(), fillers.size() + 2);
    // Cells come back row by row, so the string from row 1 sits right after the fillers' cells;
    // item 3 is its value.
    QCOMPARE(cells.at(fillers.size()).toArray().at(3).toString(), next);
    QCOMPARE(cells.last().toArray().at(3).toString(), QStringLiteral("после"));
}

void TestXlsWorkbook::largeSheets_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("textLength");
    QTest::addColumn<int>("longRows");
    QTest::addColumn<int>("minContinues");
    QTest::addColumn<int>("minFatSectors");
    QTest::addColumn<int>("minDifatSectors");

    // Lower bounds only; the file must at least reach these counts of CONTINUE records, FAT and
    // DIFAT sectors.
    QTest::newRow("20,000 rows of distinct strings") << 20000 << 40 << 0 << 50 << 2 << 0;
    // 115 strings of 32,767 characters make a stream of over 7 MB: more FAT sectors than the
    // header can list.
    QTest::newRow("longest strings past the header's FAT list") << 115 << 0 << 115 << 900 << 110 << 1;
    // Fills every row the format allows, with 20-character text and a number in each.
    QTest::newRow("every row the format has") << platform::xls::MaxRows << 20 << 0 << 100 << 20 << 0;
}

void TestXlsWorkbook::largeSheets() {
    QFETCH(int, rows);
    QFETCH(int, textLength);
    QFETCH(int, longRows);
    QFETCH(int, minContinues);
    QFETCH(int, minFatSectors);
    QFETCH(int, minDifatSectors);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xls"));
    xls_fixtures::largeWorkbook(rows, textLength, longRows).save(path);
    const QJsonObject report = probe(path);
    VERIFY_CLEAN(report);

    QVERIFY(report.value(QStringLiteral("continueRecords")).toInt() >= minContinues);
    QVERIFY(report.value(QStringLiteral("fatSectors")).toInt() >= minFatSectors);
    QVERIFY(report.value(QStringLiteral("difatSectors")).toInt() >= minDifatSectors);
    QCOMPARE(report.value(QStringLiteral("rows")).toInt(), rows);

    const QJsonArray cells = report.value(QStringLiteral("cells")).toArray();
    QCOMPARE(cells.size(), 2 * rows);
    for (int r = 0; r < rows; ++r) {
        // Each row yields a text cell then a number cell, at indexes 2r and 2r + 1.
        const QJsonArray text = cells.at(2 * r).toArray();
        const QJsonArray number = cells.at(2 * r + 1).toArray();
        const QString want =
            xls_fixtures::rowText(r, r < longRows ? platform::xls::MaxTextLength : textLength);
        // The first wrong row ends the test; its text cell is cut to 200 bytes so a
        // 32,767-character string does not flood the log.
        if (text != cell(r, 0, Text, want) || number != cell(r, 1, Number, xls_fixtures::rowNumber(r)))
            QFAIL(qPrintable(
                QStringLiteral("row %1 reads back as %2 and %3")
                    .arg(r)
                    .arg(QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Compact).left(200)),
                         QString::fromUtf8(QJsonDocument(number).toJson(QJsonDocument::Compact)))));
    }
}

void TestXlsWorkbook::sheetName_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Cyrillic") << QStringLiteral("Раствор №1") << QStringLiteral("Раствор №1");
    QTest::newRow("characters a tab cannot show")
        << QStringLiteral("a/b\\c:d?e*f[g]h") << QStringLiteral("a_b_c_d_e_f_g_h");
    // Names are cut to 31 characters.
    QTest::newRow("too long") << QString(40, u'Я') << QString(31, u'Я');
    QTest::newRow("empty") << QString() << QStringLiteral("Sheet1");
}

void TestXlsWorkbook::sheetName() {
    QFETCH(QString, given);
    QFETCH(QString, expected);

    Workbook book(given);
    book.setCell(0, 0, 1.0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xls"));
    book.save(path);
    const QJsonObject report = probe(path);
    VERIFY_CLEAN(report);
    QCOMPARE(report.value(QStringLiteral("sheetName")).toString(), expected);
}

void TestXlsWorkbook::rejectsPlacesOutsideTheSheet_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("row past the last") << 65536 << 0;
    QTest::newRow("negative row") << -1 << 0;
    QTest::newRow("column past the last") << 0 << 256;
    QTest::newRow("negative column") << 0 << -1;
}

void TestXlsWorkbook::rejectsPlacesOutsideTheSheet() {
    QFETCH(int, row);
    QFETCH(int, column);

    Workbook book;
    QVERIFY_THROWS_EXCEPTION(IoError, book.setCell(row, column, 1.0));
    QVERIFY_THROWS_EXCEPTION(IoError, book.setCell(row, column, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(IoError, book.clearCell(row, column));
    // The throw is already proven above; the message must name 65536 even when only the column is
    // out of range.
    try {
        book.setCell(row, column, 1.0);
    } catch (const IoError& e) {
        QVERIFY2(e.message().contains(QLatin1String("65536")), qPrintable(e.message()));
    }
    // Rejected calls must leave the workbook with no rows.
    QCOMPARE(book.rowCount(), 0);
}

void TestXlsWorkbook::rejectsOverlongText() {
    Workbook book;
    // One character past the longest text a cell may hold.
    QVERIFY_THROWS_EXCEPTION(IoError, book.setCell(0, 0, QString(platform::xls::MaxTextLength + 1, u'ж')));
    QCOMPARE(book.rowCount(), 0);
}

void TestXlsWorkbook::writesFiveThousandRows() {
    QStringList captions;
    for (int r = 0; r < 5000; ++r) captions << QStringLiteral("Удобрение номер %1").arg(r);

    Workbook book;
    for (int r = 0; r < 5000; ++r)
        for (int c = 0; c < 6; ++c) {
            // Odd columns get numbers; even ones get captions offset by the column, so each
            // caption appears in three rows.
            if (c % 2)
                book.setCell(r, c, r * 0.0313 + c);
            else
                book.setCell(r, c, captions.at((r + c) % 5000));
        }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    book.write(out);
    // Only the size is checked: at least 10 bytes for each of the 30,000 cells; the bytes go to a
    // buffer, not through the probe.
    QVERIFY(out.size() > 5000 * 6 * 10);
}

void TestXlsWorkbook::writeReportsDeviceFailure_data() {
    QTest::addColumn<qint64>("budget");

    // Budgets: the first write fails at once, one 512-byte block is taken, or failure comes
    // partway through the stream.
    QTest::newRow("nothing accepted") << qint64(0);
    QTest::newRow("header only") << qint64(512);
    QTest::newRow("halfway through the stream") << qint64(300000);
}

void TestXlsWorkbook::writeReportsDeviceFailure() {
    QFETCH(qint64, budget);

    FullDevice device(budget);
    try {
        xls_fixtures::largeWorkbook(20000, 20).write(device);
        QFAIL("no error");
    } catch (const IoError& e) {
        // The message must contain the writer's own wording, not only the device's error string.
        QVERIFY2(e.message().contains(QLatin1String("the disk is full")), qPrintable(e.message()));
    }
}

void TestXlsWorkbook::saveReplacesEarlierFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Раствор 1.xls"));
    Workbook first;
    first.setCell(0, 0, QStringLiteral("первый"));
    first.setCell(1, 0, 1.0);
    first.save(path);
    Workbook second;
    second.setCell(0, 0, QStringLiteral("второй"));
    // The second workbook has fewer cells, so any leftover of the first shows in the probe's
    // cells.
    second.save(path);

    const QJsonObject report = probe(path);
    VERIFY_CLEAN(report);
    QCOMPARE(
        QJsonDocument(report.value(QStringLiteral("cells")).toArray()).toJson(QJsonDocument::Compact),
        QJsonDocument(QJsonArray{cell(0, 0, Text, QStringLiteral("второй"))}).toJson(QJsonDocument::Compact));
    // The replaced file must be the only entry; no side file may remain.
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("Раствор 1.xls")});
}

void TestXlsWorkbook::failedSaveLeavesNoFile_data() {
    QTest::addColumn<Obstacle>("obstacle");  // made at the target's first path component
    QTest::addColumn<QString>("target");

    QTest::newRow("target is a folder") << Obstacle::Folder << QStringLiteral("книга.xls");
    QTest::newRow("folder does not exist") << Obstacle::None << QStringLiteral("нет/книга.xls");
    QTest::newRow("folder is a file") << Obstacle::File << QStringLiteral("файл/книга.xls");
    QTest::newRow("read-only folder") << Obstacle::ReadOnlyFolder << QStringLiteral("только/книга.xls");
    // An absolute target; absoluteFilePath keeps it as given, outside the temporary folder.
    QTest::newRow("system folder") << Obstacle::None << QStringLiteral("/proc/velmora-book.xls");
}

void TestXlsWorkbook::failedSaveLeavesNoFile() {
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, target);

    QTemporaryDir dir;
    // For "книга.xls" the first component is the target itself, so the Folder obstacle puts a
    // folder where the file would go.
    const QString blocker = dir.filePath(target.section(u'/', 0, 0));
    const bool folder = obstacle == Obstacle::Folder || obstacle == Obstacle::ReadOnlyFolder;
    if (folder) QVERIFY(QDir().mkdir(blocker));
    if (obstacle == Obstacle::File) QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    if (obstacle == Obstacle::ReadOnlyFolder) {
        // Root ignores file permissions, so this case cannot fail for root.
        if (geteuid() == 0) QSKIP("permissions do not stop root");
        QVERIFY(QFile::setPermissions(blocker, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QStringList before = entriesOf(dir.path());
    const QString path = QDir(dir.path()).absoluteFilePath(target);

    const QString error = saveError(xls_fixtures::largeWorkbook(10, 10), path);
    if (obstacle == Obstacle::ReadOnlyFolder)
        QFile::setPermissions(blocker,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The message must name the path in native separators and, per the next check, end with a
    // reason.
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY2(!error.endsWith(QLatin1String(": ")), qPrintable(error));  // a reason follows the name
    // A failed save may add nothing to the folder or inside the obstacle, and a target that is a
    // folder stays a folder.
    QCOMPARE(entriesOf(dir.path()), before);
    if (folder) QCOMPARE(entriesOf(blocker), QStringList());
    if (obstacle == Obstacle::Folder) QVERIFY(QFileInfo(blocker).isDir());
    QVERIFY(!QFileInfo(path).isFile());
}

void TestXlsWorkbook::failedSaveKeepsEarlierFile_data() {
    QTest::addColumn<bool>("readOnlyFile");

    QTest::newRow("existing file is read-only") << true;
    QTest::newRow("disk limit reached while writing") << false;
}

void TestXlsWorkbook::failedSaveKeepsEarlierFile() {
    QFETCH(bool, readOnlyFile);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("книга.xls"));
    Workbook earlier;
    earlier.setCell(0, 0, QStringLiteral("прежний"));
    earlier.save(path);
    // The earlier file's bytes, to prove the failed save left them untouched.
    const QByteArray earlierBytes = contentOf(path);

    const Workbook bigger = xls_fixtures::largeWorkbook(20000, 20);
    QString error;
    if (readOnlyFile) {
        if (geteuid() == 0) QSKIP("permissions do not stop root");
        // The file stays readable for the later comparison but cannot be opened for writing.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        error = saveError(bigger, path);
    } else {
        // The 64 KiB limit holds only for this save; the destructor lifts it before the checks
        // below.
        const FileSizeLimit limit(64 * 1024);
        error = saveError(bigger, path);
    }

    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    // The earlier file keeps every byte and remains the only entry, so no partial or side file is
    // left.
    QCOMPARE(contentOf(path), earlierBytes);
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("книга.xls")});
}

QTEST_GUILESS_MAIN(TestXlsWorkbook)
#include "tst_xls_workbook.moc"
