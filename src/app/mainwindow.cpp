#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "alldata.h"
#include "appinfo.h"
#include "chcopyview.h"
#include "communicationexecute.h"
#include "linkview.h"
#include "matrix_view.h"
#include "settingview.h"
#include "signalgenview.h"
#include "storeview.h"
#include "userpresetview.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalMapper>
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

    ui->stackedWidget_Func->setCurrentIndex(0);
    ui->stackedWidget_EQ->setCurrentIndex(0);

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
    connectWatchdog->setSingleShot(false);
    connect(connectWatchdog, &QTimer::timeout, this, [this] { onDeviceTimeout(SendMesStr()); });

    settingView->setWindowModality(Qt::WindowModal);
    linkView->hide();
    signalGenView->hide();
    settingView->hide();
    storeView->hide();
    userPresetView->hide();
    settingView->setLockSwitch(false);

    ui->stackedWidget->setCurrentIndex(0);
    ui->stackedWidget_Out->setCurrentIndex(0);

    CreateLanguageMenu();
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

    setPageTabStyle(0);

    connect(ui->widget_In, &EqualizerView::selectDEQ, ui->page_Deq, &DeqView::onDeq_ButtonObj);
    connect(ui->page_Deq, &DeqView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(ui->page_Geq, &GeqView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(ui->page_Peq, &PeqView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(ui->widget_Peq, &PeqView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(ui->widget_In, &EqualizerView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(ui->widget_Out, &EqualizerView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(ui->page_Delay, &Delay_View::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(ui->page_Gain, &Gain_View::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(ui->page_Gate_View, &Comp_Gate_View::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(ui->page_Matrix, &Matrix_View::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(ui->widget_Fir, &FirView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(ui->widget_Fir, &FirView::sigFirSave, ui->widget_Fir_View, &FirGraphView::onFirSave);
    connect(signalGenView, &SignalGenView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(linkView, &LinkView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(settingView, &SettingView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(storeView, &StoreView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(userPresetView, &UserPresetView::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(chCopyView, &ChCopyView::sigDataChange, this, &MainWindow::onMessageHandle);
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

    ui->widget_Out->setMode(3);
    ui->widget_Out->refreshView(selectedOutput);
    ui->widget_Fir->refreshView(selectedOutput);
    ui->widget_Fir_View->refreshView(selectedOutput);

    ui->widget_In->setMode(1);
    ui->page_Deq->refreshView(selectedInput);

    ui->widget_In->refreshView(selectedInput);
    ui->widget_Peq->refreshView(selectedOutput);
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

void MainWindow::CreateLanguageMenu()
{
    languageMenu->setTitle(QLabel::tr("语言"));
    actionChinese = new QAction(QLabel::tr("中文"), this);
    actionChinese->setObjectName(QStringLiteral("actionChinese"));
    actionEnglish = new QAction(QLabel::tr("英文"), this);
    actionEnglish->setObjectName(QStringLiteral("actionEnglish"));
    actionChinese->setCheckable(true);
    actionEnglish->setCheckable(true);
    languageMenu->addAction(actionChinese);
    languageMenu->addAction(actionEnglish);

    languageActions->setExclusive(true);
    languageActions->addAction(actionChinese);
    languageActions->addAction(actionEnglish);
    connect(languageActions, &QActionGroup::triggered, this, [this](QAction *action) { changeLanguage(action); });

    ui->ToolBtn_Language->setMenu(languageMenu);
    ui->ToolBtn_Language->setPopupMode(QToolButton::InstantPopup);
    ui->ToolBtn_Language->setArrowType(Qt::NoArrow);
    languageMenu->setStyleSheet(QLatin1String(kLanguageMenuStyle));
    ui->ToolBtn_Language->setStyleSheet(
        QStringLiteral("QToolButton#ToolBtn_Language::menu-indicator {  image: none;  background-color:transparent;  }"));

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
    QString catalogue;
    if (action == actionChinese) {
        language = 0;
        catalogue = QStringLiteral(":/language/ch.qm");
    } else if (action == actionEnglish) {
        language = 1;
        catalogue = QStringLiteral(":/language/en.qm");
    } else {
        return;
    }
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
    bool connected = false;
    {
        RecordsLock lock;
        connected = !AllData::deviceLink.addr.isEmpty();
    }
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
    languageMenu->setTitle(QLabel::tr("语言"));
    actionChinese->setText(QLabel::tr("中文"));
    actionEnglish->setText(QLabel::tr("英文"));
    ui->ToolBtn_Project->setText(QLabel::tr("Project"));
    ui->ToolBtn_Language->setText(QLabel::tr("语言"));
    ui->ToolBtn_Copy->setText(QLabel::tr("复制"));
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
    // Only page notices become device commands. Refreshing the pages that
    // show a change is not done here yet.
    if (send.contains(QLatin1String("UI_")))
        emit sigDataChange(send, msg);
}

void MainWindow::onDeviceStatus(SendType type, QString string)
{
    Q_UNUSED(type)
    Q_UNUSED(string)
}

void MainWindow::onDeviceTimeout(SendMesStr str)
{
    Q_UNUSED(str)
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
    Q_UNUSED(state)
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
    // Nothing yet: connecting to the device is not built.
}

void MainWindow::onDetectionTimer(bool state, int num)
{
    Q_UNUSED(state)
    Q_UNUSED(num)
}

void MainWindow::setKeySetting(bool state)
{
    emit sigKeyState(state);
}

void MainWindow::modelSwitch(QByteArray model)
{
    Q_UNUSED(model)
    QByteArray current;
    {
        RecordsLock lock;
        current = AllData::deviceModel;
    }
    if (current.size() != 2)
        return;
    const char variant = current.at(1);
    if (variant == 'H' || variant == 'F') {
        const bool full = variant == 'H';
        ui->ToolBtn_In4->setVisible(full);
        ui->ToolBtn_Out7->setVisible(full);
        ui->ToolBtn_Out8->setVisible(full);
    }
    chCopyView->refreshView();
}

void MainWindow::On_ToolBtn_CH_Clicked(int num)
{
    if (Channel::isOutput(num)) {
        selectedOutput.num = quint8(num - Channel::FirstOutput);
        ui->widget_Out->refreshView(selectedOutput);
        ui->widget_Peq->refreshView(selectedOutput);
        ui->widget_Fir->refreshView(selectedOutput);
        ui->widget_Fir_View->refreshView(selectedOutput);
    } else if (Channel::isInput(num)) {
        selectedInput.num = quint8(num);
        ui->widget_In->refreshView(selectedInput);
        // The hidden EQ pages reload when their button is pressed.
        refreshShownInputEqPage();
    }
}

void MainWindow::refreshShownInputEqPage()
{
    switch (ui->stackedWidget_EQ->currentIndex()) {
    case 0:
        ui->page_Deq->refreshView(selectedInput);
        break;
    case 1:
        ui->page_Geq->refreshView(selectedInput);
        break;
    case 2:
        ui->page_Peq->refreshView(selectedInput);
        break;
    default:
        break;
    }
}

void MainWindow::showInputEqPage(int mode, int index)
{
    ui->widget_In->setMode(mode);
    ui->widget_In->refreshView(selectedInput);
    ui->stackedWidget_EQ->setCurrentIndex(index);
    refreshShownInputEqPage();
}

void MainWindow::on_ToolBtn_DEQ_clicked(bool checked)
{
    // Runs for a press on the selected button too, which reloads its page.
    Q_UNUSED(checked)
    showInputEqPage(1, 0);
}

void MainWindow::on_ToolBtn_GEQ_clicked(bool checked)
{
    Q_UNUSED(checked)
    showInputEqPage(0, 1);
}

void MainWindow::on_ToolBtn_PEQ_clicked(bool checked)
{
    Q_UNUSED(checked)
    showInputEqPage(2, 2);
}

void MainWindow::on_toolButton_FIR_clicked()
{
    ui->stackedWidget_Out->setCurrentIndex(1);
    ui->stackedWidget->setCurrentIndex(1);
    ui->widget_Fir_View->refreshView(selectedOutput);
}

void MainWindow::on_toolButton_PEQ_AUX_clicked()
{
    // Channel selection reloads the hidden output pages, so they are current.
    ui->stackedWidget_Out->setCurrentIndex(0);
    ui->stackedWidget->setCurrentIndex(0);
}

void MainWindow::refreshShownFunctionPage()
{
    switch (ui->stackedWidget_Func->currentIndex()) {
    case 0:
        ui->page_Gain->refreshView();
        break;
    case 1:
        ui->page_Delay->refreshView();
        break;
    case 2:
        ui->page_Gate_View->refreshView();
        break;
    case 3:
        ui->page_Matrix->refreshView();
        break;
    default:
        break;
    }
}

void MainWindow::showFunctionPage(int index)
{
    ui->stackedWidget_Func->setCurrentIndex(index);
    setPageTabStyle(index);
    refreshShownFunctionPage();
}

void MainWindow::on_ToolButton_Gain_clicked(bool checked)
{
    if (checked)
        showFunctionPage(0);
}

void MainWindow::on_ToolButton_Delay_clicked(bool checked)
{
    if (checked)
        showFunctionPage(1);
}

void MainWindow::on_ToolButton_Comp_clicked(bool checked)
{
    if (checked)
        showFunctionPage(2);
}

void MainWindow::on_ToolButton_Matrix_clicked(bool checked)
{
    if (checked)
        showFunctionPage(3);
}
