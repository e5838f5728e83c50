#include "firgraphview.h"
#include "ui_firgraphview.h"

#include "alldata.h"
#include "codecbytes.h"
#include "dfirdrawview.h"
#include "entryfield.h"
#include "fircoeftext.h"
#include "firimports.h"
#include "logging.h"
#include "uilog.h"

#include <algorithm>
#include <vector>

namespace {

// "type index" as one 16-bit number, index in the high byte, for the log.
int logForm(TypeNumCH ch)
{
    return ch.type | (ch.num << 8);
}

} // namespace

FirGraphView::FirGraphView(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FirGraphView)
{
    ui->setupUi(this);
}

FirGraphView::~FirGraphView()
{
    EntryField::detachChildren(this);
    delete ui;
}

DFirDrawView *FirGraphView::drawView() const
{
    return ui->widget;
}

void FirGraphView::refreshView(TypeNumCH ch)
{
    currentCh = ch;
    const int c = typeIndexToChannel(ch);
    if (ch.type != TypeNumCH::Output || !Channel::isOutput(c))
        return;
    // A design and 4801 response points: not for a page nobody sees.
    if (!isVisible()) {
        stale = true;
        return;
    }
    reload(c);
}

void FirGraphView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reloadIfStale();
}

void FirGraphView::reloadIfStale()
{
    if (!stale)
        return;
    stale = false;
    const int c = typeIndexToChannel(currentCh);
    if (Channel::isOutput(c))
        reload(c);
}

void FirGraphView::reload(int c)
{
    stale = false;
    FirParam f;
    std::vector<double> coefs;
    {
        RecordsLock lock;
        const ChannelData &d = AllData::channelTable[c];
        f = d.fir;
        // Coefficients of an earlier set than the count speaks of are not
        // the device's: the graph shows none, as for an empty set.
        if (f.type == FirExternal && Codec::firCoefsHeld(d)) {
            const int count = std::min(int(d.firCoefCount), int(ChannelData::MaxFirCoefs));
            coefs.assign(d.firCoefs, d.firCoefs + count);
        }
    }
    DFirDrawView *view = ui->widget;
    // Each output has its own floor; the combo's notice of it may have gone
    // out while this page still showed the previous output. The floor draws
    // the curve again: flat, as the previous output's filter is not worth a
    // design that the one below replaces at once.
    if (view->dbFloor() != f.dbFloor) {
        view->setAutoUpdate(false);
        view->setBypass(true);
        view->setAutoUpdate(true);
        view->setDbFloor(f.dbFloor);
    }
    if (f.type == FirExternal) {
        if (coefs.empty()) {
            view->setBypass(true);
            return;
        }
        view->setAutoUpdate(false);
        view->setBypass(false);
        view->setFirData(coefs.data(), int(coefs.size()));
        view->setAutoUpdate(true);
    } else if (f.type == FirBypass) {
        // The design and its coefficients stay for the next designed type.
        view->setBypass(true);
    } else {
        view->setAutoUpdate(false);
        view->setBypass(false);
        view->setFirParam(f.freq1, f.freq2, f.window, quint8(f.type - 1), float(f.attenuation), f.order);
        view->setAutoUpdate(true);
    }
}

void FirGraphView::onMessageHandle(QString send, MessageCtl msg)
{
    KT_CLOG(lcUi) << send << logForm(currentCh) << logForm(msg.ch);
    const int c = typeIndexToChannel(msg.ch);
    if (!(msg.ch == currentCh) || msg.ch.type != TypeNumCH::Output || !Channel::isOutput(c))
        return;
    const int row = c - Channel::FirstOutput;
    DFirDrawView *view = ui->widget;
    switch (msg.value) {
    case FirIdGraphOnly: {
        int floor = 0;
        {
            RecordsLock lock;
            floor = AllData::channelTable[c].fir.dbFloor;
        }
        view->setDbFloor(floor);
        break;
    }
    case KindFirCoefs:
        // The FIR page's last accepted file for this output.
        view->setBypass(false);
        view->setFirData(FirImports::firCoefTable[row],
                         qBound(0, FirImports::firCoefCount[row], int(FirImports::MaxValues)));
        break;
    default:
        reload(c);
        break;
    }
}

bool FirGraphView::onFirSave(QString path, QVector<FileContent> *files)
{
    const int c = typeIndexToChannel(currentCh);
    if (!Channel::isOutput(c))
        return false;
    reloadIfStale();
    FirParam f;
    {
        RecordsLock lock;
        f = AllData::channelTable[c].fir;
    }
    // Every coefficient of the design: order + 1 of them.
    const int order = std::min(int(f.order), int(DFirDrawView::MaxCoefficients) - 1);
    const int count = order + 1;
    std::vector<double> h(static_cast<size_t>(count), 0.0);
    if (f.type == FirBypass) {
        // The graph keeps the last design it made, often another output's. A
        // bypass passes the signal as it is, delayed as every design of that
        // order delays it.
        h[static_cast<size_t>(order / 2)] = 1.0;
    } else {
        ui->widget->getFirData(h.data(), count);
    }
    const std::string text = FirCoefText::format(h.data(), count);
    KT_CLOG(lcUi) << "FIR coefficients" << path << count;

    FileContent file{path, QByteArray(text.data(), int(text.size()))};
    if (files) {
        files->append(std::move(file));
        return true;
    }
    return writeFileWhole(file.path, file.bytes);
}
