#pragma once

#include "controlcore.h"
#include "messagetypes.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

// Records everything a ControlCore emits, in arrival order. Connected with
// automatic connections, so it also works across threads (queued).
class CoreRecorder : public QObject
{
    Q_OBJECT

public:
    struct Frame
    {
        SendType to;
        QByteArray frame;
        QByteArray ack;
        QByteArray body;    // the command body, taken out of the frame by the splitter
        bool wellFormed = false;
        qint64 atMs = 0;    // since the recorder was made or cleared
    };
    struct Notice
    {
        QString tag;
        MessageCtl msg;
    };

    explicit CoreRecorder(ControlCore *core, QObject *parent = nullptr);

    void clear();
    // Bodies of the recorded frames in lower-case hexadecimal.
    QStringList bodies() const;

    QList<Frame> frames;
    QList<Notice> messages;     // sigMessageData
    QList<Notice> changes;      // sigDataChange
    QList<int> hints;
    QList<QPair<bool, int>> detections;
    QList<bool> icons;
    int modeChanges = 0;
    // "frame", "message:<tag>", "change:<tag>:<kind>", "hint:<n>",
    // "detection:<on>:<ms>", "icon:<state>", "mode".
    QStringList order;
    QElapsedTimer clock;

private slots:
    void onDisposeData(SendType to, SendPack pack);
};

// A core handed to the calling thread: its slots and timers run there, so a
// test drives it with direct calls and a local event loop.
std::unique_ptr<ControlCore> makeLocalCore();

MessageCtl notice(int kind, TypeNumCH ch, int value = -1, TypeNumCH ch2 = TypeNumCH());

// Data-table columns "tag", "kind", "ch", "value", "ch2" of a notice, and the
// notice of the current row.
void addNoticeColumns();
CoreRecorder::Notice fetchNotice();
