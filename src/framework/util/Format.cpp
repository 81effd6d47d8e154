/*
 * Expands composite text such as "{0,8:F1}" into a finished string. FormatList scans the composite
 * once from left to right, copying literal text and handing each opening brace to
 * ParsePlaceholder, which splits it into index, alignment and format. FormatOne then picks a
 * formatter by the argument's kind, and AppendAligned pads the result into the output. Decimal
 * forms of numbers go through DecimalNumber, while hexadecimal and plain integer digits are
 * printed directly. Faults travel back as nullopt or a problem text, and FormatList gathers them
 * into one log line per call.
 */
#include "framework/util/Format.h"

#include "engine/core/Log.h"
#include "framework/util/DecimalNumber.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Indexes and alignments at or above this are refused, so a typo cannot ask for a gigabyte.
constexpr std::size_t kIndexLimit = 1000000;
constexpr int kAlignmentLimit = 1000000;

constexpr int kDoubleDigits = 15;
// 17 and 9 significant digits are enough to tell any double or float from its neighbours, but they
// expose binary noise: 0.1 shows as 0.10000000000000001 at 17 digits and as 0.1 at 15.
constexpr int kDoubleRoundTripDigits = 17;
constexpr int kFloatDigits = 7;
constexpr int kFloatRoundTripDigits = 9;
constexpr int kInt64Digits = 20;  // every digit of any 64-bit integer
constexpr int kDefaultFixedDecimals = 2;
constexpr int kDefaultExponentDecimals = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A standard format: one letter and an optional precision of up to two digits.
struct StandardFormat {
    // The case is kept because it chooses between "e" and "E" and between "x" and "X" in the
    // output.
    char letter = 0;     // as written; 0 when there is no format at all
    int precision = -1;  // -1 when not given
};

// An empty format succeeds with letter 0, while nullopt means the text is malformed. "F12" gives
// letter F and precision 1, then 1 * 10 + 2 = 12; the two-digit cap keeps the precision within
// 0..99.
std::optional<StandardFormat> ParseStandardFormat(std::string_view format) {
    StandardFormat standard;
    if (format.empty()) return standard;
    const char letter = format.front();
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
    standard.letter = letter;
    const std::string_view digits = format.substr(1);
    if (digits.size() > 2) return std::nullopt;
    if (!digits.empty()) {
        standard.precision = 0;
        for (char c : digits) {
            if (!IsDigit(c)) return std::nullopt;
            standard.precision = standard.precision * 10 + (c - '0');
        }
    }
    return standard;
}

int PrecisionOr(const StandardFormat& standard, int fallback) {
    return standard.precision >= 0 ? standard.precision : fallback;
}

// F, N, P, E and G on a number already reduced to its significant digits; nullopt for other
// letters. `generalDigits` is the precision of G without one.
std::optional<std::string> FormatDecimal(DecimalNumber number, const StandardFormat& standard, int generalDigits) {
    switch (ToUpper(standard.letter)) {
    case 'F': return number.ToFixed(PrecisionOr(standard, kDefaultFixedDecimals), false);
    case 'N': return number.ToFixed(PrecisionOr(standard, kDefaultFixedDecimals), true);
    case 'P':
        // The shift comes before the rounding, so the decimals count places of the percentage:
        // 0.1234 with P1 becomes 12.34 and then "12.3%". `number` is a by-value copy, so the
        // caller's number does not move.
        number.ShiftPoint(2);
        return number.ToFixed(PrecisionOr(standard, kDefaultFixedDecimals), true) + "%";
    case 'E': {
        const char exponentLetter = standard.letter == 'e' ? 'e' : 'E';
        return number.ToExponential(PrecisionOr(standard, kDefaultExponentDecimals), exponentLetter);
    }
    case 'G': {
        // G0 is treated like G without a precision.
        const int precision = standard.precision > 0 ? standard.precision : generalDigits;
        return number.ToGeneral(precision, standard.letter == 'g' ? 'e' : 'E');
    }
    default: return std::nullopt;
    }
}

