#pragma once

#include "channeladdress.h"

#include <QList>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QToolButton;

// What every channel strip of the gain and delay pages shares: the title,
// the channel name and the link buttons. The buttons are not checkable; the page lights
// them through their style and keeps their on/off meaning in the strip's
// link states, which a click toggles before the strip reports it.
class ChannelStrip : public QWidget
{
    Q_OBJECT

public:
    void setChannelName(const QString &name);
    void setLinkButtonEnabled(int id, bool enabled);
    void setLinkButtonStyle(int id, const QString &styleSheet);
    void setLinkState(int id, bool state);
    // Clears the link states and shows the link buttons a device of this
    // variant ('H' or 'F') has; any other variant leaves the buttons.
    void refreshVariant(char variant);

    // Shows the strips of the channels a device of this variant has and
    // hides the others (input D, outputs 7 and 8 on an 'F'), keeping their
    // places in the layout; any other variant changes nothing.
    template<typename Strip>
    static void showForVariant(Strip *const (&strips)[Channel::Count], char variant)
    {
        for (int ch = 0; ch < Channel::Count; ++ch)
            showForVariant(strips[ch], ch, variant);
    }

protected:
    explicit ChannelStrip(QWidget *parent);

    // Called once the strip's form is set up. The link buttons come in id
    // order; variantButtons are those only an 'H' device has. The strip's
    // own slot goes on the group's idClicked.
    QButtonGroup *bindLinkButtons(QLabel *channelName, const QList<QToolButton *> &linkButtons,
                                  const QList<QToolButton *> &variantButtons);
    // A click on link button `id`: its state flips; false for no such button.
    bool toggleLink(int id, bool *state);
    // The title takes this text, translated in the "QLabel" context, at
    // every language change; until then it keeps the form's own.
    void bindTitle(QLabel *title, const char *text);
    // An entry in `edit` is finished: `report` runs, then the edit loses the
    // focus, which finishes the same entry once more and is not reported.
    void finishEntry(QLineEdit *edit, const std::function<void()> &report);

    void changeEvent(QEvent *event) override;

private:
    static void showForVariant(QWidget *strip, int channel, char variant);
    QToolButton *linkButton(int id) const;

    QLabel *title = nullptr;
    const char *titleText = nullptr;
    bool finishing = false;
    QLabel *channelName = nullptr;
    QButtonGroup *linkGroup = nullptr;
    QList<QToolButton *> variantButtons;
    QVector<quint8> linkState;
};
