/*
 * Checks how FIR coefficient text is split into lines, parsed into doubles and written back. The
 * data rows build whole files in memory, and the tests hand them to FirLineSplitter or to the
 * FirCoefText functions and compare values and result codes. The last test joins both directions
 * by parsing what format wrote. Line counts are the central rule: 257 to 513 lines are taken, and
 * an empty last line counts as one.
 */
#include "fircoeftext.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// n lines of `value`, joined by `separator`, with `tail` after the last.
std::string lines(int n, const std::string &tail = std::string(), const std::string &value = "0.5",
                  const std::string &separator = "\n")
{
    // With n at zero the result is just the tail. The separator goes between values only, so a
    // final line end has to be passed as the tail.
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out += separator;
        out += value;
    }
    return out + tail;
}

std::vector<std::string> tokens(const FirLineSplitter &s)
{
    std::vector<std::string> out;
    for (int i = 0; i < s.tokenCount(); ++i)
        out.push_back(s.token(i));
    return out;
}

} // namespace

// Qt Test keeps row values in QVariant-style storage, so both types must be declared as metatypes
// before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(FirCoefText::ParseResult)

// The coefficient text files: the splitter, the files the import takes or
// refuses, one line's value, and the export's text read back.
class tst_FirCoefText : public QObject
{
    Q_OBJECT

private slots:
    void splitter_data();
    void splitter();
    void files_data();
    void files();
    void refusedFileLeavesTheValues();
    void lineValue_data();
    void lineValue();
    void format_data();
    void format();
    void exportReadsBackExactly_data();
    void exportReadsBackExactly();
};

void tst_FirCoefText::splitter_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty text") << std::string() << QStringList{};
    QTest::newRow("one line") << std::string("a") << QStringList{"a"};
    QTest::newRow("a LF b") << std::string("a\nb") << QStringList{"a", "b"};
    // A delimiter at the very end opens one more, empty token, whereas empty text gives no token
    // at all.
    QTest::newRow("a LF b LF") << std::string("a\nb\n") << QStringList{"a", "b", ""};
    QTest::newRow("empty line between") << std::string("a\n\nb") << QStringList{"a", "", "b"};
    // The CR cuts off the rest of the text, including the later LF, so c and d never appear.
    QTest::newRow("a CR ends the text") << std::string("a\nb\rc\nd") << QStringList{"a", "b"};
    // Once, not twice, when the CR comes right after the delimiter.
    QTest::newRow("CR after the last LF") << std::string("a\nb\n\r") << QStringList{"a", "b", ""};
}

void tst_FirCoefText::splitter()
{
    QFETCH(std::string, text);
    QFETCH(QStringList, expected);
    // The rows use QStringList for short literals; the splitter returns std::string, so the
    // expectation is converted before comparing.
    std::vector<std::string> want;
    for (const QString &e : expected)
        want.push_back(e.toStdString());
    QCOMPARE(tokens(FirLineSplitter(text, '\n')), want);
    // The three constructors must agree. This one gets no length, which works because no row
    // contains a NUL.
    QCOMPARE(tokens(FirLineSplitter(text.c_str(), '\n')), want);
    QCOMPARE(tokens(FirLineSplitter(text.data(), text.data() + text.size(), '\n')), want);
}

