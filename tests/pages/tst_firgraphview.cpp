#include "alldata.h"
#include "dfirdrawview.h"
#include "firgraphview.h"
#include "firimports.h"
#include "pagefixture.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

const TypeNumCH kOutput2(TypeNumCH::Output, 1);
constexpr int kChannel = Channel::FirstOutput + 1;
constexpr int kRow = 1;

std::vector<double> coefficients(const DFirDrawView *view)
{
    std::vector<double> h(DFirDrawView::MaxCoefficients);
    view->getFirData(h.data(), int(h.size()));
    return h;
}

} // namespace

// The FIR graph page: what it shows for each record, which notices it
// follows, and the coefficient text file it writes.
class tst_FirGraphView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reload_data();
    void reload();
    void outputSwitchShowsItsFloor_data();
    void outputSwitchShowsItsFloor();
    void notices_data();
    void notices();
    void floorNoticeKeepsTheDesign();
    void savesEveryCoefficient_data();
    void savesEveryCoefficient();
    void hiddenPageReloadsWhenShown();

private:
    void setFir(int type, int freq1, int order, int coefCount = 0);
    DFirDrawView *view() const { return page->drawView(); }

    std::unique_ptr<FirGraphView> page;
};

void tst_FirGraphView::initTestCase()
{
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

void tst_FirGraphView::init()
{
    AllData::resetToStartValues();
    AllData::initDefaultData();
    FirImports::clear();
    // An import of 400 values waits in output 2's row.
    FirImports::firCoefCount[kRow] = 400;
    for (int i = 0; i < 400; ++i)
        FirImports::firCoefTable[kRow][i] = i == 200 ? 1.0 : 0.0;
    page = std::make_unique<FirGraphView>();
    page->resize(600, 300);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
}

void tst_FirGraphView::cleanup()
{
    page.reset();
}

void tst_FirGraphView::setFir(int type, int freq1, int order, int coefCount)
{
    RecordsLock lock;
    ChannelData &d = AllData::channelTable[kChannel];
    d.fir.type = quint8(type);
    d.fir.freq1 = freq1;
    d.fir.freq2 = 8000;
    d.fir.window = WindowHamming;
    d.fir.attenuation = 60;
    d.fir.order = quint16(order);
    d.firCoefCount = quint16(coefCount);
    // A two-tap average: a gentle low pass.
    for (int i = 0; i < coefCount; ++i)
        d.firCoefs[i] = i < 2 ? 0.5f : 0.0f;
}

void tst_FirGraphView::reload_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("coefCount");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<bool>("external");
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("stale");   // the record marks its coefficients as an earlier set

    // Before each row the view shows a low pass at 1 kHz of order 288.
    QTest::newRow("bypass keeps the design") << 0 << 0 << true << false << 288 << false;
    QTest::newRow("low pass") << 1 << 0 << false << false << 384 << false;
    QTest::newRow("band stop") << 4 << 0 << false << false << 384 << false;
    QTest::newRow("an unknown type goes as designed") << 9 << 0 << false << false << 384 << false;
    // Not the import table's 400 values: the record holds none.
    QTest::newRow("external without coefficients") << 5 << 0 << true << false << 288 << false;
    QTest::newRow("external, 300 held") << 5 << 300 << false << true << 299 << false;
    QTest::newRow("external, count above the record's room") << 5 << 700 << false << true << 599 << false;
    // The device named 700 without sending them: the earlier set is not shown.
    QTest::newRow("external, stale set under a count of 700") << 5 << 700 << true << false << 288 << true;
    // A whole set of 300 written since: shown again.
    QTest::newRow("external, stale flag under a set of 300") << 5 << 300 << false << true << 299 << true;
}

