// The whole program on the headless display, driven by long pseudo-random key
// streams over a folder of awkward data files. It must never crash or hang,
// and a data file may change only when the keys named it.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "data/data_test_support.h"
#include "pc/console.h"
#include "display/headless/headless_display.h"
#include "numbers/extended_bits.h"
#include "shell/program.h"
#include "shell/program_state.h"

namespace {
using Clock = std::chrono::steady_clock;

// Longest the program may compute between two key requests, in wall time.
constexpr auto AnswerBound = std::chrono::seconds(20);

// The files every run starts from (names without ".DAT").
const char* const DataNames[] = {"ORDINARY", "EMPTY", "PAIRS251", "NANS", "INFINITY", "DENORMAL",
                                 "HUGE", "TINY", "RAW", "FOLDER", "LOWER"};

std::string rawExtended(uint64_t significand, uint16_t signExponent) {
    unsigned char bytes[10];
    encodeExtended(fromExtendedBits({significand, signExponent}), bytes);
    return std::string(reinterpret_cast<const char*>(bytes), 10);
}

void writeBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

void makeDataFolder() {
    const long double big = std::numeric_limits<long double>::max();
    const long double small = std::numeric_limits<long double>::min();
    const long double denormal = std::numeric_limits<long double>::denorm_min();
    writePairs("ORDINARY.DAT", {{1, 2.5L}, {2, 4.1L}, {3, 6.2L}, {4, 7.9L}, {5, 10.3L}, {6, 12.0L}});
    writePairs("EMPTY.DAT", {});
    Pairs many;
    for (int i = 1; i <= 251; ++i) many.push_back({i * 0.5L, 3 + i * 0.25L + (i % 7) * 0.1L});
    writePairs("PAIRS251.DAT", many);
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    writePairs("NANS.DAT", {{1, 2}, {nan, 3}, {3, nan}, {4, 5}});
    writePairs("INFINITY.DAT", {{1, inf}, {-inf, 2}, {3, 4}, {inf, -inf}});
    writePairs("DENORMAL.DAT", {{denormal, 1}, {2, denormal * 3}, {3, -denormal}, {small / 4, 5}});
    writePairs("HUGE.DAT", {{big, 1}, {-big / 2, big}, {1e4000L, -1e4000L}, {3, big}});
    writePairs("TINY.DAT", {{small, small * 2}, {small * 3, small * 5}, {1e-4900L, 1e-4930L}});
    // Unnormals, pseudo-denormals and signalling NaNs as raw patterns, and a
    // trailing partial record.
    writeBytes("RAW.DAT", rawExtended(0x4000000000000000ull, 0x4000) + rawExtended(1, 0x3FFF) +
                                rawExtended(0x8000000000000001ull, 0) + rawExtended(0xA000000000000000ull, 0x7FFF) +
                                rawExtended(0xC000000000000000ull, 0x3FFF) + rawExtended(0x8000000000000000ull, 0x4001) +
                                std::string(7, '\x55'));
    std::filesystem::create_directory("FOLDER.DAT");
    // Listed (the listing ignores case) but never opened: names are used as typed.
    writeBytes("lower.dat", fileBytes("ORDINARY.DAT"));
}

// Every entry of the folder with its bytes (a folder as a marker).
std::map<std::string, std::string> folderContents() {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        out[name] = entry.is_directory() ? std::string("<folder>") : fileBytes(name);
    }
    return out;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The display: stamps every key request for the watchdog, drops the screens
// it keeps (a long run would hold thousands) and ends a run at its time limit.
struct SoakDisplay : HeadlessDisplay {
    std::atomic<int64_t>* lastAsk;
    Clock::time_point deadline;
    size_t asks = 0;
    std::set<std::string> namedFiles;   // every file name the keys gave the program
    SoakDisplay(const std::string& keys, std::atomic<int64_t>* stamp, Clock::time_point end)
        : HeadlessDisplay(keys), lastAsk(stamp), deadline(end) {}
    void noteNamedFiles() {
        if (!Program.currentDataFile.empty()) namedFiles.insert(Program.currentDataFile);
        // The erase screen removes the file as soon as its name is entered,
        // without another wait: the name is read off its prompt line instead.
        static const std::string Prompt = " ENTER NAME OF FILE TO ERASE: ";
        const TextScreen& screen = consoleScreen();
        const std::string row = screenLine(screen, 25);
        const size_t from = 2 + Prompt.size();
        if (row.compare(2, Prompt.size(), Prompt) != 0) return;
        size_t to = row.find_last_not_of(' ') + 1;
        if (screen.cursorRow == 25 && screen.cursorColumn - 1 >= static_cast<int>(from)) to = screen.cursorColumn - 1;
        if (to > from) namedFiles.insert(makeDataFileName(row.substr(from, to - from)));
    }
    DisplayEvent waitEvent(int timeoutMs, PcKey& key) override {
        textScreens.clear();
        noteNamedFiles();
        if (timeoutMs != 0) {
            ++asks;
            lastAsk->store(Clock::now().time_since_epoch().count());
            if (Clock::now() > deadline) throw ScriptExhausted();
        }
        return HeadlessDisplay::waitEvent(timeoutMs, key);
    }
};

// Aborts the whole test binary when the program stops asking for keys.
struct Watchdog {
    std::atomic<int64_t> lastAsk{Clock::now().time_since_epoch().count()};
    std::atomic<bool> done{false};
    std::string context;   // written only before the thread starts
    std::thread thread;
    explicit Watchdog(std::string what) : context(std::move(what)) {
        thread = std::thread([this] {
            while (!done.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                const auto last = Clock::time_point(Clock::duration(lastAsk.load()));
                if (Clock::now() - last > AnswerBound) {
                    std::fprintf(stderr, "soak: no key asked for in %lld s (%s)\n",
                                 static_cast<long long>(AnswerBound.count()), context.c_str());
                    std::abort();
                }
            }
        });
    }
    ~Watchdog() {
        done.store(true);
        thread.join();
    }
};

// A pseudo-random key stream in the headless display's script syntax, made of
// single keys, typed names and numbers, and short runs that reach the graph.
// The program keeps CapsLock on, so a small letter in the script arrives as a
// capital and a capital as a small letter.
struct KeyStream {
    std::mt19937 random;
    bool readOnly;            // never the keys 1, 3 and 4
    std::string script;
    std::string typed;        // every character typed, for the file check
    explicit KeyStream(unsigned seed, bool noWriting) : random(seed), readOnly(noWriting) {}

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    template <size_t N>
    const char* pick(const char* const (&options)[N]) { return options[below(static_cast<int>(N))]; }

