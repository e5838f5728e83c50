/*
 * Shows the 31 graphic EQ gains of one input on sliders and writes edits back to the shared
 * channel table under RecordsLock. ui stays null until the first show, so code that can run
 * earlier tests it and just keeps the state it is given; the first show builds the form and loads
 * currentCh. Slider edits arrive through two signal mappers, typed gains through the line edit;
 * both go into the record, then out through sendNotice(). editEnabled gates them: page code that
 * moves sliders holds it false, because setValue() re-enters On_Gain_ValueChange().
 */
#include "geqview.h"
#include "ui_geqview.h"

#include "alldata.h"
#include "channelbackdrop.h"
#include "codecbytes.h"
#include "cs_slider.h"
#include "entryfield.h"
#include "eqlinkbuttons.h"
#include "eqvalues.h"
#include "kt_label.h"
#include "pagenotice.h"
#include "pagestyles.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalMapper>
#include <QStyle>

#include <algorithm>

namespace {

const char *const kCaptions[GeqView::Bands] = {
    "20",  "25",  "31",  "40",    "50",  "63",  "80",   "100", "125", "160", "200",
    "250", "315", "400", "500",   "630", "800", "1k",   "1.25k", "1.6k", "2k", "2.5k",
    "3.15k", "4k", "5k", "6.3k", "8k",  "10k", "12.5k", "16k", "20k",
};

} // namespace

GeqView::GeqView(QWidget *parent)
    : QWidget(parent)
{
    // A valid input stands here from the start, so the first show has a channel to load even if
    // nobody chose one.
    currentCh = TypeNumCH(TypeNumCH::Input, 0);
    for (const char *name : {"A", "B", "C", "D"})
        channelImages << QStringLiteral(":/img/image/back_%1.png").arg(QLatin1String(name));
}

void GeqView::showEvent(QShowEvent *event)
{
    // Show events come again whenever the page reappears; a set ui keeps the form from being built
    // twice. The refresh makes up for those that came before there were widgets.
    if (!ui) {
        buildForm();
        refreshView(currentCh);
    }
    QWidget::showEvent(event);
}

void GeqView::buildForm()
{
    ui = new Ui::GeqView;
    ui->setupUi(this);
    EntryField::bindNamedSlots(this);
    // Built inside the page's own show: the children are shown by hand.
    ui->scrollArea->show();
    PageStyles::darkenScrollBar(ui->scrollArea);
    backdrop = new ChannelBackdrop(ui->GeqWidget, channelImages);
    ui->label_G->hide();
    // The form counts its sliders from 1, the bands from 0: verticalSlider_1 is band 0,
    // verticalSlider_31 is band 30. The form must hold them all, as later code uses the pointers
    // without a test.
    for (int b = 0; b < Bands; ++b) {
        sliders[b] = findChild<CS_Slider *>(QStringLiteral("verticalSlider_%1").arg(b + 1));
        Q_ASSERT(sliders[b]);
    }
    // Marked directly, since selectBand() returns early for the band that is already selected and
    // would leave band 0 unstyled. Needs the slider array filled above.
    setBandSelected(selectedBand, true);

    // A slider's signals do not tell which band sent them. The mappers turn the sender into its
    // band index; the no-argument map() drops the new value, so the slot reads it back from the
    // slider.
    valueMapper = new QSignalMapper(this);
    pressMapper = new QSignalMapper(this);
    for (int b = 0; b < Bands; ++b) {
        valueMapper->setMapping(sliders[b], b);
        pressMapper->setMapping(sliders[b], b);
        connect(sliders[b], &QSlider::valueChanged, valueMapper, qOverload<>(&QSignalMapper::map));
        connect(sliders[b], &QSlider::sliderPressed, pressMapper, qOverload<>(&QSignalMapper::map));
    }
    connect(valueMapper, &QSignalMapper::mappedInt, this, &GeqView::On_Gain_ValueChange);
    connect(pressMapper, &QSignalMapper::mappedInt, this, &GeqView::On_Gain_Press);

    channelGroup = new EqLinkButtons({ui->Btn_A, ui->Btn_B, ui->Btn_C, ui->Btn_D}, this);
    PageStyles::keepPlaceWhenHidden(ui->Btn_D);
    connect(channelGroup, &EqLinkButtons::groupsChanged, this,
            [this] { sendNotice(KindLinkGroups, TypeNumCH(TypeNumCH::NoChannel, 0), -1); });
    // The variant may have been set before the button existed, so it is applied here once more.
    // Any variant but 'H' and 'F' leaves the button as the form made it.
    if (variant == 'H' || variant == 'F')
        ui->Btn_D->setVisible(variant == 'H');
    retranslateTexts();
}

