/*
 * Draws the equaliser of one channel as a graphic, dynamic or parametric graph, chosen by eqMode,
 * and stores what the user drags or types there. refreshView copies the channel's record under the
 * lock and hands the copy to one of three reload functions, which switch the stacked page and load
 * the graph. Graph drags, crossover fields and buttons write to the same table and then send a
 * notice tagged by mode. onMessageHandle takes changes from elsewhere and redraws one band or
 * everything. editEnabled is false while the code sets controls itself.
 */
#include "equalizerview.h"
#include "ui_equalizerview.h"

#include "alldata.h"
#include "codecbytes.h"
#include "dpeqdrawview.h"
#include "entryfield.h"
#include "eqvalues.h"
#include "uilog.h"
#include "pagenotice.h"
#include "pagestyles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QScopedValueRollback>

#include <algorithm>

// The values a reload loads band by band and the live gains of every level
// report: bulky, so they can be switched off.
Q_LOGGING_CATEGORY(lcEqPanel, "console.eqpanel", QtInfoMsg)

namespace {

// Page numbers of the stacked widget; they have to follow the order of the pages in the form.
constexpr int kStackChart = 0;
constexpr int kStackDynamic = 1;
constexpr int kStackParametric = 2;
// Both graphs use a single curve, so this index goes into each call that asks for one.
constexpr int kCurve = 0;

const char *const kViewOff =
    "QToolButton{background-color: rgb(67, 67, 67);color: rgb(255, 255, 255);border-radius:3px;border:0px;}";
const char *const kViewOn =
    "QToolButton{background-color: rgb(186, 64, 30);color: rgb(255, 255, 255);border-radius:3px;border:0px;}";

// Frame colour of each channel record, inputs A..D then outputs 1..8.
const QColor kFrameColours[Channel::Count] = {
    {9, 132, 227},  {214, 48, 49},  {68, 189, 50},  {171, 50, 189}, {229, 168, 75}, {75, 136, 229},
    {200, 22, 29},  {103, 192, 43}, {166, 126, 183}, {124, 91, 62}, {84, 118, 137}, {192, 57, 43},
};

uint hertz(qint32 freq)
{
    // A negative value would turn into a huge unsigned one, -1 into 4294967295, so it becomes 0.
    return uint(std::max(freq, 0));
}

// The record holds Q in tenths: 7 becomes 0.7.
float qOf(quint8 tenths)
{
    return float(tenths) / 10.0f;
}

// The crossover fields are later read with this suffix still in them, through
// AllData::typedFrequency.
QString frequencyText(int hz)
{
    return QString::number(hz) + QStringLiteral("Hz");
}

// What the two graphs share: labels, ranges and the dB scale.
void setUpAxes(DPeqDrawView *graph, uint lowestFrequency)
{
    graph->setFreqLabels({20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000});
    QList<float> gains;
    // Twelve labels, from -42 to 24 in steps of 6, which end exactly on the dB range set below.
    for (int db = -42; db <= 24; db += 6)
        gains << float(db);
    graph->setGainLabels(gains);
    graph->setFreqRange(23500, lowestFrequency);
    graph->setLcutRange(20000, 20);
    graph->setHcutRange(20000, 20);
    // Bands and crossovers stay within 20 to 20000 Hz although the axis runs wider on both sides.
    graph->setBandFreqRange(20000, 20);
    graph->setDbRange(24, -42);
}

} // namespace

