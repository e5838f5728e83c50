/*
 * Edits the FIR filter of one output: its type, frequencies, window, order and attenuation, or an
 * imported set of coefficients. An edit goes into the channel record first and then out as a
 * notice, so that a receiver reading the record finds the new value. refreshView runs the other
 * way, from record to widgets, with editEnabled off so that most widget signals it causes write
 * nothing back. The form is built on first need, and slots act only once a device is identified
 * and an output is selected. Imported coefficients wait in FirImports until Write copies them into
 * the record.
 */
#include "firview.h"
#include "ui_firview.h"

#include "alldata.h"
#include "codecbytes.h"
#include "entryfield.h"
#include "filedialogs.h"
#include "fircoeftext.h"
#include "firimports.h"
#include "lazyform.h"
#include "logging.h"
#include "messageboxes.h"
#include "pagenotice.h"
#include "pagestyles.h"
#include "regularfile.h"
#include "uilog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>


namespace {

// Limits for typed frequencies in Hz; both edit fields clamp to them before storing.
constexpr int kMinFreq = 20;
constexpr int kMaxFreq = 20000;
// Limits for the typed attenuation; the upper one also keeps the value inside the record's quint8.
constexpr int kMinAttenuation = 21;
constexpr int kMaxAttenuation = 100;
// Far above any coefficient file (513 lines); no more than one byte beyond
// it is read.
constexpr qint64 kMaxTextFileSize = 16 * 1024 * 1024;
// The device answers kind 93 with the FIR data its own command byte names.
constexpr int kFirDataRequest = CmdFir;

// The texts a language change sets again, in the shared context.
const char *const kTypeTexts[] = {
    QT_TRANSLATE_NOOP("QLabel", "FIR Bypass"), QT_TRANSLATE_NOOP("QLabel", "Low Pass"),
    QT_TRANSLATE_NOOP("QLabel", "High Pass"),  QT_TRANSLATE_NOOP("QLabel", "Band Pass"),
    QT_TRANSLATE_NOOP("QLabel", "BandStop"),   QT_TRANSLATE_NOOP("QLabel", "External filter"),
};

// A typed whole number: only digits, '-' and '.' count; no number reads as 0.
int typedNumber(const QString &text)
{
    // A text such as "12.5" keeps its point, fails as an integer and reads as 0, which the
    // callers' qBound then raises to their lowest value.
    bool ok = false;
    const int v = AllData::numericText(text).toInt(&ok);
    return ok ? v : 0;
}

QString appTitle()
{
    // The text is copied while the lock is held, so the caller can open a message box with it
    // after the lock is gone.
    RecordsLock lock;
    return AllData::appTitle;
}

} // namespace

// Builds no widgets. The form comes with ensureBuilt, so code that can run earlier must test ui
// first.
FirView::FirView(QWidget *parent)
    : QWidget(parent)
{
    editEnabled = true;
    currentCh = channelToTypeNum(Channel::FirstOutput);
}

// Builds the form once and returns at once when it already exists. Everything below therefore runs
// a single time, and the connection to the type buttons is not doubled.
void FirView::ensureBuilt()
{
    if (!setUpFormLazily(ui, this))
        return;
    ui->toolButton_bypass->setChecked(true);

    typeGroup = new QButtonGroup(this);
    typeGroup->setExclusive(true);
    QAbstractButton *const buttons[] = {ui->toolButton_bypass, ui->toolButton_Low, ui->toolButton_High,
                                        ui->toolButton_Pass,   ui->toolButton_Stop, ui->toolButton_EX_FIR};
    // The button ids are the record's type values: a click stores its id as fir.type, and
    // checkTypeButton looks a button up by that type. The order of this array must keep matching
    // them.
    for (int id = 0; id < 6; ++id)
        typeGroup->addButton(buttons[id], id);
    // idClicked comes from user clicks and not from setChecked, so checking a button during a
    // reload does not write the type back.
    connect(typeGroup, &QButtonGroup::idClicked, this, &FirView::onfilTypeBtnClicked);

    // A row the type hides keeps its place, so the others do not jump.
    QWidget *const rows[] = {ui->label_start,  ui->horizontalSlider_start,  ui->lineEdit_FLR_Freq_L,
                             ui->label_FLR_Freq_L, ui->label_cutoff, ui->horizontalSlider_cutoff,
                             ui->lineEdit_FLR_Freq_R, ui->label_FLR_Freq_R};
    for (QWidget *w : rows) {
        PageStyles::keepPlaceWhenHidden(w);
    }
    // A language change that came before the form existed was only noted in changeEvent; it is
    // applied here.
    if (languageChanged)
        retranslate();
}

