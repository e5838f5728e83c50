#pragma once

#include <QList>
#include <QVector>

// One side's triangular grid of the link dialog: n channels (4 inputs or 8
// outputs, counted 0..n-1 within the side), and a cell (column c, row r) for
// every c <= r. A channel stands on exactly one cell of its row: on its own
// diagonal (c, c), or in the column of the channel that leads its group. A
// column whose diagonal is lit is open; a column with two or more lit cells
// is a link group led by the column's channel. No widgets here.
class LinkGrid
{
public:
    explicit LinkGrid(int channels);

    int channels() const { return n; }
    int cellCount() const { return n * (n + 1) / 2; }

    // Cell numbers run down the columns: (0,0), (0,1) .. (0,n-1), (1,1), ...
    int cell(int column, int row) const;
    int diagonal(int index) const { return cell(index, index); }
    int columnOf(int cell) const;
    int rowOf(int cell) const { return columnOf(cell) + cell - this->cell(columnOf(cell), columnOf(cell)); }

    // Empty until the first placement; a click on an empty grid does nothing.
    bool filled() const { return !cellOf.isEmpty(); }
    bool isLit(int cell) const { return cell >= 0 && cell < lit.size() && lit.at(cell); }
    // The cell channel `index` stands on, -1 while the grid is empty.
    int standsOn(int index) const { return filled() ? cellOf.at(index) : -1; }

    // Places a channel by the leader of the group it belongs to: its own index
    // puts it on its diagonal, a lower channel in that channel's column; any
    // other leader (a higher channel, one of the other side) leaves it where
    // it stands. On an empty grid every channel first stands on its diagonal.
    void place(int index, int leader);
    // Lights exactly the cells the channels stand on.
    void redraw();

    // A click on a cell. A channel moves to the clicked cell's column, or
    // back onto its own diagonal; a channel whose leader joins another group
    // stands alone again, and so do the members it led. False when nothing
    // changes: a lit cell, a cell of a closed column other than its
    // diagonal, an empty grid, a number outside the grid.
    bool click(int num);

    // The members of each column, ascending, as the last click left them.
    const QVector<QList<int>> &columns() const { return columnLists; }

private:
    void fillDefault();

    int n;
    QVector<bool> lit;
    QVector<int> cellOf;             // by channel index
    QVector<QList<int>> columnLists; // by column
};