EqualizerView::EqualizerView(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::EqualizerView)
{
    // The form comes first: everything below works on its widgets.
    ui->setupUi(this);
    EntryField::bindNamedSlots(this);
    currentChannel = TypeNumCH(TypeNumCH::Input, 0);

    // List positions serve as the stored crossover types, and the size of this list is the limit
    // when types are shown or set.
    cutTypeNames = EqValues::cutTypeNames();
    for (QComboBox *combo : {ui->comboBox_HP, ui->comboBox_LP})
        combo->addItems(cutTypeNames);
    // Indexed by record row, so the order of the colours has to stay that of the records.
    frameColours = QVector<QColor>(std::begin(kFrameColours), std::end(kFrameColours));
    QStringList frames;
    // Row 0 gives "border: 1px solid rgb(9, 132, 227);". refreshView later selects the frame by
    // row.
    for (const QColor &c : qAsConst(frameColours))
        frames << QStringLiteral("border: 1px solid rgb(%1, %2, %3);").arg(c.red()).arg(c.green()).arg(c.blue());
    ui->Equalizer_widget->setStyleSheet(PageStyles::perChannelSheet(
        ui->Equalizer_widget->objectName(),
        QStringLiteral("background-color: rgb(0, 0, 0);border: 1px solid rgb(68, 189, 50);"), frames));
    for (QWidget *w : {ui->a1, ui->a2, ui->a, ui->a4, ui->a6, ui->a7, ui->a8}) {
        // Hidden in the graphic and dynamic modes; the title keeps its place.
        PageStyles::keepPlaceWhenHidden(w);
    }
    // Done before the connections below, so nothing the graphs emit during set-up reaches a slot
    // as an edit.
    setUpGraphs();

    connect(ui->chartview, &Chartview::valueChange, this, &EqualizerView::onValueChange);
    connect(ui->Deqview, &DPeqDrawView::sigGQF, this, &EqualizerView::onGQF);
    connect(ui->PEQ, &DPeqDrawView::sigGQF, this, &EqualizerView::onGQF);
    connect(ui->PEQ, &DPeqDrawView::sigLcut, this, &EqualizerView::onsetLcut);
    connect(ui->PEQ, &DPeqDrawView::sigHcut, this, &EqualizerView::onsetHcut);

    retranslateTexts();
    // Filling the combo boxes above reported nothing: edits count from here on.
    editEnabled = true;
}

// Entry fields are detached while the slots of this class still exist. The widgets themselves are
// deleted later by the QWidget base.
EqualizerView::~EqualizerView()
{
    EntryField::detachChildren(this);
    delete ui;
}

// Each graph has its automatic update off while it is configured and on again at the end, so the
// whole set of calls makes one update.
void EqualizerView::setUpGraphs()
{
    DPeqDrawView *dyn = ui->Deqview;
    dyn->setAutoUpdate(false);
    setUpAxes(dyn, 17);
    // A starting limit for cuts. loadDynamicBand replaces it band by band according to the stored
    // mode.
    dyn->setGainLimit(0, -20, -1);
    dyn->setBypass(false, kCurve);
    dyn->setBandCurveShow(true);
    dyn->setAxisLabelShow(true);
    dyn->setMargin(5, 40, 20, 20);
    dyn->setPointNumShow(true);
    dyn->setBypassTextShow(true);
    dyn->setCutShow(false);
    dyn->setBandNum(EqValues::DeqControls, kCurve);
    dyn->setDynCurveShow(true);
    dyn->setAutoUpdate(true);

    DPeqDrawView *peq = ui->PEQ;
    peq->setAutoUpdate(false);
    setUpAxes(peq, 10);
    // The parametric limits hold for boost and cut alike and are not changed by a reload.
    peq->setGainLimit(20, -40, -1);
    peq->setBypass(false, kCurve);
    peq->setPhaseRange(24, -24);
    peq->setBandCurveShow(false);
    peq->setAxisLabelShow(true);
    peq->setMargin(5, 40, 40, 20);
    peq->setPointNumShow(true);
    peq->setBypassTextShow(true);
    peq->setBandNum(EqValues::PeqControls, kCurve);
    peq->setDynCurveShow(false);
    peq->setPointTextShow(false);
    peq->setBandCurveFill(false);
    peq->setCutShow(true);
    QList<float> degrees;
    // Nine labels, from -180 to 180 degrees.
    for (int d = -180; d <= 180; d += 45)
        degrees << float(d);
    peq->setPhaseLabels(degrees);
    peq->setAutoUpdate(true);
}

