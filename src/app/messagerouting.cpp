/*
 * Turns a tag, a kind and the window's state into a Route, without touching a page or keeping
 * state between calls. The table from standard() holds the page lists, while route() holds the
 * order of the tests. The tests run from link group changes through device, copy, "UI_" and
 * "LINK_" tags to plain device results, and the first that fits decides alone. Because tags are
 * matched by substring, moving a test or a table row can change where a notice goes.
 */
#include "messagerouting.h"

#include "messagekinds.h"

namespace MessageRouting {

namespace {

// An empty list matches nothing, so a link button row without quietFor entries is never silenced.
bool containsAny(const QString &tag, const QStringList &parts)
{
    for (const QString &part : parts) {
        if (tag.contains(part))
            return true;
    }
    return false;
}

bool reaches(const ShownRow &row, const QSet<int> &shown)
{
    return !row.onlyShown || shown.contains(row.page);
}

} // namespace

Table Table::standard()
{
    using namespace PageId;
    const QStringList gainOrDelay{Tag::Gain, Tag::Delay};
    const QStringList equalisers{Tag::Deq, Tag::Peq, Tag::Geq};
    const int in = TypeNumCH::Input;
    const int out = TypeNumCH::Output;

    Table t;
    // The first matching row wins, so narrow rows stand before wide ones: the last Tag::Peq row
    // takes only the channel types that the two before it let pass.
    t.notices = {
        {Tag::Deq, -1, EqIn},
        {Tag::Geq, -1, EqIn},
        {Tag::Peq, in, EqIn},
        {Tag::Peq, out, EqOut},
        {Tag::Peq, -1, -1},
        {Tag::EqDeq, -1, Deq},
        {Tag::EqGeq, -1, Geq},
        {Tag::EqPeqIn, -1, PeqIn},
        {Tag::EqPeqAux, -1, PeqOut},
        {QStringLiteral("UI_EQ"), -1, -1},
        // Only the graph follows a design edit; the device gets "UI_FIR".
        {Tag::SendFir, -1, FirGraph, false},
        {Tag::Fir, -1, FirGraph},
    };
    t.linkButtons = {
        {Gain, gainOrDelay},
        {Delay, gainOrDelay},
        {Deq, equalisers},
        {Geq, equalisers},
        {PeqIn, equalisers},
        {PeqOut, equalisers, false},
    };
    t.linkCopies = {
        {Tag::LinkGain, Gain},
        {Tag::LinkDelay, Delay},
    };
    t.levels = {
        {Gain},
        {EqIn, false},
    };
    // The input EQ page and the function page on show, then the input panel
    // and the whole output side, shown or not.
    t.reloads = {
        {Deq}, {Geq}, {PeqIn},
        {Gain}, {Delay}, {CompGate}, {Matrix},
        {EqIn, false}, {EqOut, false}, {PeqOut, false}, {Fir, false}, {FirGraph, false},
    };
    return t;
}

// The result keeps the table's order. With the standard table and only Gain on show it holds Gain,
// EqIn, EqOut, PeqOut, Fir and FirGraph.
QVector<Delivery> reloadPages(const Table &table, const QSet<int> &shown)
{
    QVector<Delivery> out;
    for (const ShownRow &row : table.reloads) {
        if (reaches(row, shown))
            out.append({row.page, PageOp::Reload});
    }
    return out;
}

Route route(const Table &table, const QString &tag, int kind, int chType, const QSet<int> &shown, bool connected)
{
    const QString linkPrefix = QStringLiteral("LINK_");
    Route r;

    // A link group change whose tag contains "LINK_" is left to the tests below.
    if (kind == KindLinkGroups && !tag.contains(linkPrefix)) {
        for (const LinkButtonRow &row : table.linkButtons) {
            if ((!row.onlyShown || shown.contains(row.page)) && !containsAny(tag, row.quietFor))
                r.deliveries.append({row.page, PageOp::LinkButtons});
        }
        r.toCore = true;
        return r;
    }

    if (tag.contains(Tag::Device)) {
        r.updateDeviceId = true;
        r.toCore = true;
        return r;
    }

    if (tag.contains(Tag::Copy)) {
        r.deliveries = reloadPages(table, shown);
        r.copyDone = true;
        r.toCore = true;
        return r;
    }

    if (tag.contains(QLatin1String("UI_"))) {
        // A "UI_" tag that no row matches still goes to the core, with no page delivery.
        r.toCore = true;
        for (const NoticeRow &row : table.notices) {
            if (!tag.contains(row.tagPart) || (row.chType >= 0 && row.chType != chType))
                continue;
            if (row.page >= 0)
                r.deliveries.append({row.page, PageOp::Notice});
            r.toCore = row.passOn;
            break;
        }
        return r;
    }

    // At most one page is told, and toCore stays false, so the core's own copies do not return to
    // it.
    if (tag.contains(linkPrefix)) {
        for (const LinkCopyRow &row : table.linkCopies) {
            if (tag.contains(row.tagPart)) {
                r.deliveries.append({row.page, PageOp::Notice});
                break;
            }
        }
        return r;
    }

    // Results of device messages.
    if (kind == KindLevels) {
        // Reports still queued from before a disconnect lift no meter.
        if (!connected)
            return r;
        for (const ShownRow &row : table.levels) {
            if (reaches(row, shown))
                r.deliveries.append({row.page, PageOp::Levels});
        }
        return r;
    }
    // Kinds other than levels get here whether connected or not, and reload the pages.
    r.deliveries = reloadPages(table, shown);
    // The full state and a device record carry the device id; the header
    // would go on showing the one from before.
    if (kind == KindFullState || kind == KindDeviceRecords)
        r.updateDeviceId = true;
    if (kind == KindFullState)
        r.fullState = true;
    return r;
}

} // namespace MessageRouting
