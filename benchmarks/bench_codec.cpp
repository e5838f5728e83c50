// Speed of the wire codec: one framed command, splitting a receive buffer
// (also a long frame arriving in small pieces), reading and writing a whole
// state image, and reading crafted record streams.
#include "alldata.h"
#include "projectfile.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

// A console image with every default and two external filters.
void prepareState()
{
    AllData::resetToStartValues();
    AllData::initDefaultData();
    for (int row : { 5, 9 }) {
        ChannelData &d = AllData::channelTable[row];
        d.fir.type = FirExternal;
        d.firCoefCount = 512;
        for (int i = 0; i < d.firCoefCount; ++i)
            d.firCoefs[i] = float(i % 97) / 97.0f - 0.5f;
    }
}

// Some 300 frames as a device sends them: bare acks, replies with a level
// report, device frames with command bodies.
QByteArray mixedStream(int &frames)
{
    QByteArray stream;
    frames = 0;
    for (int i = 0; i < 100; ++i) {
        const quint8 seq = quint8(1 + i % 200);
        stream += AllData::replyFrame(seq);
        stream += AllData::replyFrame(seq, QByteArray::fromHex("F2F5") + QByteArray(52, '\x40'));
        stream += AllData::commandFrame(seq, AllData::buildCommand(KindPeqCurveBand, 7, i % 15, 1, 0));
        frames += 3;
    }
    return stream;
}

void BM_BuildFrame(benchmark::State &state)
{
    prepareState();
    SendPack pack;
    for (auto _ : state) {
        AllData::buildFrame(pack, KindPeqCurveBand, 7, 3, 0, 1);
        benchmark::DoNotOptimize(pack.data.constData());
    }
}
BENCHMARK(BM_BuildFrame);

void BM_SplitMixedBuffer(benchmark::State &state)
{
    prepareState();
    int frames = 0;
    const QByteArray stream = mixedStream(frames);
    for (auto _ : state) {
        QByteArray buffer = stream;
        buffer.detach();
        QByteArray ack, message, reply;
        while (AllData::parseFrame(buffer, ack, message, reply)) {
            ack.clear();
            message.clear();
            reply.clear();
        }
        benchmark::DoNotOptimize(buffer.size());
    }
    state.counters["frames"] = frames;
    state.SetItemsProcessed(state.iterations() * frames);
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_SplitMixedBuffer);

// A full state of 30 KB as a reply (kind 0) or a frame of the device's own
// (kind 1), fed the way a transport hands it over: in pieces of range(0)
// bytes (0: whole), the splitter run over the buffer after each piece.
void BM_SplitLongFrame(benchmark::State &state)
{
    prepareState();
    QByteArray payload = QByteArray::fromHex("F200") + AllData::stateRecords();
    const QByteArray coefs = AllData::stateImage();
    while (payload.size() < 30 * 1024)
        payload += coefs;
    payload.truncate(30 * 1024);
    const QByteArray frame = state.range(1) == 0 ? AllData::replyFrame(5, payload)
                                                 : AllData::commandFrame(5, payload);
    const int piece = state.range(0) > 0 ? int(state.range(0)) : frame.size();
    for (auto _ : state) {
        QByteArray buffer;
        FrameSplitState split;
        int messages = 0;
        for (int pos = 0; pos < frame.size(); pos += piece) {
            buffer.append(frame.constData() + pos, qMin(piece, frame.size() - pos));
            QByteArray ack, message, reply;
            while (AllData::parseFrame(buffer, split, 0, ack, message, reply)) {
                messages += !message.isEmpty();
                ack.clear();
                message.clear();
                reply.clear();
            }
        }
        if (messages != 1 || !buffer.isEmpty())
            state.SkipWithError("the frame did not come out whole");
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
}
BENCHMARK(BM_SplitLongFrame)
    ->ArgsProduct({ { 1, 16, 0 }, { 0, 1 } })
    ->ArgNames({ "piece", "device" })
    ->Unit(benchmark::kMicrosecond);

void BM_DecodeStateImage(benchmark::State &state)
{
    prepareState();
    const QByteArray image = AllData::stateImage();
    DeviceState target;
    AllData::initDefaultData(target);
    for (auto _ : state) {
        QByteArray data = image;
        AllData::applyRecords(data, target);
        benchmark::DoNotOptimize(target.channelTable[0].gain);
    }
    state.counters["bytes"] = image.size();
    state.SetBytesProcessed(state.iterations() * image.size());
}
BENCHMARK(BM_DecodeStateImage);

void BM_WriteStateImage(benchmark::State &state)
{
    prepareState();
    for (auto _ : state) {
        const QByteArray image = AllData::stateImage();
        benchmark::DoNotOptimize(image.constData());
    }
}
BENCHMARK(BM_WriteStateImage);

void BM_DecodeAndWriteStateImage(benchmark::State &state)
{
    prepareState();
    const QByteArray image = AllData::stateImage();
    for (auto _ : state) {
        QByteArray data = image;
        AllData::applyRecords(data);
        const QByteArray again = AllData::stateImage();
        benchmark::DoNotOptimize(again.constData());
    }
}
BENCHMARK(BM_DecodeAndWriteStateImage);

// Gain records without data ("F0 F1 F2 01" over and over) up to `size`
// bytes behind `head`: every record is too short for its layout, so a reader
// that looked further for each of them would take time with the square of
// the length.
QByteArray craftedRecords(const QByteArray &head, int size)
{
    QByteArray out = head;
    while (out.size() < size)
        out += QByteArray::fromHex("F0F1F2 01");
    out.truncate(size);
    return out;
}

// A crafted project file of 64 KB, opened as the window opens one.
void BM_OpenCraftedProject(benchmark::State &state)
{
    prepareState();
    const QByteArray file = craftedRecords(QByteArray::fromHex("E1"), 64 * 1024);
    for (auto _ : state) {
        const bool opened = ProjectFile::applyImage(file);
        benchmark::DoNotOptimize(opened);
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_OpenCraftedProject)->Unit(benchmark::kMillisecond);

// The records of a crafted full-state reply as long as a frame can carry,
// decoded as the protocol core decodes them.
void BM_DecodeCraftedFullState(benchmark::State &state)
{
    prepareState();
    const QByteArray records = craftedRecords(QByteArray::fromHex("E1"), AllData::MaxFrameLength - 4);
    for (auto _ : state) {
        QByteArray data = records;
        AllData::applyRecords(data);
        benchmark::DoNotOptimize(data.size());
    }
    state.SetBytesProcessed(state.iterations() * records.size());
}
BENCHMARK(BM_DecodeCraftedFullState)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The hex traces of frames and records would dominate the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