// Graphic, dynamic and input parametric have tags of their own; the output parametric mode and any
// unknown number fall to the default.
QString EqualizerView::tagOf(int mode)
{
    switch (mode) {
    case EqModeGeq:
        return Tag::EqGeq;
    case EqModeDeq:
        return Tag::EqDeq;
    case EqModePeqInput:
        return Tag::EqPeqIn;
    default:
        return Tag::EqPeqAux;
    }
}

// Changes the title at once, but the graph page and the bar stay as they are until the next
// refreshView.
void EqualizerView::setMode(int mode)
{
    eqMode = mode;
    retranslateTexts();
}

void EqualizerView::retranslateTexts()
{
    ui->label_CH->setText(eqMode == EqModePeqOutput ? QLabel::tr("OUTPUT Garphics EQ") : QLabel::tr("INPUT Garphics EQ"));
    ui->ToolBtn_Bypass->setText(QLabel::tr("EQ BYPASS"));
    ui->ToolBtn_Reset->setText(QLabel::tr("EQ RESET"));
    // The form's own text: without this it stayed Chinese in English.
    ui->ToolBtn_PH->setText(QCoreApplication::translate("EqualizerView", "相位曲线"));
}

void EqualizerView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateTexts();
    QWidget::changeEvent(event);
}

// Inputs and outputs both have rows here. A negative result means the channel has no record, and
// callers have to test for it before indexing the table.
int EqualizerView::row() const
{
    return Codec::recordRow(currentChannel.type, currentChannel.num);
}

// Sends without writing, so callers store first and release the lock before they call it.
void EqualizerView::notify(int kind, int value)
{
    notifyChange(this, tagOf(eqMode), MessageCtl::of(kind, currentChannel, value));
}

// ---------------------------------------------------------------- reload

void EqualizerView::refreshView(TypeNumCH ch)
{
    KT_CLOG(lcUi) << QStringLiteral("测试数据");
    // Kept even when it has no record; in that case the page goes on showing its former contents
    // and the edits stop at their row checks.
    currentChannel = ch;
    const int r = row();
    if (r < 0)
        return;
    PageStyles::showChannel(ui->Equalizer_widget, r);
    ChannelData d;
    {
        // One copy under the lock feeds the whole reload, so all bands come from the same state
        // and no drawing happens while the lock is held.
        RecordsLock lock;
        d = AllData::channelTable[r];
    }
    {
        // Hiding a field that has the focus finishes its entry: not an edit.
        const QScopedValueRollback<bool> quiet(editEnabled, false);
        showBar(isParametric());
    }
    switch (eqMode) {
    case EqModeDeq:
        reloadDynamic(d);
        break;
    case EqModePeqInput:
    case EqModePeqOutput:
        reloadParametric(d);
        break;
    case EqModeGeq:
        reloadGraphic(d);
        break;
    default:
        break;
    }
}

void EqualizerView::showBar(bool crossovers)
{
    for (QWidget *w : {ui->a1, ui->a2, ui->a, ui->a4, ui->a6, ui->a7, ui->a8})
        w->setVisible(crossovers);
}

void EqualizerView::reloadDynamic(const ChannelData &d)
{
    ui->stackedWidget->setCurrentIndex(kStackDynamic);
    DPeqDrawView *graph = ui->Deqview;
    graph->setAutoUpdate(false);
    // Both crossovers off: the dynamic graph shows the bands only.
    graph->setHcut(20000, 1, 0, 127, kCurve);
    graph->setLcut(200, 1, 1, 127, kCurve);
    for (int b = 0; b < EqValues::DeqControls; ++b)
        loadDynamicBand(d, b);
    // The selection is set after the bands are loaded, from deqBand, so a reload keeps the point
    // the user last chose.
    graph->setSelectPoint(quint8(deqBand));
    graph->setAutoUpdate(true);
}

