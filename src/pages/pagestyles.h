#pragma once

#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QVariant>
#include <QWidget>

// Style sheets several pages share.
namespace PageStyles {

// The dark horizontal scroll bar under the pages' scroll areas.
inline const char *const DarkScrollBar =
    "QScrollBar:horizontal {border: 0px;background-color: rgb(60, 60,60);height: 12px;}"
    "QScrollBar::handle:horizontal {background: rgb(125,75,53);margin: 1px 0px 0px 0px;border:1px solid rgb(20,20,20);"
    "border-radius:2px;min-width: 20px;}"
    "QScrollBar::handle:horizontal:hover{background: rgb(105,65,40);}"
    "QScrollBar::add-line:horizontal {border: 0px;background-color: rgba(255, 255, 255, 0);width: 10px;"
    "subcontrol-position: right;subcontrol-origin: margin;}"
    "QScrollBar::sub-line:horizontal {border:0px;background-color: rgba(255, 255, 255, 0);width: 20px;"
    "subcontrol-position: left;subcontrol-origin: margin;}"
    "QScrollBar:left-arrow:horizontal, QScrollBar::right-arrow:horizontal {border: 0px;width: 3px;height: 3px;}"
    "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {background: none;}";

// The pages' scroll bar: dark, without a context menu.
inline void darkenScrollBar(QScrollArea *area)
{
    area->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    area->horizontalScrollBar()->setStyleSheet(QLatin1String(DarkScrollBar));
}

// The sheet of a panel that shows one picture or colour per channel, chosen
// by its "channel" property: `base` for the panel, then one rule per entry
// of `perChannel` (its index is the property's value).
inline QString perChannelSheet(const QString &panel, const QString &base, const QStringList &perChannel)
{
    QString sheet = QStringLiteral("#%1{%2}").arg(panel, base);
    for (int i = 0; i < perChannel.size(); ++i)
        sheet += QStringLiteral("#%1[channel=\"%2\"]{%3}").arg(panel).arg(i).arg(perChannel.at(i));
    return sheet;
}

// Selects the rule of channel `index`. Only the panel is polished again: a
// new sheet would polish every control inside it.
inline void showChannel(QWidget *panel, int index)
{
    if (panel->property("channel") == QVariant(index))
        return;
    panel->setProperty("channel", index);
    panel->style()->unpolish(panel);
    panel->style()->polish(panel);
    panel->update();
}

// A hidden widget keeps its place in the layout.
inline void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace PageStyles