GeqView::~GeqView()
{
    // ui is null if the page was never shown, and deleting null does nothing. The widgets are
    // children of the page and go with it, not with ui.
    EntryField::detachChildren(this);
    delete ui;
}

QString GeqView::gainText(int word)
{
    return EqValues::dbText(EqValues::graphicDb(word));
}

QString GeqView::bandCaption(int band)
{
    return band >= 0 && band < Bands ? QLatin1String(kCaptions[band]) : QString();
}

void GeqView::retranslateTexts()
{
    ui->label_SelectCH->setText(QLabel::tr("Select Freq："));
    ui->label_Gain->setText(QLabel::tr("Gain："));
    ui->Btn_CH->setText(QLabel::tr("Groups："));
    for (int b = 0; b < Bands; ++b) {
        // Unlike the sliders, a caption label that the form lacks is simply skipped.
        if (auto *caption = findChild<KT_Label *>(QStringLiteral("label_F_%1").arg(b + 1)))
            caption->setCaption(bandCaption(b));
    }
}

void GeqView::changeEvent(QEvent *event)
{
    // A language change before the form exists needs no work: buildForm() sets the texts itself at
    // its end.
    if (event->type() == QEvent::LanguageChange && ui)
        retranslateTexts();
    QWidget::changeEvent(event);
}

int GeqView::row() const
{
    // -1 stands for any channel that is not an input. Callers test for it before they index the
    // channel table.
    const int r = Codec::recordRow(currentCh.type, currentCh.num);
    return Channel::isInput(r) ? r : -1;
}

int GeqView::storedWord(int band) const
{
    // The caller must have checked that row() is not negative and that the band is in range; both
    // index the table here untested.
    RecordsLock lock;
    return AllData::channelTable[row()].geq.gain[band];
}

void GeqView::sendNotice(int kind, TypeNumCH ch, int value)
{
    notifyChange(this, Tag::Geq, MessageCtl::of(kind, ch, value));
}

// ---------------------------------------------------------------- show

void GeqView::setDeviceVariant(char deviceVariant)
{
    // Opens the way for refreshView(), which alone turns editEnabled on; until then edits are
    // dropped. Nothing is loaded here, so a refresh has to follow.
    identified = true;
    variant = deviceVariant;
    if (ui && (variant == 'H' || variant == 'F'))
        ui->Btn_D->setVisible(variant == 'H');
}

void GeqView::refreshView(TypeNumCH ch)
{
    // The window's channel is kept whatever it is; only an input of an
    // identified device loads.
    currentCh = ch;
    const int r = row();
    // The widgets keep their old values here. Edits need no closing for a channel that is not an
    // input, since the edit slots test row() themselves.
    if (!ui || !identified || r < 0)
        return;
    // Copied out so that the lock is not held while 31 sliders are set and their signals run.
    EqBlock geq;
    {
        RecordsLock lock;
        geq = AllData::channelTable[r].geq;
    }
    {
        const QScopedValueRollback<bool> quiet(editEnabled, false);
        for (int b = 0; b < Bands; ++b)
            setBandSliderValue(b, geq.gain[b]);
        showBandValues(geq.gain[selectedBand]);
    }
    updateBackground();
    refreshLinkButtons();
    // Has to come after the block above, whose rollback would put back the earlier value, false on
    // the first load. When onMessageHandle() is the caller, its own rollback then restores what
    // held before the notice.
    editEnabled = true;
}

// The gain comes from the caller but the frequency is read for selectedBand, so a new band must be
// selected before this call. Without an input channel the frequency reads 0Hz.
void GeqView::showBandValues(int word)
{
    ui->lineEdit->setText(gainText(word));
    qint32 hz = 0;
    if (row() >= 0) {
        RecordsLock lock;
        hz = AllData::channelTable[row()].geq.freq[selectedBand];
    }
    ui->label_F->setText(QString::number(hz) + QStringLiteral("Hz"));
}

