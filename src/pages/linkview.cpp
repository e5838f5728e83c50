/*
 * Edits the link groups of the inputs and outputs as two triangular grids of buttons.
 * refreshView() turns the shared group lists into one mark per channel and places the channels on
 * the grids; a click goes the other way, from grid to records, and ends in a notice. The form is
 * built late, so refreshView() works without widgets and setUpForm() draws what it left. Group
 * lists and link bytes must agree: a link byte is the leader's channel number plus one, or 0 for a
 * channel that stands alone.
 */
#include "linkview.h"
#include "ui_linkview.h"

#include "alldata.h"
#include "entryfield.h"
#include "labeltexts.h"
#include "logging.h"
#include "pagenotice.h"
#include "pagestyles.h"
#include "uilog.h"

#include <QButtonGroup>
#include <QToolButton>

#include <cstring>

const QString LinkView::linkedCellStyle = QStringLiteral(
    "QToolButton{background-color: rgb(172,172,255);                                     "
    "border:1px solid rgb(255,255,255);}");

namespace {

// Both tables are indexed by the channel's place within its side. The context given here has to
// match the QLabel::tr() calls that look the names up.
const char *const kInputNames[] = {
    QT_TRANSLATE_NOOP("QLabel", "InA"), QT_TRANSLATE_NOOP("QLabel", "InB"),
    QT_TRANSLATE_NOOP("QLabel", "InC"), QT_TRANSLATE_NOOP("QLabel", "InD"),
};
const char *const kOutputNames[] = {
    QT_TRANSLATE_NOOP("QLabel", "Out1"), QT_TRANSLATE_NOOP("QLabel", "Out2"),
    QT_TRANSLATE_NOOP("QLabel", "Out3"), QT_TRANSLATE_NOOP("QLabel", "Out4"),
    QT_TRANSLATE_NOOP("QLabel", "Out5"), QT_TRANSLATE_NOOP("QLabel", "Out6"),
    QT_TRANSLATE_NOOP("QLabel", "Out7"), QT_TRANSLATE_NOOP("QLabel", "Out8"),
};

// The form's name of cell k (1-based) in column c (0-based).
QString cellName(bool inputs, int c, int k)
{
    // k counts down the column from its diagonal, so k = 1 is the leader's own cell. Column 1 with
    // k = 2 gives toolButton_InB2, which lies in the row of input C.
    if (inputs)
        return QStringLiteral("toolButton_In%1%2").arg(QChar('A' + c)).arg(k);
    return QStringLiteral("toolButton_Out%1_%2").arg(c + 1).arg(k);
}

// The channel a group member names: only a real input or output in its own
// form; outside data may name anything.
int memberChannel(const TypeNumCH &member)
{
    const int ch = typeIndexToChannel(member);
    return Channel::isRecord(ch) && channelToTypeNum(ch) == member ? ch : -1;
}

QString listText(const QList<int> &values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return QStringLiteral("(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
}

} // namespace

LinkView::LinkView(QWidget *parent)
    : FramelessDialog(parent)
{
    deferForm();
}

void LinkView::setUpForm()
{
    ui = new Ui::LinkView;
    ui->setupUi(this);

    for (Side *side : {&inputSide, &outputSide}) {
        const bool inputs = side == &inputSide;
        auto *group = new QButtonGroup(this);
        const int n = side->cells.channels();
        for (int c = 0; c < n; ++c) {
            for (int k = 1; k <= n - c; ++k) {
                auto *button = findChild<QToolButton *>(cellName(inputs, c, k));
                Q_ASSERT(button);
                // Buttons are added column by column from the diagonal down, the order in which
                // LinkGrid numbers its cells. So the group's id, the index in the list and the
                // cell number are the same: for 4 inputs, column 1 starts at 4. Clicks and drawing
                // rely on this.
                group->addButton(button, side->buttons.size());
                side->buttons.append(button);
            }
        }
        if (inputs)
            connect(group, &QButtonGroup::idClicked, this, &LinkView::onInToolButtonClicked);
        else
            connect(group, &QButtonGroup::idClicked, this, &LinkView::onOutToolButtonClicked);
        buttonGroup = group;
    }
    // A refresh that came before the form has already filled the grids and only needs drawing.
    if (refreshed)
        showGroups();
}

LinkView::~LinkView()
{
    EntryField::detachChildren(this);
    delete ui;
}

void LinkView::setDeviceVariant(char deviceVariant)
{
    // The variant is just noted; the next refreshView() loads the groups and shows it.
    identified = true;
    variant = deviceVariant;
}

const char *LinkView::channelName(const Side &side, int index)
{
    // A first channel of 0 marks the input side, here and in the logging below.
    return side.firstChannel == 0 ? kInputNames[index] : kOutputNames[index];
}

void LinkView::applyVariant()
{
    // With any other variant the widgets stay as they are.
    if (shownVariant != 'H' && shownVariant != 'F')
        return;
    // A 3 x 6 device has no input D and no outputs 7 and 8; their places stay.
    QList<QWidget *> absent{ui->widget_InD, ui->label_InD, ui->widget_Out_7, ui->widget_Out_8, ui->label_out_7,
                            ui->label_out_8};
    // The row of input D in the columns of A to C: cells 3, 6 and 8.
    for (int c = 0; c < 3; ++c)
        absent << inputSide.buttons.at(inputSide.cells.cell(c, 3));
    for (int c = 0; c < 6; ++c) {
        absent << outputSide.buttons.at(outputSide.cells.cell(c, 6));
        absent << outputSide.buttons.at(outputSide.cells.cell(c, 7));
    }
    for (QWidget *w : qAsConst(absent)) {
        PageStyles::keepPlaceWhenHidden(w);
        // Sets both ways, so a change from 'F' back to 'H' brings the widgets back.
        w->setVisible(shownVariant == 'H');
    }
}

void LinkView::refreshView()
{
    if (!identified)
        return;
    // Kept apart from `variant`, so a form built later shows this refresh.
    shownVariant = variant;
    refreshed = true;

    // Channels found in no group below keep mark 0 and are placed on their own diagonals.
    std::memset(groupMark, 0, sizeof groupMark);
    {
        RecordsLock lock;
        for (int g = 0; g < Channel::Count; ++g) {
            const QList<TypeNumCH> &group = AllData::linkGroups[g];
            // A single channel is no group, so its list leaves no mark.
            if (group.size() < 2)
                continue;
            for (const TypeNumCH &member : group) {
                const int ch = memberChannel(member);
                if (ch < 0)
                    continue;
                // The list's index is the leader's channel; one is added because 0 means no group.
                // A channel named in two lists keeps the mark of the later one.
                groupMark[ch] = quint8(g + 1);
                if (Channel::isInput(g))
                    KT_CLOG(lcUi) << ch << g + 1;
            }
        }
    }

    for (Side *side : {&inputSide, &outputSide}) {
        for (int i = 0; i < side->cells.channels(); ++i) {
            // Output channels 4 and 6 linked both carry mark 5. For channel 6, i is 2 and the
            // leader comes out as 5 - 1 - 4 = 0, so it is placed in column 0.
            const int mark = groupMark[side->firstChannel + i];
            // A mark names the group's leader; one of the other side, or a
            // leader above the channel, fits no cell of its row.
            side->cells.place(i, mark == 0 ? i : mark - 1 - side->firstChannel);
            KT_CLOG(lcUi) << mark;
        }
        side->cells.redraw();
    }
    // Without a form the grids are still up to date, and setUpForm() draws them because refreshed
    // is set.
    if (formReady())
        showGroups();
}

void LinkView::showGroups()
{
    applyVariant();
    for (const Side *side : {&inputSide, &outputSide})
        drawSide(*side);
}

void LinkView::drawSide(const Side &side)
{
    for (int v = 0; v < side.buttons.size(); ++v) {
        const QString style = side.cells.isLit(v) ? linkedCellStyle : QString();
        // Setting a style sheet makes the widget restyle itself even when the text is the same, so
        // unchanged cells are left alone.
        if (side.buttons.at(v)->styleSheet() != style)
            side.buttons.at(v)->setStyleSheet(style);
    }
}

void LinkView::onInToolButtonClicked(int num)
{
    clickCell(inputSide, num);
}

void LinkView::onOutToolButtonClicked(int num)
{
    clickCell(outputSide, num);
}

void LinkView::clickCell(Side &side, int num)
{
    // Also nothing before the first refresh with an identified device.
    if (!side.cells.click(num))
        return;
    drawSide(side);
    // The order matters from here on: writeSide() stores the columns the click left, logClick()
    // reads back the link bytes just stored, and the notice goes last so that its receivers find
    // the new groups in the records.
    writeSide(side);
    logClick(side);
    sendLinkNotice();
}

void LinkView::writeSide(const Side &side)
{
    const int first = side.firstChannel;
    RecordsLock lock;
    // Cleared first, because the loop below sets the bytes of group members alone. The other
    // side's lists and bytes are not touched.
    for (int i = 0; i < side.cells.channels(); ++i)
        AllData::channelTable[first + i].linkByte = 0;
    for (int c = 0; c < side.cells.channels(); ++c) {
        const QList<int> &members = side.cells.columns().at(c);
        const int g = first + c;
        if (first != 0)
            KT_CLOG(lcUi) << c << listText(members);
        // A channel standing alone is a column of one member and is stored as an empty list. With
        // outputs 0 and 2 linked, list 4 receives channels 4 and 6, and both get link byte 5.
        AllData::linkGroups[g].clear();
        if (members.size() >= 2) {
            for (int i : members) {
                AllData::linkGroups[g].append(channelToTypeNum(first + i));
                AllData::channelTable[first + i].linkByte = quint8(g + 1);
            }
        }
        if (first != 0)
            KT_CLOG(lcUi) << c << AllData::linkGroups[g].size();
    }
}

void LinkView::logClick(const Side &side)
{
    // Marks are worked out again for the inputs alone; those of the outputs stay as the last
    // refresh left them until the next one rebuilds the whole array.
    if (side.firstChannel != 0)
        return;
    RecordsLock lock;
    for (int i = 0; i < side.cells.channels(); ++i) {
        groupMark[i] = 0;
        for (int c = 0; c < side.cells.channels(); ++c) {
            const QList<int> &members = side.cells.columns().at(c);
            // The members are in ascending order and a leader is the lowest of its group, so the
            // first one names it.
            if (members.size() >= 2 && members.contains(i))
                groupMark[i] = quint8(members.first() + 1);
        }
        KT_CLOG(lcUi) << i << groupMark[i] << AllData::channelTable[i].linkByte << i;
    }
}

void LinkView::on_pushButton_cancel_clicked()
{
    {
        RecordsLock lock;
        // Resets both sides at once, lists and link bytes together. The block ends the lock before
        // refreshView() takes its own.
        for (int g = 0; g < Channel::Count; ++g) {
            AllData::linkGroups[g].clear();
            AllData::channelTable[g].linkByte = 0;
        }
    }
    // With the lists empty all marks are 0, which sends the channels back to their diagonals.
    // Before a device is identified this returns at once, and the notice below still goes out.
    refreshView();
    sendLinkNotice();
}

void LinkView::sendLinkNotice()
{
    notifyChange(this, Tag::Link,
                 MessageCtl::of(KindLinkGroups, TypeNumCH(TypeNumCH::NoChannel, 0), -1, TypeNumCH(0, 0)));
}

void LinkView::retranslate()
{
    LabelTexts::apply({
        {ui->pushButton_cancel, QT_TRANSLATE_NOOP("QLabel", "Reset")},
        {ui->label_title, QT_TRANSLATE_NOOP("QLabel", "Link Selection")},
    });
    const QList<QLabel *> inputHeads{ui->label_InA, ui->label_InB, ui->label_InC, ui->label_InD};
    const QList<QLabel *> outputHeads{ui->label_out_1, ui->label_out_2, ui->label_out_3, ui->label_out_4,
                                      ui->label_out_5, ui->label_out_6, ui->label_out_7, ui->label_out_8};
    for (int i = 0; i < inputHeads.size(); ++i)
        inputHeads.at(i)->setText(QLabel::tr(kInputNames[i]));
    for (int i = 0; i < outputHeads.size(); ++i)
        outputHeads.at(i)->setText(QLabel::tr(kOutputNames[i]));
    // A cell bears the name of its row's channel.
    for (const Side *side : {&inputSide, &outputSide}) {
        // Input cell 8 lies in column 2, whose diagonal is 7, so its row is 2 + 8 - 7 = 3 and it
        // reads InD.
        for (int v = 0; v < side->buttons.size(); ++v)
            side->buttons.at(v)->setText(QLabel::tr(channelName(*side, side->cells.rowOf(v))));
    }
}
