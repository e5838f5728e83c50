#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Cuts a character range into tokens at a delimiter. A CR, or a LF that is
// not the delimiter, ends the text: the token it closes is the last one. The
// splitter reads the text in place and does not own it.
class FirLineSplitter
{
public:
    FirLineSplitter(const char *textStart, const char *textEnd, char delimiter);
    // Up to the first NUL.
    FirLineSplitter(const char *text, char delimiter);
    FirLineSplitter(const std::string &text, char delimiter);

    // Fills the token list again; the constructors already did.
    void split();

    int tokenCount() const { return int(tokens.size()); }
    std::string token(int i) const;
    const std::vector<std::pair<int, int>> &pairs() const { return tokens; }
    const std::pair<int, int> &pair(int i) const { return tokens[size_t(i)]; }
    const char *textStart() const { return start; }
    bool isEmpty() const { return tokens.empty(); }

private:
    const char *start;
    const char *end;
    char delimiter;
    // Start and end index of each token, relative to the text start.
    std::vector<std::pair<int, int>> tokens;
};

// The coefficient text files: one value per line.
namespace FirCoefText {

// Lines a file may hold: the coefficients of 256 to 512 taps as the page
// counts them (orders 256..512, so 257..513 values).
constexpr int MinLines = 257;
constexpr int MaxLines = 513;

enum class ParseResult {
    Ok,
    TextAfterEnd,   // bytes after a NUL or a CR that ends no CR LF pair
    LineCount,      // fewer than MinLines or more than MaxLines
    NotANumber,     // a line that forms no finite number
};

// Reads a whole file: CR LF pairs count as LF, lines are split at LF, an
// empty line is 0.0 and any other line is the longest leading number after
// white space (C locale, '.' as decimal point, exponent allowed), the rest of
// the line ignored. On anything but Ok `values` is left as it was.
ParseResult parse(const char *data, std::size_t size, std::vector<double> &values);

// One line's value as parse reads it; false for a line that forms no finite
// number. An empty line is not one of them: parse takes it as 0.0.
bool readValue(const char *begin, const char *end, double &value);

// The values in fixed notation with 18 decimals, lines joined by LF, no LF
// after the last, so parse reads back as many values as were written.
std::string format(const double *values, int count);

} // namespace FirCoefText