void GeqView::setBandSelected(int band, bool on)
{
    if (band < 0 || band >= Bands)
        return;
    CS_Slider *s = sliders[band];
    // Style sheet rules that test a dynamic property are not evaluated again when it changes;
    // unpolish and polish force that.
    s->setProperty("selected", on);
    s->style()->unpolish(s);
    s->style()->polish(s);
    s->update();
}

// Callers check the range first: selectedBand later indexes the record's gains without a test.
void GeqView::selectBand(int band)
{
    if (band == selectedBand)
        return;
    setBandSelected(selectedBand, false);
    setBandSelected(band, true);
    selectedBand = band;
}

void GeqView::setBandSliderValue(int band, int word)
{
    // QSlider limits the word to its own range and emits valueChanged if the value moved, so
    // callers hold editEnabled false around this.
    if (band >= 0 && band < Bands)
        sliders[band]->setValue(word);
}

int GeqView::bandSliderValue(int band) const
{
    return band >= 0 && band < Bands ? sliders[band]->value() : 0;
}

void GeqView::updateBackground()
{
    const int r = row();
    if (r >= 0)
        backdrop->show(r);
}

void GeqView::refreshLinkButtons()
{
    const int r = row();
    if (!ui || r < 0)
        return;
    channelGroup->setArmed(identified);
    channelGroup->refresh(r);
}

void GeqView::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(send)
    const int r = row();
    // A notice about another channel is dropped; that channel's record is read when the page turns
    // to it.
    if (!ui || msg.ch != currentCh || r < 0)
        return;
    int count = 0;
    {
        RecordsLock lock;
        count = EqValues::bandsInUse(AllData::channelTable[r].geq.count, Bands);
    }
    const int b = msg.value;
    // Held for the whole switch, so that slider moves made for a notice are not stored and sent
    // out again as new edits.
    const QScopedValueRollback<bool> quiet(editEnabled, false);
    switch (msg.kind) {
    case KindGeqCurveBand:
        // Reloads the sliders and leaves the selected band alone, whereas KindGeqBand below
        // selects the band and moves just its slider.
        if (b >= 0 && b < count)
            refreshView(msg.ch);
        break;
    case KindGeqReset:
        refreshView(msg.ch);
        break;
    case KindGeqBand:
        if (b >= 0 && b < count) {
            selectBand(b);
            const int word = storedWord(b);
            setBandSliderValue(b, word);
            showBandValues(word);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- edits

void GeqView::On_Gain_ValueChange(int num)
{
    const int r = row();
    if (!editEnabled || r < 0 || num < 0 || num >= Bands)
        return;
    // Selected before the readout is refreshed, because showBandValues() takes the frequency of
    // selectedBand.
    selectBand(num);
    const int word = bandSliderValue(num);
    {
        RecordsLock lock;
        AllData::channelTable[r].geq.gain[num] = quint16(word);
    }
    {
        const QScopedValueRollback<bool> quiet(editEnabled, false);
        showBandValues(word);
    }
    sendNotice(KindGeqBand, currentCh, num);
}

void GeqView::On_Gain_Press(int num)
{
    if (num == selectedBand || num < 0 || num >= Bands || row() < 0)
        return;
    // A press selects the band; its gain stays as it is.
    selectBand(num);
    const QScopedValueRollback<bool> quiet(editEnabled, false);
    showBandValues(storedWord(num));
}

void GeqView::on_lineEdit_editingFinished()
{
    const int r = row();
    if (!editEnabled || r < 0)
        return;
    // Text that is no number gives 0 from toFloat(), which is then handled like a typed 0.
    const float typed = AllData::numericText(ui->lineEdit->text()).toFloat();
    // A gain outside the range lands on the nearer limit: a word of 700 is stored as 600. The
    // slider and the text are then set from the limited word, so the entry shows what was really
    // stored.
    const int word = std::clamp(EqValues::gainWord(typed), 200, 600);
    {
        RecordsLock lock;
        AllData::channelTable[r].geq.gain[selectedBand] = quint16(word);
    }
    {
        const QScopedValueRollback<bool> quiet(editEnabled, false);
        setBandSliderValue(selectedBand, word);
        showBandValues(word);
    }
    sendNotice(KindGeqBand, currentCh, selectedBand);
}
