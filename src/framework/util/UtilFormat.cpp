/*
 * Turns amounts, countdowns, ratios and byte counts into the short texts shown to the player. Each
 * formatter first settles the special inputs, then picks a unit by size, scales the value to it
 * and appends the suffix. The suffixes come from constant tables built at compile time, so the
 * formatters share no changing state and can be called in any order.
 */
#include "framework/util/Util.h"

#include "framework/persist/DoubleText.h"
#include "framework/util/DecimalNumber.h"
#include "framework/util/Rounding.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kFirstSuffixedAmount = 1000.0;

// Two-letter suffixes, run by run: the first letter of each run of 26, the second running a–z.
constexpr std::array<char, 6> kSymbolRunLetters = {'a', 'b', 'c', 'd', 'f', 'g'};
constexpr int kLettersPerRun = 26;
constexpr std::array<std::string_view, 5> kNamedSymbols = {"", "K", "M", "B", "T"};

using SymbolText = std::array<char, 2>;
constexpr std::array<SymbolText, kSymbolRunLetters.size() * kLettersPerRun> MakeLetterSymbols() {
    std::array<SymbolText, kSymbolRunLetters.size() * kLettersPerRun> symbols{};
    for (std::size_t run = 0; run < kSymbolRunLetters.size(); ++run) {
        for (int letter = 0; letter < kLettersPerRun; ++letter) {
            symbols[run * kLettersPerRun + static_cast<std::size_t>(letter)] = {kSymbolRunLetters[run],
                                                                                static_cast<char>('a' + letter)};
        }
    }
    return symbols;
}
constexpr auto kLetterSymbols = MakeLetterSymbols();
// Five named symbols plus 6 runs of 26 letter pairs make 161; a new run or name must also change
// the constant in the header.
static_assert(kNamedSymbols.size() + kLetterSymbols.size() == Util::kShortStrSymbolCount);

constexpr std::array<std::string_view, Util::kByteSizeSuffixCount> kByteSizeSuffixes = {" B",  " KB", " MB",
                                                                                       " GB", " TB", " PB"};

// Double text as shown to the player: a zero never reads "-0".
std::string ShownDoubleText(double value) { return Tansy::DoubleToText(value == 0.0 ? 0.0 : value); }

std::string TwoDigits(std::int64_t value) { return fmt::format("{:02}", value); }

} // namespace

std::string_view Util::ShortStrSymbol(int k) {
    if (k < 0 || k >= kShortStrSymbolCount) return {};
    if (k < static_cast<int>(kNamedSymbols.size())) return kNamedSymbols[static_cast<std::size_t>(k)];
    // The letter pairs follow the named symbols: k = 5 is entry 0, "aa", and k = 109 is entry 104,
    // "fa".
    const SymbolText& symbol = kLetterSymbols[static_cast<std::size_t>(k) - kNamedSymbols.size()];
    // The view covers exactly two characters with no terminator after them; it stays valid because
    // the table has static storage.
    return std::string_view(symbol.data(), symbol.size());
}

std::string_view Util::ByteSizeSuffix(int i) {
    if (i < 0 || i >= kByteSizeSuffixCount) return {};
    return kByteSizeSuffixes[static_cast<std::size_t>(i)];
}

std::string Util::ShortStr(double num, bool showDecimal) {
    if (std::isinf(num)) return "inf";
    if (std::isnan(num)) return ShownDoubleText(num);
    // Negative amounts and zero leave here, which keeps them away from the logarithm below.
    if (num < kFirstSuffixedAmount) {
        if (showDecimal) return ShownDoubleText(RoundHalfEven(num * 100.0) / 100.0);
        return ShownDoubleText(std::ceil(num));
    }
    // Example: 12345 has exponent 4, so k is 1 and one decimal is kept; 12.345 is rounded to 12.3
    // and the text is "12.3K".
    const int exponent = static_cast<int>(std::log10(num));  // 3 .. 308 for finite amounts
    const int k = exponent / 3;
    // Digits to keep after the point so that three significant digits remain: 2, 1 or 0.
    const int decimals = 2 - (exponent - 3 * k);
    const double scaled = num / std::pow(10.0, 3 * k);
    const double decimalScale = std::pow(10.0, decimals);
    const double shown = RoundHalfEven(scaled * decimalScale) / decimalScale;
    return ShownDoubleText(shown) + std::string(ShortStrSymbol(k));
}

std::string Util::GetTimeDesc(float second, bool containZero) {
    if (second == 0.0f && !containZero) return "--:--";
    constexpr float kLongest = static_cast<float>(std::numeric_limits<std::int32_t>::max());
    std::int64_t s = 0;
    // As a float the limit rounds up to 2^31. Capping before the cast keeps huge and infinite
    // times out of the integer conversion, and NaN fails both comparisons, so s stays 0.
    if (second >= kLongest) {
        s = std::numeric_limits<std::int32_t>::max();
    } else if (second > 0.0f) {
        s = static_cast<std::int64_t>(second);
    }
    const std::string mm = TwoDigits(s % 3600 / 60);
    const std::string ss = TwoDigits(s % 60);
    if (s < 3600) return mm + ":" + ss;
    if (s < 86400) return fmt::format("{}:{}:{}", s / 3600, mm, ss);
    const std::int64_t days = s / 86400;
    // Hours are what remains after whole days: 90061 seconds are 25 hours, less 24 for the one
    // day, giving "1D 1:01:01".
    return fmt::format("{}D {}:{}:{}", days, s / 3600 - 24 * days, mm, ss);
}

std::string Util::PercentStr(double num) { return ShownDoubleText(RoundHalfEven(num * 100.0)) + "%"; }

std::string Util::BytesToReadableValue(std::int64_t number) {
    const double bytes = static_cast<double>(number);
    double unit = 1.0;
    for (int i = 0; i < kByteSizeSuffixCount; ++i) {
        // A negative count passes this test at once, so it is shown in plain bytes whatever its
        // size.
        if (bytes / (unit * 1024.0) < 1.0) {
            return DecimalNumber::FromDouble(bytes / unit, 15).ToFixed(2, true) + std::string(ByteSizeSuffix(i));
        }
        unit *= 1024.0;
    }
    return fmt::format("{}", number);
}