void EqualizerView::loadDynamicBand(const ChannelData &d, int band)
{
    float db = 0;
    const int mode = d.deqMode[band];
    // A band whose gain cannot be turned into decibels for its mode is skipped and keeps what the
    // graph last showed.
    if (!EqValues::dynamicBandDb(d.deq.gain[band], mode, &db))
        return;
    KT_CLOG(lcEqPanel) << band << d.deq.gain[band] << mode << d.deq.q[band] << d.deq.freq[band];
    DPeqDrawView *graph = ui->Deqview;
    // Each band keeps its own direction: a cut band cannot be dragged into a boost.
    if (EqValues::isCutMode(mode))
        graph->setGainLimit(0, -20, band);
    else
        graph->setGainLimit(20, 0, band);
    graph->setBandValue(band, db, qOf(d.deq.q[band]), hertz(d.deq.freq[band]), d.deq.type[band], d.deq.bypass[band],
                        kCurve);
}

void EqualizerView::reloadParametric(const ChannelData &d)
{
    ui->stackedWidget->setCurrentIndex(kStackParametric);
    DPeqDrawView *graph = ui->PEQ;
    graph->setAutoUpdate(false);
    loadCrossovers(d);
    for (int b = 0; b < EqValues::PeqControls; ++b) {
        KT_CLOG(lcEqPanel) << b << d.peq.gain[b] << d.peq.q[b] << d.peq.freq[b];
        loadParametricBand(d, b);
    }
    // The button is the inverse of the byte: 0 lights the bypass button, any other value leaves it
    // unlit. The click slot writes it the same way round.
    ui->ToolBtn_Bypass->setChecked(d.peqBypass == 0);
    {
        // Showing the stored types is no change of them.
        const QScopedValueRollback<bool> quiet(editEnabled, false);
        // A type beyond the list leaves the combo box on its former entry instead of clearing it.
        if (d.hpType < cutTypeNames.size())
            ui->comboBox_HP->setCurrentIndex(d.hpType);
        if (d.lpType < cutTypeNames.size())
            ui->comboBox_LP->setCurrentIndex(d.lpType);
    }
    // Needs no guard: setText on a line edit does not emit editingFinished.
    ui->lineEdit_HF->setText(frequencyText(d.hpFreq));
    ui->lineEdit_LF->setText(frequencyText(d.lpFreq));
    graph->setAutoUpdate(true);
}

void EqualizerView::loadCrossovers(const ChannelData &d)
{
    showCut(Side::HighPass, d);
    showCut(Side::LowPass, d);
}

// Draws from the copy it is given, so a caller that has just written has to pass the record as it
// is after the write.
void EqualizerView::showCut(Side side, const ChannelData &d)
{
    const bool high = side == Side::HighPass;
    const int type = high ? d.hpType : d.lpType;
    const uint freq = hertz(high ? d.hpFreq : d.lpFreq);
    const EqValues::CutShape shape = EqValues::cutShape(type);
    // The bypass entry of the type list is passed as a flag of its own; the other types are told
    // apart by family and slope.
    const quint8 off = type == FilterType::CutBypass ? 1 : 0;
    // The high-pass is the curve's low cut, the low-pass its high cut.
    if (high)
        ui->PEQ->setLcut(freq, shape.family, shape.slope, off, kCurve);
    else
        ui->PEQ->setHcut(freq, shape.family, shape.slope, off, kCurve);
}

// Moves the selection to the band as well, so a full reload ends with the last band selected.
void EqualizerView::loadParametricBand(const ChannelData &d, int band)
{
    ui->PEQ->setSelectPoint(quint8(band));
    // Any non-zero bypass byte is passed on as 1.
    ui->PEQ->setBandValue(band, EqValues::parametricDb(d.peq.gain[band]), qOf(d.peq.q[band]),
                          hertz(d.peq.freq[band]), d.peq.type[band], d.peq.bypass[band] != 0 ? 1 : 0, kCurve);
}