// Doubles and floats. Values are reduced to 15 (float: 7) significant digits before any
// rounding, except where a form asks for more digits than that.
std::optional<std::string> FormatFloating(double value, bool isFloat, const StandardFormat& standard) {
    const char letter = standard.letter == 0 ? 'G' : ToUpper(standard.letter);
    // The letter is checked before the value, so an unsupported format is refused for NaN and the
    // infinities too.
    if (letter != 'F' && letter != 'N' && letter != 'P' && letter != 'E' && letter != 'G' && letter != 'R') {
        return std::nullopt;
    }
    // These returns must stay ahead of every FromDouble call, which requires a finite value.
    // Letter and precision have no effect on these texts.
    if (std::isnan(value)) return std::string("NaN");
    if (std::isinf(value)) return std::string(value > 0 ? "Infinity" : "-Infinity");

    const int baseDigits = isFloat ? kFloatDigits : kDoubleDigits;
    const int moreDigits = isFloat ? kFloatRoundTripDigits : kDoubleRoundTripDigits;
    // A precision given with R is ignored. For 0.1 + 0.2 the 15-digit text "0.3" reads back as a
    // different double, so the 17-digit "0.30000000000000004" is returned.
    if (letter == 'R') {
        // The shorter form when it reads back to the same value, else the full one.
        const std::string shortText = DecimalNumber::FromDouble(value, baseDigits).ToGeneral(baseDigits, 'E');
        bool readsBack = false;
        if (isFloat) {
            // The text has to be parsed as a float: "0.1" read as a double differs from 0.1f
            // widened to double, and the short form would then be rejected.
            float parsed = 0;
            std::from_chars(shortText.data(), shortText.data() + shortText.size(), parsed);
            readsBack = parsed == static_cast<float>(value);
        } else {
            double parsed = 0;
            // A short text that rounds up past the largest double is out of range for from_chars,
            // which leaves `parsed` at 0. The comparison then fails and the full form is used.
            std::from_chars(shortText.data(), shortText.data() + shortText.size(), parsed);
            readsBack = parsed == value;
        }
        if (readsBack) return shortText;
        return DecimalNumber::FromDouble(value, moreDigits).ToGeneral(moreDigits, 'E');
    }
    int digits = baseDigits;
    // The precision of E excludes the digit before the point, so E15 already needs 16 significant
    // digits, hence ">=" here and ">" for G.
    if (letter == 'E' && standard.precision >= baseDigits) digits = moreDigits;
    if (letter == 'G' && standard.precision > baseDigits) digits = moreDigits;
    StandardFormat general = standard;
    // FormatDecimal switches on the letter and would refuse 0, so a missing format is turned into
    // G first.
    if (standard.letter == 0) general.letter = 'G';
    return FormatDecimal(DecimalNumber::FromDouble(value, digits), general, baseDigits);
}

// `bits` may arrive sign-extended to 64 bits; the mask cuts it to the type's own width, so a
// 16-bit -1 prints as FFFF. The 64-bit case skips the mask because shifting a 64-bit value by 64
// is undefined. `minDigits` pads with zeros and never shortens.
std::string HexText(std::uint64_t bits, int typeBits, bool lowerCase, int minDigits) {
    if (typeBits < 64) bits &= (std::uint64_t{1} << typeBits) - 1;
    return lowerCase ? fmt::format("{:0{}x}", bits, minDigits) : fmt::format("{:0{}X}", bits, minDigits);
}

std::optional<std::string> FormatInteger(const FormatArg& arg, const StandardFormat& standard) {
    const bool negative = arg.IsSigned() && arg.SignedValue() < 0;
    // The magnitude as unsigned, which also holds the lowest 64-bit value.
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - arg.UnsignedValue() : arg.UnsignedValue();
    const char letter = standard.letter == 0 ? 'G' : ToUpper(standard.letter);
    // The sign is written apart from the padded magnitude, so D5 of -42 gives "-00042", with five
    // digits after the sign. The max turns a missing precision (-1) into a width of 1, since fmt
    // rejects a negative width.
    if (letter == 'D' || (letter == 'G' && standard.precision <= 0)) {
        return fmt::format("{}{:0{}}", negative ? "-" : "", magnitude, std::max(standard.precision, 1));
    }
    if (letter == 'X') {
        // Hexadecimal uses the raw bits, not the magnitude, so a 32-bit -1 prints as FFFFFFFF.
        return HexText(arg.UnsignedValue(), arg.Bits(), standard.letter == 'x', std::max(standard.precision, 1));
    }
    return FormatDecimal(DecimalNumber::FromInteger(magnitude, negative), standard, kInt64Digits);
}

