#include "numbers/decimal_conversion.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using U128 = unsigned __int128;

// Oracle: decimal numbers as base-10^9 limbs times a power of ten, so every
// 80-bit value and every midpoint between two of them is held exactly.
struct Decimal {
    std::vector<uint32_t> limb;   // least significant first
    long exponent = 0;            // value = limbs x 10^exponent

    void multiply(uint32_t f) {
        uint64_t carry = 0;
        for (uint32_t& l : limb) {
            uint64_t t = uint64_t(l) * f + carry;
            l = uint32_t(t % 1000000000u);
            carry = t / 1000000000u;
        }
        while (carry) {
            limb.push_back(uint32_t(carry % 1000000000u));
            carry /= 1000000000u;
        }
    }
    // x 10^k: whole limbs of 10^9 first.
    void scaleByTen(long k) {
        limb.insert(limb.begin(), size_t(k / 9), 0u);
        for (k %= 9; k > 0; --k) multiply(10);
    }
    void multiplyPower(uint32_t base, long times) {
        const uint32_t chunk = base == 2 ? 1u << 29 : 1220703125u;   // 2^29, 5^13
        const long per = base == 2 ? 29 : 13;
        for (; times >= per; times -= per) multiply(chunk);
        for (; times > 0; --times) multiply(base);
    }
};

Decimal fromText(const std::string& digits, long exponent) {
    Decimal d;
    d.limb.push_back(0);
    for (char c : digits) {
        d.multiply(10);
        d.limb[0] += uint32_t(c - '0');   // no carry: limb 0 was a multiple of 10
    }
    d.exponent = exponent;
    return d;
}

// odd x 2^k exactly, as odd x 5^-k x 10^k when k < 0.
Decimal binary(unsigned __int128 odd, long k) {
    Decimal d;
    for (; odd; odd /= 1000000000u) d.limb.push_back(uint32_t(odd % 1000000000u));
    if (k >= 0) d.multiplyPower(2, k);
    else {
        d.multiplyPower(5, -k);
        d.exponent = k;
    }
    return d;
}

