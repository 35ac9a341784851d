#include "display/terminal/key_decoder.h"
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {
struct K {
    int code, scan;
};

std::vector<K> keysOf(const std::vector<DecodedInput>& in) {
    std::vector<K> keys;
    for (const auto& d : in)
        if (d.kind == InputKind::Key) keys.push_back({d.key.code, d.key.scan});
    return keys;
}

std::string show(const std::vector<K>& keys) {
    std::string s;
    for (const K& k : keys) s += "(" + std::to_string(k.code) + "," + std::to_string(k.scan) + ")";
    return s;
}

// Bytes in, then a silence long enough to settle a lone Esc.
std::vector<K> decode(const std::string& bytes, bool byteByByte = false) {
    KeyDecoder d;
    std::vector<DecodedInput> out;
    if (byteByByte) {
        for (char c : bytes) decodeBytes(d, std::string_view(&c, 1), out);
    } else {
        decodeBytes(d, bytes, out);
    }
    decodeSilence(d, EscTimeoutMs, out);
    EXPECT_FALSE(decoderPending(d));
    return keysOf(out);
}

K ext(int scan) { return {0, scan}; }
K chr(int code) { return {code, 0}; }

struct Case {
    const char* what;
    std::string bytes;
    std::vector<K> keys;
};

const std::vector<Case> Cases = {
    {"plain letters and digits", "aZ5", {chr('a'), chr('Z'), chr('5')}},
    {"Ctrl-C, Ctrl-S, Ctrl-A are their codes", "\x03\x13\x01", {chr(3), chr(19), chr(1)}},
    {"Enter as CR and LF", "\r\n", {chr(13), chr(13)}},
    {"Backspace as DEL and BS", "\x7f\x08", {chr(8), chr(8)}},
    {"Tab", "\t", {chr(9)}},
    {"arrows, CSI form", "\x1b[A\x1b[B\x1b[C\x1b[D", {ext(72), ext(80), ext(77), ext(75)}},
    {"arrows, SS3 form", "\x1bOA\x1bOB\x1bOC\x1bOD", {ext(72), ext(80), ext(77), ext(75)}},
    {"arrow with Ctrl modifier", "\x1b[1;5A", {ext(72)}},
    {"F1..F4, SS3 form", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
    {"F1..F4 with modifiers", "\x1b[1;2P\x1b[1;5S", {ext(59), ext(62)}},
    {"F1..F4, tilde form", "\x1b[11~\x1b[14~", {ext(59), ext(62)}},
    {"F1..F5, Linux console form", "\x1b[[A\x1b[[E", {ext(59), ext(63)}},
    {"F5..F9", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~", {ext(63), ext(64), ext(65), ext(66), ext(67)}},
    {"F5 with modifier", "\x1b[15;2~", {ext(63)}},
    {"Home and End, letter forms", "\x1b[H\x1b[F\x1bOH\x1bOF", {ext(71), ext(79), ext(71), ext(79)}},
    {"Home and End, tilde forms", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {ext(71), ext(79), ext(71), ext(79)}},
    {"PgUp, PgDn, Ins, Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {ext(73), ext(81), ext(82), ext(83)}},
    {"keypad 5 in both forms is the digit", "\x1b[E\x1bOE", {chr('5'), chr('5')}},
    {"keypad digits in application mode", "\x1bOp\x1bOt\x1bOy", {chr('0'), chr('4'), chr('9')}},
    {"keypad Enter and operators", "\x1bOM\x1bOk\x1bOm\x1bOn", {chr(13), chr('+'), chr('-'), chr('.')}},
    {"lone Esc after silence", "\x1b", {chr(27)}},
    {"Esc Esc: the first is a key at once", "\x1b\x1b", {chr(27), chr(27)}},
    {"Esc then a control key", "\x1b\r", {chr(27), chr(13)}},
    {"Alt-letter ignored", "\x1bxq", {chr('q')}},
    {"unknown CSI swallowed", "\x1b[99~\x1b[?1000h\x1b[<0;1;1Mq", {chr('q')}},
    {"unknown SS3 swallowed", "\x1bOzq", {chr('q')}},
    {"answers to queries are not keys", "\x1b[?62;4;22c\x1b[4;480;640t\x1b_Gi=31;OK\x1b\\q", {chr('q')}},
    {"UTF-8 letter becomes its PC byte", "\xc3\xa9\xc2\xb0", {chr(0x82), chr(0xF8)}},
    {"UTF-8 without a PC byte is dropped", "\xe2\x82\xacq", {chr('q')}},
    {"kitty CSI u: Ctrl-letter and Esc", "\x1b[99;5u\x1b[27u", {chr(3), chr(27)}},
    // Every key as a code: the key and Shift decide, the host's CapsLock (64) does not.
    {"kitty keys: a letter by the key and Shift alone", "\x1b[104u\x1b[104;65u\x1b[104:72;2u\x1b[104:72;66u",
     {chr('h'), chr('h'), chr('H'), chr('H')}},
    {"kitty keys: shifted digit, Enter, Tab, Shift-Tab, Backspace", "\x1b[49:33;2u\x1b[13u\x1b[9u\x1b[9;2u\x1b[127u",
     {chr('!'), chr(13), chr(9), ext(15), chr(8)}},
    {"kitty keys: the keypad as digits, Alt and lone modifiers dropped",
     "\x1b[57399u\x1b[57408u\x1b[57414u\x1b[57417u\x1b[57427u\x1b[120;3u\x1b[57441;2u",
     {chr('0'), chr('9'), chr(13), chr('4'), chr('5')}},
    {"kitty keyboard answer is not a key", "\x1b[?0uq", {chr('q')}},
    {"Shift-Tab", "\x1b[Z", {ext(15)}},
    {"cancelled sequence", "\x1b[1\x18q", {chr('q')}},
};

TEST(KeyDecoder, TableOfSequences) {
    for (const Case& c : Cases) {
        EXPECT_EQ(show(decode(c.bytes)), show(c.keys)) << c.what;
        EXPECT_EQ(show(decode(c.bytes, true)), show(c.keys)) << c.what << " (byte by byte)";
    }
}

TEST(KeyDecoder, EscWaitsForItsTimeOut) {
    KeyDecoder d;
    std::vector<DecodedInput> out;
    decodeBytes(d, "\x1b", out);
    decodeSilence(d, EscTimeoutMs - 1, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(decoderPending(d));
    decodeSilence(d, EscTimeoutMs, out);
    EXPECT_EQ(show(keysOf(out)), show({chr(27)}));
    EXPECT_FALSE(decoderPending(d));
}

TEST(KeyDecoder, SequenceSplitJustBelowTheTimeOutStaysOneKey) {
    KeyDecoder d;
    std::vector<DecodedInput> out;
    decodeBytes(d, "\x1b", out);
    decodeSilence(d, EscTimeoutMs - 1, out);
    decodeBytes(d, "[A", out);
    EXPECT_EQ(show(keysOf(out)), show({ext(72)}));
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedAfterSilence) {
    KeyDecoder d;
    std::vector<DecodedInput> out;
    decodeBytes(d, "\x1b[1;", out);
    decodeSilence(d, EscTimeoutMs, out);
    decodeBytes(d, "A", out);
    EXPECT_EQ(show(keysOf(out)), show({chr('A')}));
}

TEST(KeyDecoder, ReportsTerminalAnswers) {
    KeyDecoder d;
    std::vector<DecodedInput> out;
    decodeBytes(d, "\x1b[?1;2c\x1b[?62;4c\x1b[?64;22c\x1b[4;600;800t\x1b_Gi=31;OK\x1b\\\x1b_Gi=31;EINVAL:bad\x1b\\", out);
    // The sixel limit: a success counts, a failure (status 3) is swallowed.
    decodeBytes(d, "\x1b[?2;0;1000;1000S\x1b[?2;3;0S", out);
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0].kind, InputKind::DeviceAttributes);
    EXPECT_FALSE(out[0].sixel);
    EXPECT_TRUE(out[1].sixel);
    EXPECT_FALSE(out[2].sixel) << "64 is not 4";
    EXPECT_EQ(out[3].kind, InputKind::TextAreaPixels);
    EXPECT_EQ(out[3].width, 800);
    EXPECT_EQ(out[3].height, 600);
    EXPECT_EQ(out[4].kind, InputKind::KittyGraphicsOk);
    EXPECT_EQ(out[5].kind, InputKind::KittyGraphicsError);
    EXPECT_EQ(out[6].kind, InputKind::SixelLimit);
    EXPECT_EQ(out[6].width, 1000);
    EXPECT_EQ(out[6].height, 1000);
}

TEST(KeyDecoder, OverlongSequenceIsSwallowedWhole) {
    std::string bytes = "\x1b[" + std::string(200, '1') + "~q";
    EXPECT_EQ(show(decode(bytes)), show({chr('q')}));
}

// Random bytes never break the decoder: it settles after a silence and then
// reads a known sequence correctly; every key it makes is a real key.
TEST(KeyDecoder, FuzzedInputSettles) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 2000; ++round) {
        KeyDecoder d;
        std::vector<DecodedInput> out;
        std::string junk(rng() % 40, '\0');
        for (char& c : junk) c = static_cast<char>(rng() % 4 == 0 ? 0x1b : rng() % 256);
        decodeBytes(d, junk, out);
        decodeSilence(d, EscTimeoutMs, out);
        ASSERT_FALSE(decoderPending(d));
        for (const auto& in : out)
            if (in.kind == InputKind::Key) {
                ASSERT_TRUE(in.key.code != 0 || in.key.scan != 0);
            }
        out.clear();
        decodeBytes(d, "\x1b[B", out);
        ASSERT_EQ(show(keysOf(out)), show({ext(80)})) << "round " << round;
    }
}
}  // namespace
