// The compound-file container at the sizes where its bookkeeping changes: a FAT sector filled to its
// last entry, the header's 109 FAT slots used up, DIFAT sectors that must themselves be mapped by the
// FAT. xls_probe.py walks every sector chain and hashes the stream it finds.
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "XlsProbe.h"
#include "platform/xls/CompoundFile.h"

class TestXlsCompoundFile : public QObject {
    Q_OBJECT

  private slots:
    void sectorBookkeeping_data();
    void sectorBookkeeping();
};

void TestXlsCompoundFile::sectorBookkeeping_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<int>("fatSectors");
    QTest::addColumn<int>("difatSectors");

    // A file of D stream sectors needs 1 directory sector, F FAT and X DIFAT sectors, and the FAT
    // maps 128 sectors per FAT sector: D + 1 + F + X <= 128 F.
    const qsizetype sector = 512;
    QTest::newRow("smallest stream") << qsizetype(4096) << 1 << 0;
    QTest::newRow("stream ending inside a sector") << qsizetype(4097) << 1 << 0;
    QTest::newRow("one FAT sector filled to its last entry") << 126 * sector << 1 << 0;
    QTest::newRow("one byte more needs a second FAT sector") << 126 * sector + 1 << 2 << 0;
    QTest::newRow("header's 109 FAT slots filled") << 13842 * sector << 109 << 0;
    QTest::newRow("one byte more starts the DIFAT") << 13842 * sector + 1 << 110 << 1;
    QTest::newRow("FAT filled, its DIFAT sector included") << 13968 * sector << 110 << 1;
    QTest::newRow("FAT full but for the DIFAT sector") << 13969 * sector << 111 << 1;
    QTest::newRow("first DIFAT sector filled") << 29970 * sector << 236 << 1;
    QTest::newRow("second DIFAT sector") << 29971 * sector << 237 << 2;
}

void TestXlsCompoundFile::sectorBookkeeping() {
    QFETCH(qsizetype, size);
    QFETCH(int, fatSectors);
    QFETCH(int, difatSectors);

    // Every sector's bytes differ, so a chain that visits sectors out of order changes the hash.
    QByteArray stream(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) stream[i] = char((i * 7 + i / 512) % 251);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("container.xls"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        platform::xls::writeCompoundFile(file, QStringLiteral("Workbook"), stream);
    }
    const QJsonObject report = xls_probe::probe(path, {QStringLiteral("--container-only")});
    VERIFY_CLEAN(report);
    QCOMPARE(report.value(QStringLiteral("fatSectors")).toInt(), fatSectors);
    QCOMPARE(report.value(QStringLiteral("difatSectors")).toInt(), difatSectors);
    QCOMPARE(report.value(QStringLiteral("streamSize")).toInteger(), size);
    QCOMPARE(report.value(QStringLiteral("streamMd5")).toString().toLatin1(),
             QCryptographicHash::hash(stream, QCryptographicHash::Md5).toHex());
}

QTEST_GUILESS_MAIN(TestXlsCompoundFile)
#include "tst_xls_compoundfile.moc"
