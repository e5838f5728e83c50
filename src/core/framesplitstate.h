#pragma once

#include <QtGlobal>

#include <limits>

// What the frame splitter keeps of one connection's receive buffer between
// calls, kept beside that buffer. Between calls the owner only appends to the
// buffer; a new buffer starts with a new state.
struct FrameSplitState
{
    // A frame whose bytes stop coming for this long is taken to be cut off:
    // its sync word is dropped and the bytes behind it are read again.
    static constexpr qint64 CutOffMs = 100;

    // When bytes last arrived (the caller's clock, in ms), and how many bytes
    // at the front of the buffer had arrived by then.
    qint64 arrivedAt = 0;
    int seen = 0;

    // The splitter's own: where its last search that found nothing to take
    // ended, so that each byte is searched once while a long frame arrives.
    struct Scan
    {
        int size = -1;      // bytes it covered; -1 while nothing is known
        int resume = 0;     // where the search for sync words goes on
        int first = -1;     // the frame still arriving that holds the rest, or -1
        int firstEnd = 0;
        bool firstIsReply = false;
        // The nearest end of the frames still arriving behind `first`.
        int wake = std::numeric_limits<int>::max();
    } scan;
};
