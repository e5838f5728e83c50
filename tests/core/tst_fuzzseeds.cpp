#include "alldata.h"
#include "fircoeftext.h"
#include "fuzzseeds.h"
#include "fuzztargets.h"
#include "projectfile.h"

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
    void files_data();
    void files();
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

void tst_FuzzSeeds::files_data()
{
    addSeeds(fileSeeds());
}

void tst_FuzzSeeds::files()
{
    QFETCH(QByteArray, input);
    QCOMPARE(fuzzFiles(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())), 0);

    // Each seed is a file its reader takes in, so the runs start from good files.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    if (name.endsWith(QLatin1String(".ov"))) {
        QVERIFY(ProjectFile::applyImage(input));
    } else if (name.endsWith(QLatin1String(".fir"))) {
        QVERIFY(AllData::firHeaderFits(input));
    } else {
        std::vector<double> values;
        QCOMPARE(FirCoefText::parse(input.constData(), size_t(input.size()), values), FirCoefText::ParseResult::Ok);
    }
    // Beyond the 16 KB the other targets' inputs reach.
    if (name == QLatin1String("largest.ov"))
        QVERIFY(input.size() > 16384);
}

QTEST_GUILESS_MAIN(tst_FuzzSeeds)
#include "tst_fuzzseeds.moc"
