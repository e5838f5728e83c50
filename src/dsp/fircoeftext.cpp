#include "fircoeftext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

FirLineSplitter::FirLineSplitter(const char *textStart, const char *textEnd, char delim)
    : start(textStart)
    , end(textEnd)
    , delimiter(delim)
{
    split();
}

FirLineSplitter::FirLineSplitter(const char *text, char delim)
    : FirLineSplitter(text, text + std::strlen(text), delim)
{
}

FirLineSplitter::FirLineSplitter(const std::string &text, char delim)
    : FirLineSplitter(text.data(), text.data() + text.size(), delim)
{
}

void FirLineSplitter::split()
{
    tokens.clear();
    int tokenStart = 0;
    int length = 0;
    bool afterDelimiter = false;
    for (const char *p = start; p < end; ++p) {
        if (*p == delimiter) {
            tokens.emplace_back(tokenStart, tokenStart + length);
            tokenStart += length + 1;
            length = 0;
            afterDelimiter = true;
        } else if (*p == '\r' || *p == '\n') {
            // The token this ends is the last one, also right after a
            // delimiter: once, not again at the end.
            tokens.emplace_back(tokenStart, tokenStart + length);
            return;
        } else {
            ++length;
            afterDelimiter = false;
        }
    }
    if (length > 0 || afterDelimiter)
        tokens.emplace_back(tokenStart, tokenStart + length);
}

std::string FirLineSplitter::token(int i) const
{
    const auto &t = tokens[size_t(i)];
    return std::string(start + t.first, start + t.second);
}

namespace FirCoefText {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

bool readValue(const char *p, const char *end, double &value)
{
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p == '+' || *p == '-')
        return false;
    double v = 0;
    if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // A hexadecimal float; "0x" with no digits after it is the number 0.
        const auto r = std::from_chars(p + 2, end, v, std::chars_format::hex);
        if (r.ec == std::errc::result_out_of_range)
            return false;
        if (r.ec != std::errc())
            v = 0;
    } else {
        const auto r = std::from_chars(p, end, v, std::chars_format::general);
        // No number at all, or one beyond the double range.
        if (r.ec != std::errc())
            return false;
    }
    if (!std::isfinite(v))
        return false;
    value = negative ? -v : v;
    return true;
}

ParseResult parse(const char *data, std::size_t size, std::vector<double> &values)
{
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            continue;
        text.push_back(data[i]);
    }
    // The text ends at the first NUL or lone CR; a file that goes on behind
    // it is not one the console wrote, and half of it is not read.
    const std::size_t stop = text.find_first_of(std::string("\0\r", 2));
    if (stop != std::string::npos) {
        if (stop + 1 < text.size())
            return ParseResult::TextAfterEnd;
        text.resize(stop);
    }

    const FirLineSplitter lines(text, '\n');
    const int n = lines.tokenCount();
    if (n < MinLines || n > MaxLines)
        return ParseResult::LineCount;

    std::vector<double> read(size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const auto &t = lines.pair(i);
        if (t.first == t.second)
            continue;
        if (!readValue(text.data() + t.first, text.data() + t.second, read[size_t(i)]))
            return ParseResult::NotANumber;
    }
    values = std::move(read);
    return ParseResult::Ok;
}

std::string format(const double *values, int count)
{
    std::string out;
    if (count <= 0)
        return out;
    out.reserve(size_t(count) * 24);
    // The longest double in fixed notation: 309 digits, the point, 18
    // decimals and a sign.
    char buffer[340];
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out.push_back('\n');
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, values[i], std::chars_format::fixed, 18);
        out.append(buffer, r.ptr);
    }
    return out;
}

} // namespace FirCoefText
