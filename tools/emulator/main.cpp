// device-emulator: stands in for the audio processor so the console can run
// and be tested without one. Prints one line per frame received and sent.

#include "deviceemulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>

namespace {

// Called from the main thread and, through the direct connection in main(), from the emulator's
// thread. The flush lets a program reading a pipe see each line at once, above all the
// pseudo-terminal's path it has to open.
void printLine(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Problems go to stderr, which keeps them apart from the frame lines on stdout.
void printError(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

// A whole number of at least `min`, or -1.
int number(const QCommandLineParser &parser, const QString &name, int min)
{
    // Text that is no number, or one too large for an int, leaves ok false. With min 0, "250"
    // gives 250, while "abc" and "-5" both give -1, so -1 can serve as the error mark only while
    // min is 0 or more.
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    return ok && value >= min ? value : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("device-emulator"));
    // The codec traces every record; the frame lines below are the log here.
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stands in for the audio processor on UDP port 8080 or a pseudo-terminal."));
    parser.addHelpOption();
    parser.addOptions({
        { QStringLiteral("address"), QStringLiteral("Listen on <ip>, port 8080 (default 127.0.0.1)."),
          QStringLiteral("ip"), QStringLiteral("127.0.0.1") },
        { QStringLiteral("pty"), QStringLiteral("Serve a pseudo-terminal instead of UDP; its path is the first line printed.") },
        { QStringLiteral("variant"), QStringLiteral("Identify as H (4 x 8, default) or F (3 x 6)."),
          QStringLiteral("H|F"), QStringLiteral("H") },
        { QStringLiteral("seconds"), QStringLiteral("Stop after <n> seconds (0: run until stopped)."),
          QStringLiteral("n"), QStringLiteral("0") },
        { QStringLiteral("drop-every"), QStringLiteral("Drop every <n>-th frame received: not applied, not answered."),
          QStringLiteral("n"), QStringLiteral("0") },
        { QStringLiteral("drop-once"), QStringLiteral("Drop the first frame received whose body starts with <hex> (e.g. fff200)."),
          QStringLiteral("hex") },
        { QStringLiteral("silent"), QStringLiteral("Never answer (frames are still applied).") },
        { QStringLiteral("garbage"), QStringLiteral("Put noise bytes in front of every frame sent.") },
        { QStringLiteral("level-ms"), QStringLiteral("Send level reports every <n> ms (0: none)."),
          QStringLiteral("n"), QStringLiteral("0") },
        { QStringLiteral("answer-in-reply"), QStringLiteral("Answers ride in the reply's payload (default).") },
        { QStringLiteral("answer-in-frame"), QStringLiteral("Answers come in a device frame after a bare reply.") },
    });
    // Ends the program by itself after --help or on an unknown option, so the code below sees only
    // options from the list above.
    parser.process(app);

    const QString variant = parser.value(QStringLiteral("variant"));
    const int seconds = number(parser, QStringLiteral("seconds"), 0);
    const int dropEvery = number(parser, QStringLiteral("drop-every"), 0);
    const int levelMs = number(parser, QStringLiteral("level-ms"), 0);
    const QHostAddress address(parser.value(QStringLiteral("address")));
    const QString dropOnce = parser.value(QStringLiteral("drop-once"));
    // fromHex() skips characters that are not hex digits, so its result alone cannot show a typing
    // error. The check below turns the bytes back into text and compares: "ffxf2" comes back as
    // "fff2" and an odd "fff" as "0fff", and both are refused.
    const QByteArray dropOnceBody = QByteArray::fromHex(dropOnce.toLatin1());
    QString problem;
    // The first problem found is the one reported. The address is not looked at with --pty, which
    // does not use it.
    if (variant != QLatin1String("H") && variant != QLatin1String("F"))
        problem = QStringLiteral("--variant takes H or F");
    else if (seconds < 0 || dropEvery < 0 || levelMs < 0)
        problem = QStringLiteral("--seconds, --drop-every and --level-ms take a whole number of 0 or more");
    else if (parser.isSet(QStringLiteral("drop-once"))
             && (dropOnceBody.isEmpty() || dropOnceBody.toHex() != dropOnce.toLower().toLatin1()))
        problem = QStringLiteral("--drop-once takes the start of a body in hexadecimal, e.g. fff200");
    else if (!parser.isSet(QStringLiteral("pty")) && address.protocol() != QAbstractSocket::IPv4Protocol)
        problem = QStringLiteral("--address takes an IPv4 address");
    else if (parser.isSet(QStringLiteral("answer-in-reply")) && parser.isSet(QStringLiteral("answer-in-frame")))
        problem = QStringLiteral("choose one of --answer-in-reply and --answer-in-frame");
    // Exit code 2 stands for bad options, 1 further down for a transport that could not be opened.
    if (!problem.isEmpty()) {
        printError(problem);
        return 2;
    }

    // Declared after app, so it is destroyed first; on the early returns below its destructor
    // stops the thread while app still exists.
    DeviceEmulator emulator;
    // Direct, so lines are printed on the emulator's thread as they arise, even before app.exec()
    // runs; a queued connection would hold them until then.
    QObject::connect(&emulator, &DeviceEmulator::sigLog, &app, printLine, Qt::DirectConnection);
    // The options are set before a transport opens, so the very first frame already meets them.
    // The check above leaves exactly one letter in variant, so at(0) exists.
    emulator.setVariant(variant.at(0).toLatin1());
    emulator.setDropEvery(dropEvery);
    emulator.setDropOnce(dropOnceBody);
    emulator.setSilent(parser.isSet(QStringLiteral("silent")));
    emulator.setGarbage(parser.isSet(QStringLiteral("garbage")));
    emulator.setAnswerMode(parser.isSet(QStringLiteral("answer-in-frame")) ? DeviceEmulator::AnswerMode::InDeviceFrame
                                                                            : DeviceEmulator::AnswerMode::InReply);

    if (parser.isSet(QStringLiteral("pty"))) {
        const QString path = emulator.startPty();
        if (path.isEmpty()) {
            // Nothing has been logged before the failed open, so the first log line is its reason.
            printError(QStringLiteral("no pseudo-terminal: ") + emulator.log().value(0));
            return 1;
        }
        printLine(path);
    } else {
        if (!emulator.startUdp(address)) {
            printError(QStringLiteral("cannot listen: ") + emulator.log().value(0));
            return 1;
        }
        printLine(QStringLiteral("listening on %1:%2").arg(address.toString()).arg(DeviceEmulator::DevicePort));
    }
    // Reports start only once a console has spoken, as the timer's ticks do nothing before that.
    emulator.setLevelInterval(levelMs);

    // With 0 no timer is set, and the event loop runs until the process is ended from outside.
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    // Joins the emulator's thread, so no frame line can be printed after this.
    emulator.stop();
    return rc;
}
