#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "data/file_names.h"
#include "data_test_support.h"

namespace {
// Which file on disk a typed name reaches, among the files there.
TEST(LocateDataFile, FindsTheFileWhateverTheCaseOfItsName) {
    const struct {
        const char* name;
        std::vector<std::string> onDisk;   // "name/" a folder, "name->target" a link
        std::string typed, found;
    } cases[] = {
        {"lower case on disk", {"growth.DAT"}, "GROWTH.DAT", "growth.DAT"},
        {"the exact name first", {"growth.DAT", "GROWTH.DAT"}, "GROWTH.DAT", "GROWTH.DAT"},
        {"else the first in byte order", {"growth.dat", "gROWTH.DAT", "Growth.Dat"}, "GROWTH.DAT", "Growth.Dat"},
        {"none: the exact name, to create", {"other.DAT"}, "GROWTH.DAT", "GROWTH.DAT"},
        {"a typed name is UTF-8 on disk", {}, "\xA4" "AME.DAT", "\xC3\xB1" "AME.DAT"},
        {"accented letters as typed", {"donn\xC3\xA9" "es.DAT"}, "DONN\x82" "ES.DAT", "donn\xC3\xA9" "es.DAT"},
        {"accented capitals", {"donn\xC3\xA9" "es.DAT"}, "DONN\x90" "ES.DAT", "donn\xC3\xA9" "es.DAT"},
        {"the marks of a name shown with them", {"\xE6\x97\xA5.DAT"}, "?.DAT", "\xE6\x97\xA5.DAT"},
        {"a mark is no wildcard", {"\xC3\xA9.DAT"}, "?.DAT", "?.DAT"},
        {"folders too", {"sub/", "sub/Run.dat"}, "SUB/RUN.DAT", "sub/Run.dat"},
        {"a missing folder as typed", {}, "SUB/RUN.DAT", "SUB/RUN.DAT"},
        {"the parent folder", {}, "../X.DAT", "../X.DAT"},
        {"not the other extension", {"run.dat.txt"}, "RUN.DAT", "RUN.DAT"},
        {"a folder hides no file", {"Q.Dat/", "q.dat"}, "Q.DAT", "q.dat"},
        {"nor does one of the exact name", {"Q.DAT/", "q.dat"}, "Q.DAT", "q.dat"},
        {"nor a dangling link", {"K.DAT->gone", "k.dat"}, "K.DAT", "k.dat"},
        {"a link to a file counts", {"data.bin", "L.dat->data.bin"}, "L.DAT", "L.dat"},
        {"only a folder: the exact name", {"Q.Dat/"}, "Q.DAT", "Q.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (const auto& name : c.onDisk) {
            const size_t arrow = name.find("->");
            if (name.back() == '/') std::filesystem::create_directory(name);
            else if (arrow != std::string::npos) std::filesystem::create_symlink(name.substr(arrow + 2), name.substr(0, arrow));
            else writePairs(name, {});
        }
        EXPECT_EQ(locateDataFile(c.typed), c.found);
    }
}

TEST(LocateDataFile, AnAbsolutePathIsFoundFromTheRoot) {
    TempFolder folder;
    writePairs("Abs.dat", {});
    std::string typed = folder.path.string() + "/ABS.DAT";
    EXPECT_EQ(locateDataFile(typed), folder.path.string() + "/Abs.dat");
}
}  // namespace
