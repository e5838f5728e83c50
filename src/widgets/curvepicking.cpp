/*
 * Resolves a press into a selected item and the axes it drags. The candidates are tested in rising
 * priority and overwrite the same Pick, so the order of the steps is the priority. Nothing is kept
 * between calls; the caller passes the earlier selection in.
 */
#include "curvepicking.h"

#include <QRect>

#include <algorithm>

namespace CurvePicking {

namespace {

bool isBand(const Scene &scene, std::uint8_t item)
{
    // The clamp keeps pointRects from being indexed past its end.
    return item < std::min<int>(scene.bandCount, MaxPoints);
}

const QRectF *itemRect(const Scene &scene, std::uint8_t item)
{
    if (isBand(scene, item))
        return &scene.pointRects[item];
    if (item == LowCut)
        return &scene.lowCutRect;
    if (item == HighCut)
        return &scene.highCutRect;
    return nullptr;
}

// Crosshair marking: a strip s pixels wide through each line of the cross
// around the selected item drags it along that line.
void pickStrips(const Scene &scene, QPoint press, Pick &pick)
{
    const int w = scene.widgetSize.width();
    const int h = scene.widgetSize.height();
    // For a 400 x 300 widget s is 29. QRect includes both corners, so a centre at x 100 gives a
    // vertical strip from 75 to 104.
    const int s = std::min(w, h) / 10 - 1;
    int left = 0;
    int top = 0;
    if (const QRectF *rect = itemRect(scene, pick.selected)) {
        left = int(rect->center().x()) - 25;
        top = int(rect->center().y()) - 25;
    } else {
        pick.selected = Nothing;
    }
    const QRect vertical(QPoint(left, 0), QPoint(left + s, h - 1));
    const QRect horizontal(QPoint(0, top), QPoint(w - 1, top + s));
    pick.freqDrag = vertical.contains(press);
    pick.gainDrag = horizontal.contains(press);
    // Unlike style 1, a press off both strips drops the selection.
    if (!pick.freqDrag && !pick.gainDrag)
        pick.selected = Nothing;
}

} // namespace

Pick pick(const Scene &scene, std::uint8_t previous, QPoint press)
{
    Pick pick;
    pick.selected = previous;
    if (scene.selectStyle == 0)
        pickStrips(scene, press, pick);

    const int count = std::min<int>(scene.bandCount, MaxPoints);
    for (int i = 0; i < count; ++i) {
        if (scene.pointRects[size_t(i)].contains(press)) {
            pick.selected = std::uint8_t(i);
            pick.gainDrag = true;
            pick.freqDrag = true;
        }
    }
    // A handle only moves along the frequency axis.
    if (scene.lowCutRect.contains(press)) {
        pick.selected = LowCut;
        // A strip or a band under the handle may have set this already, so it must be cleared.
        pick.gainDrag = false;
        pick.freqDrag = true;
    } else if (scene.highCutRect.contains(press)) {
        pick.selected = HighCut;
        pick.gainDrag = false;
        pick.freqDrag = true;
    }
    return pick;
}

} // namespace CurvePicking