void tst_FirGraphView::reload()
{
    QFETCH(int, type);
    QFETCH(int, coefCount);
    QFETCH(bool, flat);
    QFETCH(bool, external);
    QFETCH(int, order);
    QFETCH(bool, stale);

    setFir(FirLowPass, 1000, 288);
    page->refreshView(kOutput2);
    QVERIFY(view()->responseDb(10000) < -20);

    {
        RecordsLock lock;
        ChannelData &d = AllData::channelTable[kChannel];
        setFir(type, 2000, 384, qMin(coefCount, int(ChannelData::MaxFirCoefs)));
        d.firCoefCount = quint16(coefCount);
        d.firCoefsStale = stale;
    }
    page->refreshView(kOutput2);
    QCOMPARE(view()->responseDb(10000) == 0.0, flat);
    QCOMPARE(view()->isExternal(), external);
    QCOMPARE(view()->firOrder(), order);
}

// Each output is shown down to its own floor, whatever the output shown
// before had and whatever the output's filter is.
void tst_FirGraphView::outputSwitchShowsItsFloor_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("coefCount");
    QTest::addColumn<int>("floorBefore");
    QTest::addColumn<int>("floor");

    QTest::newRow("-48 then a low pass at -96") << int(FirLowPass) << 0 << -48 << -96;
    QTest::newRow("-96 then a band pass at -32") << int(FirBandPass) << 0 << -96 << -32;
    QTest::newRow("-32 then a bypass at -72") << int(FirBypass) << 0 << -32 << -72;
    QTest::newRow("-72 then an external filter at -48") << int(FirExternal) << 300 << -72 << -48;
    QTest::newRow("same floor") << int(FirLowPass) << 0 << -72 << -72;
}

void tst_FirGraphView::outputSwitchShowsItsFloor()
{
    QFETCH(int, type);
    QFETCH(int, coefCount);
    QFETCH(int, floorBefore);
    QFETCH(int, floor);

    const TypeNumCH output3(TypeNumCH::Output, 2);
    setFir(FirLowPass, 1000, 256);
    {
        RecordsLock lock;
        ChannelData &o3 = AllData::channelTable[Channel::FirstOutput + 2];
        o3 = AllData::channelTable[kChannel];
        o3.fir.type = quint8(type);
        o3.firCoefCount = quint16(coefCount);
        for (int i = 0; i < coefCount; ++i)
            o3.firCoefs[i] = i < 2 ? 0.5f : 0.0f;
        o3.fir.dbFloor = qint8(floor);
        AllData::channelTable[kChannel].fir.dbFloor = qint8(floorBefore);
    }
    page->refreshView(kOutput2);
    QCOMPARE(view()->dbFloor(), floorBefore);
    page->refreshView(output3);
    QCOMPARE(view()->dbFloor(), floor);

    // The curve is drawn on that floor's scale: its first point, at 1 Hz,
    // lies where that floor's layout puts the response there.
    const auto layout = DFirDrawView::layoutFor(view()->size(), floor);
    const double y = view()->curvePoints().at(0).y();
    QVERIFY2(qAbs(layout.mapping.dbToY(view()->responseDb(1)) - y) < 1e-3, qPrintable(QString::number(y)));
}

void tst_FirGraphView::notices_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<TypeNumCH>("ch");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("order");    // of the view afterwards

    // The record holds a low pass of order 384; the view shows order 256.
    const TypeNumCH other(TypeNumCH::Output, 2);
    const TypeNumCH input(TypeNumCH::Input, 1);
    QTest::newRow("order changed") << "UI_SENDFIR" << 83 << kOutput2 << 85 << 384;
    QTest::newRow("type changed") << "UI_SENDFIR" << 83 << kOutput2 << 84 << 384;
    QTest::newRow("module state") << "UI_FIR" << 5 << kOutput2 << 83 << 384;
    QTest::newRow("external chosen") << "UI_FIR" << 93 << kOutput2 << 212 << 384;
    QTest::newRow("file imported: the import table") << "UI_SENDFIR" << 83 << kOutput2 << 91 << 399;
    QTest::newRow("external written: the import table") << "UI_FIR" << 5 << kOutput2 << 91 << 399;
    QTest::newRow("another output") << "UI_SENDFIR" << 83 << other << 85 << 256;
    QTest::newRow("an input") << "UI_SENDFIR" << 83 << input << 85 << 256;
}

