/*
 * Checks how names written with backslashes and in any letter case are matched to the files on
 * disk. The fixture fills a temporary folder whose path the tests pass as the root, and each
 * result is compared with the file's real spelling.
 */
#include "platform/win/FileNames.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class FileNames : public ::testing::Test {
protected:
    FileNames()
    {
        fs::create_directories(root / "Analyzer");
        for (const char* name : {"KV20.VQ1", "a6.zel", "Analyzer/Sonoview", "Exact.txt", "exact.TXT"})
            std::ofstream(root / name) << "x";
    }
    testsupport::TemporaryFolder folder{"filenames"};
    // Declared after folder, because members are initialised in declaration order and this one
    // reads folder's path.
    const fs::path root = folder.Path();
};

TEST_F(FileNames, ExactNamesFirstThenAnyLetterCase)
{
    struct Case {
        std::string name;
        fs::path found; // relative to root
    };
    // Exact.txt and exact.TXT differ only in case, so each must find itself. A name without a
    // match keeps its letters and only has its separators turned: ANALYZER stays as given although
    // Analyzer exists.
    const Case cases[] = {
        {"KV20.VQ1", "KV20.VQ1"},
        {"kv20.vq1", "KV20.VQ1"},
        {"A6.ZEL", "a6.zel"},
        {"Exact.txt", "Exact.txt"},
        {"exact.TXT", "exact.TXT"},
        {"analyzer\\SONOVIEW", "Analyzer/Sonoview"},
        {"missing.vq2", "missing.vq2"},
        {"ANALYZER\\missing", "ANALYZER/missing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::FindFile(c.name, root), root / c.found) << c.name;
    EXPECT_EQ(win::FindFile((root / "KV20.vq1").string()), root / "KV20.VQ1") << "absolute names too";
}

TEST_F(FileNames, TheAnalyzerProgramBelowTheToolsFolder)
{
    EXPECT_EQ(win::ProgramPath("Analyzer\\Sonoview.exe", root), root / "Analyzer/Sonoview");
    EXPECT_EQ(win::ProgramPath("ANALYZER\\SONOVIEW.EXE", root), root / "Analyzer/Sonoview");
}

} // namespace
