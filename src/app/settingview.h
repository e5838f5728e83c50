#pragma once

#include "consolepage.h"
#include "framelessdialog.h"

#include <QString>

#include <memory>

class CompositeButton;

namespace Ui {
class SettingView;
}

// Settings dialog: the program lock (first password, lock on and off,
// password change), the device id and the device's IP address.
//
// The lock as this dialog sees it: the switch shows whether the lock is
// configured on; keyState says the start-up login unlocked the program
// although the lock stays on. Switch on without keyState means the program
// was locked here: the main window is locked, and so are this dialog's
// network page and device id.
class SettingView : public FramelessDialog, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit SettingView(QWidget *parent = nullptr);
    ~SettingView() override;

    QWidget *pageWidget() override { return this; }
    void refreshView() override { showDeviceId(); }

    // Sets the lock switch only, without telling anybody.
    void setLockSwitch(bool on);
    // AllData::deviceId as three digits.
    void showDeviceId();

public slots:
    // The start-up login unlocked the program although the lock stays on.
    void setKeyState(bool state);

signals:
    void sigDataChange(QString tag, MessageCtl msg);
    void sigIp(QString ip);
    // true: lock the main window (and disconnect); false: unlock it.
    void sigKeyState(bool locked);

protected:
    void setUpForm() override;
    void retranslate() override { retranslateTexts(); }

private slots:
    void on_toolButton_system_clicked();
    void on_toolButton_network_clicked();
    void on_toolButton_set_clicked();
    void on_toolButton_confirm_clicked();
    void on_lineEdit_device_editingFinished();
    void on_pushButton_setting_clicked();
    void on_pushButton_cancel_clicked();

private:
    // Forgets the edits, then closes. An override, not a slot of its own:
    // the base connects the close button once.
    void on_toolButton_close_clicked() override;
    void CreateSysBtn();
    void CreateNetBtn();
    void readPasswordEntry();
    void retranslateTexts();
    void selectPage(int index);
    void setSwitch(bool on);
    // The switch and the network page as the lock stands.
    void showSwitch();
    void showIdField();
    // The IP fields show the stored address.
    void showStoredAddress();
    bool programLocked() const { return lockOn && !keyState; }
    // Switches the lock, or reports why not; the lock fields are emptied
    // either way.
    void switchLock(const QString &typed, const QString &confirmed);
    // Writes the lock's entry; on failure tells the user that nothing was
    // stored and returns false.
    // A password the user typed, or the verifier already stored.
    enum Source { Typed, Stored };
    bool storeEntry(const QString &typedOrStored, const QString &flag, Source source);
    void warn(const QString &text);
    // Stores the device address in the settings file and the records; on a
    // failure warns, changes nothing and shows the stored address again.
    bool storeAddress(const QString &address);

    Ui::SettingView *ui = nullptr;
    bool keyState = false;
    bool lockOn = false;
    // The stored password part (a verifier); empty while none is set.
    QString password;
    // The device id field reports its end twice (Return, then the focus
    // leaving): one handling at a time.
    bool finishingDeviceId = false;
    // The id the field shows, as last read; -1 before that.
    int shownId = -1;
    std::unique_ptr<CompositeButton> systemButton;
    std::unique_ptr<CompositeButton> networkButton;
};
