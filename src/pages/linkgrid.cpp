/*
 * Keeps one arrangement in two forms: cellOf holds the cell each channel stands on, lit the flags
 * for drawing. place() changes cellOf alone, so redraw() must follow it; click() edits both,
 * settles the groups, then rebuilds lit and the member lists.
 */
#include "linkgrid.h"

#include <algorithm>

LinkGrid::LinkGrid(int channels)
    : n(channels)
    , columnLists(channels)
{
}

int LinkGrid::cell(int column, int row) const
{
    // The columns before this one hold n, n - 1, ... cells. For n = 4, cell (2, 3) is 2 * 4 - 1 +
    // 1 = 8.
    return column * n - column * (column - 1) / 2 + (row - column);
}

int LinkGrid::columnOf(int num) const
{
    int c = 0;
    while (c + 1 < n && diagonal(c + 1) <= num)
        ++c;
    return c;
}

void LinkGrid::fillDefault()
{
    cellOf.resize(n);
    for (int i = 0; i < n; ++i)
        cellOf[i] = diagonal(i);
    redraw();
}

void LinkGrid::place(int index, int leader)
{
    if (index < 0 || index >= n)
        return;
    if (!filled())
        fillDefault();
    if (leader == index)
        cellOf[index] = diagonal(index);
    else if (leader >= 0 && leader < index)
        cellOf[index] = cell(leader, index);
}

void LinkGrid::redraw()
{
    lit.fill(false, cellCount());
    for (int v : qAsConst(cellOf))
        lit[v] = true;
}

bool LinkGrid::click(int num)
{
    if (!filled() || num < 0 || num >= cellCount() || lit.at(num))
        return false;
    const int c = columnOf(num);
    const int r = rowOf(num);
    const bool open = lit.at(diagonal(c));

    if (c == 0) {
        lit[num] = true;
        if (r > 0) {
            lit[diagonal(r)] = false;
            cellOf[r] = num;
        }
    } else if (open) {
        lit[num] = true;
        if (r > c)
            cellOf[r] = num;
    } else if (num == diagonal(c)) {
        // The leader leaves the group it stood in and stands alone again.
        lit[num] = true;
        cellOf[c] = num;
    } else {
        return false;
    }

    // A column whose channel now stands elsewhere closes.
    for (int col = 1; col <= n - 2; ++col) {
        if (!cellOf.contains(diagonal(col)))
            lit[diagonal(col)] = false;
    }
    // Its members do not follow their leader: each stands alone again.
    for (int col = 1; col <= n - 2; ++col) {
        if (lit.at(diagonal(col)))
            continue;
        // With n = 4 and channel 3 led by 2, a click on cell 2 moves channel 2 to column 0.
        // Diagonal 7 goes dark, cell 8 is found lit, and channel 3 returns to its diagonal, 9.
        for (int row = col + 1; row < n; ++row) {
            if (lit.at(cell(col, row)))
                cellOf[row] = diagonal(row);
        }
    }

    // lit still holds cells that moved channels have left; rebuilding it from cellOf clears them.
    redraw();
    for (QList<int> &members : columnLists)
        members.clear();
    for (int v : qAsConst(cellOf)) {
        QList<int> &members = columnLists[columnOf(v)];
        if (!members.contains(rowOf(v)))
            members.append(rowOf(v));
    }
    for (QList<int> &members : columnLists)
        std::sort(members.begin(), members.end());
    return true;
}
