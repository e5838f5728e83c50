#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "alldata.h"
#include "appinfo.h"
#include "chcopyview.h"
#include "codecbytes.h"
#include "communicationexecute.h"
#include "consolepage.h"
#include "filedialogs.h"
#include "linkview.h"
#include "logging.h"
#include "matrix_view.h"
#include "messagekinds.h"
#include "messageboxes.h"
#include "serialportlist.h"
#include "settingview.h"
#include "signalgenview.h"
#include "startup.h"
#include "storeview.h"
#include "userpresetview.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScreen>
#include <QSignalMapper>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <iterator>
#include <memory>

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
    button->setStyleSheet(QStringLiteral("QToolButton#%1::menu-indicator {  image: none;  background-color:transparent;  }")
                              .arg(button->objectName()));
}

// The picture inside a composite button. It lets presses through, so a press
// on it is a press on the button underneath.
QToolButton *makeCompositeIcon(const char *path)
{
    auto *icon = new QToolButton(nullptr);
    icon->setIcon(QIcon(QLatin1String(path)));
    icon->setAutoRaise(false);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setMaximumWidth(20);
    icon->setStyleSheet(QStringLiteral("background-color:transparent;"));
    return icon;
}

// The caption shows its source text until the first language change; a label
// ignores presses, so they too reach the button underneath.
QLabel *makeCompositeCaption(const char *source, Qt::Alignment alignment)
{
    auto *caption = new QLabel(QString::fromUtf8(source), nullptr);
    caption->setAlignment(alignment);
    caption->setFont(QFont(QStringLiteral("微软雅黑")));
    return caption;
}