void FirView::showEvent(QShowEvent *event)
{
    // A reload while the page was hidden and unbuilt only kept the channel.
    if (!ui) {
        // Building first makes ui non-null, so refreshView passes its test for a hidden, unbuilt
        // page and fills the form before it appears.
        ensureBuilt();
        refreshView(currentCh);
    }
    QWidget::showEvent(event);
}

FirView::~FirView()
{
    // Done while the child widgets still exist: the QWidget base destroys them only after this
    // body, and delete ui frees just the form's struct of pointers.
    EntryField::detachChildren(this);
    delete ui;
}

// The record index of the output on show, or -1 for anything else. The slots test it before they
// index channelTable.
int FirView::channel() const
{
    const int c = typeIndexToChannel(currentCh);
    return Channel::isOutput(c) ? c : -1;
}

// Returns a copy, so the caller can set widgets, whose signals may reach slots that lock the
// records, without holding the lock itself. With no output on show it gives a default FirParam.
FirParam FirView::shownParam() const
{
    const int c = channel();
    if (c < 0)
        return FirParam{};
    RecordsLock lock;
    return AllData::channelTable[c].fir;
}

void FirView::sendNotice(const QString &tag, int kind, int value)
{
    notifyChange(this, tag, MessageCtl::of(kind, currentCh, value));
}

// Changes one field of the shown output's record and sends the matching notice. The channel is not
// checked here, so callers must have ruled out -1.
template <typename Write>
void FirView::writeFir(int kind, int value, Write &&write)
{
    const int c = channel();
    writeAndNotify(this, Tag::SendFir, MessageCtl::of(kind, currentCh, value),
                   [&] { write(AllData::channelTable[c].fir); });
}

// Stores the cutoff row's value in the field the type uses and returns that field's id for the
// notice. For a low-pass 1000 goes into freq1, for a band-pass into freq2. The lock ends with this
// call, so a caller passing the result to sendNotice sends the notice unlocked.
int FirView::writeCutoff(int hz)
{
    RecordsLock lock;
    FirParam &f = AllData::channelTable[channel()].fir;
    if (f.type <= FirHighPass) {
        f.freq1 = hz;
        return FirIdFreq1;
    }
    f.freq2 = hz;
    return FirIdFreq2;
}

void FirView::setDeviceVariant(char variant)
{
    // Any model counts as identified; the page shows one output and hides
    // nothing by variant.
    Q_UNUSED(variant)
    identified = true;
}

// refreshView leaves editing off when it returns early. A notice about the channel on show turns
// it on again; notices about other channels change nothing.
void FirView::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(send)
    if (msg.ch == currentCh)
        editEnabled = true;
}

// Shows and enables the rows a designed type or the bypass needs. The external type returns early
// and keeps the previous layout, as showExternalPage switches to another page for it.
void FirView::applyTypeLayout(quint8 type)
{
    if (type > FirBandStop)
        return;
    QWidget *const startRow[] = {ui->label_start, ui->horizontalSlider_start, ui->lineEdit_FLR_Freq_L,
                                 ui->label_FLR_Freq_L};
    QWidget *const cutoffRow[] = {ui->label_cutoff, ui->horizontalSlider_cutoff, ui->lineEdit_FLR_Freq_R,
                                  ui->label_FLR_Freq_R};
    QWidget *const designControls[] = {ui->lineEdit_FLR_Freq_L, ui->lineEdit_FLR_Freq_R,
                                       ui->horizontalSlider_start, ui->horizontalSlider_cutoff,
                                       ui->lineEdit_Atten, ui->comboBox_Att,
                                       ui->comboBox_Taps, ui->comboBox_Window_Type};
    // The low-pass is set with the cutoff row, the high-pass with the
    // starting row, both into freq1; bypass shows both rows, disabled.
    for (QWidget *w : startRow)
        w->setVisible(type != FirLowPass);
    for (QWidget *w : cutoffRow)
        w->setVisible(type != FirHighPass);
    for (QWidget *w : designControls)
        w->setEnabled(type != FirBypass);
}

