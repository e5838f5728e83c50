#include "pageshots.h"

#include "alldata.h"
#include "consolepage.h"
#include "mainwindow.h"
#include "messagerouting.h"
#include "startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPixmap>
#include <QTranslator>

namespace PageShots {

namespace {

// Presses a button of the window's form, as the user would.
void press(MainWindow &window, const char *button)
{
    if (auto *b = window.findChild<QAbstractButton *>(QLatin1String(button)))
        b->click();
}

// A row that shows a page of the window by pressing its buttons and grabs
// the whole window.
Shot windowShot(const char *name, QStringList buttons)
{
    return Shot{QString::fromLatin1(name), [buttons](MainWindow &window, std::unique_ptr<QWidget> &) -> QWidget * {
                    for (const QString &b : buttons)
                        press(window, b.toLatin1().constData());
                    return &window;
                }};
}

// A row that opens a tool-bar dialog and grabs it.
Shot dialogShot(const char *name, const char *button, int page)
{
    return Shot{QString::fromLatin1(name),
                [button, page](MainWindow &window, std::unique_ptr<QWidget> &) -> QWidget * {
                    press(window, button);
                    ConsolePage *dialog = window.page(page);
                    return dialog ? dialog->pageWidget() : nullptr;
                }};
}

} // namespace

QVector<Shot> &table()
{
    namespace PageId = MessageRouting::PageId;
    static QVector<Shot> shots = {
        windowShot("gain", {"ToolButton_Gain"}),
        windowShot("delay", {"ToolButton_Delay"}),
        windowShot("dynamics", {"ToolButton_Comp"}),
        windowShot("matrix", {"ToolButton_Matrix"}),
        windowShot("deq", {"ToolBtn_DEQ"}),
        windowShot("geq", {"ToolBtn_GEQ"}),
        windowShot("peq", {"ToolBtn_PEQ"}),
        windowShot("fir", {"toolButton_FIR"}),
        dialogShot("link", "ToolBtn_Groups", PageId::LinkDialog),
        dialogShot("copy", "ToolBtn_Copy", PageId::CopyDialog),
        dialogShot("signal", "ToolBtn_Signal", PageId::SignalDialog),
        dialogShot("setting", "ToolBtn_Setting", PageId::SettingDialog),
        dialogShot("store", "toolButton_Save", PageId::StoreDialog),
        dialogShot("recall", "toolButton_Load", PageId::RecallDialog),
    };
    return shots;
}

void fillSampleRecords()
{
    RecordsLock lock;
    const quint8 gains[Channel::Count] = {80, 74, 86, 60, 80, 92, 70, 80, 20, 80, 85, 0};
    const int levels[Channel::Count] = {130, 110, 146, 0, 140, 150, 120, 80, 100, 143, 90, 76};
    for (int ch = 0; ch < Channel::Count; ++ch) {
        AllData::channelTable[ch].gain = gains[ch];
        AllData::channelTable[ch].level = levels[ch];
    }
    AllData::channelTable[1].mute = 127;
    AllData::channelTable[6].phase = 127;
    AllData::linkChannel(1, 0);
    AllData::linkChannel(2, 0);
    AllData::linkChannel(5, 4);
    AllData::deviceId = 7;

    // Equalisers that draw a curve: input A and output 1.
    const qint16 peqGains[EqBlock::PeqBands] = {60, -30, 0, 25, -45, 0, 0, 35, -20, 0, 0, -60, 40, 0, 15};
    for (int ch : {0, Channel::FirstOutput}) {
        ChannelData &d = AllData::channelTable[ch];
        for (int b = 0; b < EqBlock::PeqBands; ++b)
            d.peq.gain[b] = quint16(400 + peqGains[b]);
        d.peq.q[4] = 30;
        d.peq.type[0] = FilterType::LowShelf;
        d.peq.type[14] = FilterType::HighShelf;
        d.hpType = FilterType::Linkwitz24;
        d.hpFreq = 40;
        d.lpType = FilterType::Bworth18;
        d.lpFreq = 16000;
    }
    ChannelData &a = AllData::channelTable[0];
    for (int b = 0; b < EqBlock::GeqBands; ++b)
        a.geq.gain[b] = quint16(400 + (b % 7 - 3) * 25);
    const quint8 modes[EqBlock::DeqBands] = {FilterType::CutAbove, FilterType::BoostBelow, FilterType::CutBelow,
                                             FilterType::BoostAbove, FilterType::CutAbove};
    for (int b = 0; b < EqBlock::DeqBands; ++b) {
        a.deqMode[b] = modes[b];
        a.deq.gain[b] = quint16(440 + 30 * b);
        a.deqThreshold[b] = quint8(110 + 8 * b);
    }
}

bool take(const Shot &shot, char variant, int language, const QString &path, QString *error)
{
    AllData::resetToStartValues();
    {
        RecordsLock lock;
        AllData::language = language;
        AllData::deviceIp = QStringLiteral("192.168.1.100");
    }
    MainWindow window;
    QTranslator translator;
    if (!translator.load(Startup::catalogue(language))) {
        *error = QStringLiteral("no catalogue for language %1").arg(language);
        return false;
    }
    window.setTranslator(&translator);
    {
        RecordsLock lock;
        AllData::deviceModel = QByteArray("\x01", 1) + variant;
    }
    fillSampleRecords();
    window.ModeChange();
    window.updateDeviceId();
    window.refreshPages();
    window.resize(WindowWidth, WindowHeight);
    window.show();

    std::unique_ptr<QWidget> owned;
    QWidget *target = shot.show(window, owned);
    if (!target) {
        *error = QStringLiteral("shot %1 showed nothing").arg(shot.name);
        return false;
    }
    // Let layouts, style sheets and deferred paints settle.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const bool saved = target->grab().save(path, "PNG");
    QCoreApplication::removeTranslator(&translator);
    if (!saved)
        *error = QStringLiteral("could not write %1").arg(path);
    return saved;
}

} // namespace PageShots