    void text(const std::string& s) {
        std::string kept;
        for (char c : s)
            if (!(readOnly && (c == '1' || c == '3' || c == '4'))) kept += c;
        script += "\"" + kept + "\" ";
        typed += kept;
    }
    void named(const char* key) { script += std::string("\"{") + key + "}\" "; }

    void fileName() {
        if (below(5) == 0) {
            std::string s;
            for (int i = below(9); i >= 0; --i) s += static_cast<char>("ABQXZ0123_"[below(10)]);
            text(s);
        } else {
            std::string s = pick(DataNames);
            if (below(4) == 0) s += ".DAT";
            if (below(8) != 0)
                for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            text(s);
        }
        named("Enter");
    }
    void number() {
        static const char* const Numbers[] = {"0", "-1", "2.5", "1E4932", "1.2E-4951", "-0", "9999999999999",
                                              "1e", ".", "-.5E+3", "3", "12", "250", "251", "-7", "1E400",
                                              "0.000001", "65536", "2147483648", "4"};
        if (below(3) == 0) {
            std::string s;
            for (int i = below(30); i >= 0; --i) s += "0123456789.-E+ "[below(15)];
            text(s);
        } else {
            text(pick(Numbers));
        }
        named("Enter");
    }
    void singleKey() {
        static const char* const Named[] = {"Enter", "Esc", "Space", "Bksp", "Up", "Down", "Left", "Right",
                                            "Home", "End", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
                                            "F9", "Ctrl-C", "Tab", "Ctrl-S", "Enter", "Esc"};
        static const char* const Keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "A", "B", "C",
                                           "D", "E", "F", "G", "H", "I", "M", "Q", "V", "Z", "z", "X", "x",
                                           "Y", "y", "L", "T", "P", "R", "S", "+", "-", ".", "a", "q", "m",
                                           "b", "c", "d", "e", "f", "g", "h", "i", "v", "l", "t", "p"};
        if (below(3) == 0) named(pick(Named));
        else text(pick(Keys));
    }
    void graphKeys() {
        static const char* const Keys[] = {"Z", "z", "X", "x", "Y", "y", "g", "l", "t", "p", "r", "s", "e",
                                           "f", "2", "4", "6", "8", "5", "+", "-", "0", "9", "b", "d", "n",
                                           "G", "L", "T", "c", "v", "h", "a", "k", "w", "o", "u", "j"};
        static const char* const Named[] = {"Up", "Down", "Left", "Right", "F1", "F2", "F3", "F4", "F5",
                                            "F6", "F7", "F8", "F9", "Home", "End"};
        for (int i = below(12); i >= 0; --i) {
            if (below(3) == 0) named(pick(Named));
            else text(pick(Keys));
        }
    }
    void toGraph() {
        static const char* const Models[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                             "a", "b", "c", "d", "e", "f", "g", "h", "i"};
        text("2");
        fileName();
        text("5");
        text(pick(Models));
        graphKeys();
    }