void EqualizerView::reloadGraphic(const ChannelData &d)
{
    ui->stackedWidget->setCurrentIndex(kStackChart);
    Chartview *chart = ui->chartview;
    chart->setAutoUpdate(false);
    chart->cutShown[0] = false;
    chart->cutShown[1] = false;
    // The crossover frequencies are set to the ends of the range rather than taken from the
    // record, as the graphic page shows no crossovers.
    chartData.hpFreq = 20.0;
    chartData.lpFreq = 20000.0;
    chartData.hpFamily = 0;
    chartData.lpFamily = 0;
    // The stored count is limited to the number of controls before it is used as the loop bound.
    // Entries of chartData beyond it keep old values, and count tells how many are valid.
    chartData.count = EqValues::bandsInUse(d.geq.count, EqValues::GeqControls);
    for (int b = 0; b < chartData.count; ++b) {
        chartData.F[b] = float(d.geq.freq[b]);
        chartData.G[b] = EqValues::graphicDb(d.geq.gain[b]);
        chartData.Q[b] = qOf(d.geq.q[b]);
        chartData.type[b] = d.geq.type[b];
    }
    for (int k = 0; k < GeqResponse::DeqFlags; ++k)
        chart->setDEQPass(true, k);
    // The stored crossover types stand in the chart's codes; with the
    // bypass set the chart draws no crossover response from them.
    chart->setCutType(0, d.hpType, 1);
    chart->setCutType(1, d.lpType, 1);
    chart->setTracer(false);
    chart->setCandrag(false);
    chart->setGainrange(20, -20);
    // A non-zero geqBypass means the equaliser is in circuit, so the chart gets it directly while
    // the button shows the inverse.
    chart->setEQPass(d.geqBypass != 0);
    ui->ToolBtn_Bypass->setChecked(d.geqBypass == 0);
    // Handed over after all fields are filled and before updates resume, so the chart draws the
    // new set in one go.
    chart->setChartData(chartData);
    chart->setAutoUpdate(true);
}

// ---------------------------------------------------------------- band pages