void FirView::checkTypeButton(quint8 type)
{
    // button() returns null for a type without a button, and the previous choice then stays
    // checked.
    if (QAbstractButton *b = typeGroup->button(type))
        b->setChecked(true);
}

// Fills both frequency rows from the record. The type must be stored before this runs, as it
// decides what the cutoff row shows: with freq1 800 and freq2 5000, a low-pass shows 800 there and
// a band-stop 5000. The values come from one copy, so slider slots fired on the way cannot change
// what the later lines show.
void FirView::reloadFrequencies()
{
    const FirParam f = shownParam();
    const int cutoff = f.type <= FirHighPass ? f.freq1 : f.freq2;
    ui->lineEdit_FLR_Freq_L->setText(QString::number(f.freq1));
    ui->horizontalSlider_start->setValue(f.freq1);
    ui->lineEdit_FLR_Freq_R->setText(QString::number(cutoff));
    ui->horizontalSlider_cutoff->setValue(cutoff);
}

void FirView::showExternalPage(bool external)
{
    ui->stackedWidget->setCurrentIndex(external ? 1 : 0);
    // Export writes a parameter header along with the coefficients, so it is offered for designed
    // types and the bypass only.
    ui->toolButton_Export->setVisible(!external);
}

void FirView::refreshView(TypeNumCH ch)
{
    currentCh = ch;
    // Set before any widget changes: setValue and setCurrentIndex fire the same slots as a user's
    // edit, and these would write half-loaded values back. The early returns below leave it off.
    editEnabled = false;
    const int c = channel();
    if (!identified || c < 0)
        return;
    // Every full state reloads this page, hidden behind the parametric one
    // or not: its form waits until it is first shown.
    if (!ui && !isVisible())
        return;
    ensureBuilt();

    quint16 coefCount = 0;
    FirParam f;
    {
        // Parameters and count are copied under one lock, so they belong to the same state of the
        // record, and the lock is released before the widgets are touched.
        RecordsLock lock;
        f = AllData::channelTable[c].fir;
        coefCount = AllData::channelTable[c].firCoefCount;
    }
    checkTypeButton(f.type);
    applyTypeLayout(f.type);
    reloadFrequencies();

    ui->lineEdit_Atten->setText(QString::number(f.attenuation));
    // A window number beyond the list leaves the combo as it was; setting it would clear the
    // selection.
    if (f.window < ui->comboBox_Window_Type->count())
        ui->comboBox_Window_Type->setCurrentIndex(f.window);
    // The floor's slot listens also now: it stores and reports the floor.
    const int floorItem = ui->comboBox_Att->findText(QString::number(f.dbFloor));
    if (floorItem >= 0)
        ui->comboBox_Att->setCurrentIndex(floorItem);
    // The order is matched by its text, as on_comboBox_Taps_currentIndexChanged reads it back from
    // there. An order not in the list leaves the old item selected and the record unchanged.
    const int tapsItem = ui->comboBox_Taps->findText(QString::number(f.order));
    if (tapsItem >= 0)
        ui->comboBox_Taps->setCurrentIndex(tapsItem);

    const bool external = f.type == FirExternal;
    showExternalPage(external);
    if (external) {
        ui->toolButton_EX_FIR->setChecked(true);
        // The number shown is the filter order, one less than the coefficients held: 513
        // coefficients read "Taps = 512". An empty set shows no text, not -1.
        ui->label_tap->setText(coefCount > 0 ? QStringLiteral("Taps = %1").arg(coefCount - 1) : QString());
    }
    editEnabled = true;
}

