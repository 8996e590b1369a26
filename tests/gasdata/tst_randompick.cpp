#include "gasdata/randompick.h"
#include "tests/support/scriptedhost.h"

#include <QTest>

#include <array>

using namespace zuvka;
using zuvka::test::FixedClock;
using zuvka::test::ScriptedRandom;

class TestRandomPick : public QObject {
    Q_OBJECT

private slots:
    void clockseedFromMinutesAndSeconds_data();
    void clockseedFromMinutesAndSeconds();
    void pickRejectsDrawsOutsideTheBounds_data();
    void pickRejectsDrawsOutsideTheBounds();
    void pickReseedsAtEveryCall();
    void aDrawPastTheScriptFailsOnlyItsTest();
    void standardRandomIsUniformOverClockSeeds_data();
    void standardRandomIsUniformOverClockSeeds();
};

void TestRandomPick::clockseedFromMinutesAndSeconds_data()
{
    QTest::addColumn<QList<QTime>>("readings");
    QTest::addColumn<int>("seed");

    QTest::addRow("14:07:09") << QList<QTime>{{14, 7, 9}, {14, 7, 9}} << 709;
    QTest::addRow("00:00:00") << QList<QTime>{{0, 0, 0}, {0, 0, 0}} << 0;
    QTest::addRow("23:59:59") << QList<QTime>{{23, 59, 59}, {23, 59, 59}} << 5959;
    // Minutes from the first reading, seconds from the second.
    QTest::addRow("across a minute") << QList<QTime>{{10, 5, 59}, {10, 6, 0}} << 500;
    QTest::addRow("across an hour") << QList<QTime>{{9, 59, 59}, {10, 0, 0}} << 5900;
}

void TestRandomPick::clockseedFromMinutesAndSeconds()
{
    QFETCH(QList<QTime>, readings);
    QFETCH(int, seed);

    FixedClock clock;
    clock.now = QTime(12, 34, 56); // a third reading would show
    clock.readings.assign(readings.begin(), readings.end());
    QCOMPARE(clockseed(clock), seed);
    QVERIFY(clock.readings.empty());
}

void TestRandomPick::pickRejectsDrawsOutsideTheBounds_data()
{
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("unused"); // draws left over

    auto digits = [](std::initializer_list<int> list) {
        QList<float> draws;
        for (int d : list)
            draws << (float(d) + 0.5f) / 10.0f;
        return draws;
    };

    QTest::addRow("gas, after 0 7 8 9") << 1 << 6 << digits({0, 7, 8, 9, 3, 5}) << 3 << 1;
    QTest::addRow("gas, first draw") << 1 << 6 << digits({6, 0}) << 6 << 1;
    QTest::addRow("first hint") << 2 << 3 << digits({1, 4, 9, 0, 3}) << 3 << 0;
    QTest::addRow("second hint") << 4 << 5 << digits({3, 6, 4}) << 4 << 0;
    QTest::addRow("third hint, after rejected draws")
        << 6 << 6 << digits({0, 1, 2, 3, 4, 5, 7, 8, 9, 6}) << 6 << 0;
    QTest::addRow("fourth hint, after rejected draws")
        << 1 << 1 << digits({0, 9, 2, 0, 1, 1}) << 1 << 1;
    QTest::addRow("whole range") << 0 << 9 << digits({0}) << 0 << 0;
    // The edges of [0, 1) scale to the digits 0 and 9.
    QTest::addRow("r = 0") << 0 << 0 << QList<float>{0.0f} << 0 << 0;
    QTest::addRow("r just below 1") << 9 << 9 << QList<float>{0.99999994f} << 9 << 0;
    QTest::addRow("r just below 1, rejected")
        << 1 << 6 << QList<float>{0.99999994f, 0.45f} << 4 << 0;
    // 1.0 is outside the generator's range; its digit 10 must not come back.
    QTest::addRow("r = 1 from a faulty generator") << 0 << 9 << QList<float>{1.0f, 0.25f} << 2 << 0;
}

void TestRandomPick::pickRejectsDrawsOutsideTheBounds()
{
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(QList<float>, draws);
    QFETCH(int, picked);
    QFETCH(int, unused);

    FixedClock clock;
    clock.now = QTime(14, 7, 9);
    ScriptedRandom random;
    random.values.assign(draws.begin(), draws.end());
    // A draw past the script picks lo, so that it shows in `unused` rather
    // than looping for ever.
    random.fallback = (float(lo) + 0.5f) / 10.0f;

    QCOMPARE(pickrandom(lo, hi, clock, random), picked);
    QCOMPARE(int(random.values.size()), unused);
    QCOMPARE(random.seeds, (std::vector<quint32>{709}));
}

void TestRandomPick::pickReseedsAtEveryCall()
{
    FixedClock clock;
    clock.readings = {{8, 1, 2}, {8, 1, 3}, {8, 59, 59}, {9, 0, 0}};
    clock.now = QTime(8, 20, 30);
    ScriptedRandom random;
    random.queueDigits({0, 9, 4, 7, 5, 2});

    QCOMPARE(pickrandom(1, 6, clock, random), 4);
    QCOMPARE(pickrandom(1, 6, clock, random), 5);
    QCOMPARE(pickrandom(1, 6, clock, random), 2);
    QCOMPARE(random.seeds, (std::vector<quint32>{103, 5900, 2030}));
}

// The scripted generator of the tests: a draw past its script fails the
// running test function, and the pick still ends, so that the binary goes
// on to its later functions.
void TestRandomPick::aDrawPastTheScriptFailsOnlyItsTest()
{
    FixedClock clock;
    ScriptedRandom random;
    random.queueDigits({9}); // outside 1 to 6: a second draw is needed
    QEXPECT_FAIL("", "the second draw has no script", Continue);
    const int picked = pickrandom(1, 6, clock, random);
    QVERIFY(picked >= 1 && picked <= 6);
}

void TestRandomPick::standardRandomIsUniformOverClockSeeds_data()
{
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<double>("critical"); // chi-square at p = 0.001

    QTest::addRow("gas") << 1 << 6 << 20.52;
    QTest::addRow("first hint") << 2 << 3 << 10.83;
    QTest::addRow("second hint") << 4 << 5 << 10.83;
    QTest::addRow("third hint") << 6 << 6 << 0.0;
    QTest::addRow("fourth hint") << 1 << 1 << 0.0;
}

// One pick for each of the 3600 seeds the clock can give, as the learner
// meets them over an hour.
void TestRandomPick::standardRandomIsUniformOverClockSeeds()
{
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(double, critical);

    FixedClock clock;
    StandardRandom random;
    std::array<int, 10> counts{};
    int picks = 0;
    for (int minute = 0; minute < 60; ++minute) {
        for (int second = 0; second < 60; ++second) {
            clock.now = QTime(13, minute, second);
            const int x = pickrandom(lo, hi, clock, random);
            QVERIFY2(x >= lo && x <= hi,
                     qPrintable(QStringLiteral("%1 at %2").arg(x).arg(clock.now.toString())));
            ++counts[std::size_t(x)];
            ++picks;
        }
    }
    const double expected = double(picks) / (hi - lo + 1);
    double chiSquare = 0;
    for (int x = lo; x <= hi; ++x)
        chiSquare +=
            (counts[std::size_t(x)] - expected) * (counts[std::size_t(x)] - expected) / expected;
    QVERIFY2(chiSquare <= critical, qPrintable(QStringLiteral("chi-square %1").arg(chiSquare)));
}

QTEST_GUILESS_MAIN(TestRandomPick)
#include "tst_randompick.moc"