// Icon and caption side by side inside a form button.
QHBoxLayout *buildRowButton(QToolButton *host, const char *iconPath, const char *caption, Qt::Alignment alignment,
                            int spacing, QToolButton *&icon, QLabel *&captionLabel)
{
    icon = makeCompositeIcon(iconPath);
    captionLabel = makeCompositeCaption(caption, alignment);
    auto *layout = new QHBoxLayout(host);
    layout->addWidget(icon);
    layout->addWidget(captionLabel);
    layout->setContentsMargins(3, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

constexpr Qt::Alignment kCaptionLeft = Qt::AlignLeft | Qt::AlignVCenter;

constexpr int kSerialBaud = 115200;

QString projectFilter()
{
    return MainWindow::tr("Orvel Files(*.ov)");
}

// A project file is one state image: E1, then module records. Its records are
// decoded into a copy of the records first and take effect only when every
// one of them decodes, so a foreign or damaged file changes nothing. A file
// of one byte holds no record and is taken as it is.
bool applyProjectImage(const QByteArray &file)
{
    if (file.size() == 1)
        return true;
    if (quint8(file.at(0)) != CmdImage)
        return false;
    QByteArray records = file.mid(1);
    if (!records.startsWith(Codec::recordMarker()))
        return false;
    RecordsLock lock;
    auto scratch = std::make_unique<DeviceState>(AllData::state);
    if (!AllData::applyRecords(records, *scratch))
        return false;
    AllData::state = *scratch;
    return true;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(AppInfo::title);
    {
        RecordsLock lock;
        ui->label_Version->setText(AllData::appVersion);
    }
    AllData::initDefaultData();

    initObjects();
    initConnect();
    updateDeviceId();
    QByteArray model;
    {
        RecordsLock lock;
        ui->label_Ip->setText(AllData::deviceIp);
        model = AllData::deviceModel;
    }
    initChannelSelection();
    modelSwitch(model);
}

MainWindow::~MainWindow()
{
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
    ui->widget_Func->setFixedWidth(105 - (ui->toolButton_Max->isHidden() ? ui->toolButton_Max->width() : 0));

    ui->stackedWidget_Func->setCurrentIndex(GainPage);
    ui->stackedWidget_EQ->setCurrentIndex(DeqPage);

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

    overlayLabel = new QLabel(this);
    overlayLabel->setObjectName(QStringLiteral("overlayLabel"));
    overlayLabel->setGeometry(rect());
    QFont overlayFont(QFont().family(), 20);
    overlayFont.setWeight(QFont::Bold);
    overlayLabel->setFont(overlayFont);
    overlayLabel->setAlignment(Qt::AlignCenter);
    overlayLabel->setStyleSheet(QStringLiteral("QLabel{background-color: rgba(0,0,0,200);color:rgb(255,255,255)}"));
    overlayLabel->hide();

    ui->page_Deq->setStyleSheet(QStringLiteral("#page_Deq{background-color: rgb(38, 38, 38);}"));

    connectWatchdog = new QTimer(this);
    connectWatchdog->setObjectName(QStringLiteral("connectWatchdog"));
    connectWatchdog->setSingleShot(false);
    connect(connectWatchdog, &QTimer::timeout, this, [this] { onDeviceTimeout(SendMesStr()); });

    settingView->setWindowModality(Qt::WindowModal);
    linkView->hide();
    signalGenView->hide();
    settingView->hide();
    storeView->hide();
    userPresetView->hide();
    settingView->setLockSwitch(false);

    ui->stackedWidget->setCurrentIndex(OutputPeq);
    ui->stackedWidget_Out->setCurrentIndex(OutputPeq);

    CreateProjectMenu();
    CreateLanguageMenu();
    CreateSignalBtn();
    CreateGainBtn();
    CreateDelayBtn();
    CreateCompBtn();
    CreateMatrixBtn();
    CreateStoreBtn();
    CreateRecallBtn();
    CreateConnectBtn();
}

void MainWindow::initConnect()
{
    // The worker splits received bytes with the codec's splitter; installed
    // before any connection is opened.
    CommunicationExecute::getInstance()->parser = &AllData::parseFrame;

    channelMapper = new QSignalMapper(this);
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

    initPageTable();
    connect(ui->widget_In, &EqualizerView::selectDEQ, ui->page_Deq, &DeqView::onDeq_ButtonObj);
    connect(ui->widget_Fir, &FirView::sigFirSave, ui->widget_Fir_View, &FirGraphView::onFirSave);
    connect(ui->ToolBtn_connect, &QToolButton::clicked, this, &MainWindow::onConnect);
    connect(settingView, &SettingView::sigIp, this, &MainWindow::setIp);
    connect(settingView, &SettingView::sigKeyState, this, &MainWindow::setKeyState);
    connect(this, &MainWindow::sigKeyState, settingView, &SettingView::setKeyState);
}

void MainWindow::initChannelSelection()
{
    std::fill(std::begin(routeLineDrawn), std::end(routeLineDrawn), quint8(0));

    selectedInput.num = quint8(initialInput);
    selectedOutput.num = quint8(initialOutput);

    ui->widget_Out->setMode(EqualizerView::EqModePeqOutput);
    ui->widget_Out->refreshView(selectedOutput);
    ui->widget_Fir->refreshView(selectedOutput);
    ui->widget_Fir_View->refreshView(selectedOutput);

    ui->widget_In->setMode(EqualizerView::EqModeDeq);
    ui->page_Deq->refreshView(selectedInput);

    ui->widget_In->refreshView(selectedInput);
    ui->widget_Peq->refreshView(selectedOutput);
}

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
    if (!ConsolePages::connectNotices(page, this, SLOT(onMessageHandle(QString, MessageCtl))))
        qFatal("page %d sends no notices", id);
    for (PageRow &row : pageTable) {
        if (row.id == id) {
            row.page = page;
            row.follows = follows;
            return;
        }
    }
    pageTable.append({id, page, follows});
}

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
    return Follows::None;
}

