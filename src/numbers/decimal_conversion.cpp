#include "numbers/decimal_conversion.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "numbers/big_uint.h"

namespace {

constexpr int ExponentBias = 16383;
constexpr int MaxBiasedExponent = 32767;
// Binary exponent of the last significand bit of a denormal: 2^(1 - 16383 - 63).
constexpr int DenormalQuantum = -16445;
constexpr uint64_t IntegerBit = 0x8000000000000000ull;
constexpr uint64_t DefaultNan = 0xC000000000000000ull;
// No halfway point between two 80-bit values has more significant digits
// than this, so digits past it only matter as "something non-zero".
constexpr size_t MaxExactDigits = 12000;

ExtendedBits makeBits(bool negative, int biasedExponent, uint64_t significand) {
    ExtendedBits bits;
    bits.significand = significand;
    bits.signExponent = static_cast<uint16_t>((negative ? 0x8000 : 0) | biasedExponent);
    return bits;
}

// The value digits x 10^exponent10, digits a decimal integer without leading zeros.
ExtendedBits roundDecimal(bool negative, std::string_view digits, long exponent10) {
    if (digits.empty()) return makeBits(negative, 0, 0);
    const long count = static_cast<long>(digits.size());
    // 10^(count - 1 + e) <= value < 10^(count + e); the range is 3.6e-4951 .. 1.19e+4932.
    if (count - 1 + exponent10 > 4933) return makeBits(negative, MaxBiasedExponent, IntegerBit);
    if (count + exponent10 < -4952) return makeBits(negative, 0, 0);

    BigUint num, den;
    size_t i = 0;
    const size_t firstChunk = digits.size() % 9 ? digits.size() % 9 : 9;
    for (size_t chunk = firstChunk; i < digits.size(); i += chunk, chunk = 9) {
        uint32_t part = 0;
        for (size_t j = i; j < i + chunk; ++j) part = part * 10 + static_cast<uint32_t>(digits[j] - '0');
        num.mulAdd(i == 0 ? 1 : 1000000000u, part);
    }
    num.trim();
    den.limb.push_back(1);
    // value = num / den x 2^binaryExponent, with 10^e split into 5^e x 2^e.
    const int e = static_cast<int>(exponent10);
    int binaryExponent = e;
    if (e >= 0) multiplyByPowerOf5(num, e);
    else multiplyByPowerOf5(den, -e);

    // floor(log2(num / den)).
    int t = num.bitLength() - den.bitLength();
    {
        BigUint a = num, b = den;
        if (t >= 0) b.shiftLeft(t);
        else a.shiftLeft(-t);
        if (compare(a, b) < 0) --t;
    }
    const int log2Value = t + binaryExponent;
    int quantum = log2Value - 63;
    if (quantum < DenormalQuantum) quantum = DenormalQuantum;
    const int scale = binaryExponent - quantum;
    if (scale >= 0) num.shiftLeft(scale);
    else den.shiftLeft(-scale);

    unsigned __int128 m = divide(num, den);
    num.shiftLeft(1);
    const int half = compare(num, den);
    if (half > 0 || (half == 0 && (m & 1))) ++m;
    if (m >> 64) {
        m >>= 1;
        ++quantum;
    }
    const uint64_t significand = static_cast<uint64_t>(m);
    if (!(significand & IntegerBit)) return makeBits(negative, 0, significand);   // denormal or zero
    const int biased = quantum + 63 + ExponentBias;
    if (biased >= MaxBiasedExponent) return makeBits(negative, MaxBiasedExponent, IntegerBit);
    return makeBits(negative, biased, significand);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

bool parseHex(std::string_view text, uint64_t& value) {
    if (text.empty() || text.size() > 16) return false;
    value = 0;
    for (char c : text) {
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        value = value << 4 | static_cast<uint64_t>(d);
    }
    return true;
}

bool parseRaw(std::string_view body, bool negative, ExtendedBits& out) {
    size_t colon = body.find(':');
    uint64_t signExponent, significand;
    if (colon == std::string_view::npos || !parseHex(body.substr(0, colon), signExponent) ||
        signExponent > 0xFFFF || !parseHex(body.substr(colon + 1), significand))
        return false;
    out.significand = significand;
    out.signExponent = static_cast<uint16_t>(signExponent ^ (negative ? 0x8000 : 0));
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number's significant digits: the usual few in place, a long tail (up to
// MaxExactDigits) on the heap, so a typical number costs no allocation.
class Digits {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void push_back(char c) {
        if (count_ < sizeof inPlace_) {
            inPlace_[count_++] = c;
            return;
        }
        if (long_.empty()) long_.assign(inPlace_, count_);
        long_.push_back(c);
        ++count_;
    }
    std::string_view view() const { return long_.empty() ? std::string_view(inPlace_, count_) : long_; }

private:
    char inPlace_[40];
    size_t count_ = 0;
    std::string long_;
};

}  // namespace

bool decimalToExtended(std::string_view text, ExtendedBits& out) {
    size_t p = 0;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    std::string_view rest = text.substr(p);
    if (equalsIgnoringCase(rest, "inf") || equalsIgnoringCase(rest, "infinity")) {
        out = makeBits(negative, MaxBiasedExponent, IntegerBit);
        return true;
    }
    if (equalsIgnoringCase(rest, "nan")) {
        out = makeBits(negative, MaxBiasedExponent, DefaultNan);
        return true;
    }
    if (rest.size() > 5 && equalsIgnoringCase(rest.substr(0, 4), "raw(") && rest.back() == ')')
        return parseRaw(rest.substr(4, rest.size() - 5), negative, out);

    Digits digits;                // significant digits, leading zeros dropped
    long pointShift = 0;          // value = digits x 10^(pointShift + exponent)
    bool sawDigit = false, dropped = false;
    auto take = [&](char c, bool fraction) {
        sawDigit = true;
        if (digits.empty() && c == '0') {
            if (fraction) --pointShift;
            return;
        }
        if (digits.size() < MaxExactDigits) {
            digits.push_back(c);
            if (fraction) --pointShift;
        } else {
            dropped = dropped || c != '0';
            if (!fraction) ++pointShift;
        }
    };
    for (; p < text.size() && isDigit(text[p]); ++p) take(text[p], false);
    if (p < text.size() && text[p] == '.')
        for (++p; p < text.size() && isDigit(text[p]); ++p) take(text[p], true);
    if (!sawDigit) return false;
    long exponent = 0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) negativeExponent = text[p++] == '-';
        if (p >= text.size() || !isDigit(text[p])) return false;
        for (; p < text.size() && isDigit(text[p]); ++p)
            if (exponent < 100000000) exponent = exponent * 10 + (text[p] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    if (p != text.size()) return false;
    if (dropped) {
        // A non-zero tail below every halfway point: one more digit keeps it.
        digits.push_back('1');
        --pointShift;
    }
    // Exact long double arithmetic: a significand below 2^64 times or over
    // 10^k with k <= 27 (5^27 < 2^64) is one correctly rounded operation.
    static const long double Pow10[28] = {
        1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L,
        1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    const long shift = pointShift + exponent;
    if (digits.size() <= 19 && shift >= -27 && shift <= 27) {
        uint64_t n = 0;
        for (char c : digits.view()) n = n * 10 + static_cast<uint64_t>(c - '0');
        long double v = static_cast<long double>(n);
        if (shift < 0) v /= Pow10[-shift];
        else v *= Pow10[shift];
        out = extendedBits(negative ? -v : v);
        return true;
    }
    out = roundDecimal(negative, digits.view(), shift);
    return true;
}

std::string extendedToDecimal(ExtendedBits bits) {
    const bool negative = bits.signExponent & 0x8000;
    const int biased = bits.signExponent & 0x7FFF;
    const bool integerBit = bits.significand & IntegerBit;
    const char* sign = negative ? "-" : "";
    if (biased == MaxBiasedExponent && bits.significand == IntegerBit) return std::string(sign) + "inf";
    if (biased == MaxBiasedExponent && bits.significand == DefaultNan) return std::string(sign) + "nan";
    const bool canonical = biased == 0 ? !integerBit : (biased != MaxBiasedExponent && integerBit);
    char text[64];
    if (!canonical) {
        std::snprintf(text, sizeof text, "raw(%04x:%016llx)", bits.signExponent,
                      static_cast<unsigned long long>(bits.significand));
        return text;
    }
    const long double value = fromExtendedBits(bits);
    // Rounding to p + 1 digits is never farther off than rounding to p, so
    // the shortest precision that reads back is found by bisection; 21 always does.
    auto print = [&](int precision) {
        *std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, precision).ptr = 0;
    };
    auto readsBack = [&](int precision) {
        print(precision);
        ExtendedBits back;
        return decimalToExtended(text, back) && back.significand == bits.significand &&
               back.signExponent == bits.signExponent;
    };
    int low = 1, high = 21;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (readsBack(middle)) high = middle;
        else low = middle + 1;
    }
    print(low);
    return text;
}

std::string extendedToWrittenDecimal(ExtendedBits bits) {
    const std::string text = extendedToDecimal(bits);
    const size_t e = text.find('e');
    if (e == std::string::npos || text.find('(') != std::string::npos) return text;
    const int exponent = std::atoi(text.c_str() + e + 1);
    if (exponent < -5 || exponent > 20) return text;
    const bool negative = text[0] == '-';
    std::string digits;
    for (size_t i = negative; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    const int n = static_cast<int>(digits.size()), point = exponent + 1;   // digits before the point
    std::string written = negative ? "-" : "";
    if (point >= n) written += digits + std::string(static_cast<size_t>(point - n), '0');
    else if (point <= 0) written += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    else written += digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    return written;
}
