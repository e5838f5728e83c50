#pragma once

#include "alldata.h"
#include "communicationexecute.h"
#include "controlcore.h"
#include "phsenddatahandle.h"

#include <QObject>

// The links between the main window, the protocol core, the send queue and
// the communication worker, made by the composition root. `Window` is the
// main window, or a stand-in without widgets with the same signals and slots.
// Every link between two threads is queued but one: the core puts its frames
// into the send queue itself.
template <typename Window>
void connectProtocol(Window *window, ControlCore *core)
{
    CommunicationExecute *worker = CommunicationExecute::getInstance();
    PHSendDatahandle *sendQueue = PHSendDatahandle::getInstance();

    // The worker splits received bytes with the codec's splitter; installed
    // before any connection is opened.
    worker->parser = &AllData::parseFrame;
    // A state the device sends predates the frames it has still to take.
    core->setPendingFrames([worker](const QByteArray &message) { return worker->pendingAfter(message); });

    QObject::connect(worker, &CommunicationExecute::sigDeviceStatus, window, &Window::onDeviceStatus);
    QObject::connect(worker, &CommunicationExecute::sigWriteTimeout, window, &Window::onDeviceTimeout);
    QObject::connect(worker, &CommunicationExecute::sigReadyRead, core, &ControlCore::onReadyRead);
    QObject::connect(window, &Window::sigDataChange, core, &ControlCore::onMessageHandle);
    QObject::connect(window, &Window::sigClose, worker, &CommunicationExecute::Close);
    QObject::connect(window, &Window::sigCloseSerial, worker, &CommunicationExecute::closeSerial);
    QObject::connect(window, &Window::sigIdentify, core, &ControlCore::identify);
    QObject::connect(window, &Window::sigAnnounceDisconnect, core, &ControlCore::announceDisconnect);
    QObject::connect(window, &Window::sigPushState, core, &ControlCore::pushState);
    QObject::connect(window, &Window::Init, worker, &CommunicationExecute::onDeviceInit);
    QObject::connect(core, &ControlCore::sigDataChange, window, &Window::onMessageHandle);
    // Direct, so a frame is pending before the core handles the next message:
    // a state the device sent meanwhile must see it to replay it. The slot
    // only touches the locked queue and wakes the worker with a queued signal.
    QObject::connect(core, &ControlCore::sigDisposeData, sendQueue, &PHSendDatahandle::onDisposeData,
                     Qt::DirectConnection);
    QObject::connect(core, &ControlCore::sigConnectIconState, window, &Window::ConnectIconState);
    QObject::connect(core, &ControlCore::sigModeChange, window, &Window::ModeChange);
    QObject::connect(core, &ControlCore::sigMessageData, window, &Window::onMessageHandle);
    QObject::connect(core, &ControlCore::sigDetectionTimer, window, &Window::onDetectionTimer);
    QObject::connect(core, &ControlCore::sigIdentified, window, &Window::onIdentified);
}
