// Workbooks opened by a second, independent reader: LibreOffice converts them to CSV, which is then
// compared with what was written. Each conversion takes seconds, so only two workbooks go through it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "LibreOfficeCsv.h"
#include "XlsFixtures.h"
#include "platform/xls/Workbook.h"

class TestXlsLibreOffice : public QObject {
    Q_OBJECT

  private slots:
    void readsCaptionsAndNumbers();
    void readsLargeWorkbook();
};

void TestXlsLibreOffice::readsCaptionsAndNumbers() {
    platform::xls::Workbook book(QStringLiteral("Раствор"));
    const QStringList header{QStringLiteral("Удобрение"), QStringLiteral("N"), QStringLiteral("Ca"),
                             QStringLiteral("Масса, г")};
    for (int c = 0; c < header.size(); ++c) book.setCell(0, c, header.at(c));
    book.setCell(1, 0, QStringLiteral("Кальциевая селитра"));
    book.setCell(1, 1, 0.0313);
    book.setCell(1, 2, 210.1476);
    book.setCell(1, 3, 1000.0);
    book.setCell(2, 0, QStringLiteral("Калий азотнокислый \"ЧДА\""));
    book.setCell(2, 1, QString());
    book.setCell(2, 2, -12.5);
    book.setCell(2, 3, 0.5);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("раствор.xls"));
    book.save(path);
    const QList<QStringList> expected{
        header,
        {QStringLiteral("Кальциевая селитра"), QStringLiteral("0.0313"), QStringLiteral("210.1476"),
         QStringLiteral("1000")},
        {QStringLiteral("Калий азотнокислый \"ЧДА\""), QString(), QStringLiteral("-12.5"),
         QStringLiteral("0.5")},
    };
    QCOMPARE(libreoffice_csv::convertToCsv(path, dir.path()), expected);
}

// Distinct strings far past one SST record, including strings of the longest length a cell holds,
// in a stream large enough that the FAT continues in DIFAT sectors.
void TestXlsLibreOffice::readsLargeWorkbook() {
    const int rows = 20000, longRows = 115, textLength = 40;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xls"));
    xls_fixtures::largeWorkbook(rows, textLength, longRows).save(path);
    QVERIFY(QFileInfo(path).size() > 7 * 1024 * 1024);

    const QList<QStringList> lines = libreoffice_csv::convertToCsv(path, dir.path());
    QCOMPARE(lines.size(), rows);
    for (int r = 0; r < rows; ++r) {
        const QStringList want{
            xls_fixtures::rowText(r, r < longRows ? platform::xls::MaxTextLength : textLength),
            QString::number(xls_fixtures::rowNumber(r), 'g', 15)};
        if (lines.at(r) != want)
            QFAIL(qPrintable(
                QStringLiteral("row %1 reads back as %2").arg(r).arg(lines.at(r).join(u'|').left(200))));
    }
}

QTEST_GUILESS_MAIN(TestXlsLibreOffice)
#include "tst_xls_libreoffice.moc"
