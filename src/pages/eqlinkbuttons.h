#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QButtonGroup;

// The channel link buttons of the equaliser pages. Button id k stands for
// channel first + k of the page's side (inputs from 0, outputs from 4). A
// press joins that channel to the shown channel's group, or takes it out;
// without a group the lower of the two channels leads a new one. The
// buttons then show the group again: the shown channel's own button lit
// and disabled, the members of the same side lit.
class EqLinkButtons : public QObject
{
    Q_OBJECT

public:
    // The buttons in id order; checkable, in no exclusive group.
    EqLinkButtons(const QList<QAbstractButton *> &buttons, QObject *parent);

    void setFirstChannel(int first) { firstChannel = first; }
    int channelOf(int id) const { return firstChannel + id; }
    // Until armed a press changes nothing and its button springs back.
    void setArmed(bool on) { armed = on; }
    // Shows the group of the shown channel (a channel record number).
    void refresh(int shown);
    QAbstractButton *button(int id) const;

signals:
    // A press changed the link groups (or found none to leave).
    void groupsChanged();

private:
    void onPressed(int id);

    QButtonGroup *group;
    int firstChannel = 0;
    int shownChannel = -1;
    bool armed = false;
};