void tst_FirCoefText::files_data()
{
    using R = FirCoefText::ParseResult;
    QTest::addColumn<std::string>("file");
    QTest::addColumn<R>("result");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("last");

    // 257 is the smallest count taken; the row with 256 lines is refused.
    QTest::newRow("257 values, no final LF") << lines(257) << R::Ok << 257 << 0.5;
    // The final LF adds an empty 258th line, which reads as 0.0. That is why the last value
    // differs from 0.5.
    QTest::newRow("257 values and a final LF") << lines(257, "\n") << R::Ok << 258 << 0.0;
    QTest::newRow("513 values") << lines(513) << R::Ok << 513 << 0.5;
    QTest::newRow("512 lines the old export wrote") << lines(512, "\n") << R::Ok << 513 << 0.0;
    // CR LF has to work as a line end here, although a CR ends the text in the splitter's own
    // rows.
    QTest::newRow("CR LF line ends") << lines(257, "\r\n", "0.5", "\r\n") << R::Ok << 258 << 0.0;
    QTest::newRow("csv, first column counts") << lines(257, "", "0.5,0.25") << R::Ok << 257 << 0.5;
    // The length argument is needed: built from the literal alone, the string would stop at the
    // NUL and be empty.
    QTest::newRow("NUL at the very end") << lines(257, std::string("\0", 1)) << R::Ok << 257 << 0.5;
    QTest::newRow("lone CR at the very end") << lines(257, "\r") << R::Ok << 257 << 0.5;

    QTest::newRow("256 lines") << lines(256) << R::LineCount << 0 << 0.0;
    QTest::newRow("514 lines") << lines(514) << R::LineCount << 0 << 0.0;
    QTest::newRow("empty file") << std::string() << R::LineCount << 0 << 0.0;
    // Text after the first CR is reported ahead of the line count, which would otherwise be far
    // too low. The same order shows in the row with a NUL after 100 lines.
    QTest::newRow("classic CR line ends") << lines(300, "\r", "0.5", "\r") << R::TextAfterEnd << 0 << 0.0;
    QTest::newRow("text after a NUL") << lines(257, std::string("\0junk", 5)) << R::TextAfterEnd << 0 << 0.0;
    QTest::newRow("NUL in the middle") << lines(100) + std::string("\0", 1) + lines(300) << R::TextAfterEnd << 0
                                       << 0.0;
    // The file has 100 + 1 + 200 = 301 lines, inside the allowed range, so the bad line alone
    // causes the refusal. The next four rows are built the same way.
    QTest::newRow("a word") << lines(100) + "\nabc\n" + lines(200) << R::NotANumber << 0 << 0.0;
    // A line of blanks is refused, while an empty last line reads as 0.0.
    QTest::newRow("white space only") << lines(100) + "\n  \n" + lines(200) << R::NotANumber << 0 << 0.0;
    QTest::newRow("nan") << lines(100) + "\nnan\n" + lines(200) << R::NotANumber << 0 << 0.0;
    QTest::newRow("infinity") << lines(100) + "\n-inf\n" + lines(200) << R::NotANumber << 0 << 0.0;
    // The number overflows to infinity when converted, so it is refused like a written infinity.
    QTest::newRow("beyond the double range") << lines(100) + "\n1e999\n" + lines(200) << R::NotANumber << 0 << 0.0;
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + lines(300) << R::NotANumber << 0 << 0.0;
}

void tst_FirCoefText::files()
{
    using R = FirCoefText::ParseResult;
    QFETCH(std::string, file);
    QFETCH(R, result);
    QFETCH(int, count);
    QFETCH(double, last);

    std::vector<double> values;
    QCOMPARE(FirCoefText::parse(file.data(), file.size(), values), result);
    QCOMPARE(int(values.size()), count);
    // A refused file leaves the vector empty, and front() and back() must not be called on it.
    if (count > 0) {
        QCOMPARE(values.front(), 0.5);
        QCOMPARE(values.back(), last);
    }
}

void tst_FirCoefText::refusedFileLeavesTheValues()
{
    std::vector<double> values{1.0, 2.0};
    // 300 good lines come before the bad one, so values written straight into the caller's vector
    // would show up here.
    const std::string file = lines(300) + "\nx";
    QCOMPARE(FirCoefText::parse(file.data(), file.size(), values), FirCoefText::ParseResult::NotANumber);
    QCOMPARE(values, (std::vector<double>{1.0, 2.0}));
}

