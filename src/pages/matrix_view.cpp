/*
 * Shows a grid of 4 x 8 crosspoint buttons and keeps four things in step for each: the button's
 * checked state, routeState, the drawn line with its routeLineDrawn flag, and the routing byte in
 * AllData::channelTable. A click runs from page to record to notice; a refresh runs from record to
 * page and sends nothing. The form is built late, so ensureBuilt must have run before ui or
 * buttonGroup is used. A device variant that arrives earlier is kept and applied when the form is
 * built.
 */
#include "matrix_view.h"
#include "ui_matrix_view.h"

#include "alldata.h"
#include "entryfield.h"
#include "lazyform.h"
#include "logging.h"
#include "messagekinds.h"
#include "pagenotice.h"
#include "uilog.h"

#include <QButtonGroup>
#include <QEvent>

#include <algorithm>

quint8 routeLineDrawn[32] = {};

namespace {

constexpr int kOutputs = 8;

// Id 13 is 13 / 8 = 1, input B; outputOf gives 13 % 8 = 5, OUT 6.
int inputOf(int id)
{
    return id / kOutputs;
}

int outputOf(int id)
{
    return id % kOutputs;
}

// The crosspoints of input D and of outputs 7 and 8, which an 'F' device lacks.
bool onlyOnFullDevice(int id)
{
    // True for 14 of the 32 ids: 24 to 31 for input D, then 6, 7, 14, 15, 22 and 23 for the two
    // outputs.
    return inputOf(id) == 3 || outputOf(id) >= 6;
}

// Only marked for translation here; retranslate looks them up through QLabel::tr, so the "QLabel"
// context must stay.
const char *const kInputLabels[] = {
    QT_TRANSLATE_NOOP("QLabel", "IN A"),
    QT_TRANSLATE_NOOP("QLabel", "IN B"),
    QT_TRANSLATE_NOOP("QLabel", "IN C"),
    QT_TRANSLATE_NOOP("QLabel", "IN D"),
};

const char *const kOutputLabels[] = {
    QT_TRANSLATE_NOOP("QLabel", "OUT 1"), QT_TRANSLATE_NOOP("QLabel", "OUT 2"),
    QT_TRANSLATE_NOOP("QLabel", "OUT 3"), QT_TRANSLATE_NOOP("QLabel", "OUT 4"),
    QT_TRANSLATE_NOOP("QLabel", "OUT 5"), QT_TRANSLATE_NOOP("QLabel", "OUT 6"),
    QT_TRANSLATE_NOOP("QLabel", "OUT 7"), QT_TRANSLATE_NOOP("QLabel", "OUT 8"),
};

} // namespace

Matrix_View::Matrix_View(QWidget *parent)
    : QWidget(parent)
{
}

void Matrix_View::ensureBuilt()
{
    // refreshView calls this every time; a false return skips the group and the connection below,
    // which must be made only once.
    if (!setUpFormLazily(ui, this))
        return;

    buttonGroup = new QButtonGroup(this);
    // Many crosspoints may be on together; an exclusive group would release one button when
    // another is checked.
    buttonGroup->setExclusive(false);
    const QString letters = QStringLiteral("ABCD");
    for (int id = 0; id < Crosspoints; ++id) {
        // The letter is the input and the number the output from 1, so id 13 finds pushButton_B6.
        // The form's object names must keep this pattern.
        const QString name =
            QStringLiteral("pushButton_%1%2").arg(letters.at(inputOf(id))).arg(outputOf(id) + 1);
        buttonGroup->addButton(findChild<QPushButton *>(name), id);
    }
    connect(buttonGroup, &QButtonGroup::idClicked, this, &Matrix_View::onNum_ButtonObj);

    // The crosspoints' own colours: A blue, B red, C green, D magenta.
    ui->widget_view->setInputColor(0, QColor(0, 0, 255));
    ui->widget_view->setInputColor(1, QColor(255, 0, 0));
    ui->widget_view->setInputColor(2, QColor(0, 255, 0));
    ui->widget_view->setInputColor(3, QColor(255, 0, 255));
    ui->widget_view->setDotSize(10, 10);

    // The texts missed the language change that set the others.
    retranslate();
    // Catches up on a variant that came while there was no form.
    if (identified)
        applyVariant();
}

void Matrix_View::showEvent(QShowEvent *event)
{
    // The first show loads the page if no refresh has built it yet; later shows leave it as it
    // stands.
    if (!ui)
        refreshView();
    QWidget::showEvent(event);
}

Matrix_View::~Matrix_View()
{
    EntryField::detachChildren(this);
    delete ui;
}

