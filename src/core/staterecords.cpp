#include "alldata.h"
#include "carriedparts.h"
#include "codecbytes.h"
#include "logging.h"

#include <cstring>
#include <memory>

using namespace Codec;

namespace {

quint32 floatBits(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float bitsToFloat(quint32 bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The channel range that opens a range record: type, first and last index
// (both signed). `extra` header bytes follow it.
struct Range
{
    quint8 type = 0;
    int first = 0;
    int last = -1;
    int count() const { return last - first + 1; }
};

// Reads the header and checks that the data holds `perChannel` bytes for
// every channel of the range. A record that fails is skipped whole.
bool openRange(Reader &r, int extra, int perChannel, Range &range, quint8 *extraBytes = nullptr)
{
    if (!r.has(3 + extra))
        return false;
    range.type = r.byte();
    range.first = qint8(r.byte());
    range.last = qint8(r.byte());
    for (int i = 0; i < extra; ++i) {
        const quint8 b = r.byte();
        if (extraBytes)
            extraBytes[i] = b;
    }
    return range.first <= range.last && r.has(range.count() * perChannel);
}

void readBand(Reader &r, EqBlock &block, int band)
{
    block.gain[band] = r.word();
    block.q[band] = r.byte();
    block.freq[band] = r.word();
}

// The appliers below return whether the record named only channels the
// tables hold and carried the bytes its layout needs; what they could not
// place is stepped over or skipped whole, as before. Each marks in
// `carried` what it wrote.

// Applies one of the fixed-size range records: every channel of the range
// takes `perChannel` bytes; channels with no row are stepped over.
template <typename Apply>
bool applyRange(Reader &r, int perChannel, DeviceState &dst, CarriedParts &carried, Apply apply, int extra = 0,
                quint8 *extraBytes = nullptr)
{
    Range range;
    if (!openRange(r, extra, perChannel, range, extraBytes))
        return false;
    bool fits = true;
    for (int k = 0; k < range.count(); ++k) {
        const int row = recordRow(range.type, range.first + k);
        const uchar *start = r.data();
        if (row >= 0)
            apply(r, dst.channelTable[row], carried.rows[row]);
        else
            fits = false;
        r.skip(perChannel - int(r.data() - start));
    }
    return fits;
}

// One byte per channel, with the generator standing in for channel 12.
bool applyByteRecord(Reader &r, DeviceState &dst, CarriedParts &carried, quint8 ChannelData::*field,
                     CarriedParts::RowValue part, quint8 *generator = nullptr,
                     CarriedParts::DeviceValue generatorPart = {})
{
    Range range;
    if (!openRange(r, 0, 1, range))
        return false;
    bool fits = true;
    for (int k = 0; k < range.count(); ++k) {
        const quint8 v = r.byte();
        if (generator && range.type == TypeNumCH::DeviceWide) {
            *generator = v;
            carried.device |= generatorPart;
            continue;
        }
        const int row = recordRow(range.type, range.first + k);
        if (row >= 0) {
            dst.channelTable[row].*field = v;
            carried.rows[row].values |= part;
        } else {
            fits = false;
        }
    }
    return fits;
}

// Bands 0 .. n - 1 of a block were written.
void markBands(quint8 &bands, int n)
{
    bands = quint8(qMax(int(bands), n));
}

bool applyRouting(Reader &r, DeviceState &dst, CarriedParts &carried)
{
    Range range;
    quint8 xy[2] = {};
    if (!openRange(r, 2, 1, range, xy))
        return false;
    const int output = xy[1];
    bool fits = true;
    for (int k = 0; k < range.count(); ++k) {
        const quint8 v = r.byte();
        const int index = range.first + k;
        if (range.type == TypeNumCH::Output) {
            // The generator-routing record: one byte per output.
            if (index >= 0 && index < 8) {
                dst.genOutputs[index] = v;
                carried.genOutputs |= quint8(1u << index);
            } else {
                fits = false;
            }
        } else if (output < 8) {
            if (range.type == TypeNumCH::DeviceWide) {
                dst.genOutputs[output] = v;
                carried.genOutputs |= quint8(1u << output);
            } else {
                const int row = recordRow(range.type, index);
                if (row >= 0) {
                    dst.channelTable[row].routeToOutput[output] = v;
                    carried.rows[row].routes |= quint8(1u << output);
                } else {
                    fits = false;
                }
            }
        } else {
            fits = false;
        }
    }
    return fits;
}

bool applyPeq(Reader &r, DeviceState &dst, CarriedParts &carried)
{
    if (!r.has(4))
        return false;
    // Peek the band count behind the three range bytes.
    const int n = r.data()[3];
    // A count beyond the block's room is no record we can hold: skipped.
    if (n > EqBlock::MaxBands)
        return false;
    return applyRange(r, 7 + 6 * n, dst, carried, [n](Reader &in, ChannelData &d, CarriedParts::Row &c) {
        c.values |= CarriedParts::PeqFilters;
        markBands(c.peqBands, n);
        d.peqBypass = in.byte();
        d.hpType = in.byte();
        d.lpType = in.byte();
        d.hpFreq = in.word();
        d.lpFreq = in.word();
        for (int b = 0; b < n; ++b)
            d.peq.type[b] = in.byte();
        for (int b = 0; b < n; ++b)
            readBand(in, d.peq, b);
    }, 1);
}

bool applyGeq(Reader &r, DeviceState &dst, CarriedParts &carried)
{
    if (!r.has(4))
        return false;
    const int n = r.data()[3];
    if (n > EqBlock::MaxBands)
        return false;
    return applyRange(r, 1 + 5 * n, dst, carried, [n](Reader &in, ChannelData &d, CarriedParts::Row &c) {
        c.values |= CarriedParts::GeqSwitch;
        markBands(c.geqBands, n);
        d.geqBypass = in.byte();
        for (int b = 0; b < n; ++b)
            readBand(in, d.geq, b);
    }, 1);
}

bool applyDeq(Reader &r, DeviceState &dst, CarriedParts &carried)
{
    if (!r.has(4))
        return false;
    const int n = r.data()[3];
    // The per-band arrays beside the block hold five bands: more is refused.
    if (n > EqBlock::DeqBands)
        return false;
    return applyRange(r, 12 * n, dst, carried, [n](Reader &in, ChannelData &d, CarriedParts::Row &c) {
        markBands(c.deqBands, n);
        for (int b = 0; b < n; ++b) d.deqMode[b] = in.byte();
        for (int b = 0; b < n; ++b) d.deqThreshold[b] = in.byte();
        for (int b = 0; b < n; ++b) d.deq.type[b] = in.byte();
        for (int b = 0; b < n; ++b) readBand(in, d.deq, b);
        for (int b = 0; b < n; ++b) d.deq.bypass[b] = in.byte() == 0 ? 1 : 0;
        for (int b = 0; b < n; ++b) d.deqRatio[b] = in.byte();
        for (int b = 0; b < n; ++b) d.deqAttack[b] = in.byte();
        for (int b = 0; b < n; ++b) d.deqRelease[b] = in.byte();
    }, 1);
}

void readFir(Reader &in, FirParam &f)
{
    f.type = in.byte();
    f.order = in.word();
    f.window = in.byte();
    f.freq1 = in.word();
    f.freq2 = in.word();
    f.attenuation = in.byte();
}

bool applyLinkGroup(Reader &r, DeviceState &dst, CarriedParts &carried)
{
    if (!r.has(2))
        return false;
    const int group = r.byte();
    const int n = r.byte();
    if (n == 0)
        return true;
    // Group numbers index 32 lists: a larger one is refused, never folded
    // into another group.
    if (group >= 32 || !r.has(2 * n))
        return false;
    QList<TypeNumCH> &list = dst.linkGroups[group];
    list.clear();
    carried.linkGroups |= 1u << group;
    bool fits = true;
    for (int m = 0; m < n; ++m) {
        const quint8 type = r.byte();
        const TypeNumCH member(type, r.byte());
        const int row = recordRow(member.type, member.num);
        // Members that name no channel record are left out.
        if (row < 0) {
            fits = false;
            continue;
        }
        dst.channelTable[row].linkByte = quint8(group + 1);
        carried.rows[row].values |= CarriedParts::LinkByte;
        list.append(member);
    }
    return fits;
}

// The external-FIR blocks: one per output whose FIR type is 5, in output
// order, each a 16-bit count and that many little-endian floats. A count
// above the 600 the record holds is clamped: the first 600 are kept and the
// rest stepped over. A block cut short keeps the whole coefficients present
// and stores their number as the count. False after either of the two, and
// when the record ends before an output's block. An empty record changes
// nothing. A block of count 0 holds no coefficients rather than an empty
// filter: the count is marked unknown, so nothing is uploaded over the
// device's own set.
bool applyFirBlocks(Reader &r, DeviceState &dst, CarriedParts &carried)
{
    if (r.left() == 0)
        return true;
    bool fits = true;
    for (int row = Channel::FirstOutput; row < Channel::Count; ++row) {
        ChannelData &d = dst.channelTable[row];
        if (d.fir.type != FirExternal)
            continue;
        // The record ended before this output's block: what the output
        // had stays, as for any part a message did not carry.
        if (r.left() == 0) {
            fits = false;
            continue;
        }
        carried.rows[row].values |= CarriedParts::FirCoefs;
        if (!r.has(2))
            fits = false;
        const int declared = r.word();
        const int present = qMin(declared, r.left() / 4);
        const int kept = qMin(present, int(ChannelData::MaxFirCoefs));
        for (int i = 0; i < kept; ++i) {
            const quint32 b0 = r.byte(), b1 = r.byte(), b2 = r.byte(), b3 = r.byte();
            d.firCoefs[i] = bitsToFloat(b0 | (b1 << 8) | (b2 << 16) | (b3 << 24));
        }
        r.skip(4 * (present - kept));
        d.firCoefCount = quint16(kept);
        d.firCoefsStale = declared == 0;
        if (kept != declared)
            fits = false;
    }
    return fits;
}

// The record after `from`: its bytes (command byte first) run from begin up
// to the next marker or the end of data. False when no marker follows.
bool findRecord(const QByteArray &data, int from, int &begin, int &end)
{
    const QByteArray marker = recordMarker();
    const int at = data.indexOf(marker, from);
    if (at < 0)
        return false;
    begin = at + marker.size();
    end = data.indexOf(marker, begin);
    if (end < 0)
        end = data.size();
    return true;
}

} // namespace

namespace {

// What decoding one record (command byte first) found: whether its command
// is known and the bytes it read held what the layout asks, for channels the
// tables hold; and how many bytes that layout took.
struct Decoded
{
    bool fits = false;
    int used = 0;
};

Decoded decodeRecord(const char *record, int size, DeviceState &target, CarriedParts &carried);

// Decodes one record into target; false when the command is unknown or the
// bytes do not fit its layout exactly.
bool applyRecordBytes(const char *record, int size, DeviceState &target, CarriedParts &carried)
{
    KT_CLOG(lcCodec) << "buf" << size << QByteArray::fromRawData(record, qMax(size, 0)).toHex(' ');
    if (size <= 0)
        return false;
    KT_CLOG(lcCodec) << QStringLiteral("测试总数据") << Qt::hex << quint8(record[0]);
    const Decoded d = decodeRecord(record, size, target, carried);
    // Bytes the layout has no room for mean the record is not what it claims.
    return d.fits && d.used == size;
}

} // namespace

QByteArray AllData::nextRecord(QByteArray &data)
{
    int begin = 0, end = 0;
    if (!findRecord(data, 0, begin, end))
        return QByteArray();
    const QByteArray record = data.mid(begin, end - begin);
    // The last record stays in data, its marker gone.
    data.remove(0, end == data.size() ? begin : end);
    return record;
}

// Walks the records as nextRecord would take them, without copying them out;
// data ends as nextRecord would leave it.
bool AllData::applyRecords(QByteArray &data, DeviceState &target, CarriedParts *carried)
{
    RecordsLock lock;
    CarriedParts unasked;
    CarriedParts &marks = carried ? *carried : unasked;
    const char *bytes = data.constData();
    const int size = data.size();
    const QByteArray marker = recordMarker();
    auto recordOrEndAt = [&](int at) {
        return at == size
            || (size - at >= marker.size() && std::memcmp(bytes + at, marker.constData(), marker.size()) == 0);
    };
    std::unique_ptr<DeviceState> scratch;
    bool clean = true;
    int pos = 0;
    int begin = 0, end = 0;
    while (findRecord(data, pos, begin, end)) {
        if (begin < size && quint8(bytes[begin]) == CmdFirCoefs) {
            // Raw floats may contain the marker, so this record is read by its
            // counts rather than cut at the next marker. A marker right behind
            // D5 (a count of 0xF0F1 no block can have) means an empty record.
            pos = begin + 1;
            if (data.indexOf(marker, pos) == pos)
                continue;
            Reader r(bytes + pos, size - pos);
            clean = applyFirBlocks(r, target, marks) && clean;
            pos += r.consumed();
            // Bytes behind the blocks that start no record belong to nothing.
            if (pos < size && data.indexOf(marker, pos) != pos)
                clean = false;
            continue;
        }
        // An empty record (two markers back to back) ends the stream.
        if (end == begin) {
            pos = begin;
            clean = false;
            break;
        }
        bool fitted = applyRecordBytes(bytes + begin, end - begin, target, marks);
        if (!fitted) {
            // A record whose own bytes spell the marker (a gate's attack, hold
            // and release of 240, 241 and 242) was cut short. Its header and
            // layout say where it ends; it reaches there when a marker or the
            // end of the data lies at that point, and is cut at the first
            // marker otherwise. The length is taken in a scratch image, so
            // a record that fits nowhere changes nothing there.
            if (!scratch)
                scratch = std::make_unique<DeviceState>();
            CarriedParts measured;
            const Decoded whole = decodeRecord(bytes + begin, size - begin, *scratch, measured);
            const int cut = begin + whole.used;
            if (whole.fits && cut > end && recordOrEndAt(cut)) {
                fitted = applyRecordBytes(bytes + begin, cut - begin, target, marks);
                end = cut;
            }
        }
        clean = fitted && clean;
        // The last record stays in data; nothing inside it is read again.
        if (end == size) {
            pos = begin;
            break;
        }
        pos = end;
    }
    data.remove(0, pos);
    return clean;
}

bool AllData::applyRecord(QByteArray record, DeviceState &target)
{
    CarriedParts unasked;
    return applyRecordBytes(record.constData(), record.size(), target, unasked);
}

namespace {

// Reads the record's layout from as many of its bytes as that layout needs;
// bytes behind them are left for the caller to judge.
Decoded decodeRecord(const char *record, int size, DeviceState &target, CarriedParts &carried)
{
    if (size <= 0)
        return {};
    RecordsLock lock;
    const quint8 command = quint8(record[0]);
    Reader r(record + 1, size - 1);
    DeviceState &dst = target;

    bool fits = false;
    switch (command) {
    case CmdGain:
        fits = applyByteRecord(r, dst, carried, &ChannelData::gain, CarriedParts::Gain, &dst.genLevel,
                               CarriedParts::GenLevel);
        break;
    case CmdMute:
        fits = applyByteRecord(r, dst, carried, &ChannelData::mute, CarriedParts::Mute, &dst.genMute,
                               CarriedParts::GenMute);
        break;
    case CmdPhase:
        fits = applyByteRecord(r, dst, carried, &ChannelData::phase, CarriedParts::Phase);
        break;
    case CmdParam09:
        fits = applyByteRecord(r, dst, carried, &ChannelData::param09, CarriedParts::Param09);
        break;
    case CmdDelayBypass:
        fits = applyByteRecord(r, dst, carried, &ChannelData::delayBypass, CarriedParts::DelayBypass);
        break;
    case CmdEq:
        fits = applyPeq(r, dst, carried);
        break;
    case CmdComp:
        fits = applyRange(r, 7, dst, carried, [](Reader &in, ChannelData &d, CarriedParts::Row &c) {
            c.values |= CarriedParts::Comp;
            for (quint8 ChannelData::*field : compFields)
                d.*field = in.byte();
        });
        break;
    case CmdGate:
        fits = applyRange(r, 5, dst, carried, [](Reader &in, ChannelData &d, CarriedParts::Row &c) {
            c.values |= CarriedParts::Gate;
            for (quint8 ChannelData::*field : gateFields)
                d.*field = in.byte();
        });
        break;
    case CmdDelay:
        fits = applyRange(r, 2, dst, carried, [](Reader &in, ChannelData &d, CarriedParts::Row &c) {
            c.values |= CarriedParts::Delay;
            d.delay = in.word();
        });
        break;
    case CmdRoute:
        fits = applyRouting(r, dst, carried);
        break;
    case CmdGeq:
        fits = applyGeq(r, dst, carried);
        break;
    case CmdDeq:
        fits = applyDeq(r, dst, carried);
        break;
    case CmdFir:
        fits = applyRange(r, 9, dst, carried, [](Reader &in, ChannelData &d, CarriedParts::Row &c) {
            c.values |= CarriedParts::FirParams;
            readFir(in, d.fir);
        });
        break;
    case CmdFirCoefs:
        fits = applyFirBlocks(r, dst, carried);
        break;
    case CmdStorePreset:
        if (r.has(2)) {
            const int slot = r.byte();
            const int size = r.byte();
            if (slot < 32 && r.has(size)) {
                dst.presetNames[slot] = QString::fromUtf8(reinterpret_cast<const char *>(r.data()), size);
                carried.presetNames |= 1u << slot;
                r.skip(size);
                fits = true;
            }
        }
        break;
    case CmdDeviceId:
        if (r.has(1)) {
            dst.deviceId = r.byte();
            carried.device |= CarriedParts::DeviceId;
            fits = true;
        }
        break;
    case CmdConnection:
        if (r.has(1)) {
            dst.recallPreset = r.byte();
            carried.device |= CarriedParts::RecallPreset;
            fits = true;
        }
        break;
    case CmdLinkGroup:
        fits = applyLinkGroup(r, dst, carried);
        break;
    case CmdGenerator:
        if (r.has(7)) {
            r.skip(3);
            dst.genType = r.byte();
            dst.genFreq = r.word();
            dst.genSweepTime = r.byte();
            carried.device |= CarriedParts::GenSettings;
            fits = true;
        }
        break;
    default:
        break;
    }
    return { fits, 1 + r.consumed() };
}

} // namespace

QByteArray AllData::stateImage(const DeviceState &source)
{
    RecordsLock lock;
    QByteArray image = stateRecords(source);
    image.append(recordMarker());
    putByte(image, CmdFirCoefs);
    for (int row = Channel::FirstOutput; row < Channel::Count; ++row) {
        const ChannelData &d = source.channelTable[row];
        if (d.fir.type != FirExternal)
            continue;
        // Never read past the array, whatever count was stored; an earlier
        // set the device did not confirm goes as none.
        const int n = Codec::firCoefsHeld(d) ? qMin(int(d.firCoefCount), int(ChannelData::MaxFirCoefs)) : 0;
        putWord(image, n);
        const int at = image.size();
        image.resize(at + 4 * n);
        auto *out = reinterpret_cast<uchar *>(image.data() + at);
        for (int i = 0; i < n; ++i) {
            const quint32 bits = floatBits(d.firCoefs[i]);
            *out++ = uchar(bits);
            *out++ = uchar(bits >> 8);
            *out++ = uchar(bits >> 16);
            *out++ = uchar(bits >> 24);
        }
    }
    KT_CLOG(lcCodec) << "image" << image.toHex(' ');
    return image;
}

QByteArray AllData::firHeader(int channel)
{
    if (!Channel::isRecord(channel))
        return QByteArray();
    quint8 type, index;
    channelToTypeIndex(channel, type, index);
    QByteArray out;
    out.reserve(FirHeaderSize);
    putByte(out, CmdImage);
    out.append(recordMarker());
    putByte(out, CmdFir);
    putByte(out, type);
    putByte(out, index);
    putByte(out, index);
    RecordsLock lock;
    putFirParams(out, channelTable[channel].fir);
    return out;
}

bool AllData::loadFirHeader(QByteArray &data, int channel)
{
    // Anything shorter than a header is refused rather than read past.
    if (data.size() < FirHeaderSize || !Channel::isRecord(channel))
        return false;
    data.remove(0, 8);
    Reader r(data);
    RecordsLock lock;
    readFir(r, channelTable[channel].fir);
    return true;
}

bool AllData::firHeaderFits(const QByteArray &data)
{
    if (data.size() < FirHeaderSize)
        return false;
    Reader r(data.constData() + 8, FirHeaderSize - 8);
    FirParam f{};
    readFir(r, f);
    // Every file the export writes comes back: a device's order off the
    // page's steps (301) and any window, edge or attenuation byte included.
    // The graph designs orders up to 1024.
    return f.type <= FirExternal && f.order <= 1024;
}
