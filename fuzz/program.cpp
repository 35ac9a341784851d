// The whole program on the headless display, its keys and one data file
// chosen by the fuzzer: coverage steers the key sequences into every screen.
// Each input starts a fresh program in a folder holding only that file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include "data/data_file.h"
#include "fuzz_check.h"
#include "pc/console.h"
#include "display/headless/headless_display.h"
#include "shell/program.h"
#include "shell/program_state.h"

namespace {
std::filesystem::path Folder, Home;

// Keys in the headless script syntax. CapsLock is on in the program: a small
// letter here arrives as a capital. The first entry loads the file and opens
// the curve-fit menu, so short inputs reach the fits and the graph.
const char* const Keys[64] = {
    "2f{Enter}5", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "a", "b", "c", "d", "e",
    "f", "g", "h", "i", "m", "q", "v", "l", "t", "p", "r", "s", "Z", "z", "X", "x",
    "Y", "y", "n", "+", "-", ".", "E", " ", "{Enter}", "{Esc}", "{Bksp}", "{Up}", "{Down}", "{Left}",
    "{Right}", "{Home}", "{End}", "{F1}", "{F2}", "{F3}", "{F4}", "{F5}", "{F6}", "{F7}", "{F8}", "{F9}",
    "{Ctrl-C}", "{Ahead}", "{Tab}", "9E4932", "1e-4951", "{Close}",
};

void freshFolder() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/tq-fuzz-program-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    Folder = folder;
    Home = std::filesystem::current_path();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Layout: a record count k (0..31), k records of 20 bytes for F.DAT,
    // then one key per byte (its low six bits), at most 200 of them.
    if (size == 0) return 0;
    size_t records = data[0] & 31;
    if (records * RecordBytes > size - 1) records = (size - 1) / RecordBytes;
    // The program works in the current folder; the fuzzer's own paths are
    // relative to where it started.
    std::filesystem::current_path(Folder);
    freshFolder();
    {
        std::ofstream out("F.DAT", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(records * RecordBytes));
    }
    std::string script = "\" \" ";   // past the title screen
    const size_t keysAt = 1 + records * RecordBytes;
    for (size_t i = keysAt; i < size && i < keysAt + 200; ++i) script += std::string("\"") + Keys[data[i] & 63] + "\" ";

    Program = ProgramState{};
    HeadlessDisplay display(script);
    resetConsole();
    attachDisplay(&display);
    try {
        FUZZ_CHECK(runProgram() == 0);
    } catch (const ScriptExhausted&) {
    }
    attachDisplay(nullptr);
    // Only the entry screen and the editor write, and only whole records.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (!entry.is_regular_file()) continue;
        FUZZ_CHECK(entry.file_size() % RecordBytes == 0 || entry.path().filename() == "F.DAT");
    }
    std::filesystem::current_path(Home);
    return 0;
}