void Matrix_View::drawRoute(int id, bool on)
{
    if (on)
        ui->widget_view->addRoute(inputOf(id), outputOf(id));
    else
        ui->widget_view->removeRoute(inputOf(id), outputOf(id));
    // applyCrosspoint reads this flag to tell whether there is a line to remove.
    routeLineDrawn[id] = on ? 1 : 0;
}

void Matrix_View::onNum_ButtonObj(int num)
{
    if (num < 0 || num >= Crosspoints)
        return;
    const int input = inputOf(num);
    const int output = outputOf(num);
    // The page's own state decides, not the button; setChecked then makes the button agree,
    // whatever the click did to it.
    const bool on = routeState[num] == 0;
    routeState[num] = on ? 1 : 0;
    buttonGroup->button(num)->setChecked(on);
    drawRoute(num, on);
    writeAndNotify(this, Tag::Matrix,
                   MessageCtl::of(KindRoute, channelToTypeNum(input), -1,
                                  channelToTypeNum(Channel::FirstOutput + output)),
                   [&] { AllData::channelTable[input].routeToOutput[output] = on ? 1 : 0; });
}

void Matrix_View::on_pushButton_reset_clicked()
{
    ui->widget_view->clearRoutes();
    // clearRoutes bypasses drawRoute, so the flags are cleared by hand.
    std::fill(std::begin(routeLineDrawn), std::end(routeLineDrawn), quint8(0));
    std::fill(std::begin(routeState), std::end(routeState), quint8(0));
    for (QAbstractButton *b : buttonGroup->buttons())
        b->setChecked(false);
    // One notice stands for the whole reset and names the first input and the first output.
    writeAndNotify(this, Tag::Matrix,
                   MessageCtl::of(KindRouteReset, channelToTypeNum(0), -1, channelToTypeNum(Channel::FirstOutput)),
                   [] {
                       for (int input = 0; input < Channel::InputCount; ++input)
                           std::fill_n(AllData::channelTable[input].routeToOutput, kOutputs, quint8(0));
                   });
}

void Matrix_View::applyCrosspoint(int id, bool on)
{
    // Setting the checked state sends no click, so a reload sends nothing.
    buttonGroup->button(id)->setChecked(on);
    routeState[id] = on ? 1 : 0;
    // A crosspoint that is off and has no line needs no drawing call.
    if (on || routeLineDrawn[id])
        drawRoute(id, on);
}

void Matrix_View::setDeviceVariant(char deviceVariant)
{
    identified = true;
    variant = deviceVariant;
    if (ui)
        applyVariant();
}

void Matrix_View::applyVariant()
{
    ui->widget_view->setVariant(variant);
    // With another variant the drawing is told, but the buttons and labels stay as they are.
    if (variant != 'H' && variant != 'F')
        return;
    const bool full = variant == 'H';
    for (int id = 0; id < Crosspoints; ++id) {
        // The button's parent is hidden, not the button alone, so anything else inside that parent
        // goes with it.
        if (onlyOnFullDevice(id))
            buttonGroup->button(id)->parentWidget()->setVisible(full);
    }
    ui->label_out7->setVisible(full);
    ui->label_out8->setVisible(full);
    ui->label_inD->setVisible(full);
}

void Matrix_View::refreshView()
{
    ensureBuilt();
    if (!identified)
        return;
    KT_CLOG(lcUi) << QStringLiteral("测试联调路由");
    bool on[Crosspoints];
    {
        // The lock covers only the copying; the widgets are set after its release, from values of
        // one moment.
        RecordsLock lock;
        for (int id = 0; id < Crosspoints; ++id)
            on[id] = AllData::channelTable[inputOf(id)].routeToOutput[outputOf(id)] != 0;
    }
    // Hidden crosspoints too: their routes stay in the drawing's model.
    for (int id = 0; id < Crosspoints; ++id)
        applyCrosspoint(id, on[id]);
}

void Matrix_View::retranslate()
{
    ui->label_ch->setText(QLabel::tr("CH"));
    QLabel *const inputs[] = {ui->label_inA, ui->label_inB, ui->label_inC, ui->label_inD};
    for (int i = 0; i < Channel::InputCount; ++i)
        inputs[i]->setText(QLabel::tr(kInputLabels[i]));
    QLabel *const outputs[] = {ui->label_out1, ui->label_out2, ui->label_out3, ui->label_out4,
                               ui->label_out5, ui->label_out6, ui->label_out7, ui->label_out8};
    for (int o = 0; o < kOutputs; ++o)
        outputs[o]->setText(QLabel::tr(kOutputLabels[o]));
    ui->pushButton_reset->setText(QLabel::tr("RESET"));
}

void Matrix_View::changeEvent(QEvent *event)
{
    // Without a form there is nothing to translate yet; ensureBuilt sets the texts itself.
    if (event->type() == QEvent::LanguageChange && ui)
        retranslate();
    QWidget::changeEvent(event);
}
