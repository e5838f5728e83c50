#pragma once

#include "messagetypes.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// Which pages a notice reaches on its way through the main window, and
// whether it goes on to the protocol core. The decision is a pure function of
// the notice, the pages on show and the connection; the window only carries
// it out. Tags are matched by substring, case-sensitive.
namespace MessageRouting {

// The pages and dialogs of the main window's page table.
namespace PageId {
enum : int {
    Gain,
    Delay,
    CompGate,
    Matrix,
    Deq,
    Geq,
    PeqIn,       // parametric EQ page of the inputs
    EqIn,        // equaliser panel of the inputs
    EqOut,       // equaliser panel of the outputs
    PeqOut,      // parametric EQ page of the outputs
    Fir,
    FirGraph,
    LinkDialog,
    CopyDialog,
    SignalDialog,
    SettingDialog,
    StoreDialog,
    RecallDialog,
    Count        // pages added later take numbers from here on
};
}

// What the window calls on a page.
enum class PageOp {
    Notice,        // onMessageHandle with the tag and the notice
    LinkButtons,   // refreshLinkButtons
    Levels,        // showLevels
    Reload,        // refreshView, with the selected channel where the page follows one
};

struct Delivery
{
    int page = -1;
    PageOp op = PageOp::Notice;

    friend bool operator==(const Delivery &a, const Delivery &b) { return a.page == b.page && a.op == b.op; }
};

// A page notice ("UI_" tags): the first row whose tag part the tag contains
// (and whose channel type matches, where it names one) chooses the page.
struct NoticeRow
{
    QString tagPart;
    int chType = -1;       // -1: any channel type
    int page = -1;         // -1: no page, only the core
    bool passOn = true;    // false: the notice stops at the page
};

// A change of the link groups redraws the page's link buttons unless the tag
// contains one of quietFor (the page that made the change redrew itself).
struct LinkButtonRow
{
    int page = -1;
    QStringList quietFor;
    bool onlyShown = true;
};

// A page reached by the core's copies to a link group ("LINK_" tags).
struct LinkCopyRow
{
    QString tagPart;
    int page = -1;
};

// A page that follows level reports, or that a reload of the pages reaches.
struct ShownRow
{
    int page = -1;
    bool onlyShown = true; // false: reached while hidden too
};

struct Table
{
    QVector<NoticeRow> notices;
    QVector<LinkButtonRow> linkButtons;
    QVector<LinkCopyRow> linkCopies;
    QVector<ShownRow> levels;
    QVector<ShownRow> reloads;    // in the order the reload runs

    // The console's own rules.
    static Table standard();
};

struct Route
{
    QVector<Delivery> deliveries;   // in this order, before anything below
    bool updateDeviceId = false;
    bool fullState = false;         // enable the window, hide the notice, confirm
    bool copyDone = false;          // confirm the copy; the core hears of it after
    bool toCore = false;
};

// The pages that a reload of the visible pages reaches.
QVector<Delivery> reloadPages(const Table &table, const QSet<int> &shown);

Route route(const Table &table, const QString &tag, int kind, int chType, const QSet<int> &shown, bool connected);

} // namespace MessageRouting