    void generate(int tokens) {
        for (int i = 0; i < tokens; ++i) {
            const int r = below(100);
            if (r < 3) script += "\"{Ahead}\" ";
            if (r < 45) singleKey();
            else if (r < 58) fileName();
            else if (r < 72) number();
            else if (r < 86) toGraph();
            else if (r < 99) graphKeys();
            else named("Close");
        }
    }
};

// Longer soaks for local runs: TQ_SOAK_SCALE=10 runs ten times the keys,
// TQ_SOAK_SEED=100 shifts every seed by 100.
int envNumber(const char* name, int fallback, int least) {
    const char* s = std::getenv(name);
    const int v = s ? std::atoi(s) : fallback;
    return v >= least ? v : fallback;
}
int scale() { return envNumber("TQ_SOAK_SCALE", 1, 1); }
unsigned seedOf(unsigned base) { return base + static_cast<unsigned>(envNumber("TQ_SOAK_SEED", 0, 0)); }

struct Outcome {
    std::string typed;
    std::set<std::string> namedFiles;
    size_t asks = 0;
    int sessions = 0;
};

// Runs the program again and again (each exit starts it anew) until the
// stream is used up or the time is over.
Outcome soak(unsigned seed, bool readOnly, int tokens, std::chrono::seconds limit) {
    KeyStream stream(seed, readOnly);
    stream.generate(tokens);
    Outcome outcome;
    outcome.typed = stream.typed;
    Watchdog watchdog("seed " + std::to_string(seed) + (readOnly ? ", read-only" : ""));
    const auto deadline = Clock::now() + limit;
    SoakDisplay display(stream.script, &watchdog.lastAsk, deadline);
    while (display.keysLeft() > 0 && Clock::now() < deadline) {
        resetConsole();
        attachDisplay(&display);
        ++outcome.sessions;
        try {
            const int code = runProgram();
            EXPECT_EQ(code, 0) << "seed " << seed;
        } catch (const ScriptExhausted&) {
            attachDisplay(nullptr);
            break;
        }
        attachDisplay(nullptr);
    }
    outcome.asks = display.asks;
    outcome.namedFiles = display.namedFiles;
    return outcome;
}

struct SoakRun : ::testing::TestWithParam<unsigned> {};

TEST_P(SoakRun, StreamsWithoutWritingKeysLeaveEveryFileAsItWas) {
    TempFolder folder;
    makeDataFolder();
    const auto before = folderContents();
    const unsigned seed = seedOf(GetParam());
    const Outcome run = soak(seed, true, 1500 * scale(), std::chrono::seconds(12 * scale()));
    EXPECT_GT(run.asks, 100u);
    EXPECT_EQ(folderContents(), before) << "seed " << seed;
}

TEST_P(SoakRun, FilesChangeOnlyWhenTheKeysNamedThem) {
    TempFolder folder;
    makeDataFolder();
    const auto before = folderContents();
    const unsigned seed = seedOf(GetParam() + 1000);
    const Outcome run = soak(seed, false, 1500 * scale(), std::chrono::seconds(12 * scale()));
    EXPECT_GT(run.asks, 100u);
    // Files are written, created and erased only under a name typed at a
    // prompt (it becomes the current file): every change must be to such a
    // file, and each of those names must have been spelt by the keys.
    const std::string typed = upper(run.typed);
    auto spelt = [&](const std::string& name) {
        size_t at = 0;
        for (char c : upper(name)) {
            at = typed.find(c, at);
            if (at == std::string::npos) return false;
            ++at;
        }
        return true;
    };
    for (const std::string& name : run.namedFiles) {
        const bool appended = name.size() >= 4 && name.compare(name.size() - 4, 4, ".DAT") == 0;
        EXPECT_TRUE(spelt(appended ? name.substr(0, name.size() - 4) : name)) << name;
    }
    auto named = [&](const std::string& file) { return run.namedFiles.count(file) > 0; };
    const auto after = folderContents();
    for (const auto& [name, bytes] : before) {
        auto it = after.find(name);
        if (it == after.end() || it->second != bytes) {
            EXPECT_TRUE(named(name)) << name << " changed though no key named it, seed " << seed;
        }
    }
    for (const auto& [name, bytes] : after) {
        if (!before.count(name)) {
            EXPECT_TRUE(named(name)) << name << " appeared though no key named it, seed " << seed;
        }
    }
    // What the program writes is whole records.
    for (const auto& [name, bytes] : after) {
        const bool wasWhole = !before.count(name) || before.at(name).size() % RecordBytes == 0;
        if (bytes != "<folder>" && wasWhole) {
            EXPECT_EQ(bytes.size() % RecordBytes, 0u) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakRun, ::testing::Values(1u, 2u, 3u));
}  // namespace
