#include "fuzzseeds.h"
#include "fuzztargets.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

// The fuzz targets abort on a broken rule (a step that takes no bytes, a
// buffer that outgrows a frame); here they run once over every seed.
class tst_FuzzSeeds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parseFrame_data();
    void parseFrame();
    void records_data();
    void records();
};

static void addSeeds(const FuzzSeeds &seeds)
{
    QTest::addColumn<QByteArray>("input");
    for (const auto &seed : seeds)
        QTest::newRow(qPrintable(seed.first)) << seed.second;
}

void tst_FuzzSeeds::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
}

void tst_FuzzSeeds::parseFrame_data()
{
    addSeeds(frameSeeds());
}

void tst_FuzzSeeds::parseFrame()
{
    QFETCH(QByteArray, input);
    QCOMPARE(fuzzParseFrame(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())), 0);
}

void tst_FuzzSeeds::records_data()
{
    addSeeds(recordSeeds());
}

void tst_FuzzSeeds::records()
{
    QFETCH(QByteArray, input);
    QCOMPARE(fuzzRecords(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())), 0);
}

QTEST_GUILESS_MAIN(tst_FuzzSeeds)
#include "tst_fuzzseeds.moc"
