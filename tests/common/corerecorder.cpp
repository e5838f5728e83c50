/*
 * Keeps what a ControlCore emits, each signal in a list of its own and all of them together in
 * `order`, so a test can check both the contents and the sequence across signals. Frames are also
 * parsed again to see whether they are whole. The free functions below build a core and the
 * notices for data-driven tests.
 */
#include "corerecorder.h"

#include "alldata.h"

#include <QSignalSpy>
#include <QTest>

CoreRecorder::CoreRecorder(ControlCore *core, QObject *parent)
    : QObject(parent)
{
    clock.start();
    connect(core, &ControlCore::sigDisposeData, this, &CoreRecorder::onDisposeData);
    connect(core, &ControlCore::sigMessageData, this, [this](QString tag, MessageCtl msg) {
        messages.append({ tag, msg });
        order.append(QStringLiteral("message:") + tag);
    });
    connect(core, &ControlCore::sigDataChange, this, [this](QString tag, MessageCtl msg) {
        changes.append({ tag, msg });
        order.append(QStringLiteral("change:%1:%2").arg(tag).arg(msg.kind));
    });
    connect(core, &ControlCore::sigTimerHintDialog, this, [this](int code) {
        hints.append(code);
        order.append(QStringLiteral("hint:%1").arg(code));
    });
    connect(core, &ControlCore::sigConnectIconState, this, [this](bool state) {
        icons.append(state);
        order.append(QStringLiteral("icon:%1").arg(state));
    });
    // Flags appear as 1 or 0 in `order`: (true, 500) becomes "detection:1:500".
    connect(core, &ControlCore::sigDetectionTimer, this, [this](bool on, int ms) {
        detections.append({ on, ms });
        order.append(QStringLiteral("detection:%1:%2").arg(on).arg(ms));
    });
    connect(core, &ControlCore::sigModeChange, this, [this] {
        ++modeChanges;
        order.append(QStringLiteral("mode"));
    });
}

void CoreRecorder::clear()
{
    frames.clear();
    messages.clear();
    changes.clear();
    hints.clear();
    detections.clear();
    icons.clear();
    modeChanges = 0;
    order.clear();
    // The atMs of later frames counts from here.
    clock.restart();
}

QStringList CoreRecorder::bodies() const
{
    QStringList out;
    for (const Frame &f : frames)
        out.append(QString::fromLatin1(f.body.toHex()));
    return out;
}

void CoreRecorder::onDisposeData(SendType to, SendPack pack)
{
    Frame f;
    f.to = to;
    f.frame = pack.data;
    f.ack = pack.ack;
    f.atMs = clock.elapsed();
    // parseFrame() takes what it has read off its buffer, so it gets a copy and f.frame keeps the
    // whole frame.
    QByteArray buffer = pack.data;
    QByteArray ackKey, reply;
    // Well formed means exactly one frame: it parses, leaves nothing over and yields a reply whose
    // byte at index 3 equals the one in the acknowledgement the pack waits for. The same call
    // fills f.body.
    f.wellFormed = AllData::parseFrame(buffer, ackKey, f.body, reply) && buffer.isEmpty() && !reply.isEmpty()
                   && reply.mid(3, 1) == pack.ack.mid(3, 1);
    frames.append(f);
    order.append(QStringLiteral("frame"));
}

// The core's own thread is stopped before the caller gets the core, and tests then call its slots
// directly.
std::unique_ptr<ControlCore> makeLocalCore()
{
    auto core = std::make_unique<ControlCore>();
    core->stopThread();
    return core;
}

MessageCtl notice(int kind, TypeNumCH ch, int value, TypeNumCH ch2)
{
    return MessageCtl::of(kind, ch, value, ch2);
}

void addNoticeColumns()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<TypeNumCH>("ch");
    QTest::addColumn<int>("value");
    QTest::addColumn<TypeNumCH>("ch2");
}

// QFETCH looks the values up by name in the current row, so this works outside the test function.
// Names and types must match addNoticeColumns().
CoreRecorder::Notice fetchNotice()
{
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QFETCH(TypeNumCH, ch);
    QFETCH(int, value);
    QFETCH(TypeNumCH, ch2);
    return { tag, notice(kind, ch, value, ch2) };
}