// Stores the chosen type and adapts the page. The external type takes its own path: it also asks
// for the FIR data and leaves the design widgets alone.
void FirView::onfilTypeBtnClicked(int num)
{
    const int c = channel();
    if (!identified || c < 0 || num < FirBypass || num > FirExternal)
        return;
    if (num == FirExternal) {
        showExternalPage(true);
        writeAndNotify(this, Tag::Fir, MessageCtl::of(KindFirParam, currentCh, FirIdType),
                       [&] { AllData::channelTable[c].fir.type = FirExternal; });
        // Follows the type notice, so the type is already stored and announced when the data is
        // requested.
        sendNotice(Tag::Fir, KindExternalFir, kFirDataRequest);
        return;
    }
    showExternalPage(false);
    {
        // The inner block releases the lock before the widgets and the notice. The type has to be
        // in the record by then, because reloadFrequencies reads it back to choose between freq1
        // and freq2.
        RecordsLock lock;
        AllData::channelTable[c].fir.type = quint8(num);
    }
    KT_CLOG(lcUi) << "FIR type" << num;
    applyTypeLayout(quint8(num));
    reloadFrequencies();
    sendNotice(Tag::SendFir, KindFirParam, FirIdType);
}

void FirView::on_horizontalSlider_start_valueChanged(int value)
{
    // editEnabled keeps out the value changes that refreshView causes, so only later movements are
    // stored and announced.
    if (!editEnabled || !identified || channel() < 0)
        return;
    ui->lineEdit_FLR_Freq_L->setText(QString::number(value));
    writeFir(KindFirParam, FirIdFreq1, [&](FirParam &f) { f.freq1 = value; });
}

void FirView::on_horizontalSlider_cutoff_valueChanged(int value)
{
    if (!editEnabled || !identified || channel() < 0)
        return;
    ui->lineEdit_FLR_Freq_R->setText(QString::number(value));
    // writeCutoff runs first, as an argument, so the record holds the new value before the notice
    // goes out.
    sendNotice(Tag::SendFir, KindFirParam, writeCutoff(value));
}

// Clamps the typed start frequency, then brings slider, record and field into line. "5" becomes
// 20, and so does an empty field.
void FirView::on_lineEdit_FLR_Freq_L_editingFinished()
{
    if (!identified || channel() < 0)
        return;
    const int v = qBound(kMinFreq, typedNumber(ui->lineEdit_FLR_Freq_L->text()), kMaxFreq);
    // If this moves the slider, its slot already stores and announces the value. If the slider
    // stands at v, or editing is off, the slot does nothing; the store and notice below cover that
    // case.
    ui->horizontalSlider_start->setValue(v);
    {
        RecordsLock lock;
        AllData::channelTable[channel()].fir.freq1 = v;
    }
    ui->lineEdit_FLR_Freq_L->setText(QString::number(v));
    sendNotice(Tag::SendFir, KindFirParam, FirIdFreq1);
}

void FirView::on_lineEdit_FLR_Freq_R_editingFinished()
{
    if (!identified || channel() < 0)
        return;
    // 30000 typed here becomes 20000. writeCutoff then picks freq1 or freq2 by type, just as for
    // the slider.
    const int v = qBound(kMinFreq, typedNumber(ui->lineEdit_FLR_Freq_R->text()), kMaxFreq);
    ui->horizontalSlider_cutoff->setValue(v);
    sendNotice(Tag::SendFir, KindFirParam, writeCutoff(v));
    ui->lineEdit_FLR_Freq_R->setText(QString::number(v));
}

void FirView::on_lineEdit_Atten_editingFinished()
{
    if (!identified || channel() < 0)
        return;
    // 15, or a field without a number, becomes 21. The clamp comes before the cast to quint8,
    // which would otherwise wrap larger numbers.
    const int v = qBound(kMinAttenuation, typedNumber(ui->lineEdit_Atten->text()), kMaxAttenuation);
    {
        RecordsLock lock;
        AllData::channelTable[channel()].fir.attenuation = quint8(v);
    }
    ui->lineEdit_Atten->setText(QString::number(v));
    sendNotice(Tag::SendFir, KindFirParam, FirIdAttenuation);
}

void FirView::on_comboBox_Att_currentIndexChanged(int index)
{
    // There is no editEnabled test, unlike in the other combo slots, so a floor set by refreshView
    // passes through here as well. An index of -1 means nothing is selected.
    if (!identified || channel() < 0 || index < 0)
        return;
    const int floor = ui->comboBox_Att->itemText(index).toInt();
    writeFir(KindFirParam, FirIdGraphOnly, [&](FirParam &f) { f.dbFloor = qint8(floor); });
}

