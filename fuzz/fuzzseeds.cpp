/*
 * Builds the named byte strings the fuzz targets start from, one list per target: received
 * traffic, record streams and file contents. Short and damaged cases are spelled out in hex, while
 * the large ones come from the codec's own builders, run over a scratch DeviceState. fillImage
 * fills that state from a random generator with a fixed seed, a different one for each list, so
 * the random values repeat from run to run.
 */
#include "fuzzseeds.h"

#include "alldata.h"
#include "fircoeftext.h"

#include <QRandomGenerator>

#include <cmath>
#include <vector>

#include <cstring>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the literals only
// group the bytes.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// A console image with values in every field and external filters whose
// coefficient bytes spell the record marker.
void fillImage(DeviceState &s, quint32 seed)
{
    QRandomGenerator rng(seed);
    AllData::initDefaultData(s);
    for (int r = 0; r < Channel::Count; ++r) {
        ChannelData &d = s.channelTable[r];
        // The upper bound of bounded() is exclusive: the gain runs from 0 to 92, and bounded(20,
        // 20001) below can give 20000 but not 20001.
        d.gain = quint8(rng.bounded(93));
        d.delay = quint16(rng.bounded(6801));
        d.peq.gain[3] = quint16(rng.bounded(800));
        d.peq.freq[3] = rng.bounded(20, 20001);
        // Only outputs on odd rows become external filters; the other rows keep the filter that
        // initDefaultData gave them, so one image holds both sorts.
        if (Channel::isOutput(r) && (r & 1)) {
            d.fir.type = FirExternal;
            d.firCoefCount = quint16(rng.bounded(1, 40));
            for (int i = 0; i < d.firCoefCount; ++i)
                d.firCoefs[i] = float(rng.generateDouble() - 0.5);
            // On a little-endian machine this number lies in memory as F0 F1 F2 3F: the three
            // marker bytes, yet still an ordinary float of about 1.9.
            const quint32 marker = 0x3FF2F1F0;
            std::memcpy(&d.firCoefs[0], &marker, sizeof marker);
        }
    }
    AllData::linkChannel(1, 0);
}

} // namespace

FuzzSeeds frameSeeds()
{
    FuzzSeeds seeds;
    auto add = [&](const QString &name, const QByteArray &bytes) {
        // Whole, and byte by byte.
        seeds.append({ name + QStringLiteral("-whole"), QByteArray(1, char(0xFF)) + bytes });
        // The leading byte plus one is the piece size in fuzzParseFrame: 0x00 feeds single bytes,
        // while the 0xFF above feeds up to 256 at a time, so a seed longer than that still arrives
        // in several pieces.
        seeds.append({ name + QStringLiteral("-bytes"), QByteArray(1, char(0x00)) + bytes });
    };

    // The literals share one layout: three marker bytes, a number, a two-byte length with the high
    // byte first, then the body. In the incomplete reply the length 0020 promises 32 bytes and
    // only 10 follow.
    add(QStringLiteral("ack"), hex("FD32E2 05 0000"));
    add(QStringLiteral("device-frame"), hex("AD2156 07 0002 FAFA"));
    add(QStringLiteral("device-frame-seq0"), hex("AD2156 00 0002 FAFA"));
    add(QStringLiteral("frame-then-reply"), hex("AD2156 07 0002 FAFA FD32E2 05 0000"));
    add(QStringLiteral("incomplete-reply"), hex("FD32E2 09 0020 0102 AD2156 07 0002 FAFA"));
    add(QStringLiteral("garbage-in-front"), hex("1234 AD2156 07 0002 FAFA AD2156 08 0002 FBFB"));
    add(QStringLiteral("bad-sum-reply"), hex("FD32E2 05 0003 0102 00 FD32E2 06 0000"));
    add(QStringLiteral("corrupt-length"), hex("FD32E2 05 FFFF 0000 FD32E2 06 0000"));
    // Masking with 0x7F keeps the noise below 0x80, so neither AD nor FD, the first bytes of the
    // two markers, can turn up in it by chance.
    QByteArray noise(AllData::MaxFrameLength + 500, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 37) & 0x7F);
    add(QStringLiteral("noise-then-frame"), noise + hex("AD2156 07 0002 FAFA"));

    DeviceState image;
    fillImage(image, 1);
    QByteArray mixed;
    // The kind doubles as the frame number, so each command is followed by a reply that carries
    // the same number.
    for (int kind : { int(KindGain), int(KindMute), int(KindDelay), int(KindPhase), int(KindDelayBypass) }) {
        const QByteArray body = AllData::buildCommand(kind, 0, 1, -1, -1, -1, image);
        mixed += AllData::commandFrame(quint8(kind), body);
        mixed += AllData::replyFrame(quint8(kind));
    }
    mixed += AllData::commandFrame(30, AllData::buildCommand(KindPeqCurveBand, 7, 3, 0, 1, -1, image));
    mixed += AllData::commandFrame(31, AllData::buildCommand(KindDeq, 4, 2, 0, 1, -1, image));
    mixed += AllData::commandFrame(32, AllData::buildCommand(KindGeq, 2, 5, 0, 1, -1, image));
    mixed += AllData::commandFrame(33, hex("FA"));
    mixed += AllData::replyFrame(34, hex("F2 F5") + QByteArray(52, '\x40'));
    add(QStringLiteral("mixed-stream"), mixed);

    // The same body goes out twice, as a reply and as a command frame.
    const QByteArray fullState = hex("F2 00") + AllData::stateRecords(image);
    add(QStringLiteral("full-state-reply"), AllData::replyFrame(9, fullState));
    add(QStringLiteral("full-state-frame"), AllData::commandFrame(9, fullState));
    return seeds;
}

