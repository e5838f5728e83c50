/*
 * Ties the console's pages, dialogs and top bar to the shared records, the connection manager and
 * the protocol core. A notice arrives in onMessageHandle, which asks MessageRouting what it means,
 * hands it to the pages through deliver and, if the route says so, sends it on with sigDataChange.
 * A table built at start pairs each page with the channel side it follows, so a channel click
 * reloads that side alone. ConnectionManager reports attempts, failures and disconnects, and the
 * window shows them through its overlay, its connect button and its enabled state.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "alldata.h"
#include "appinfo.h"
#include "backgroundfill.h"
#include "chcopyview.h"
#include "codecbytes.h"
#include "connectionmanager.h"
#include "compositebutton.h"
#include "consolepage.h"
#include "entryfield.h"
#include "filedialogs.h"
#include "framelesswindow.h"
#include "linkview.h"
#include "logging.h"
#include "matrix_view.h"
#include "messagekinds.h"
#include "messageboxes.h"
#include "settingview.h"
#include "signalgenview.h"
#include "projectfile.h"
#include "qprogressindicator.h"
#include "startup.h"
#include "storeview.h"
#include "userpresetview.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalMapper>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <iterator>

namespace {

const char *const kTabIdleStyle =
    "QToolButton{background-color: rgb(38, 38, 38); border:0px;"
    " border-top-Right-radius: 3px; border-bottom-Right-radius: 3px;"
    " border-top-left-radius:0px; border-bottom-left-radius:0px;}";
const char *const kTabSelectedStyle =
    "QToolButton{background-color: rgb(84,84,84); border:0px; border-radius: 0px;}";

const char *const kProjectMenuStyle =
    "QMenu{color: rgb(255, 255, 255); background-color: rgb(32,32,32); border: 0px;}"
    "QMenu::item{color: rgb(255, 255, 255); background-color: rgb(32,32,32);"
    " width: 100px; height: 25px; padding-left: 5px; border: 2px solid rgb(70,125,200);}"
    "QMenu::item:selected{background-color: rgb(17, 91, 112);}";

const char *const kLanguageMenuStyle =
    "QMenu{color: rgb(255, 255, 255); background-color: #0f2033; border: 0px;}"
    "QMenu::item{color: rgb(255, 255, 255); background-color: rgb(32,32,32);"
    " width: 80px; height: 25px; padding-left: 5px; border: 2px solid rgb(70,125,200);}"
    "QMenu::item:selected{background-color: rgb(17, 91, 112);}"
    "QMenu::separator{height: 1px; background: rgba(255,255,255,1); margin-left: 0px; margin-right: 0px;}"
    "QMenu::indicator:unchecked{border: 0px;}";

// QT_TRANSLATE_NOOP only marks the texts for the catalogue; retranslateTexts looks them up with
// QLabel::tr at each language change. That loop runs to Channel::InputCount, so the array needs
// one entry per input, and kOutputCaptions one per output.
const char *const kInputCaptions[] = {
    QT_TRANSLATE_NOOP("QLabel", "INPUT A"),
    QT_TRANSLATE_NOOP("QLabel", "INPUT B"),
    QT_TRANSLATE_NOOP("QLabel", "INPUT C"),
    QT_TRANSLATE_NOOP("QLabel", "INPUT D"),
};

const char *const kOutputCaptions[] = {
    QT_TRANSLATE_NOOP("QLabel", "OUTPUT 1"),
    QT_TRANSLATE_NOOP("QLabel", "OUTPUT 2"),
    QT_TRANSLATE_NOOP("QLabel", "OUTPUT 3"),
    QT_TRANSLATE_NOOP("QLabel", "OUTPUT 4"),
    QT_TRANSLATE_NOOP("QLabel", "OUTPUT 5"),
    QT_TRANSLATE_NOOP("QLabel", "OUTPUT 6"),
    QT_TRANSLATE_NOOP("QLabel", "OUTPUT 7"),
    QT_TRANSLATE_NOOP("QLabel", "OUTPUT 8"),
};

// An action of a top-bar menu, also in the group whose trigger handles it;
// owned by the menu's window.
QAction *addMenuAction(QMenu *menu, QActionGroup *group, const QString &text, const char *name)
{
    auto *action = new QAction(text, menu->parent());
    action->setObjectName(QLatin1String(name));
    menu->addAction(action);
    group->addAction(action);
    return action;
}

// Gives a top-bar button its menu: it opens on press, and neither the button
// nor the menu indicator draws an arrow.
void installMenu(QToolButton *button, QMenu *menu, const char *menuStyle)
{
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setArrowType(Qt::NoArrow);
    menu->setStyleSheet(QLatin1String(menuStyle));
    // The selector is built from the button's object name, so the button must have its name before
    // this runs.
    button->setStyleSheet(QStringLiteral("QToolButton#%1::menu-indicator {  image: none;  background-color:transparent;  }")
                              .arg(button->objectName()));
}

QString projectFilter()
{
    // Open and Save share this filter, so a file saved with the suffix ov is one that Open lists.
    return MainWindow::tr("Orvel Files(*.ov)");
}

} // namespace

// The order of the steps matters. The records get their defaults before a page reads them,
// initObjects creates the dialogs and the connection manager that initConnect wires up, and
// modelSwitch comes last because it works through the page table that initConnect fills.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    BackgroundFill::install(ui->centralwidget, QColor(38, 38, 38));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    frame = new FramelessBehaviour(this, Frameless::BorderOff::WhileMaximized);
    frame->watchChildren();
    setWindowTitle(AppInfo::title);
    {
        RecordsLock lock;
        ui->label_Version->setText(AllData::appVersion);
    }
    AllData::initDefaultData();

    initObjects();
    initConnect();
    updateDeviceId();
    onConnectionState();
    QByteArray model;
    {
        // The model is copied so that the lock is free again before modelSwitch, which takes it
        // itself.
        RecordsLock lock;
        model = AllData::deviceModel;
    }
    initChannelSelection();
    modelSwitch(model);
}

MainWindow::~MainWindow()
{
    // Comes first, while the child fields still exist; the dialogs and ui are deleted below.
    EntryField::detachChildren(this);
    // The dialogs are top-level windows without a parent.
    delete linkView;
    delete signalGenView;
    delete settingView;
    delete storeView;
    delete userPresetView;
    delete chCopyView;
    delete ui;
}

void MainWindow::initObjects()
{
    // The window is always shown maximised, so the maximise button goes and the
    // minimise and close buttons move to the right edge.
    ui->toolButton_Max->hide();
    // hide() has just made isHidden() true, so the strip loses the width of the maximise button: a
    // button 35 px wide would leave 70 of the 105.
    ui->widget_Func->setFixedWidth(105 - (ui->toolButton_Max->isHidden() ? ui->toolButton_Max->width() : 0));

    // These start pages have to agree with the rest of the set-up: initConnect highlights the tab
    // of GainPage, and initChannelSelection puts the input curve into its DEQ mode.
    ui->stackedWidget_Func->setCurrentIndex(GainPage);
    ui->stackedWidget_EQ->setCurrentIndex(DeqPage);

    // An exclusive QButtonGroup keeps track of checkable buttons only, so these three are made
    // checkable before initConnect groups them.
    ui->ToolBtn_DEQ->setCheckable(true);
    ui->ToolBtn_GEQ->setCheckable(true);
    ui->ToolBtn_PEQ->setCheckable(true);

    selectedInput = TypeNumCH(TypeNumCH::Input, 0);
    selectedOutput = TypeNumCH(TypeNumCH::Output, 0);
    initialInput = 0;
    initialOutput = 0;

    projectMenu = new QMenu(this);
    languageMenu = new QMenu(this);

    linkView = new LinkView(nullptr);
    signalGenView = new SignalGenView(nullptr);
    settingView = new SettingView(nullptr);
    storeView = new StoreView(nullptr);
    userPresetView = new UserPresetView(nullptr);
    chCopyView = new ChCopyView(nullptr);

    projectActions = new QActionGroup(this);
    languageActions = new QActionGroup(this);

    // The label covers the whole window and darkens it. resizeEvent uses the label and the spinner
    // without a null check, so both must exist before the window is first shown.
    overlayLabel = new QLabel(this);
    overlayLabel->setObjectName(QStringLiteral("overlayLabel"));
    overlayLabel->setGeometry(rect());
    QFont overlayFont(QFont().family(), 20);
    overlayFont.setWeight(QFont::Bold);
    overlayLabel->setFont(overlayFont);
    overlayLabel->setAlignment(Qt::AlignCenter);
    overlayLabel->setStyleSheet(QStringLiteral("QLabel{background-color: rgba(0,0,0,200);color:rgb(255,255,255)}"));
    overlayLabel->hide();
    // It turns above the notice while a connection is being made.
    spinner = new QProgressIndicator(overlayLabel);
    spinner->setObjectName(QStringLiteral("connectSpinner"));
    spinner->resize(48, 48);

    ui->page_Deq->setStyleSheet(QStringLiteral("#page_Deq{background-color: rgb(38, 38, 38);}"));

    connectionManager = new ConnectionManager(this);

    linkView->hide();
    signalGenView->hide();
    settingView->hide();
    storeView->hide();
    userPresetView->hide();
    settingView->setLockSwitch(false);

    // Both output stacks are set to the same index, here and in the FIR and PEQ button handlers,
    // so that the upper and lower parts show the same kind of filter.
    ui->stackedWidget->setCurrentIndex(OutputPeq);
    ui->stackedWidget_Out->setCurrentIndex(OutputPeq);

    CreateProjectMenu();
    CreateLanguageMenu();
    CreateCompositeButtons();
}

void MainWindow::initConnect()
{
    channelMapper = new QSignalMapper(this);
    // A button's position in this array is the id that On_ToolBtn_CH_Clicked receives: 0 to 3 for
    // the inputs, then 4 to 11 for the outputs. The order must therefore follow the rows of the
    // channel table.
    QToolButton *const channelButtons[] = {
        ui->ToolBtn_In1, ui->ToolBtn_In2, ui->ToolBtn_In3, ui->ToolBtn_In4,
        ui->ToolBtn_Out1, ui->ToolBtn_Out2, ui->ToolBtn_Out3, ui->ToolBtn_Out4,
        ui->ToolBtn_Out5, ui->ToolBtn_Out6, ui->ToolBtn_Out7, ui->ToolBtn_Out8,
    };
    for (int id = 0; id < Channel::Count; ++id)
        mapChannelButton(channelButtons[id], channelMapper, id);
    connect(channelMapper, &QSignalMapper::mappedInt, this, &MainWindow::On_ToolBtn_CH_Clicked);

    eqButtonGroup = new QButtonGroup(this);
    eqButtonGroup->setExclusive(true);
    eqButtonGroup->addButton(ui->ToolBtn_DEQ, 0);
    eqButtonGroup->addButton(ui->ToolBtn_GEQ, 1);
    eqButtonGroup->addButton(ui->ToolBtn_PEQ, 2);
    pageButtonGroup = new QButtonGroup(this);
    pageButtonGroup->setExclusive(true);
    pageButtonGroup->addButton(ui->ToolButton_Gain, 0);
    pageButtonGroup->addButton(ui->ToolButton_Delay, 1);
    pageButtonGroup->addButton(ui->ToolButton_Comp, 2);
    pageButtonGroup->addButton(ui->ToolButton_Matrix, 3);

    setPageTabStyle(GainPage);

    // Needs the dialogs from initObjects, since they stand in the table beside the embedded pages.
    initPageTable();
    connect(ui->widget_In, &EqualizerView::selectDEQ, ui->page_Deq, &DeqView::onDeq_ButtonObj);
    connect(ui->page_Deq, &DeqView::sigSelectDot, ui->widget_In, &EqualizerView::onDot_ButtonObj);
    connect(ui->widget_Fir, &FirView::sigFirSave, ui->widget_Fir_View, &FirGraphView::onFirSave);
    connect(ui->ToolBtn_connect, &QToolButton::clicked, this, &MainWindow::onConnect);
    // The manager's requests leave as signals of this window, which the bridge connects to the
    // protocol side. The manager itself needs to know nothing of who carries them out.
    connect(connectionManager, &ConnectionManager::openSerial, this, &MainWindow::Init);
    connect(connectionManager, &ConnectionManager::closeLink, this, &MainWindow::sigClose);
    connect(connectionManager, &ConnectionManager::closeSerial, this, &MainWindow::sigCloseSerial);
    connect(connectionManager, &ConnectionManager::identify, this, &MainWindow::sigIdentify);
    connect(connectionManager, &ConnectionManager::announceDisconnect, this, &MainWindow::sigAnnounceDisconnect);
    connect(connectionManager, &ConnectionManager::attemptStarted, this, &MainWindow::showAttempt);
    connect(connectionManager, &ConnectionManager::gaveUp, this, &MainWindow::showGiveUp);
    connect(connectionManager, &ConnectionManager::disconnected, this, &MainWindow::showDisconnected);
    // showDisconnected leaves the window disabled; this enables it again once the manager reports
    // the line closed.
    connect(connectionManager, &ConnectionManager::closedAfterDisconnect, this, [this] { setEnabled(true); });
    connect(connectionManager, &ConnectionManager::stateChanged, this, &MainWindow::onConnectionState);
    connect(settingView, &SettingView::sigIp, this, &MainWindow::setIp);
    // The key state travels two ways. The settings dialog locks or unlocks this window through
    // setKeyState, while the state from the login comes in through setKeySetting and goes out to
    // the dialog by the line below.
    connect(settingView, &SettingView::sigKeyState, this, &MainWindow::setKeyState);
    connect(this, &MainWindow::sigKeyState, settingView, &SettingView::setKeyState);
}

void MainWindow::initChannelSelection()
{
    std::fill(std::begin(routeLineDrawn), std::end(routeLineDrawn), quint8(0));

    selectedInput.num = quint8(initialInput);
    selectedOutput.num = quint8(initialOutput);

    // The mode is set before the refresh, here and for the input curve below, so that the view
    // already knows which kind of curve it is to load.
    ui->widget_Out->setMode(EqualizerView::EqModePeqOutput);
    ui->widget_Out->refreshView(selectedOutput);
    ui->widget_Fir->refreshView(selectedOutput);
    ui->widget_Fir_View->refreshView(selectedOutput);

    ui->widget_In->setMode(EqualizerView::EqModeDeq);
    ui->page_Deq->refreshView(selectedInput);

    ui->widget_In->refreshView(selectedInput);
    ui->widget_Peq->refreshView(selectedOutput);
}

// Lists each page with the side whose selected channel it shows. Follows::None marks pages that
// are refreshed without a channel. The order counts as well: reloadSide walks the table from the
// top, so the input curve reloads before the DEQ, GEQ and PEQ pages.
void MainWindow::initPageTable()
{
    using namespace MessageRouting;
    const struct
    {
        int id;
        ConsolePage *page;
        Follows follows;
    } rows[] = {
        {PageId::EqIn, ui->widget_In, Follows::Input},
        {PageId::Deq, ui->page_Deq, Follows::Input},
        {PageId::Geq, ui->page_Geq, Follows::Input},
        {PageId::PeqIn, ui->page_Peq, Follows::Input},
        {PageId::EqOut, ui->widget_Out, Follows::Output},
        {PageId::PeqOut, ui->widget_Peq, Follows::Output},
        {PageId::Fir, ui->widget_Fir, Follows::Output},
        {PageId::FirGraph, ui->widget_Fir_View, Follows::Output},
        {PageId::Gain, ui->page_Gain, Follows::None},
        {PageId::Delay, ui->page_Delay, Follows::None},
        {PageId::CompGate, ui->page_Gate_View, Follows::None},
        {PageId::Matrix, ui->page_Matrix, Follows::None},
        {PageId::SignalDialog, signalGenView, Follows::None},
        {PageId::LinkDialog, linkView, Follows::None},
        {PageId::SettingDialog, settingView, Follows::None},
        {PageId::StoreDialog, storeView, Follows::None},
        {PageId::RecallDialog, userPresetView, Follows::None},
        {PageId::CopyDialog, chCopyView, Follows::None},
    };
    for (const auto &row : rows)
        addPage(row.id, row.page, row.follows);
}

void MainWindow::addPage(int id, ConsolePage *page, Follows follows)
{
    // The slot is given as a string, which Qt can check only at run time. A page that cannot be
    // connected therefore stops the program at start instead of staying silent later.
    if (!ConsolePages::connectNotices(page, this, SLOT(onMessageHandle(QString, MessageCtl))))
        qFatal("page %d sends no notices", id);
    // An id that is already listed has its row replaced, so each id stays unique and page() has
    // one answer.
    for (PageRow &row : pageTable) {
        if (row.id == id) {
            row.page = page;
            row.follows = follows;
            return;
        }
    }
    pageTable.append({id, page, follows});
}

// Gives null for an id that is not in the table. deliver and openDialog test for that; modelSwitch
// and showInputEqPage do not, and rely on initPageTable having added the pages they name.
ConsolePage *MainWindow::page(int id) const
{
    for (const PageRow &row : pageTable) {
        if (row.id == id)
            return row.page;
    }
    return nullptr;
}

MainWindow::Follows MainWindow::pageFollows(int id) const
{
    for (const PageRow &row : pageTable) {
        if (row.id == id)
            return row.follows;
    }
    // An unknown id gets the same answer as a page that follows no side.
    return Follows::None;
}

QSet<int> MainWindow::shownPages() const
{
    QSet<int> shown;
    for (const PageRow &row : pageTable) {
        // A dialog is a window of its own and counts when it is visible. An embedded page is
        // judged relative to this window, so the front page of a stack counts as shown even before
        // the main window itself is on the screen.
        const QWidget *w = row.page->pageWidget();
        if (w->isWindow() ? w->isVisible() : w->isVisibleTo(this))
            shown.insert(row.id);
    }
    return shown;
}

TypeNumCH MainWindow::selectedChannel(Follows side) const
{
    switch (side) {
    case Follows::Input:
        return selectedInput;
    case Follows::Output:
        return selectedOutput;
    case Follows::None:
        break;
    }
    // NoChannel is the answer for pages that follow neither side.
    return TypeNumCH(TypeNumCH::NoChannel, 0);
}

// Makes one page read the records again. A page that follows a side is also told which channel is
// selected there; an id without a row does nothing.
void MainWindow::reloadPage(int id)
{
    for (const PageRow &row : qAsConst(pageTable)) {
        if (row.id != id)
            continue;
        if (row.follows == Follows::None)
            row.page->refreshView();
        else
            row.page->showChannel(selectedChannel(row.follows));
        return;
    }
}

// Carries out the routing's list in its order and skips ids without a page. Only Notice uses the
// text and the message; the other operations make the page read the records itself, which is why
// refreshPages can call this with both empty.
void MainWindow::deliver(const QVector<MessageRouting::Delivery> &deliveries, const QString &send,
                         const MessageCtl &msg)
{
    using MessageRouting::PageOp;
    for (const MessageRouting::Delivery &d : deliveries) {
        ConsolePage *target = page(d.page);
        if (!target)
            continue;
        switch (d.op) {
        case PageOp::Notice:
            target->onMessageHandle(send, msg);
            break;
        case PageOp::LinkButtons:
            target->refreshLinkButtons();
            break;
        case PageOp::Levels:
            target->showLevels();
            break;
        case PageOp::Reload:
            reloadPage(d.page);
            break;
        }
    }
}

void MainWindow::reloadSide(Follows side)
{
    // The pages of that side in the order of the table; those hidden in a
    // stack reload when they are shown.
    const QSet<int> shown = shownPages();
    // A page reloads if routes.reloads has a row for it that either applies to hidden pages too or
    // finds the page shown. The break keeps a page with several such rows to one reload, and a
    // page without a row is left alone.
    for (const PageRow &row : qAsConst(pageTable)) {
        if (row.follows != side)
            continue;
        for (const MessageRouting::ShownRow &reload : qAsConst(routes.reloads)) {
            if (reload.page == row.id && (!reload.onlyShown || shown.contains(row.id))) {
                row.page->showChannel(selectedChannel(side));
                break;
            }
        }
    }
}

void MainWindow::mapChannelButton(QToolButton *button, QSignalMapper *mapper, int id)
{
    mapper->setMapping(button, id);
    // qOverload<>() picks the map() without arguments, which finds the button by its sender; the
    // checked flag that clicked carries is dropped.
    connect(button, &QToolButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
}

void MainWindow::setPageTabStyle(int index)
{
    // All four tabs go back to idle first, then one is highlighted. The index is a FunctionPage
    // value, so the tabs must stand in that order; an index outside 0 to 3 leaves none
    // highlighted.
    QToolButton *const tabs[] = {ui->ToolBtn_1, ui->ToolBtn_2, ui->ToolBtn_3, ui->ToolBtn_4};
    for (QToolButton *tab : tabs)
        tab->setStyleSheet(QLatin1String(kTabIdleStyle));
    if (index >= 0 && index < 4)
        tabs[index]->setStyleSheet(QLatin1String(kTabSelectedStyle));
}

void MainWindow::updateDeviceId()
{
    int id = 0;
    {
        RecordsLock lock;
        id = AllData::deviceId;
    }
    // At least three decimal digits, padded with zeros: 7 shows as ID:007.
    ui->label_Device->setText(QStringLiteral("ID:%1").arg(id, 3, 10, QLatin1Char('0')));
}

void MainWindow::setTranslator(QTranslator *t)
{
    // Kept for changeLanguage, which loads another catalogue into this same object. Without a
    // translator a later language switch is still recorded, but installs nothing.
    translator = t;
    if (!translator)
        return;
    QCoreApplication::installTranslator(translator);
    // The windows retranslate now, not when the event loop gets to the change:
    // a connection that ended meanwhile, its notice queued before it, would
    // have its text replaced by the switch's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

void MainWindow::CreateProjectMenu()
{
    projectMenu->setTitle(QLabel::tr("Project"));
    actionOpenProject = addMenuAction(projectMenu, projectActions, QLabel::tr("Open Project"), "actionOpenProject");
    actionSaveProject = addMenuAction(projectMenu, projectActions, QLabel::tr("Save Project"), "actionSaveProject");
    // One connection serves the whole group; changeProject tells the actions apart by their
    // pointers.
    connect(projectActions, &QActionGroup::triggered, this, [this](QAction *action) { changeProject(action); });

    installMenu(ui->ToolBtn_Project, projectMenu, kProjectMenuStyle);
}

void MainWindow::CreateLanguageMenu()
{
    languageMenu->setTitle(QLabel::tr("语言"));
    // Exclusive, so one check mark at a time.
    languageActions->setExclusive(true);
    actionChinese = addMenuAction(languageMenu, languageActions, QLabel::tr("中文"), "actionChinese");
    actionEnglish = addMenuAction(languageMenu, languageActions, QLabel::tr("英文"), "actionEnglish");
    actionChinese->setCheckable(true);
    actionEnglish->setCheckable(true);
    connect(languageActions, &QActionGroup::triggered, this, [this](QAction *action) { changeLanguage(action); });

    installMenu(ui->ToolBtn_Language, languageMenu, kLanguageMenuStyle);

    // The check mark starts on the language in the records: 0 ticks Chinese, any other value
    // English.
    int language = 0;
    {
        RecordsLock lock;
        language = AllData::language;
    }
    (language != 0 ? actionEnglish : actionChinese)->setChecked(true);
}

// Switches the language in three steps: the choice goes into the records, the catalogue into the
// translator, and the number into the settings file. An action that is neither of the two
// languages changes nothing.
void MainWindow::changeLanguage(QAction *action)
{
    int language = 0;
    if (action == actionEnglish)
        language = 1;
    else if (action != actionChinese)
        return;
    const QString catalogue = Startup::catalogue(language);
    {
        // Stored before the catalogue is installed, because the retranslation that follows calls
        // connectingNotice, which reads this value.
        RecordsLock lock;
        AllData::language = language;
    }

    if (translator && translator->load(catalogue)) {
        // Installing again sends every window the language change; removing it
        // first keeps the application's list from holding it twice.
        QCoreApplication::removeTranslator(translator);
        QCoreApplication::installTranslator(translator);
    }
    // The switch holds for this run either way; the user learns that the
    // next start will not keep it.
    if (!AllData::writeIni(AllData::iniFile, QStringLiteral("language"), QString::number(language)))
        MessageBoxes::warning(this, windowTitle(), QLabel::tr("设置文件无法写入，语言设置未保存!"), QMessageBox::Ok);
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateTexts();
    QMainWindow::changeEvent(event);
}

// Sets the texts again that code gives to this window. A caption added elsewhere in code needs a
// line here too, or it keeps its old language after a switch. The composite buttons look up their
// own captions.
void MainWindow::retranslateTexts()
{
    const bool connected = AllData::connected();
    for (const auto &button : compositeButtons)
        button->retranslate();
    setConnectText(connected ? QLabel::tr("Device Connected") : QLabel::tr("Device DisConnected"));
    ui->ToolBtn_Setting->setText(QLabel::tr("Setting Setting"));
    ui->ToolBtn_Groups->setText(QLabel::tr("Groups Groups"));

    QToolButton *const inputs[] = {ui->ToolBtn_In1, ui->ToolBtn_In2, ui->ToolBtn_In3, ui->ToolBtn_In4};
    for (int n = 0; n < Channel::InputCount; ++n)
        inputs[n]->setText(QLabel::tr(kInputCaptions[n]));
    QToolButton *const outputs[] = {ui->ToolBtn_Out1, ui->ToolBtn_Out2, ui->ToolBtn_Out3, ui->ToolBtn_Out4,
                                    ui->ToolBtn_Out5, ui->ToolBtn_Out6, ui->ToolBtn_Out7, ui->ToolBtn_Out8};
    for (int n = 0; n < Channel::OutputCount; ++n)
        outputs[n]->setText(QLabel::tr(kOutputCaptions[n]));

    ui->ToolBtn_DEQ->setText(QLabel::tr("DEQ"));
    ui->ToolBtn_GEQ->setText(QLabel::tr("GEQ"));
    ui->ToolBtn_PEQ->setText(QLabel::tr("PEQ"));
    ui->toolButton_PEQ_AUX->setText(QLabel::tr("PEQ"));

    projectMenu->setTitle(QLabel::tr("Project"));
    actionOpenProject->setText(QLabel::tr("Open Project"));
    actionSaveProject->setText(QLabel::tr("Save Project"));
    languageMenu->setTitle(QLabel::tr("语言"));
    actionChinese->setText(QLabel::tr("中文"));
    actionEnglish->setText(QLabel::tr("英文"));
    ui->ToolBtn_Project->setText(QLabel::tr("Project"));
    ui->ToolBtn_Language->setText(QLabel::tr("语言"));
    ui->ToolBtn_Copy->setText(QLabel::tr("复制"));
    // isHidden() asks about the label itself, so a notice that is up gets its new text even while
    // the main window is not on the screen.
    if (!overlayLabel->isHidden())
        overlayLabel->setText(connectingNotice());
}

void MainWindow::setConnectText(const QString &text)
{
    // At least 110 px, and wide enough for the whole text: the top bar's
    // stretch factors would otherwise cut the longer English texts.
    ui->label_Connect->setText(text);
    const int textWidth = ui->label_Connect->fontMetrics().horizontalAdvance(text);
    // With no margin, a text 150 px wide asks for 154, while one of 60 px would ask for 64 and
    // gets the 110.
    ui->label_Connect->setMinimumWidth(qMax(110, textWidth + 2 * ui->label_Connect->margin() + 4));
}

// Takes notices from the pages and results from the core alike. MessageRouting::route decides from
// the text, the kind, the channel type, the pages on show and the connection; the steps below then
// carry that decision out, pages first and core last.
void MainWindow::onMessageHandle(QString send, MessageCtl msg)
{
    // Results the core sent before a disconnect or a give-up show nothing.
    if (send.startsWith(QLatin1String("RECV_"))) {
        // The lock covers this test alone and is released before the pages are called.
        RecordsLock lock;
        if (!AllData::sessionOpen)
            return;
    }
    const MessageRouting::Route route = MessageRouting::route(routes, send, msg.kind, msg.ch.type, shownPages(),
                                                              AllData::connected());
    deliver(route.deliveries, send, msg);
    if (route.updateDeviceId)
        updateDeviceId();
    if (route.fullState) {
        // The window is enabled and uncovered before the box opens, because informUser waits for
        // the user.
        setEnabled(true);
        hideOverlay();
        informUser(QLabel::tr("数据更新完成！"));
    }
    if (route.copyDone) {
        // The copied state goes to the device only once the user has seen this.
        informUser(copiedFirCoefsUnknown(msg.ch2)
                       ? QLabel::tr("通道已复制，但外部滤波器的系数未复制：软件中没有这些系数！")
                       : QLabel::tr("通道复制成功！"));
    }
    if (route.toCore)
        emit sigDataChange(send, msg);
}

// The copy made the target an external filter whose coefficients the
// console does not hold, so none went with it.
bool MainWindow::copiedFirCoefsUnknown(TypeNumCH target)
{
    RecordsLock lock;
    // recordRow turns the channel's type and number into a row of the channel table. isOutput is
    // tested first, so a row that is no output gives false and is never used as an index.
    const int row = Codec::recordRow(target.type, target.num);
    return Channel::isOutput(row) && Codec::firCoefsUnknown(AllData::channelTable[row]);
}

// For changes made to the records without a notice, as when a project has been opened.
void MainWindow::refreshPages()
{
    deliver(MessageRouting::reloadPages(routes, shownPages()), QString(), MessageCtl());
}

void MainWindow::informUser(const QString &text)
{
    MessageBoxes::information(this, windowTitle(), text, QMessageBox::Ok);
}

// This slot and the next only pass on what the communication side reports; the manager decides
// what it means for the connection.
void MainWindow::onDeviceStatus(SendType type, QString string)
{
    connectionManager->onDeviceStatus(type, string);
}

void MainWindow::onDeviceTimeout(SendMesStr str)
{
    connectionManager->onWriteTimeout(str);
}

void MainWindow::ModeChange()
{
    // Sent before a disconnect or a give-up: the window stays as that left it.
    if (connectionManager->state() == ConnectionManager::State::Disconnected)
        return;
    QByteArray model;
    {
        RecordsLock lock;
        model = AllData::deviceModel;
    }
    modelSwitch(model);
}

void MainWindow::ConnectIconState(bool state)
{
    // A late report is dropped here for the same reason as in ModeChange. showGiveUp and
    // showDisconnected call paintConnectLook directly, so this test does not hold them up.
    if (connectionManager->state() == ConnectionManager::State::Disconnected)
        return;
    paintConnectLook(state);
}

// A state of true stands for no device: showGiveUp and showDisconnected both pass it. It gives the
// grey button and the unplugged icon, false the green button and the plugged one.
void MainWindow::paintConnectLook(bool state)
{
    const QString colour = state ? QStringLiteral("background-color: rgb(181, 181, 181);")
                                 : QStringLiteral("background-color: rgb(0, 116, 32);");
    ui->ToolBtn_connect->setStyleSheet(QStringLiteral("QToolButton{") + colour + QStringLiteral("border-radius: 3px;}"));
    // Taking the style off and putting it on again makes the button follow the new sheet at once.
    ui->ToolBtn_connect->style()->unpolish(ui->ToolBtn_connect);
    ui->ToolBtn_connect->style()->polish(ui->ToolBtn_connect);
    setConnectText(state ? QLabel::tr("Device Disconnect") : QLabel::tr("Device Connect"));
    // The connect button is the last entry of compositeButtons; one appended after it would get
    // this icon instead.
    QToolButton *plug = compositeButtons.back()->icon();
    plug->setIcon(QIcon(state ? QStringLiteral(":/img/image/diconnect.png") : QStringLiteral(":/img/image/connect.png")));
    plug->setIconSize(QSize(64, 100));
}

void MainWindow::setIp(QString str)
{
    showDeviceAddress(str);
}

void MainWindow::showDeviceAddress(const QString &configured)
{
    // While a device answers, the header names the line it answers on: an
    // address set meanwhile is used from the next Connect, and shows once
    // this line is let go.
    const SendType link = AllData::currentLink();
    ui->label_Ip->setText(link.isEmpty() ? configured : link.addr);
}

// Runs once at start and again at each change of the connection state. It reads the address from
// the records afresh, so one that was set while a device was answering appears once that line has
// gone.
void MainWindow::onConnectionState()
{
    QString configured;
    {
        RecordsLock lock;
        configured = AllData::deviceIp;
    }
    showDeviceAddress(configured);
}

// Here true means locked, the opposite sense to the login's signal, whose parameter is named
// unlocked.
void MainWindow::setKeyState(bool state)
{
    // Locked: everything but the settings (the way back) and the window
    // buttons, and no device on the line.
    QWidget *const controls[] = {ui->widget_Fuc, ui->widget_EQ, ui->ToolBtn_connect, ui->ToolBtn_Copy,
                                 ui->ToolBtn_Language, ui->ToolBtn_Groups, ui->ToolBtn_Project, ui->ToolBtn_Signal};
    for (QWidget *control : controls)
        control->setEnabled(!state);
    // Locking drops the device. Unlocking goes through onConnect, a toggle, and relies on the
    // disconnected state that locking left behind to start a new attempt.
    if (state)
        connectionManager->disconnectDevice();
    else
        onConnect();
}

// The same call connects or disconnects, depending on the manager's state. The bridge also makes
// it right after showing the window, which starts the first attempt.
void MainWindow::onConnect()
{
    connectionManager->toggle();
}

// The window takes no input during an attempt. It is enabled again by the full state in
// onMessageHandle, by showGiveUp or when a disconnect has finished.
void MainWindow::showAttempt()
{
    setEnabled(false);
    showOverlay(connectingNotice());
}

// The language in the records picks the source text, so the notice suits the chosen language even
// where the catalogue has no entry for it.
QString MainWindow::connectingNotice() const
{
    int language = 0;
    {
        RecordsLock lock;
        language = AllData::language;
    }
    return language == 1 ? QLabel::tr("Connecting, please wait.") : QLabel::tr("正在连接，请稍等。");
}

// The message box comes last because it waits for the user; by then the levels are cleared, the
// overlay is gone and the button shows the disconnected look.
void MainWindow::showGiveUp()
{
    clearPageLevels();
    hideOverlay();
    setEnabled(true);
    paintConnectLook(true);
    informUser(QLabel::tr("网络异常，请检查相应的接口 !"));
}

void MainWindow::clearPageLevels()
{
    // The records' levels are zero now.
    for (const PageRow &row : qAsConst(pageTable))
        row.page->clearLevels();
}

void MainWindow::showDisconnected()
{
    clearPageLevels();
    setEnabled(false);
    paintConnectLook(true);
}

void MainWindow::showOverlay(const QString &text)
{
    overlayLabel->setText(text);
    // Raised above the pages and sized to the window each time, since the label is a plain child
    // widget outside any layout.
    overlayLabel->raise();
    overlayLabel->setGeometry(0, 0, width(), height());
    placeSpinner();
    overlayLabel->show();
    spinner->startAnimation();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    // The window has no system frame, so this and the next two handlers give the mouse to the
    // object that stands in for it.
    frame->mousePress(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    frame->mouseRelease(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    frame->mouseMove(event);
}

bool MainWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    // True means that the frame has answered the message and filled in the result, so the base
    // class must not handle it again.
    if (frame->nativeEvent(eventType, message, result))
        return true;
    return QMainWindow::nativeEvent(eventType, message, result);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Done even while the label is hidden, so it fits the window the next time it is shown.
    overlayLabel->setGeometry(0, 0, width(), height());
    placeSpinner();
}

void MainWindow::hideOverlay()
{
    overlayLabel->hide();
    spinner->stopAnimation();
}

void MainWindow::placeSpinner()
{
    // Centred across the window, one spinner's height above the notice's
    // line so the two never overlap.
    const int lineHeight = overlayLabel->fontMetrics().height();
    // In a window 800 high with a line of 30 and a spinner of 48, the line starts at 385 and the
    // spinner at 385 - 96 = 289. It ends at 337, 48 above the text.
    spinner->move((width() - spinner->width()) / 2, (height() - lineHeight) / 2 - 2 * spinner->height());
}

void MainWindow::onDetectionTimer(bool state, int num)
{
    connectionManager->onDetectionTimer(state, num);
}

void MainWindow::onIdentified(SendType link)
{
    connectionManager->onIdentified(link);
}

void MainWindow::setKeySetting(bool state)
{
    emit sigKeyState(state);
}

// Fits the window to the device. The argument is not used: the model, the variant and the channel
// counts are read together under one lock, so they belong to the same device.
void MainWindow::modelSwitch(QByteArray model)
{
    Q_UNUSED(model)
    // The one place the device variant is read; the pages get it from here.
    bool identified = false;
    char variant = 0;
    int inputs = Channel::InputCount;
    int outputs = Channel::OutputCount;
    {
        RecordsLock lock;
        // Only a model of exactly two bytes counts as identified; with any other length the
        // buttons, the pages and the selection stay as they are.
        identified = AllData::deviceModel.size() == 2;
        variant = AllData::deviceVariant();
        inputs = AllData::inputCount();
        outputs = AllData::outputCount();
    }
    if (!identified)
        return;
    // With variant 0 the channel buttons keep their present visibility. 'H' shows all twelve, and
    // another variant hides input D and outputs 7 and 8.
    if (variant != 0) {
        const bool full = variant == 'H';
        ui->ToolBtn_In4->setVisible(full);
        ui->ToolBtn_Out7->setVisible(full);
        ui->ToolBtn_Out8->setVisible(full);
    }
    for (const PageRow &row : qAsConst(pageTable))
        row.page->setDeviceVariant(variant);
    // A 3 x 6 device has no input D and no outputs 7 and 8: a selection left
    // there would send the pages' edits to a channel the device lacks.
    if (selectedInput.num >= inputs)
        On_ToolBtn_CH_Clicked(0);
    // Numbers count from 0 within a side, so output 7 is number 6: with six outputs, 6 >= 6 moves
    // the selection to the first output. The click handler wants the id across both sides, hence
    // FirstOutput and not 0.
    if (selectedOutput.num >= outputs)
        On_ToolBtn_CH_Clicked(Channel::FirstOutput);
    // Comes last, when the dialog already has the new variant from the loop above.
    page(MessageRouting::PageId::CopyDialog)->refreshView();
}

// Turns the id of a channel button into a selection and reloads the pages of that side; the other
// side keeps its channel. Id 9, for example, becomes output number 5. An id that is neither input
// nor output is ignored.
void MainWindow::On_ToolBtn_CH_Clicked(int num)
{
    if (Channel::isOutput(num)) {
        selectedOutput.num = quint8(num - Channel::FirstOutput);
        reloadSide(Follows::Output);
    } else if (Channel::isInput(num)) {
        selectedInput.num = quint8(num);
        reloadSide(Follows::Input);
    }
}

// Switches the input curve and the page beneath it together. The mode is set before the channel is
// loaded, and the stack is turned before currentWidget() is asked, so the page that reloads is the
// new one.
void MainWindow::showInputEqPage(int mode, InputEqPage index)
{
    ui->widget_In->setMode(mode);
    page(MessageRouting::PageId::EqIn)->showChannel(selectedInput);
    ui->stackedWidget_EQ->setCurrentIndex(index);
    // The cast is used without a test, so each page in this stack has to be a ConsolePage. The
    // same holds for the stack in showFunctionPage.
    qobject_cast<ConsolePage *>(ui->stackedWidget_EQ->currentWidget())->showChannel(selectedInput);
}

void MainWindow::on_ToolBtn_DEQ_clicked(bool checked)
{
    // Runs for a press on the selected button too, which reloads its page.
    Q_UNUSED(checked)
    showInputEqPage(EqualizerView::EqModeDeq, DeqPage);
}

void MainWindow::on_ToolBtn_GEQ_clicked(bool checked)
{
    Q_UNUSED(checked)
    showInputEqPage(EqualizerView::EqModeGeq, GeqPage);
}

void MainWindow::on_ToolBtn_PEQ_clicked(bool checked)
{
    Q_UNUSED(checked)
    showInputEqPage(EqualizerView::EqModePeqInput, PeqPage);
}

void MainWindow::on_toolButton_FIR_clicked()
{
    ui->stackedWidget_Out->setCurrentIndex(OutputFir);
    ui->stackedWidget->setCurrentIndex(OutputFir);
    // The graph gets the selected channel again after its stack has been turned to it, so it draws
    // the current filter.
    page(MessageRouting::PageId::FirGraph)->showChannel(selectedOutput);
}

void MainWindow::on_toolButton_PEQ_AUX_clicked()
{
    // Channel selection reloads the hidden output pages, so they are current.
    ui->stackedWidget_Out->setCurrentIndex(OutputPeq);
    ui->stackedWidget->setCurrentIndex(OutputPeq);
}

// The index serves both the stack and the tab highlight, so the two must keep the same order. The
// page is refreshed on each opening, whatever changed while it was hidden.
void MainWindow::showFunctionPage(FunctionPage index)
{
    ui->stackedWidget_Func->setCurrentIndex(index);
    setPageTabStyle(index);
    qobject_cast<ConsolePage *>(ui->stackedWidget_Func->currentWidget())->refreshView();
}

void MainWindow::on_ToolButton_Gain_clicked(bool checked)
{
    // The page opens only if the click leaves the button checked; the other three handlers work
    // the same way.
    if (checked)
        showFunctionPage(GainPage);
}

void MainWindow::on_ToolButton_Delay_clicked(bool checked)
{
    if (checked)
        showFunctionPage(DelayPage);
}

void MainWindow::on_ToolButton_Comp_clicked(bool checked)
{
    if (checked)
        showFunctionPage(DynamicsPage);
}

void MainWindow::on_ToolButton_Matrix_clicked(bool checked)
{
    if (checked)
        showFunctionPage(MatrixPage);
}

void MainWindow::CreateCompositeButtons()
{
    using Arrangement = CompositeButton::Arrangement;
    constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The captions are marked for translation here but stay source texts; each CompositeButton
    // keeps its own and looks it up again in retranslate().
    const struct
    {
        QToolButton *host;
        const char *icon;
        const char *caption;
        Qt::Alignment alignment;
        int spacing;
    } rows[] = {
        {ui->ToolBtn_Signal, ":/img/image/signal.png", QT_TRANSLATE_NOOP("QLabel", "Signal Generator"), Qt::AlignCenter, 0},
        {ui->ToolButton_Gain, ":/img/image/Btn_Gain.png", QT_TRANSLATE_NOOP("QLabel", "Gain"), left, 5},
        {ui->ToolButton_Delay, ":/img/image/Btn_Delay.png", QT_TRANSLATE_NOOP("QLabel", "Delay"), left, 5},
        {ui->ToolButton_Comp, ":/img/image/Btn_Comp.png", QT_TRANSLATE_NOOP("QLabel", "Comp & Gate"), left, 5},
        {ui->ToolButton_Matrix, ":/img/image/Btn_Matrix.png", QT_TRANSLATE_NOOP("QLabel", "Matrix"), left, 5},
        {ui->toolButton_Save, ":/img/image/Save.png", QT_TRANSLATE_NOOP("QLabel", "Store to device"), Qt::AlignCenter, 0},
        {ui->toolButton_Load, ":/img/image/Load.png", QT_TRANSLATE_NOOP("QLabel", "Recall to device"), Qt::AlignCenter,
         0},
    };
    for (const auto &row : rows)
        compositeButtons.push_back(std::make_unique<CompositeButton>(
            row.host, QLatin1String(row.icon), row.caption, row.alignment, row.spacing));

    // The connect button: its caption above the plug, which swaps with the
    // connection state; kept last.
    compositeButtons.push_back(std::make_unique<CompositeButton>(
        ui->ToolBtn_connect, QStringLiteral(":/img/image/diconnect.png"), QT_TRANSLATE_NOOP("QLabel", "Connect"),
        Qt::AlignCenter, 0, Arrangement::CaptionAboveIcon));
    QToolButton *plug = compositeButtons.back()->icon();
    plug->setIconSize(QSize(64, 100));
    plug->setMaximumSize(100, 20);
}

// Brings up one of the dialogs by its page id and centres it; an id without a page opens nothing.
void MainWindow::openDialog(int id)
{
    ConsolePage *dialog = page(id);
    if (!dialog)
        return;
    // Each opening shows the current state: variant, links, presets, ids.
    dialog->refreshView();
    QWidget *w = dialog->pageWidget();
    w->show();
    w->raise();
    // Without a screen the dialog is still shown, at the place it happens to have.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred on the whole virtual desktop; a dialog larger than it gets a
    // negative corner.
    const QSize desktop = screen->virtualSize();
    // On a desktop of 1920 x 1080, a dialog of 800 x 600 goes to 560, 240. The size is read after
    // show(), when Qt has laid the dialog out.
    w->move((desktop.width() - w->width()) / 2, (desktop.height() - w->height()) / 2);
}

void MainWindow::on_ToolBtn_Groups_clicked()
{
    openDialog(MessageRouting::PageId::LinkDialog);
}

void MainWindow::on_ToolBtn_Setting_clicked()
{
    openDialog(MessageRouting::PageId::SettingDialog);
}

void MainWindow::on_ToolBtn_Signal_clicked()
{
    openDialog(MessageRouting::PageId::SignalDialog);
}

void MainWindow::on_ToolBtn_Copy_clicked()
{
    openDialog(MessageRouting::PageId::CopyDialog);
}

void MainWindow::on_toolButton_Save_clicked()
{
    openDialog(MessageRouting::PageId::StoreDialog);
}

void MainWindow::on_toolButton_Load_clicked()
{
    openDialog(MessageRouting::PageId::RecallDialog);
}

void MainWindow::changeProject(QAction *action)
{
    if (action == actionOpenProject)
        openProject();
    else if (action == actionSaveProject)
        saveProject();
}

void MainWindow::openProject()
{
    const QString path = FileDialogs::getOpenFileName(this, QLabel::tr("打开数据"), QStringLiteral("data"),
                                                      projectFilter());
    // An empty path means that the user cancelled the dialog.
    if (path.isEmpty())
        return;
    switch (ProjectFile::open(path)) {
    case ProjectFile::OpenResult::Unreadable:
        informUser(QLabel::tr("数据出错！"));
        return;
    case ProjectFile::OpenResult::NotAProject:
        KT_WARN() << "not a project image:" << path;
        informUser(QLabel::tr("这不是有效的工程文件，未做任何更改！"));
        return;
    case ProjectFile::OpenResult::Opened:
        break;
    }
    // The pages take over the opened records first, then the push is announced. Both happen before
    // the box, so neither waits for the user to close it.
    refreshPages();
    emit sigPushState();
    informUser(QLabel::tr("数据打开完成！"));
}

void MainWindow::saveProject()
{
    // The dialog adds the suffix, so that Open lists the file and the
    // dialog's own "replace it?" names the file that will be written.
    const QString path = FileDialogs::getSaveFileName(this, QLabel::tr("保存数据"), QStringLiteral("data"),
                                                      projectFilter(), QStringLiteral("ov"));
    if (path.isEmpty())
        return;
    // The box opens after the attempt to write, and its text tells whether save() succeeded.
    informUser(ProjectFile::save(path) ? QLabel::tr("数据保存完成！") : QLabel::tr("数据出错！"));
}

void MainWindow::on_toolButton_Min_clicked()
{
    showMinimized();
}

void MainWindow::on_toolButton_Max_clicked()
{
    // Minimised, full-screen or combined states are left alone.
    if (windowState() == Qt::WindowNoState)
        showMaximized();
    else if (windowState() == Qt::WindowMaximized)
        showNormal();
}

void MainWindow::on_toolButton_Close_clicked()
{
    const auto answer = MessageBoxes::information(this, windowTitle(), QLabel::tr("是否关闭软件！"),
                                                  QMessageBox::Ok | QMessageBox::No);
    // exit() makes app.exec() in main return, and the bridge's destructor then stops the core's
    // thread. Any answer but Ok leaves the program running.
    if (answer == QMessageBox::Ok)
        QCoreApplication::exit(0);
}