void EqualizerView::onMessageHandle(QString send, MessageCtl msg)
{
    KT_CLOG(lcUi) << QStringLiteral("测试数据") << send << msg.kind;
    if (msg.ch != currentChannel)
        return;
    const int r = row();
    if (r < 0)
        return;
    // Can be -1 or beyond the bands, so the cases that index with it check the range first.
    const int b = msg.value;
    ChannelData d;
    {
        RecordsLock lock;
        d = AllData::channelTable[r];
    }
    switch (msg.kind) {
    case KindGeqBand:
        if (eqMode == EqModeGeq && b >= 0 && b < EqValues::bandsInUse(d.geq.count, EqValues::GeqControls)) {
            // The segment is selected only when it is not the current one; the gain is set in both
            // cases.
            if (ui->chartview->pEQ_N_Value() != b)
                ui->chartview->selectSegment(b);
            ui->chartview->setvalue_G(b, EqValues::graphicDb(d.geq.gain[b]));
        }
        break;
    case KindDeqBandReload:
        if (eqMode == EqModeDeq)
            refreshView(msg.ch);
        break;
    case KindDeqGain:
    case KindDeqQ:
    case KindDeqFreq:
    case KindDeqType:
    case KindDeqMode:
        if (eqMode == EqModeDeq && b >= 0 && b < EqValues::DeqControls) {
            if (msg.kind == KindDeqGain)
                KT_CLOG(lcUi) << b << d.deqMode[b];
            // Updates are held back because loading one band sets both its limits and its value.
            ui->Deqview->setAutoUpdate(false);
            loadDynamicBand(d, b);
            ui->Deqview->setAutoUpdate(true);
        }
        break;
    case KindDeqBypass:
        if (eqMode == EqModeDeq)
            refreshView(msg.ch);
        break;
    case KindPeqCurveBand:
        if (isParametric())
            refreshView(msg.ch);
        break;
    case KindPeqGain:
    case KindPeqFreq:
    case KindPeqQ:
    case KindPeqType:
        if (isParametric() && b >= 0 && b < EqValues::PeqControls) {
            ui->PEQ->setAutoUpdate(false);
            loadParametricBand(d, b);
            ui->PEQ->setAutoUpdate(true);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- live gains

void EqualizerView::onSetDEQ_Gain()
{
    const int r = row();
    if (!Channel::isInput(r))
        return;
    quint16 words[EqValues::DeqControls];
    quint8 modes[EqValues::DeqControls];
    {
        RecordsLock lock;
        const ChannelData &d = AllData::channelTable[r];
        // Copies just the two arrays it needs instead of the whole record. Both have to fit
        // DeqControls entries, since the copy runs to the end of the source.
        std::copy(std::begin(d.deqLiveGain), std::end(d.deqLiveGain), words);
        std::copy(std::begin(d.deqMode), std::end(d.deqMode), modes);
    }
    // Starts at zero, so a band whose word gives no gain in its mode is shown at rest.
    float gains[EqValues::DeqControls] = {};
    for (int b = 0; b < EqValues::DeqControls; ++b) {
        // The live word holds a size like the set gain; a cut band's live
        // gain goes down, or the graph would hold it at 0.
        float db = 0;
        if (EqValues::dynamicBandDb(words[b], modes[b], &db))
            gains[b] = db;
    }
    KT_CLOG(lcEqPanel) << words[0] << words[1] << words[2] << words[3] << words[4];
    ui->Deqview->setDEQ_Gain(EqValues::DeqControls, gains);
}

// Puts the live gains of the graph back to rest; the words in the record stay.
void EqualizerView::onClearDEQ_Gain()
{
    const float rest[EqValues::DeqControls] = {};
    ui->Deqview->setDEQ_Gain(EqValues::DeqControls, rest);
}

void EqualizerView::onDot_ButtonObj(int num)
{
    if (num >= 0 && num < EqValues::DeqControls) {
        deqBand = num;
        ui->Deqview->setSelectPoint(quint8(num));
    }
    // Sent for any number, even one outside the bands that left the selection unchanged.
    emit DotChange(num);
}

// ---------------------------------------------------------------- crossovers

void EqualizerView::on_comboBox_HP_currentIndexChanged(int index)
{
    setCutType(Side::HighPass, index);
}

void EqualizerView::on_comboBox_LP_currentIndexChanged(int index)
{
    setCutType(Side::LowPass, index);
}

void EqualizerView::setCutType(Side side, int index)
{
    const int r = row();
    // While the page fills the combo boxes itself, editEnabled is false and the index change ends
    // here. An index of -1, which an empty selection gives, ends here too.
    if (!editEnabled || r < 0 || index < 0 || index >= cutTypeNames.size())
        return;
    const bool high = side == Side::HighPass;
    ChannelData d;
    {
        RecordsLock lock;
        ChannelData &rec = AllData::channelTable[r];
        (high ? rec.hpType : rec.lpType) = quint8(index);
        // Copied after the write and under the same lock, so the curve is drawn with the new type
        // and the matching frequency.
        d = rec;
    }
    const EqValues::CutShape shape = EqValues::cutShape(index);
    KT_CLOG(lcUi) << shape.family << shape.slope << index;
    ui->PEQ->setAutoUpdate(false);
    showCut(side, d);
    ui->PEQ->setAutoUpdate(true);
    // The notice goes out after the lock is released. A crossover has no band, hence -1.
    notify(high ? KindHpType : KindLpType, -1);
}

void EqualizerView::on_lineEdit_HF_editingFinished()
{
    setCutFrequency(Side::HighPass, ui->lineEdit_HF->text());
}

void EqualizerView::on_lineEdit_LF_editingFinished()
{
    setCutFrequency(Side::LowPass, ui->lineEdit_LF->text());
}

void EqualizerView::setCutFrequency(Side side, const QString &text)
{
    if (!editEnabled || row() < 0)
        return;
    // The text may be anything the user typed; typedFrequency makes the number from it, and the
    // field is then rewritten with that number.
    storeCutFrequency(side, AllData::typedFrequency(text));
    const bool high = side == Side::HighPass;
    notify(high ? KindHpFreq : KindLpFreq, high ? 100 : 200);
}

// Writes the frequency, shows it in its field and on the parametric graph.
void EqualizerView::storeCutFrequency(Side side, int hz)
{
    // Not checked here: the caller has already made sure that the channel has a record. The notice
    // is left to the caller as well.
    const int r = row();
    const bool high = side == Side::HighPass;
    ChannelData d;
    {
        RecordsLock lock;
        ChannelData &rec = AllData::channelTable[r];
        (high ? rec.hpFreq : rec.lpFreq) = hz;
        d = rec;
    }
    {
        const QScopedValueRollback<bool> quiet(editEnabled, false);
        (high ? ui->lineEdit_HF : ui->lineEdit_LF)->setText(frequencyText(hz));
    }
    // Taken from the copy, so changing the frequency keeps the stored slope and an existing
    // bypass.
    const int type = high ? d.hpType : d.lpType;
    const EqValues::CutShape shape = EqValues::cutShape(type);
    KT_CLOG(lcUi) << shape.family << shape.slope << type;
    showCut(side, d);
}

void EqualizerView::onsetLcut(uint F)
{
    // Limited while still unsigned: a value such as 3000000000 would become negative in the cast
    // to int. clampFrequency then applies its own limits.
    cutDragged(Side::HighPass, AllData::clampFrequency(int(std::min<uint>(F, 20000))));
}

void EqualizerView::onsetHcut(uint F)
{
    cutDragged(Side::LowPass, AllData::clampFrequency(int(std::min<uint>(F, 20000))));
}

// A crossover handle was dragged on a graph, which shows it there already.
void EqualizerView::cutDragged(Side side, int hz)
{
    // Drags arrive here from the parametric graph and from the handles of the chart, so the row is
    // checked again.
    const int r = row();
    if (r < 0)
        return;
    const bool high = side == Side::HighPass;
    {
        RecordsLock lock;
        (high ? AllData::channelTable[r].hpFreq : AllData::channelTable[r].lpFreq) = hz;
    }
    {
        const QScopedValueRollback<bool> quiet(editEnabled, false);
        (high ? ui->lineEdit_HF : ui->lineEdit_LF)->setText(frequencyText(hz));
    }
    // A drag sends two notices, type first and then frequency, although just the frequency was
    // written.
    notify(high ? KindHpType : KindLpType, -1);
    notify(high ? KindHpFreq : KindLpFreq, high ? 100 : 200);
}

// ---------------------------------------------------------------- bar buttons

void EqualizerView::setViewStyles(bool phase)
{
    ui->PEQ->setAutoUpdate(false);
    ui->ToolBtn_EQpass->setStyleSheet(QLatin1String(phase ? kViewOff : kViewOn));
    ui->ToolBtn_PH->setStyleSheet(QLatin1String(phase ? kViewOn : kViewOff));
    ui->PEQ->setPhaseMode(phase);
    ui->PEQ->setAutoUpdate(true);
}

void EqualizerView::on_ToolBtn_PH_clicked()
{
    setViewStyles(true);
}

void EqualizerView::on_ToolBtn_EQpass_clicked()
{
    setViewStyles(false);
}

void EqualizerView::on_ToolBtn_Bypass_clicked(bool checked)
{
    const int r = row();
    // The bar offers the bypass in the parametric modes only.
    if (!editEnabled || r < 0 || !isParametric())
        return;
    // A lit button means bypass and stores 0. The clicked signal comes from presses, so the
    // setChecked of a reload does not get here.
    const quint8 pass = checked ? 0 : 1;
    writeAndNotify(this, tagOf(eqMode), MessageCtl::of(KindPeqPass, currentChannel, -1),
                   [&] { AllData::channelTable[r].peqBypass = pass; });
}

// Gain and frequency go back to their start values for the bands in use; Q, type and bypass of the
// bands are kept, and so are the crossovers.
void EqualizerView::on_ToolBtn_Reset_clicked()
{
    const int r = row();
    if (r < 0 || !isParametric())
        return;
    {
        RecordsLock lock;
        EqBlock &peq = AllData::channelTable[r].peq;
        const int bands = EqValues::bandsInUse(peq.count, EqValues::PeqControls);
        for (int b = 0; b < bands; ++b) {
            peq.gain[b] = EqValues::ZeroDbWord;
            peq.freq[b] = EqBlock::PeqStartFreqs[b];
        }
    }
    // Outside the lock, since the reload takes it again to read the values just written.
    refreshView(currentChannel);
    notify(KindPeqReset, -1);
}

// ---------------------------------------------------------------- graph edits

void EqualizerView::onGQF(int num, float G, float Q, uint F)
{
    const int r = row();
    if (r < 0)
        return;
    if (eqMode == EqModeDeq) {
        if (num < 0 || num >= EqValues::DeqControls)
            return;
        const QScopedValueRollback<bool> quiet(editEnabled, false);
        {
            RecordsLock lock;
            ChannelData &d = AllData::channelTable[r];
            // The graph has a point for each control, but the record may use fewer. Dragging an
            // unused one stores and sends nothing; leaving the block releases the lock.
            if (num >= EqValues::bandsInUse(d.deq.count, EqValues::DeqControls))
                return;
            // 25000 is stored as 20000. The limit is applied before the cast to a signed number.
            d.deq.freq[num] = qint32(std::min<uint>(F, 20000));
            d.deq.q[num] = quint8(EqValues::qByte(Q));
            const int word = EqValues::dynamicGainWord(G, d.deqMode[num]);
            // A negative word means the gain does not suit the band's mode. The old gain then
            // stays, while frequency and Q of the same drag are kept.
            if (word >= 0)
                d.deq.gain[num] = quint16(word);
        }
        // Remembered so that the next reload selects this point again.
        deqBand = num;
        // Sent before the notice, so a listener can change to the band before the new values are
        // announced.
        emit selectDEQ(num);
        notify(KindDeqCurveBand, num);
        return;
    }
    if (!isParametric()) {
        KT_CLOG(lcUi) << "PEQmove" << num;
        return;
    }
    KT_CLOG(lcUi) << "PEQmove" << num;
    if (num < 0 || num >= EqValues::PeqControls)
        return;
    const QScopedValueRollback<bool> quiet(editEnabled, false);
    {
        RecordsLock lock;
        EqBlock &peq = AllData::channelTable[r].peq;
        if (num >= EqValues::bandsInUse(peq.count, EqValues::PeqControls))
            return;
        peq.freq[num] = qint32(std::min<uint>(F, 20000));
        // An all-pass filter turns the phase and leaves the level alone, so its gain stays at 0 dB
        // however far the point is dragged up or down.
        const bool allPass = peq.type[num] == FilterType::AllPass1 || peq.type[num] == FilterType::AllPass2;
        // 0 to 600 spans as many tenths of a decibel as the graph's limits of -40 to 20 dB.
        peq.gain[num] = quint16(allPass ? EqValues::ZeroDbWord : std::clamp(EqValues::gainWord(G), 0, 600));
        peq.q[num] = quint8(EqValues::qByte(Q));
    }
    notify(KindPeqCurveBand, num);
}

void EqualizerView::onValueChange(GEQ_Param Param)
{
    const int r = row();
    if (Param.index == -1 || r < 0)
        return;
    const QScopedValueRollback<bool> quiet(editEnabled, false);
    // Tested before the mode and band checks, because a crossover handle is accepted in any mode
    // and its index is no band number.
    if (Param.index == Chartview::HpHandle || Param.index == Chartview::LpHandle) {
        cutDragged(Param.index == Chartview::HpHandle ? Side::HighPass : Side::LowPass,
                   AllData::clampFrequency(Param.freq));
        return;
    }
    if (eqMode != EqModeGeq || Param.index < 0)
        return;
    const int b = Param.index;
    {
        RecordsLock lock;
        EqBlock &geq = AllData::channelTable[r].geq;
        // A band beyond the stored count is dropped without a write or a notice.
        if (b >= EqValues::bandsInUse(geq.count, EqValues::GeqControls))
            return;
        geq.freq[b] = AllData::clampFrequency(Param.freq);
        // 200 to 600 spans 400 tenths, the same width as the chart's range of -20 to 20 dB.
        geq.gain[b] = quint16(std::clamp(EqValues::gainWord(Param.gain), 200, 600));
        geq.q[b] = quint8(EqValues::qByte(Param.q));
    }
    // onMessageHandle has no case for this kind, so a drag is not drawn a second time on the chart
    // it came from.
    notify(KindGeqCurveBand, b);
}