QSet<int> MainWindow::shownPages() const
{
    QSet<int> shown;
    for (const PageRow &row : pageTable) {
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
    return TypeNumCH(TypeNumCH::NoChannel, 0);
}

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
    connect(button, &QToolButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
}

void MainWindow::setPageTabStyle(int index)
{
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
    ui->label_Device->setText(QStringLiteral("ID:%1").arg(id, 3, 10, QLatin1Char('0')));
}

void MainWindow::setTranslator(QTranslator *t)
{
    translator = t;
    if (translator)
        QCoreApplication::installTranslator(translator);
}

void MainWindow::CreateProjectMenu()
{
    projectMenu->setTitle(QLabel::tr("Project"));
    actionOpenProject = addMenuAction(projectMenu, projectActions, QLabel::tr("Open Project"), "actionOpenProject");
    actionSaveProject = addMenuAction(projectMenu, projectActions, QLabel::tr("Save Project"), "actionSaveProject");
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

    int language = 0;
    {
        RecordsLock lock;
        language = AllData::language;
    }
    (language != 0 ? actionEnglish : actionChinese)->setChecked(true);
}

void MainWindow::changeLanguage(QAction *action)
{
    int language = 0;
    if (action == actionEnglish)
        language = 1;
    else if (action != actionChinese)
        return;
    const QString catalogue = Startup::catalogue(language);
    {
        RecordsLock lock;
        AllData::language = language;
    }

    if (translator && translator->load(catalogue)) {
        // Installing again sends every window the language change; removing it
        // first keeps the application's list from holding it twice.
        QCoreApplication::removeTranslator(translator);
        QCoreApplication::installTranslator(translator);
    }
    AllData::writeIni(AllData::iniFile, QStringLiteral("language"), QString::number(language));
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateTexts();
    QMainWindow::changeEvent(event);
}

void MainWindow::retranslateTexts()
{
    const bool connected = AllData::connected();
    signalCaption->setText(QLabel::tr("Signal Generator"));
    gainCaption->setText(QLabel::tr("Gain"));
    delayCaption->setText(QLabel::tr("Delay"));
    compCaption->setText(QLabel::tr("Comp & Gate"));
    matrixCaption->setText(QLabel::tr("Matrix"));
    storeCaption->setText(QLabel::tr("Store to device"));
    recallCaption->setText(QLabel::tr("Recall to device"));
    connectCaption->setText(QLabel::tr("Connect"));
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
    if (!overlayLabel->isHidden())
        overlayLabel->setText(connectingNotice());
}

void MainWindow::setConnectText(const QString &text)
{
    // At least 110 px, and wide enough for the whole text: the top bar's
    // stretch factors would otherwise cut the longer English texts.
    ui->label_Connect->setText(text);
    const int textWidth = ui->label_Connect->fontMetrics().horizontalAdvance(text);
    ui->label_Connect->setMinimumWidth(qMax(110, textWidth + 2 * ui->label_Connect->margin() + 4));
}

void MainWindow::onMessageHandle(QString send, MessageCtl msg)
{
    const MessageRouting::Route route = MessageRouting::route(routes, send, msg.kind, msg.ch.type, shownPages(),
                                                              AllData::connected());
    deliver(route.deliveries, send, msg);
    if (route.updateDeviceId)
        updateDeviceId();
    if (route.fullState) {
        setEnabled(true);
        overlayLabel->hide();
        informUser(QLabel::tr("数据更新完成！"));
    }
    if (route.copyDone) {
        // The copied state goes to the device only once the user has seen this.
        informUser(QLabel::tr("通道复制成功！"));
    }
    if (route.toCore)
        emit sigDataChange(send, msg);
}

void MainWindow::refreshPages()
{
    deliver(MessageRouting::reloadPages(routes, shownPages()), QString(), MessageCtl());
}

void MainWindow::informUser(const QString &text)
{
    MessageBoxes::information(this, windowTitle(), text, QMessageBox::Ok);
}

void MainWindow::onDeviceStatus(SendType type, QString string)
{
    // The UDP transport's reports and transport errors need no answer here.
    if (type.type != ConnectionKind::Serial)
        return;
    if (string == QLatin1String("INIT_DONE")) {
        sendCommand(type, KindRequest, CmdIdentity, -1, -1);
    } else if (string == QLatin1String("INIT_ERROR")) {
        if (!tryNextConnection())
            giveUp();
    }
}

void MainWindow::onDeviceTimeout(SendMesStr str)
{
    // Neither connected nor connecting (the user disconnected, or the attempt
    // already gave up): a late report must not reopen a link or warn again.
    if (!AllData::connected() && !connectWatchdog->isActive())
        return;
    KT_LOG() << QStringLiteral("测试超时数据1") << str.timeoutMs << str.data.toHex() << str.addr << str.type;
    if (tryNextConnection())
        return;
    KT_LOG() << QStringLiteral("测试超时数据2") << str.timeoutMs << str.data.toHex() << str.addr << str.type;
    giveUp();
}

void MainWindow::ModeChange()
{
    QByteArray model;
    {
        RecordsLock lock;
        model = AllData::deviceModel;
    }
    modelSwitch(model);
}

void MainWindow::ConnectIconState(bool state)
{
    // true: the disconnected look, false: the connected one.
    const QString colour = state ? QStringLiteral("background-color: rgb(181, 181, 181);")
                                 : QStringLiteral("background-color: rgb(0, 116, 32);");
    ui->ToolBtn_connect->setStyleSheet(QStringLiteral("QToolButton{") + colour + QStringLiteral("border-radius: 3px;}"));
    ui->ToolBtn_connect->style()->unpolish(ui->ToolBtn_connect);
    ui->ToolBtn_connect->style()->polish(ui->ToolBtn_connect);
    setConnectText(state ? QLabel::tr("Device Disconnect") : QLabel::tr("Device Connect"));
    connectIcon->setIcon(QIcon(state ? QStringLiteral(":/img/image/diconnect.png")
                                     : QStringLiteral(":/img/image/connect.png")));
    connectIcon->setIconSize(QSize(64, 100));
}

void MainWindow::setIp(QString str)
{
    ui->label_Ip->setText(str);
}

void MainWindow::setKeyState(bool state)
{
    Q_UNUSED(state)
}

void MainWindow::onConnect()
{
    if (AllData::connected())
        disconnectDevice();
    else
        startConnecting();
}

void MainWindow::startConnecting()
{
    portCandidates = SerialPortList::names();
    setEnabled(false);
    connectWatchdog->start(connectTimings.watchdogMs);
    showOverlay(connectingNotice());
    {
        RecordsLock lock;
        pendingIp = AllData::deviceIp;
    }
    KT_LOG() << QStringLiteral("网络连接地址") << pendingIp;
    tryNextConnection();
}

QString MainWindow::connectingNotice() const
{
    int language = 0;
    {
        RecordsLock lock;
        language = AllData::language;
    }
    return language == 1 ? QLabel::tr("Connecting, please wait.") : QLabel::tr("正在连接，请稍等。");
}

bool MainWindow::tryNextConnection()
{
    if (!portCandidates.isEmpty()) {
        currentPort = portCandidates.takeFirst();
        emit Init(currentPort, kSerialBaud);
        KT_LOG() << QStringLiteral("测试数据SendConnect") << currentPort;
        return true;
    }
    if (!pendingIp.isEmpty()) {
        SendType target{ConnectionKind::Udp, pendingIp};
        sendCommand(target, KindRequest, CmdIdentity, -1, -1);
        pendingIp.clear();
        return true;
    }
    return false;
}

void MainWindow::giveUp()
{
    AllData::clearDeviceLink();
    connectWatchdog->stop();
    overlayLabel->hide();
    setEnabled(true);
    QTimer::singleShot(connectTimings.closeDelayMs, this, [this] { emit sigClose(); });
    ConnectIconState(true);
    informUser(QLabel::tr("网络异常，请检查相应的接口 !"));
}

void MainWindow::disconnectDevice()
{
    SendType link = AllData::currentLink();
    sendCommand(link, KindConnectionState, 0, -1, -1);
    {
        RecordsLock lock;
        AllData::clearDeviceLink();
        for (ChannelData &d : AllData::channelTable)
            d.level = 0;
    }
    // A disconnect ends the attempt too: no untried candidate and no watchdog
    // (restarted by the device's status message) may connect again behind
    // the user's back.
    connectWatchdog->stop();
    portCandidates.clear();
    pendingIp.clear();
    for (const PageRow &row : qAsConst(pageTable))
        row.page->clearLevels();
    setEnabled(false);
    // The disconnect notice leaves the queue before the link is closed.
    QTimer::singleShot(connectTimings.closeDelayMs, this, [this] {
        emit sigClose();
        setEnabled(true);
    });
    ConnectIconState(true);
}

void MainWindow::showOverlay(const QString &text)
{
    overlayLabel->setText(text);
    overlayLabel->raise();
    overlayLabel->setGeometry(0, 0, width(), height());
    overlayLabel->show();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    overlayLabel->setGeometry(0, 0, width(), height());
}

void MainWindow::sendCommand(SendType &target, int kind, int p1, int p2, int p3)
{
    SendPack pack;
    AllData::buildFrame(pack, kind, p1, p2, p3, -1, -1);
    emit sigDisposeData(target, pack);
}

void MainWindow::onDetectionTimer(bool state, int num)
{
    if (state)
        connectWatchdog->start(num);
    else
        connectWatchdog->stop();
}

void MainWindow::setKeySetting(bool state)
{
    emit sigKeyState(state);
}

void MainWindow::modelSwitch(QByteArray model)
{
    Q_UNUSED(model)
    // The one place the device variant is read; the pages get it from here.
    bool identified = false;
    char variant = 0;
    {
        RecordsLock lock;
        identified = AllData::deviceModel.size() == 2;
        variant = AllData::deviceVariant();
    }
    if (!identified)
        return;
    if (variant != 0) {
        const bool full = variant == 'H';
        ui->ToolBtn_In4->setVisible(full);
        ui->ToolBtn_Out7->setVisible(full);
        ui->ToolBtn_Out8->setVisible(full);
    }
    for (const PageRow &row : qAsConst(pageTable))
        row.page->setDeviceVariant(variant);
    page(MessageRouting::PageId::CopyDialog)->refreshView();
}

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

void MainWindow::showInputEqPage(int mode, InputEqPage index)
{
    ui->widget_In->setMode(mode);
    page(MessageRouting::PageId::EqIn)->showChannel(selectedInput);
    ui->stackedWidget_EQ->setCurrentIndex(index);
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
    page(MessageRouting::PageId::FirGraph)->showChannel(selectedOutput);
}

void MainWindow::on_toolButton_PEQ_AUX_clicked()
{
    // Channel selection reloads the hidden output pages, so they are current.
    ui->stackedWidget_Out->setCurrentIndex(OutputPeq);
    ui->stackedWidget->setCurrentIndex(OutputPeq);
}

void MainWindow::showFunctionPage(FunctionPage index)
{
    ui->stackedWidget_Func->setCurrentIndex(index);
    setPageTabStyle(index);
    qobject_cast<ConsolePage *>(ui->stackedWidget_Func->currentWidget())->refreshView();
}

void MainWindow::on_ToolButton_Gain_clicked(bool checked)
{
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

void MainWindow::CreateSignalBtn()
{
    signalLayout = buildRowButton(ui->ToolBtn_Signal, ":/img/image/signal.png", "Signal Generator", Qt::AlignCenter, 0,
                                  signalIcon, signalCaption);
}

void MainWindow::CreateGainBtn()
{
    gainLayout = buildRowButton(ui->ToolButton_Gain, ":/img/image/Btn_Gain.png", "Gain", kCaptionLeft, 5, gainIcon,
                                gainCaption);
}

void MainWindow::CreateDelayBtn()
{
    delayLayout = buildRowButton(ui->ToolButton_Delay, ":/img/image/Btn_Delay.png", "Delay", kCaptionLeft, 5,
                                 delayIcon, delayCaption);
}

void MainWindow::CreateCompBtn()
{
    compLayout = buildRowButton(ui->ToolButton_Comp, ":/img/image/Btn_Comp.png", "Comp & Gate", kCaptionLeft, 5,
                                compIcon, compCaption);
}

void MainWindow::CreateMatrixBtn()
{
    matrixLayout = buildRowButton(ui->ToolButton_Matrix, ":/img/image/Btn_Matrix.png", "Matrix", kCaptionLeft, 5,
                                  matrixIcon, matrixCaption);
}

void MainWindow::CreateStoreBtn()
{
    storeLayout = buildRowButton(ui->toolButton_Save, ":/img/image/Save.png", "Store to device", Qt::AlignCenter, 0,
                                 storeIcon, storeCaption);
}

void MainWindow::CreateRecallBtn()
{
    recallLayout = buildRowButton(ui->toolButton_Load, ":/img/image/Load.png", "Recall to device", Qt::AlignCenter, 0,
                                  recallIcon, recallCaption);
}

void MainWindow::CreateConnectBtn()
{
    // Caption above the plug picture, which swaps with the connection state.
    connectIcon = makeCompositeIcon(":/img/image/diconnect.png");
    connectIcon->setIconSize(QSize(64, 100));
    connectIcon->setMaximumSize(100, 20);
    connectCaption = makeCompositeCaption("Connect", Qt::AlignCenter);
    connectLayout = new QVBoxLayout(ui->ToolBtn_connect);
    connectLayout->addWidget(connectCaption);
    connectLayout->addWidget(connectIcon);
    connectLayout->setContentsMargins(0, 0, 0, 0);
    connectLayout->setSpacing(0);
}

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
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred on the whole virtual desktop; a dialog larger than it gets a
    // negative corner.
    const QSize desktop = screen->virtualSize();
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
    if (path.isEmpty())
        return;
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (bytes.isEmpty()) {
        informUser(QLabel::tr("数据出错！"));
        return;
    }
    if (!applyProjectImage(bytes)) {
        KT_LOG() << "not a project image:" << path;
        informUser(QLabel::tr("这不是有效的工程文件，未做任何更改！"));
        return;
    }
    refreshPages();
    pushProject();
    informUser(QLabel::tr("数据打开完成！"));
}

void MainWindow::pushProject()
{
    // Without a device the link is empty and the send queue drops these.
    RecordsLock lock;
    SendType link = AllData::currentLink();
    sendCommand(link, KindModuleState, 0, -1, -1);
    for (int channel = Channel::FirstOutput; channel < Channel::Count; ++channel) {
        const ChannelData &d = AllData::channelTable[channel];
        if (d.fir.type != FirExternal)
            continue;
        quint8 type = 0;
        quint8 index = 0;
        channelToTypeIndex(channel, type, index);
        QByteArray upload;
        Codec::putFirUpload(upload, d);
        // Built while the lock holds, so each upload carries its own output's
        // coefficients.
        AllData::firUpload = upload;
        sendCommand(link, KindModuleState, KindFirCoefs, type, index);
    }
}

void MainWindow::saveProject()
{
    const QString path = FileDialogs::getSaveFileName(this, QLabel::tr("保存数据"), QStringLiteral("data"),
                                                      projectFilter());
    if (path.isEmpty())
        return;
    // The old file is replaced only once the new one is complete.
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved) {
        const QByteArray image = AllData::stateImage();
        saved = file.write(image) == image.size() && file.commit();
    }
    informUser(saved ? QLabel::tr("数据保存完成！") : QLabel::tr("数据出错！"));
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
    if (answer == QMessageBox::Ok)
        QCoreApplication::exit(0);
}