FuzzSeeds recordSeeds()
{
    FuzzSeeds seeds;
    auto add = [&](const char *name, const QByteArray &bytes) { seeds.append({ QString::fromLatin1(name), bytes }); };

    add("gains-of-inputs", hex("E1 F0F1F2 01 000003 0A0B0C0D"));
    add("generator-level", hex("F0F1F2 01 FD0000 50"));
    // The gains record from above with two of its four value bytes cut off.
    add("short-gains", hex("F0F1F2 01 000003 0A0B"));
    add("delay-bypass", hex("F0F1F2 D3 010203 0100"));
    add("link-group", hex("F0F1F2 F9 02 02 0002 0003 F0F1F2 F9 05 00"));
    add("empty-record-stops", hex("F0F1F2 F0F1F2 01 000003 0A0B0C0D"));
    add("preset-and-ids", hex("F0F1F2 DA 04 03 616263 F0F1F2 DC 21 F0F1F2 F0 05"));
    add("generator", hex("F0F1F2 FD FD0000 03 07D0 04"));
    add("external-fir", hex("F0F1F2 D4 010001 050100000014 4E2015 050100000014 4E2015 F0F1F2 D5 0001 0000803F 0002 F0F1F23F 000000BF"));

    DeviceState image;
    AllData::initDefaultData(image);
    add("default-image", AllData::stateImage(image));
    fillImage(image, 2);
    add("image-with-external-filters", AllData::stateImage(image));
    const QByteArray links = AllData::buildCommand(KindModuleState, KindLinkGroups, -1, -1, -1, -1, image);
    // The command body's first two bytes are dropped, because the seed is read as a bare record
    // stream.
    add("link-module", links.mid(2));
    const QByteArray routes = AllData::buildCommand(KindModuleState, KindRoute, 0, 0, 1, 0, image);
    add("routing-module", routes.mid(2));
    add("fir-header", hex("E1 F0F1F2 D4 010000 01 0200 03 03E8 4E20 3C"));
    return seeds;
}

// fuzzFiles sees only the bytes and tries each seed as a project, as coefficients and as a filter
// file; the suffixes are for people.
FuzzSeeds fileSeeds()
{
    FuzzSeeds seeds;
    auto add = [&](const char *name, const QByteArray &bytes) { seeds.append({ QString::fromLatin1(name), bytes }); };

    DeviceState image;
    AllData::initDefaultData(image);
    add("default.ov", AllData::stateImage(image));
    add("one-byte.ov", hex("E1"));
    fillImage(image, 3);
    add("filled.ov", AllData::stateImage(image));
    // The largest image: every output an external filter of 600
    // coefficients, every preset named with 255 bytes.
    for (int r = Channel::FirstOutput; r < Channel::Count; ++r) {
        ChannelData &d = image.channelTable[r];
        d.fir.type = FirExternal;
        d.firCoefCount = ChannelData::MaxFirCoefs;
        d.firCoefsStale = false;
        for (int i = 0; i < ChannelData::MaxFirCoefs; ++i)
            d.firCoefs[i] = float(std::sin(0.01 * (i + r)));
    }
    for (QString &name : image.presetNames)
        name = QString(255, QLatin1Char('p'));
    add("largest.ov", AllData::stateImage(image));

    std::vector<double> h(513);
    // At i = 256 the quotient would be 0 / 0, so the middle value is set directly.
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = i == 256 ? 0.5 : std::sin(0.5 * (double(i) - 256.0)) / (3.14159 * (double(i) - 256.0));
    // Formats the first count values of h, so count must not exceed 513.
    const auto text = [&](int count) {
        const std::string t = FirCoefText::format(h.data(), count);
        return QByteArray(t.data(), int(t.size()));
    };
    add("coefficients-257.txt", text(257));
    add("coefficients-513.txt", text(512) + '\n');
    add("coefficients-crlf.txt", text(300).replace("\n", "\r\n"));
    // Puts a second column behind each coefficient whose line ends in a line feed.
    add("coefficients.csv", text(400).replace("\n", ",0.5\n"));

    // Each of these is 17 bytes long: eight in front, then the nine that readFirFile compares
    // after the export, here 03 0180 04 03E8 1388 3C.
    add("band-pass.fir", hex("E1 F0F1F2 D4 010202 03 0180 04 03E8 1388 3C"));
    add("order-301.fir", hex("E1 F0F1F2 D4 010000 01 012D 06 0064 4E20 28"));
    add("bypass.fir", hex("E1 F0F1F2 D4 010707 00 0100 00 0014 4E20 15"));
    return seeds;
}
