// Rounding to a number of decimal places, as the calculation rounds its amounts.
#include <QTest>
#include <cmath>
#include <limits>

#include "calculator/Rounding.h"

class TestRounding : public QObject {
    Q_OBJECT

  private slots:
    void roundToPlaces_data();
    void roundToPlaces();
};

void TestRounding::roundToPlaces_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");

    QTest::newRow("exact half goes up") << 0.125 << 2 << 0.13;
    QTest::newRow("half at four places") << 0.03125 << 4 << 0.0313;
    QTest::newRow("just below half at four places") << 0.03124 << 4 << 0.0312;
    QTest::newRow("2.675 is stored below the half") << 2.675 << 2 << 2.67;
    // Stored just below the half; in double arithmetic the product would round up onto it.
    QTest::newRow("0.15 is stored below the half") << 0.15 << 1 << 0.1;
    QTest::newRow("2.55 is stored below the half") << 2.55 << 1 << 2.5;
    QTest::newRow("ordinary") << 123.456 << 2 << 123.46;
    QTest::newRow("already rounded") << 1.5 << 1 << 1.5;
    QTest::newRow("zero") << 0.0 << 2 << 0.0;
    QTest::newRow("no places") << 2.5 << 0 << 3.0;
    QTest::newRow("three places, exact half") << 1.0625 << 3 << 1.063;
    // Adding a half and dropping the fraction moves negative values towards zero.
    QTest::newRow("negative, one place") << -0.24 << 1 << -0.1;
    QTest::newRow("negative exact half goes towards zero") << -0.125 << 2 << -0.12;
    QTest::newRow("negative past the half still towards zero") << -0.126 << 2 << -0.12;
    QTest::newRow("negative to zero") << -0.04 << 1 << 0.0;
    // Beyond four places the factor is built by repeated multiplication.
    QTest::newRow("five places") << 0.123456 << 5 << 0.12346;
    QTest::newRow("six places, exact half") << 0.0000125 << 6 << 0.000013;
    QTest::newRow("negative count rounds to units") << 2.4 << -1 << 2.0;
    QTest::newRow("negative count, half") << 2.5 << -3 << 3.0;

    QTest::newRow("large value") << 1e300 << 4 << 1e300;
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << 4
                                    << std::numeric_limits<double>::max();
    QTest::newRow("more places than the scale holds") << 1e-5 << 100000 << 1e-5;
}

void TestRounding::roundToPlaces() {
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, expected);

    const double result = calc::roundToPlaces(value, places);
    QVERIFY(std::isfinite(result));
    QCOMPARE(result, expected);
}

QTEST_GUILESS_MAIN(TestRounding)
#include "tst_Rounding.moc"