int compare(Decimal a, Decimal b) {
    // Bring both to the smaller exponent.
    if (a.exponent > b.exponent) a.scaleByTen(a.exponent - b.exponent), a.exponent = b.exponent;
    if (b.exponent > a.exponent) b.scaleByTen(b.exponent - a.exponent), b.exponent = a.exponent;
    while (!a.limb.empty() && a.limb.back() == 0) a.limb.pop_back();
    while (!b.limb.empty() && b.limb.back() == 0) b.limb.pop_back();
    if (a.limb.size() != b.limb.size()) return a.limb.size() < b.limb.size() ? -1 : 1;
    for (size_t i = a.limb.size(); i-- > 0;)
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

// Empty when `bits` is the correctly rounded value of digits x 10^exponent
// (a non-negative text), otherwise what is wrong.
std::string roundingFault(const std::string& digits, long exponent, ExtendedBits bits) {
    const Decimal value = fromText(digits, exponent);
    const int biased = bits.signExponent & 0x7FFF;
    const unsigned __int128 top = U128(1) << 64;
    if (biased == 0x7FFF) {
        if (bits.significand != 0x8000000000000000ull) return "not an infinity";
        // Past the midpoint between the largest finite value and 2^16384 (ties go up, to even).
        return compare(value, binary(2 * top - 1, 16383 - 63 - 1)) >= 0 ? "" : "infinity below the range";
    }
    const uint64_t m = bits.significand;
    const long q = biased == 0 ? -16445 : biased - 16383 - 63;
    if (biased != 0 && !(m >> 63)) return "unnormal result";
    const bool even = (m & 1) == 0;
    const int up = compare(value, binary(2 * U128(m) + 1, q - 1));
    if (up > 0 || (up == 0 && !even)) return "below the value by more than half a unit";
    if (m == 0) return "";
    const int down = (m == 0x8000000000000000ull && biased > 1)
                         ? compare(value, binary(2 * top - 1, q - 2))
                         : compare(value, binary(2 * U128(m) - 1, q - 1));
    if (down < 0 || (down == 0 && !even)) return "above the value by more than half a unit";
    return "";
}

ExtendedBits convert(const std::string& text) {
    ExtendedBits bits{1, 1};
    EXPECT_TRUE(decimalToExtended(text, bits)) << text;
    return bits;
}

// Splits "123.45e-6" into digits "12345" and exponent -8 for the oracle.
void splitDecimal(const std::string& text, std::string& digits, long& exponent) {
    digits.clear();
    exponent = 0;
    size_t p = 0;
    if (text[0] == '+' || text[0] == '-') p = 1;
    bool fraction = false;
    for (; p < text.size() && text[p] != 'e' && text[p] != 'E'; ++p) {
        if (text[p] == '.') fraction = true;
        else {
            digits.push_back(text[p]);
            if (fraction) --exponent;
        }
    }
    if (p < text.size()) exponent += std::stol(text.substr(p + 1));
}

void expectCorrectlyRounded(const std::string& text) {
    std::string digits;
    long exponent;
    splitDecimal(text, digits, exponent);
    ExtendedBits bits = convert(text);
    EXPECT_EQ(roundingFault(digits, exponent, bits), "") << text;
    EXPECT_EQ(bool(bits.signExponent & 0x8000), text[0] == '-') << text;
}

ExtendedBits bitsOf(uint16_t signExponent, uint64_t significand) {
    ExtendedBits b;
    b.signExponent = signExponent;
    b.significand = significand;
    return b;
}

TEST(DecimalConversion, HardCasesAreCorrectlyRounded) {
    const std::string cases[] = {
        "0.1", "1", "2.5", "123.456e7", "9007199254740993",
        // Halfway between 2^64 and 2^64 + 2, and between 2^64 + 2 and 2^64 + 4: ties to even.
        "18446744073709551617", "18446744073709551619",
        "18446744073709551617.00000000000000000000000001", "18446744073709551616.99999999999999999999999",
        "3.14159265358979323846264338327950288419716939937510582097494459",
        "0.000000000000000000000000000012345678901234567890123456789",
        "1e27", "1e28", "123456789012345678e-30", "98765432109876543210987654321e40",
        // The ends of the range: largest value, just past its midpoint, the overflow.
        "1.18973149535723176502e4932", "1.18973149535723176505e4932", "1.2e4932", "1e4933",
        // Smallest normal and the denormals below it, down to half the smallest denormal.
        "3.36210314311209350626e-4932", "3.3621031431120935062e-4932", "1e-4940",
        "3.362103143112093505898e-4932", "3.3621031431120935061e-4932",
        "3.64519953188247460253e-4951", "1.822599765941237301264e-4951", "1.8225997659412373012645e-4951",
        "5e-4951", "2.7e-4951", "1e-4955", "-2.5e-4950", "-7.0e300"};
    for (const std::string& text : cases) expectCorrectlyRounded(text);
}

TEST(DecimalConversion, RandomTextsAgreeWithTheExactValue) {
    std::mt19937_64 random(20261222);
    for (int n = 0; n < 300; ++n) {
        std::string text;
        int length = 1 + int(random() % 60);   // past the digits kept in place
        for (int i = 0; i < length; ++i) text.push_back(char('0' + random() % 10));
        if (text[0] == '0') text[0] = '7';
        const long exponents[] = {0, 5, -20, 300, -300, 4900, -4930, -4960};
        long e = exponents[random() % 8] + long(random() % 41) - 20;
        text += "e" + std::to_string(e);
        expectCorrectlyRounded(text);
        EXPECT_EQ(fromExtendedBits(convert(text)), std::strtold(text.c_str(), nullptr)) << text;
    }
}

TEST(DecimalConversion, DigitsPastEveryHalfwayPointStillDecide) {
    const std::string half = "18446744073709551617." + std::string(13000, '0');
    EXPECT_EQ(convert(half).significand, 0x8000000000000000ull);
    EXPECT_EQ(convert(half + "1").significand, 0x8000000000000001ull);
    EXPECT_EQ(convert(std::string(13000, '9') + "e-13000").significand, 0x8000000000000000ull);
}

TEST(DecimalConversion, SpecialTextsAndSigns) {
    struct Case { const char* text; uint16_t signExponent; uint64_t significand; };
    const Case cases[] = {
        {"0", 0x0000, 0}, {"-0", 0x8000, 0}, {"-0.000e99", 0x8000, 0}, {"-1e-6000", 0x8000, 0},
        {"inf", 0x7FFF, 0x8000000000000000ull}, {"-Infinity", 0xFFFF, 0x8000000000000000ull},
        {"+INF", 0x7FFF, 0x8000000000000000ull}, {"-1e99999999999", 0xFFFF, 0x8000000000000000ull},
        {"NaN", 0x7FFF, 0xC000000000000000ull}, {"-nan", 0xFFFF, 0xC000000000000000ull},
        {"raw(7fff:c000000000000001)", 0x7FFF, 0xC000000000000001ull},
        {"raw(0001:0000000000000005)", 0x0001, 5},
        {".5", 0x3FFE, 0x8000000000000000ull}, {"5.", 0x4001, 0xA000000000000000ull},
    };
    for (const Case& c : cases) {
        ExtendedBits bits = convert(c.text);
        EXPECT_EQ(bits.signExponent, c.signExponent) << c.text;
        EXPECT_EQ(bits.significand, c.significand) << c.text;
    }
    for (const char* bad : {"", "-", ".", "e5", "1e", "1e+", "1.2.3", "1,5", " 1", "1 ", "0x10", "nanx",
                            "raw(7fff)", "raw(12345:0)", "raw(7fff:12345678901234567)", "infinit"}) {
        ExtendedBits bits{1, 1};
        EXPECT_FALSE(decimalToExtended(bad, bits)) << bad;
        EXPECT_EQ(bits.significand, 1u) << bad;
    }
}

TEST(DecimalConversion, TextReadsBackAsTheSameBits) {
    const ExtendedBits patterns[] = {
        bitsOf(0x3FFF, 0x8000000000000000ull),   // 1
        bitsOf(0x3FFB, 0xCCCCCCCCCCCCCCCDull),   // nearest to 0.1
        bitsOf(0xBFFF, 0xFFFFFFFFFFFFFFFFull),   // just below -2
        bitsOf(0x7FFE, 0xFFFFFFFFFFFFFFFFull),   // largest
        bitsOf(0x0001, 0x8000000000000000ull),   // smallest normal
        bitsOf(0x0000, 0x0000000000000001ull),   // smallest denormal
        bitsOf(0x8000, 0x7FFFFFFFFFFFFFFFull),   // largest negative denormal
        bitsOf(0x8000, 0),                       // -0
        bitsOf(0xFFFF, 0x8000000000000000ull),   // -inf
        bitsOf(0x7FFF, 0xC000000000000000ull),   // default quiet NaN
        bitsOf(0xFFFF, 0x8000000000000001ull),   // signalling NaN with a payload
        bitsOf(0x4000, 0x4000000000000000ull),   // unnormal
        bitsOf(0x0000, 0x8000000000000001ull),   // pseudo-denormal
        bitsOf(0x7FFF, 0x0000000000000000ull),   // pseudo-infinity
    };
    for (ExtendedBits p : patterns) {
        std::string text = extendedToDecimal(p);
        ExtendedBits back = convert(text);
        EXPECT_EQ(back.signExponent, p.signExponent) << text;
        EXPECT_EQ(back.significand, p.significand) << text;
    }
    EXPECT_EQ(extendedToDecimal(bitsOf(0x3FFF, 0xC000000000000000ull)), "1.5");
    EXPECT_EQ(extendedToDecimal(bitsOf(0xFFFF, 0x8000000000000000ull)), "-inf");
    EXPECT_EQ(extendedToDecimal(bitsOf(0x7FFF, 0xC000000000000000ull)), "nan");
    EXPECT_EQ(extendedToDecimal(bitsOf(0x4000, 0x4000000000000000ull)), "raw(4000:4000000000000000)");
    std::mt19937_64 random(7);
    for (int n = 0; n < 400; ++n) {
        ExtendedBits p = bitsOf(uint16_t(random()), random() | 0x8000000000000000ull);
        if ((p.signExponent & 0x7FFF) == 0x7FFF) continue;
        ExtendedBits back = convert(extendedToDecimal(p));
        ASSERT_EQ(back.significand, p.significand) << extendedToDecimal(p);
        ASSERT_EQ(back.signExponent, p.signExponent) << extendedToDecimal(p);
    }
}

// Positional from 10^-5 to 10^20, scientific beyond, and always the same
// digits, so it reads back as the same bits.
TEST(DecimalConversion, WrittenTextIsPositionalInTheUsualRange) {
    const struct {
        const char* number;
        const char* written;
    } cases[] = {
        {"700", "700"}, {"260", "260"}, {"0.03", "0.03"}, {"-1.5", "-1.5"}, {"1e-5", "0.00001"},
        {"-1.25e-5", "-0.0000125"}, {"1e-6", "1e-06"}, {"1e20", "100000000000000000000"},
        {"1.5e21", "1.5e+21"}, {"123456.75", "123456.75"}, {"0", "0"}, {"inf", "inf"}, {"nan", "nan"},
        {"12345678901234567890", "12345678901234567890"},
    };
    for (const auto& c : cases) {
        const ExtendedBits bits = convert(c.number);
        const std::string text = extendedToWrittenDecimal(bits);
        EXPECT_EQ(text, c.written) << c.number;
        const ExtendedBits back = convert(text);
        EXPECT_EQ(back.significand, bits.significand) << text;
        EXPECT_EQ(back.signExponent, bits.signExponent) << text;
    }
    EXPECT_EQ(extendedToWrittenDecimal(bitsOf(0x4000, 0x4000000000000000ull)), "raw(4000:4000000000000000)");
    std::mt19937_64 random(11);
    for (int n = 0; n < 400; ++n) {
        const ExtendedBits p = bitsOf(uint16_t(0x3FC0 + random() % 0x80), random() | 0x8000000000000000ull);
        const ExtendedBits back = convert(extendedToWrittenDecimal(p));
        ASSERT_EQ(back.significand, p.significand) << extendedToWrittenDecimal(p);
        ASSERT_EQ(back.signExponent, p.signExponent) << extendedToWrittenDecimal(p);
    }
}

}  // namespace
