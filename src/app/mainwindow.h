#pragma once

#include "messagerouting.h"
#include "messagetypes.h"

#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class ChCopyView;
class CompositeButton;
class ConnectionManager;
class ConsolePage;
class FramelessBehaviour;
class LinkView;
class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QMouseEvent;
class QProgressIndicator;
class QResizeEvent;
class QSignalMapper;
class QToolButton;
class QTranslator;
class SettingView;
class SignalGenView;
class StoreView;
class UserPresetView;

namespace Ui {
class MainWindow;
}

// The console's one window: the input and output equaliser areas, the
// function pages, the tool bar and the dialogs it opens. Every page and
// dialog reaches the protocol core only through onMessageHandle.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The pages of the window's stacks, by name.
    enum FunctionPage : int { GainPage = 0, DelayPage = 1, DynamicsPage = 2, MatrixPage = 3 };
    enum InputEqPage : int { DeqPage = 0, GeqPage = 1, PeqPage = 2 };
    enum OutputEditor : int { OutputPeq = 0, OutputFir = 1 };

    // Which selected channel a page shows.
    enum class Follows { None, Input, Output };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Puts a page or dialog into the page table under `id` (replacing the
    // page of that id) and connects its notices to onMessageHandle.
    void addPage(int id, ConsolePage *page, Follows follows = Follows::None);
    ConsolePage *page(int id) const;
    Follows pageFollows(int id) const;
    // The pages of the table that are on show now.
    QSet<int> shownPages() const;
    // The rules onMessageHandle follows; pages added later add theirs.
    MessageRouting::Table &routingTable() { return routes; }

    // Keeps the application's translator (not owned) and installs it.
    void setTranslator(QTranslator *translator);
    // Shows AllData::deviceId as "ID:" and three digits.
    void updateDeviceId();
    // Reloads the pages on show (and the output side, shown or not) from the
    // shared records; sends nothing.
    void refreshPages();

    static void mapChannelButton(QToolButton *button, QSignalMapper *mapper, int id);

    // The link to the device, which the window drives and shows.
    ConnectionManager *connection() const { return connectionManager; }

signals:
    // To the communication worker: open a serial port, close the link.
    void Init(QString port, int Rate);
    void sigClose();
    void sigCloseSerial();
    // To the protocol core: page notices, and the requests of the connection
    // and the project files. The window builds no frames of its own.
    void sigDataChange(QString, MessageCtl);
    void sigIdentify(SendType to);
    void sigAnnounceDisconnect(SendType link);
    void sigPushState();
    void sigKeyState(bool);

public slots:
    void onMessageHandle(QString send, MessageCtl msg);
    void onDeviceStatus(SendType type, QString string);
    void onDeviceTimeout(SendMesStr str);
    // The protocol core's reports of the device variant and the connected
    // look (true: disconnected): both come from a session and show nothing
    // once it has ended.
    void ModeChange();
    void ConnectIconState(bool state);
    void setIp(QString str);
    // true locks the window's controls and disconnects; false unlocks them
    // and connects again.
    void setKeyState(bool state);
    void onConnect();
    void onDetectionTimer(bool state, int num);
    // The protocol core accepted a device's identity on this connection.
    void onIdentified(SendType link);
    void setKeySetting(bool state);
    // Shows or hides input D and outputs 7 and 8 by AllData::deviceModel;
    // the argument is not read.
    void modelSwitch(QByteArray model);

private slots:
    void on_toolButton_Min_clicked();
    void on_toolButton_Max_clicked();
    // Asks first; on OK the event loop ends with exit code 0.
    void on_toolButton_Close_clicked();
    void on_ToolBtn_DEQ_clicked(bool checked);
    void on_ToolBtn_GEQ_clicked(bool checked);
    void on_ToolBtn_PEQ_clicked(bool checked);
    void On_ToolBtn_CH_Clicked(int num);
    void on_ToolButton_Gain_clicked(bool checked);
    void on_ToolButton_Delay_clicked(bool checked);
    void on_ToolButton_Comp_clicked(bool checked);
    void on_ToolButton_Matrix_clicked(bool checked);
    void on_ToolBtn_Groups_clicked();
    void on_ToolBtn_Setting_clicked();
    void on_ToolBtn_Signal_clicked();
    void changeProject(QAction *action);
    void changeLanguage(QAction *action);
    void on_toolButton_Save_clicked();
    void on_toolButton_Load_clicked();
    void on_ToolBtn_Copy_clicked();
    void on_toolButton_PEQ_AUX_clicked();
    void on_toolButton_FIR_clicked();

protected:
    // Moving and resizing without a system frame: off while maximised.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    void changeEvent(QEvent *event) override;

private:
    // Paints the connect button's look: true disconnected, false connected.
    void paintConnectLook(bool disconnected);
    void initObjects();
    void initConnect();
    void initChannelSelection();
    void initPageTable();
    void setPageTabStyle(int index);
    // Carries out what the router decided for the pages.
    void deliver(const QVector<MessageRouting::Delivery> &deliveries, const QString &send, const MessageCtl &msg);
    // Reloads the pages that follow one side's selected channel, as far as
    // a reload reaches them (the shown ones, and those reloaded while hidden).
    void reloadSide(Follows side);
    void reloadPage(int id);
    TypeNumCH selectedChannel(Follows side) const;
    // An information box with the window's title and one OK button.
    void informUser(const QString &text);
    static bool copiedFirCoefsUnknown(TypeNumCH target);
    void showInputEqPage(int mode, InputEqPage index);
    void showFunctionPage(FunctionPage index);
    void retranslateTexts();
    // Every text of label_Connect goes through here.
    void setConnectText(const QString &text);
    // What the window shows of the connection.
    void showAttempt();
    void showGiveUp();
    void showDisconnected();
    // The header's address: the line in use while a device answers, else
    // the configured one.
    void onConnectionState();
    void showDeviceAddress(const QString &configured);
    // Every page's meters and live curves drop when the session ends.
    void clearPageLevels();
    // The connecting notice over the whole window, with its spinner.
    void showOverlay(const QString &text);
    void hideOverlay();
    void placeSpinner();
    QString connectingNotice() const;
    void openProject();
    void saveProject();
    void CreateProjectMenu();
    void CreateLanguageMenu();
    // The tool-bar buttons that show a picture and a caption.
    void CreateCompositeButtons();
    // Refreshes, shows, raises and centres a tool-bar dialog.
    void openDialog(int id);

    struct PageRow
    {
        int id;
        ConsolePage *page;
        Follows follows;
    };

    Ui::MainWindow *ui;
    FramelessBehaviour *frame = nullptr;
    QVector<PageRow> pageTable;
    MessageRouting::Table routes = MessageRouting::Table::standard();
    QTranslator *translator = nullptr;
    QSignalMapper *channelMapper = nullptr;
    TypeNumCH selectedInput{TypeNumCH::Input, 0};
    TypeNumCH selectedOutput{TypeNumCH::Output, 0};
    QButtonGroup *eqButtonGroup = nullptr;
    QButtonGroup *pageButtonGroup = nullptr;
    QMenu *projectMenu = nullptr;
    QMenu *languageMenu = nullptr;
    QAction *actionChinese = nullptr;
    QAction *actionEnglish = nullptr;
    QAction *actionOpenProject = nullptr;
    QAction *actionSaveProject = nullptr;
    QActionGroup *projectActions = nullptr;
    QActionGroup *languageActions = nullptr;
    int initialInput = 0;
    int initialOutput = 0;
    LinkView *linkView = nullptr;
    SignalGenView *signalGenView = nullptr;
    SettingView *settingView = nullptr;
    StoreView *storeView = nullptr;
    UserPresetView *userPresetView = nullptr;
    ChCopyView *chCopyView = nullptr;
    // Signal generator, the four page buttons, store, recall, and last the
    // connect button.
    std::vector<std::unique_ptr<CompositeButton>> compositeButtons;
    QLabel *overlayLabel = nullptr;
    QProgressIndicator *spinner = nullptr;
    ConnectionManager *connectionManager = nullptr;
};
