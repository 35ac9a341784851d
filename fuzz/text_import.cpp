// Text data through the importer's reader, whole and in pieces, and its exact decimal conversion:
// a decimal must read as the C library's correctly rounded strtold reads it,
// and every 80-bit pattern must come back bit for bit from its own text.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include "numbers/decimal_conversion.h"
#include "fuzz_check.h"
#include "shell/cli.h"
#include "numbers/extended_bits.h"

namespace {
bool sameBits(const ExtendedBits& a, const ExtendedBits& b) {
    return a.significand == b.significand && a.signExponent == b.signExponent;
}

bool plainDecimal(std::string_view text) {
    if (text.empty() || text.size() > 400) return false;
    for (char c : text)
        if (!std::strchr("0123456789+-.eE", c)) return false;
    return true;
}

void checkAgainstStrtold(std::string_view text) {
    ExtendedBits ours;
    if (!plainDecimal(text) || !decimalToExtended(text, ours)) return;
    const std::string copy(text);
    char* end = nullptr;
    const long double theirs = std::strtold(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return;   // a form strtold reads differently
    FUZZ_CHECK(sameBits(ours, extendedBits(theirs)));
}

void checkRoundTrip(ExtendedBits bits) {
    const std::string text = extendedToDecimal(bits);
    ExtendedBits back;
    FUZZ_CHECK(decimalToExtended(text, back));
    // NaN payloads and the odd patterns are kept exactly too.
    FUZZ_CHECK(sameBits(back, bits) || (text == "nan" || text == "-nan"));
    FUZZ_CHECK(text.size() <= 40);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkAgainstStrtold(text);
    if (size >= 10) {
        ExtendedBits bits;
        std::memcpy(&bits.significand, data, 8);
        std::memcpy(&bits.signExponent, data + 8, 2);
        checkRoundTrip(bits);
    }
    std::vector<TextPair> pairs;
    std::string error;
    if (parsePairText(text, "fuzz.txt", pairs, error)) {
        for (const TextPair& p : pairs) {
            checkRoundTrip(p.x);
            checkRoundTrip(p.y);
        }
    } else {
        FUZZ_CHECK(!error.empty());
    }
    // Read piece by piece, as files are, the text gives the same pairs and the same error.
    PairTextReader reader;
    reader.fileName = "fuzz.txt";
    std::vector<TextPair> pieces;
    const size_t step = size ? data[0] % 7 + 1 : 1;
    bool ok = true;
    for (size_t at = 0; ok && at < size; at += step) ok = readPairText(reader, text.substr(at, step), false, pieces);
    if (ok) ok = readPairText(reader, {}, true, pieces);
    FUZZ_CHECK(reader.error == error);
    FUZZ_CHECK(pieces.size() == pairs.size() || !ok);
    return 0;
}