std::optional<std::string> FormatEnum(const FormatArg& arg, const StandardFormat& standard) {
    // Enumerators take a bare letter only, so even "X8" is refused; X pads to the full width of
    // the type by itself, giving "00000002" for 2 in a 32-bit enumeration.
    if (standard.precision >= 0) return std::nullopt;
    switch (ToUpper(standard.letter)) {
    case 0:
    case 'G':
    case 'F': return std::string(arg.Text());
    case 'D': return arg.IsSigned() ? fmt::format("{}", arg.SignedValue()) : fmt::format("{}", arg.UnsignedValue());
    case 'X': return HexText(arg.UnsignedValue(), arg.Bits(), standard.letter == 'x', arg.Bits() / 4);
    default: return std::nullopt;
    }
}

// The text of one argument, or nullopt when the format does not apply to it.
std::optional<std::string> FormatOne(const FormatArg& arg, std::string_view format) {
    using Kind = FormatArg::Kind;
    // These kinds return before the format is parsed, so even a malformed format on them is not
    // reported.
    switch (arg.GetKind()) {
    case Kind::Text:
    case Kind::Char: return std::string(arg.Text());
    case Kind::Bool: return std::string(arg.BoolValue() ? "True" : "False");
    default: break;
    }
    const std::optional<StandardFormat> standard = ParseStandardFormat(format);
    if (!standard) return std::nullopt;
    switch (arg.GetKind()) {
    case Kind::Signed:
    case Kind::Unsigned: return FormatInteger(arg, *standard);
    case Kind::Double: return FormatFloating(arg.DoubleValue(), false, *standard);
    case Kind::Float: return FormatFloating(arg.DoubleValue(), true, *standard);
    case Kind::Enum: return FormatEnum(arg, *standard);
    default: return std::nullopt;
    }
}

// ParsePlaceholder accumulates digits and characters onto these fields, so each placeholder needs
// a fresh object.
struct Placeholder {
    std::size_t index = 0;
    int alignment = 0;
    std::string format;
};

// Where the text after a broken placeholder resumes: after the next "}" at or after `from`.
std::size_t SkipPastClosingBrace(std::string_view composite, std::size_t from) {
    const std::size_t close = composite.find('}', from);
    // npos is passed on unchanged because npos + 1 wraps to 0, which would send the scan back to
    // the start of the composite.
    return close == std::string_view::npos ? close : close + 1;
}

// Reads the placeholder opening at composite[start] ("{"). Returns the position after it, or
// npos when no "}" closes it. A syntax fault is described in `problem`.
std::size_t ParsePlaceholder(std::string_view composite, std::size_t start, Placeholder& out, std::string& problem) {
    const std::size_t size = composite.size();
    std::size_t i = start + 1;
    auto skipBlanks = [&] {
        while (i < size && composite[i] == ' ') ++i;
    };

    if (i >= size) return std::string_view::npos;
    if (!IsDigit(composite[i])) {
        problem = "no argument index";
        return SkipPastClosingBrace(composite, i);
    }
    for (; i < size && IsDigit(composite[i]); ++i) {
        out.index = out.index * 10 + static_cast<std::size_t>(composite[i] - '0');
        // Checking after every digit keeps the value below the limit before the next
        // multiplication, so a long run of digits cannot overflow. The alignment loop relies on
        // the same step to stay within int.
        if (out.index >= kIndexLimit) {
            problem = "argument index too large";
            return SkipPastClosingBrace(composite, i);
        }
    }
    skipBlanks();
    if (i < size && composite[i] == ',') {
        ++i;
        skipBlanks();
        // The sign is only remembered here and applied after the digits, so the limit check works
        // on a non-negative number.
        const bool leftAligned = i < size && composite[i] == '-';
        if (leftAligned) ++i;
        if (i >= size || !IsDigit(composite[i])) {
            problem = "no alignment width after \",\"";
            return SkipPastClosingBrace(composite, i);
        }
        for (; i < size && IsDigit(composite[i]); ++i) {
            out.alignment = out.alignment * 10 + (composite[i] - '0');
            if (out.alignment >= kAlignmentLimit) {
                problem = "alignment too large";
                return SkipPastClosingBrace(composite, i);
            }
        }
        if (leftAligned) out.alignment = -out.alignment;
        skipBlanks();
    }
    if (i < size && composite[i] == ':') {
        // The format runs to the closing brace; doubled braces inside it are literal.
        for (++i; i < size; ++i) {
            const char c = composite[i];
            // The doubled brace is tested before the closing one, so in "{0:F1}}}" the first two
            // braces become a literal "}" and the third closes. The format is then "F1}", which
            // numbers refuse.
            if ((c == '}' || c == '{') && i + 1 < size && composite[i + 1] == c) {
                out.format.push_back(c);
                ++i;
            } else if (c == '}') {
                // `i` stays on the closing brace, which the check after the loop expects to find.
                break;
            } else if (c == '{') {
                problem = "\"{\" inside the format";
                return SkipPastClosingBrace(composite, i);
            } else {
                out.format.push_back(c);
            }
        }
    }
    if (i >= size) return std::string_view::npos;
    if (composite[i] != '}') {
        problem = "unexpected text";
        return SkipPastClosingBrace(composite, i);
    }
    return i + 1;
}