void tst_FirGraphView::notices()
{
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QFETCH(TypeNumCH, ch);
    QFETCH(int, value);
    QFETCH(int, order);

    setFir(FirLowPass, 1000, 256);
    page->refreshView(kOutput2);
    setFir(FirLowPass, 1000, 384);
    page->onMessageHandle(tag, MessageCtl::of(kind, ch, value));
    QCOMPARE(view()->firOrder(), order);
}

void tst_FirGraphView::floorNoticeKeepsTheDesign()
{
    setFir(FirLowPass, 1000, 256);
    page->refreshView(kOutput2);
    const std::vector<double> before = coefficients(view());
    const QVector<QPointF> curve = view()->curvePoints();

    // A new edge waits in the record; only the floor moves.
    setFir(FirLowPass, 3000, 256);
    {
        RecordsLock lock;
        AllData::channelTable[kChannel].fir.dbFloor = -32;
    }
    page->onMessageHandle(Tag::SendFir, MessageCtl::of(KindFirParam, kOutput2, FirIdGraphOnly));
    QVERIFY(coefficients(view()) == before);
    QVERIFY(view()->curvePoints() != curve);
    // The pass band (point 2000 is about 66 Hz) sits at 0 dB on a plot that
    // now spans 12 + 32 dB.
    const auto layout = DFirDrawView::layoutFor(view()->size(), -32);
    QVERIFY(qAbs(layout.mapping.dbToY(0) - view()->curvePoints().at(2000).y()) < 1.0);
}

void tst_FirGraphView::savesEveryCoefficient_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("order");
    QTest::newRow("order 256: 257 lines") << int(FirBandPass) << 256;
    QTest::newRow("order 512: 513 lines") << int(FirBandPass) << 512;
    // Not the design the graph still holds: the signal passed on, delayed
    // as every design of that order delays it.
    QTest::newRow("bypass, order 256: 1 at tap 128") << int(FirBypass) << 256;
    QTest::newRow("bypass, order 301: 1 at tap 150") << int(FirBypass) << 301;
    QTest::newRow("bypass, order 512: 1 at tap 256") << int(FirBypass) << 512;
}

void tst_FirGraphView::savesEveryCoefficient()
{
    QFETCH(int, type);
    QFETCH(int, order);
    QTemporaryDir dir;
    // The graph made another design before.
    setFir(FirLowPass, 2000, 384);
    page->refreshView(kOutput2);
    setFir(type, 500, order);
    page->refreshView(kOutput2);
    const QString path = dir.filePath(QStringLiteral("x.txt"));
    QVERIFY(page->onFirSave(path));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QCOMPARE(lines.size(), order + 1);
    std::vector<double> h = coefficients(view());
    if (type == FirBypass) {
        h.assign(h.size(), 0.0);
        h[size_t(order / 2)] = 1.0;
    }
    for (int i = 0; i <= order; ++i) {
        QCOMPARE(lines.at(i).size() - lines.at(i).indexOf('.') - 1, 18);
        QCOMPARE(lines.at(i).toDouble(), QByteArray::number(h[size_t(i)], 'f', 18).toDouble());
    }

    // No output shown: nothing written.
    page->refreshView(TypeNumCH(TypeNumCH::Input, 0));
    QVERIFY(!page->onFirSave(dir.filePath(QStringLiteral("y.txt"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("y.txt"))));
}

void tst_FirGraphView::hiddenPageReloadsWhenShown()
{
    setFir(FirLowPass, 1000, 256);
    page->refreshView(kOutput2);
    page->hide();
    setFir(FirLowPass, 1000, 448);
    page->refreshView(kOutput2);
    QCOMPARE(view()->firOrder(), 256);
    page->show();
    QCOMPARE(view()->firOrder(), 448);

    // A save from a hidden page writes the record's design, not the old one.
    page->hide();
    setFir(FirLowPass, 1000, 320);
    page->refreshView(kOutput2);
    QTemporaryDir dir;
    QVERIFY(page->onFirSave(dir.filePath(QStringLiteral("x.txt"))));
    QCOMPARE(view()->firOrder(), 320);
}

QTEST_MAIN(tst_FirGraphView)
#include "tst_firgraphview.moc"