void tst_FirCoefText::lineValue_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("value");

    QTest::newRow("plain") << QByteArray("0.125") << true << 0.125;
    QTest::newRow("leading blanks") << QByteArray(" \t-0.25") << true << -0.25;
    QTest::newRow("plus sign") << QByteArray("+2") << true << 2.0;
    QTest::newRow("exponent") << QByteArray("1.5e-3") << true << 0.0015;
    // Reading stops at the first character that cannot continue the number and still succeeds:
    // "0,5" gives 0, not 0.5. The csv files rely on this to take their first column.
    QTest::newRow("decimal comma stops at the comma") << QByteArray("0,5") << true << 0.0;
    QTest::newRow("value then text") << QByteArray("1000Hz") << true << 1000.0;
    QTest::newRow("point first") << QByteArray(".5") << true << 0.5;
    // Hexadecimal notation with a binary exponent: 1 times 2 to the power -3 is 0.125.
    QTest::newRow("hexadecimal") << QByteArray("0x1p-3") << true << 0.125;
    QTest::newRow("two signs") << QByteArray("+-1") << false << 0.0;
    QTest::newRow("sign alone") << QByteArray("-") << false << 0.0;
    QTest::newRow("text") << QByteArray("x1") << false << 0.0;
    QTest::newRow("nan") << QByteArray("NaN") << false << 0.0;
}

void tst_FirCoefText::lineValue()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, read);
    QFETCH(double, value);
    // A value that no row expects, so a failed read that still writes to its output is noticed.
    double v = -99;
    QCOMPARE(FirCoefText::readValue(line.constData(), line.constData() + line.size(), v), read);
    QCOMPARE(v, read ? value : -99.0);
}

void tst_FirCoefText::format_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("one value") << QVector<double>{0.25} << QByteArray("0.250000000000000000");
    // The exact double, correctly rounded to 18 decimals.
    QTest::newRow("0.1") << QVector<double>{0.1} << QByteArray("0.100000000000000006");
    // The missing final LF matters for reading back: with one, an export of 513 values would have
    // 514 lines and be refused.
    QTest::newRow("negative, LF between, none after")
        << QVector<double>{-1.5, 2.0} << QByteArray("-1.500000000000000000\n2.000000000000000000");
    QTest::newRow("none") << QVector<double>{} << QByteArray();
}

void tst_FirCoefText::format()
{
    QFETCH(QVector<double>, values);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(FirCoefText::format(values.constData(), values.size())), text);
}

void tst_FirCoefText::exportReadsBackExactly_data()
{
    // The two ends of the accepted range, where one line too few or too many would make the import
    // fail.
    QTest::addColumn<int>("count");
    QTest::newRow("257 taps") << 257;
    QTest::newRow("513 taps") << 513;
}

void tst_FirCoefText::exportReadsBackExactly()
{
    QFETCH(int, count);
    std::vector<double> h(static_cast<size_t>(count));
    // A decaying sine with the sign flipped on every third tap, which gives both signs and ever
    // smaller sizes. Small taps keep fewer significant digits in 18 fixed decimals.
    for (int i = 0; i < count; ++i)
        h[size_t(i)] = std::sin(0.37 * i) / (1.0 + i) * (i % 3 == 0 ? -1 : 1);
    const std::string text = FirCoefText::format(h.data(), count);
    std::vector<double> read;
    QCOMPARE(FirCoefText::parse(text.data(), text.size(), read), FirCoefText::ParseResult::Ok);
    QCOMPARE(int(read.size()), count);
    for (int i = 0; i < count; ++i) {
        // What was written is what is read: 18 decimals, then the nearest double.
        const double hi = h[size_t(i)];
        // 5e-19 is half a unit of the 18th decimal, the most that writing can lose; the relative
        // term covers the rounding to a double on reading.
        QVERIFY(std::abs(read[size_t(i)] - hi) <= 5e-19 + std::abs(hi) * std::numeric_limits<double>::epsilon());
        // The values must also agree once narrowed to float, within the relative tolerance
        // QCOMPARE uses for floats.
        QCOMPARE(float(read[size_t(i)]), float(h[size_t(i)]));
    }
}

QTEST_APPLESS_MAIN(tst_FirCoefText)
#include "tst_fircoeftext.moc"