// Width is counted in bytes of `text`, and text already that long is appended uncut. "2.3" with
// alignment 6 gets three blanks in front, and with -6 three behind.
void AppendAligned(std::string& out, const std::string& text, int alignment) {
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    const std::size_t padding = text.size() < width ? width - text.size() : 0;
    if (alignment > 0) out.append(padding, ' ');
    out += text;
    if (alignment < 0) out.append(padding, ' ');
}

} // namespace

std::string FormatList(std::string_view composite, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(composite.size() + 16 * args.size());
    std::vector<std::string> problems;
    const std::size_t size = composite.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = composite[i];
        // Doubled braces are consumed before a placeholder can start, so "{{0}}" comes out as
        // "{0}" with no argument filled in.
        if ((c == '{' || c == '}') && i + 1 < size && composite[i + 1] == c) {
            out.push_back(c);
            i += 2;
            continue;
        }
        if (c == '}') {
            problems.push_back(fmt::format("unmatched \"}}\" at {}", i));
            out.push_back(c);
            ++i;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }

        Placeholder placeholder;
        std::string problem;
        const std::size_t end = ParsePlaceholder(composite, i, placeholder, problem);
        // Everything from the brace on is copied as it stands and the scan ends, so later
        // placeholders in that remainder are not filled.
        if (end == std::string_view::npos) {
            problems.push_back(fmt::format("unclosed \"{{\" at {}", i));
            out.append(composite.substr(i));
            break;
        }
        const std::string_view raw = composite.substr(i, end - i);
        // Advancing before the fault handling lets the `continue` below resume after the
        // placeholder; otherwise the same brace would be read forever.
        i = end;
        // This check guards the access to `args` below, which runs only while `problem` is empty.
        if (problem.empty() && placeholder.index >= args.size()) {
            problem = fmt::format("argument index {} out of range ({} arguments)", placeholder.index, args.size());
        }
        std::optional<std::string> text;
        if (problem.empty()) {
            text = FormatOne(args[placeholder.index], placeholder.format);
            if (!text) {
                problem = fmt::format("format \"{}\" does not apply to argument {}", placeholder.format,
                                      placeholder.index);
            }
        }
        if (!problem.empty()) {
            problems.push_back(fmt::format("{}: {}", raw, problem));
            // The raw text goes in without alignment, even when the placeholder asked for one.
            out.append(raw);
            continue;
        }
        // `text` holds a value here, because a nullopt from FormatOne has set `problem` and left
        // through the branch above.
        AppendAligned(out, *text, placeholder.alignment);
    }
    if (!problems.empty()) {
        engine::Log::Error(fmt::format("Format error in \"{}\": {}", composite, fmt::join(problems, "; ")));
    }
    return out;
}