void FirView::on_comboBox_Window_Type_currentIndexChanged(int index)
{
    if (!editEnabled || !identified || channel() < 0 || index < 0)
        return;
    // The position in the list is the stored value, and refreshView selects by it again, so
    // reordering the items would change what existing records mean.
    writeFir(KindFirParam, FirIdWindow, [&](FirParam &f) { f.window = quint8(index); });
}

void FirView::on_comboBox_Taps_currentIndexChanged(int index)
{
    if (!editEnabled || !identified || channel() < 0 || index < 0)
        return;
    const QString text = ui->comboBox_Taps->itemText(index);
    // The order is the number in the item's text, not its position. An item whose text is not a
    // plain integer would store 0.
    const int order = text.toInt();
    KT_CLOG(lcUi) << "FIR taps" << text << order << index;
    writeFir(KindFirParam, FirIdOrder, [&](FirParam &f) { f.order = quint16(order); });
}

// Sends the filter on show to the device. The checked type button decides between the imported
// coefficients and the design parameters.
void FirView::on_toolButton_write_clicked()
{
    const int c = channel();
    if (!identified || c < 0)
        return;
    // Without a device nothing would go out: say so rather than success.
    if (!AllData::connected()) {
        MessageBoxes::warning(this, windowTitle(), QLabel::tr("设备未连接，FIR未写入！"));
        return;
    }
    if (ui->toolButton_EX_FIR->isChecked()) {
        const int r = c - Channel::FirstOutput;
        // Carries the outcome out of the locked block, so that both the return and the notice
        // happen after the lock is released.
        bool loaded = false;
        {
            RecordsLock lock;
            loaded = FirImports::firCoefCount[r] > 0;
            if (loaded) {
                // The record first: the core builds the upload from it.
                ChannelData &d = AllData::channelTable[c];
                // Count, values and marks change under one lock, so no reader that takes the lock
                // can pair the new count with old coefficients. Only the first firCoefCount
                // entries belong to the set, although the loop copies the whole row.
                d.firCoefCount = quint16(qBound(0, FirImports::firCoefCount[r], int(ChannelData::MaxFirCoefs)));
                for (int i = 0; i < ChannelData::MaxFirCoefs; ++i)
                    d.firCoefs[i] = float(FirImports::firCoefTable[r][i]);
                d.firCoefsStale = false;
                Codec::markFirCoefsOwn(d);
            }
        }
        // No file accepted for this output yet: nothing to write.
        if (!loaded)
            return;
        sendNotice(Tag::Fir, KindModuleState, KindFirCoefs);
    } else {
        sendNotice(Tag::Fir, KindModuleState, KindFirParam);
    }
    MessageBoxes::information(this, windowTitle(), QLabel::tr("写入成功！"));
}

void FirView::on_toolButton_Import_clicked()
{
    const int c = channel();
    if (!identified || c < 0)
        return;
    // The external type takes a text file of coefficients; the bypass and the designed types take
    // a .fir parameter file.
    if (shownParam().type > FirBandStop)
        importCoefficientFile(c);
    else
        importFirFile(c);
}

