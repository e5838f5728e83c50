#include "fircoeftext.h"
#include "fuzzstate.h"
#include "fuzztargets.h"
#include "projectfile.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A project opened from the bytes, saved and opened again, holds the same.
void openProject(const QByteArray &input, const DeviceState &defaults)
{
    {
        RecordsLock lock;
        AllData::state = defaults;
    }
    if (!ProjectFile::applyImage(input))
        return;
    const QByteArray saved = AllData::stateImage();
    if (!ProjectFile::applyImage(saved) || AllData::stateImage() != saved)
        abort();
}

// Coefficients read from the bytes come back from the text written of them,
// to the 18 decimals it holds.
void readCoefficients(const QByteArray &input)
{
    std::vector<double> values;
    if (FirCoefText::parse(input.constData(), size_t(input.size()), values) != FirCoefText::ParseResult::Ok)
        return;
    const std::string text = FirCoefText::format(values.data(), int(values.size()));
    std::vector<double> again;
    if (FirCoefText::parse(text.data(), text.size(), again) != FirCoefText::ParseResult::Ok
        || again.size() != values.size())
        abort();
    for (size_t i = 0; i < values.size(); ++i) {
        if (!(std::fabs(again[i] - values[i]) <= 1e-18 + 1e-15 * std::fabs(values[i])))
            abort();
    }
}

// A ".fir" file the page takes in loads into an output and is exported as
// the same nine parameter bytes.
void readFirFile(const QByteArray &input)
{
    if (!AllData::firHeaderFits(input))
        return;
    const int channel = Channel::FirstOutput + quint8(input.at(0)) % 8;
    QByteArray header = input;
    if (!AllData::loadFirHeader(header, channel) || AllData::firHeader(channel).mid(8) != input.mid(8, 9))
        abort();
}

} // namespace

// The bytes as each file the console opens: a project, a coefficient text
// file and a ".fir" file.
int fuzzFiles(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    openProject(input, fuzzStartState());
    readCoefficients(input);
    readFirFile(input);
    return 0;
}

#ifndef CONSOLE_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzFiles(data, size);
}
#endif
