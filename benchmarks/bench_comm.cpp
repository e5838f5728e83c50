// Frames through the send queue, the communication worker and UDP to a
// stand-in device on 127.0.0.20 that answers every frame at once.
//
// The device answers with a one-byte payload, so the worker hands that
// payload on (sigReadyRead, connected directly) just before it takes the
// reply as the acknowledgement: that moment is the end of each measured
// frame. The frame traces of the comm and codec categories are switched off.

#include "alldata.h"
#include "communicationexecute.h"
#include "phsenddatahandle.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSemaphore>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

const char *const DeviceAddr = "127.0.0.20";
constexpr quint16 DevicePort = 8080;

// Plain sockets keep the stand-in device out of the Qt event loops it measures.
class EchoDevice
{
public:
    EchoDevice()
    {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(DevicePort);
        ::inet_pton(AF_INET, DeviceAddr, &addr.sin_addr);
        bound = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        timeval tv{0, 50 * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        worker = std::thread([this] { run(); });
    }
    ~EchoDevice()
    {
        stop = true;
        worker.join();
        ::close(fd);
    }

    bool bound = false;

private:
    void run()
    {
        char buf[2048];
        while (!stop) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
            if (n < 6 || quint8(buf[0]) != 0xAD)
                continue;
            const QByteArray reply = AllData::replyFrame(quint8(buf[3]), QByteArray(1, '\x00'));
            ::sendto(fd, reply.constData(), size_t(reply.size()), 0, reinterpret_cast<sockaddr *>(&from), len);
        }
    }

    int fd = -1;
    std::atomic<bool> stop{false};
    std::thread worker;
};

// Stands where the protocol core stands: emits frames to the send queue.
class Source : public QObject
{
    Q_OBJECT
signals:
    void sigDisposeData(SendType type, SendPack pack);
};

struct Rig
{
    EchoDevice device;
    Source source;
    QSemaphore acknowledged;
    const SendType to{ConnectionKind::Udp, QString::fromLatin1(DeviceAddr)};

    Rig()
    {
        CommunicationExecute *worker = CommunicationExecute::getInstance();
        worker->parser = AllData::parseFrame;
        QObject::connect(&source, &Source::sigDisposeData, PHSendDatahandle::getInstance(), &PHSendDatahandle::onDisposeData);
        QObject::connect(worker, &CommunicationExecute::sigReadyRead, worker,
                         [this](const SendType &, const QByteArray &) { acknowledged.release(); }, Qt::DirectConnection);
    }

    // A gain frame for channel index i: frames for different i never supersede each other.
    SendPack frame(int i)
    {
        const quint8 seq = AllData::nextFrameSeq();
        const QByteArray body = QByteArray::fromHex("0101") + char(i) + char(0x40);
        return SendPack{AllData::commandFrame(seq, body), AllData::replyFrame(seq).left(4)};
    }

    bool waitAcks(int n) { return acknowledged.tryAcquire(n, 5000); }
};

Rig *rig = nullptr;

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Raw loopback round trip of one frame and its reply: what the wire costs.
void BM_WireRoundTrip(benchmark::State &state)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(DevicePort);
    ::inet_pton(AF_INET, DeviceAddr, &to.sin_addr);
    timeval tv{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const QByteArray f = rig->frame(0).data;
    char buf[64];
    for (auto _ : state) {
        ::sendto(fd, f.constData(), size_t(f.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
        if (::recv(fd, buf, sizeof buf, 0) <= 0)
            state.SkipWithError("no reply");
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WireRoundTrip)->UseRealTime();

// One frame at a time: queue it, wait for its acknowledgement.
void BM_QueueToAcknowledgement(benchmark::State &state)
{
    std::vector<double> micros;
    micros.reserve(20000);
    int i = 0;
    for (auto _ : state) {
        const SendPack pack = rig->frame(i++ & 0x7F);
        const auto t0 = std::chrono::steady_clock::now();
        emit rig->source.sigDisposeData(rig->to, pack);
        if (!rig->waitAcks(1)) {
            state.SkipWithError("frame not acknowledged");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (!micros.empty()) {
        state.counters["median_us"] = percentile(micros, 0.5);
        state.counters["p99_us"] = percentile(micros, 0.99);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QueueToAcknowledgement)->UseRealTime()->MinTime(2.0);

// A burst of frames for different settings queued at once: they leave one
// by one, each when the one before is acknowledged.
void BM_Throughput(benchmark::State &state)
{
    const int burst = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i)
            emit rig->source.sigDisposeData(rig->to, rig->frame(i));
        if (!rig->waitAcks(burst)) {
            state.SkipWithError("burst not acknowledged");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_Throughput)->Arg(100)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("console.comm.debug=false\nconsole.codec.debug=false"));
    benchmark::Initialize(&argc, argv);
    {
        Rig r;
        if (!r.device.bound) {
            fprintf(stderr, "cannot bind %s:%d\n", DeviceAddr, DevicePort);
            return 1;
        }
        rig = &r;
        benchmark::RunSpecifiedBenchmarks();
        rig = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}

#include "bench_comm.moc"