void FirView::importFirFile(int c)
{
    const QString path =
        FileDialogs::getOpenFileName(this, QLabel::tr("Open Data"), QStringLiteral("data"), tr("Orvel Files(*.fir)"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    // The parameters are all in the first 17 bytes; the rest is not read.
    readRegularFile(path, AllData::FirHeaderSize, bytes);
    if (!AllData::firHeaderFits(bytes)) {
        KT_WARN() << "not a FIR parameter file:" << path << bytes.toHex(' ');
        MessageBoxes::information(this, appTitle(), QLabel::tr("Data Error!"));
        return;
    }
    {
        RecordsLock lock;
        AllData::loadFirHeader(bytes, c);
    }
    // Sent after the lock is released and the record is filled, under both tags. The refresh
    // follows last and brings the page's widgets in line with the loaded parameters.
    sendNotice(Tag::SendFir, KindModuleState, KindFirParam);
    sendNotice(Tag::Fir, KindModuleState, KindFirParam);
    refreshView(currentCh);
}

// Reads a text file into this output's row of the import tables. The record keeps its present
// coefficients until Write copies the row over.
void FirView::importCoefficientFile(int c)
{
    const QString path = FileDialogs::getOpenFileName(this, QLabel::tr("Open Data"), QStringLiteral("data"),
                                                      tr("Orvel Files(*.txt *.csv)"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    // A larger file is refused as an empty one would be.
    if (readRegularFile(path, kMaxTextFileSize + 1, bytes) && bytes.size() > kMaxTextFileSize)
        bytes.clear();
    KT_CLOG(lcUi) << "coefficient file" << path << bytes.size() << "bytes";

    std::vector<double> values;
    const auto result = FirCoefText::parse(bytes.constData(), size_t(bytes.size()), values);
    // A refused file returns before the tables are touched, so an earlier import for this output
    // stays usable.
    if (result != FirCoefText::ParseResult::Ok) {
        KT_WARN() << "coefficient file refused:" << int(result);
        MessageBoxes::information(this, windowTitle(), QLabel::tr("Data Error!"));
        return;
    }
    const int n = int(values.size());
    KT_CLOG(lcUi) << "coefficients" << n;
    const int r = c - Channel::FirstOutput;
    FirImports::firCoefCount[r] = n;
    std::copy(values.begin(), values.end(), FirImports::firCoefTable[r]);
    showExternalPage(true);
    ui->label_tap->setText(QStringLiteral("Taps = %1").arg(n - 1));
    // The device hears of it with Write.
    sendNotice(Tag::SendFir, KindFirParam, KindFirCoefs);
}

void FirView::on_toolButton_Export_clicked()
{
    const int c = channel();
    if (!identified || c < 0)
        return;
    const QString path = FileDialogs::getSaveFileName(this, QLabel::tr("Save Data"), QStringLiteral("data"),
                                                      tr("Orvel Files(*.fir)"), QStringLiteral("fir"));
    if (path.isEmpty())
        return;

    // The two companions share the chosen name: "room.fir" gives "room.csv" and "room.txt". A name
    // without the suffix is used whole.
    const QString base = path.endsWith(QLatin1String(".fir"), Qt::CaseInsensitive) ? path.chopped(4) : path;
    KT_CLOG(lcUi) << "FIR export" << base;
    // The three files of the set are replaced together or not at all: a set
    // on disk half old, half new would import as neither.
    QVector<FileContent> files{FileContent{path, AllData::firHeader(c)}};
    for (const char *suffix : {".csv", ".txt"})
        emit sigFirSave(base + QLatin1String(suffix), &files);
    // Three entries mean that both emits added their file. With fewer, nothing is written and the
    // error text appears.
    const bool written = files.size() == 3 && writeFilesWhole(files);
    MessageBoxes::information(this, windowTitle(), written ? QLabel::tr("Data saved！") : QLabel::tr("Data Error！"));
}

void FirView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A form set up later takes the texts of this change then.
        if (ui)
            retranslate();
        else
            languageChanged = true;
    }
    QWidget::changeEvent(event);
}

// Needs the finished form and typeGroup, so changeEvent calls it only once ui exists, and
// ensureBuilt after the buttons are grouped.
void FirView::retranslate()
{
    ui->groupBox_type->setTitle(QLabel::tr("FIR Filter Type"));
    for (int id = 0; id < 6; ++id)
        typeGroup->button(id)->setText(QLabel::tr(kTypeTexts[id]));
    ui->toolButton_Import->setText(QLabel::tr("Import FIR File"));
    ui->toolButton_Export->setText(QLabel::tr("Export FIR File"));
    ui->toolButton_write->setText(QLabel::tr("Write"));
    ui->label_start->setText(QLabel::tr("Starting Frequency"));
    ui->label_cutoff->setText(QLabel::tr("Cutoff Frequency"));
    ui->label_FLR_Freq_L->setText(QLabel::tr("Freq(Hz)"));
    ui->label_FLR_Freq_R->setText(QLabel::tr("Freq(Hz)"));
    // The widget names mislead here: label_Taps carries the attenuation caption, while the caption
    // for the number of taps is on label_order.
    ui->label_Taps->setText(QLabel::tr("Atten[dB]"));
    ui->label_Att->setText(QLabel::tr("Att [dB]"));
    ui->label_Window_Type->setText(QLabel::tr("Window Type"));
    ui->label_order->setText(QLabel::tr("Num.Taps"));
}
