// The file watch tells of every way an editor changes a file, and of no other file beside it.
#include "base/file_watch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "temp_directory.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(FileWatch, SeesEachWayAFileChangesAndNothingElse) {
    testing::TempDirectory dir;
    const fs::path watched = dir.path / "line.txt";
    write(watched, "first");
    FileWatch watch({watched});
    using Change = FileWatch::Change;
    EXPECT_EQ(watch.waitForChange(50ms), Change::None);

    // Only the kernel's events tell that a save has ended; polling sees a change going on.
#ifdef __linux__
    constexpr Change kEnded = Change::Ended;
#else
    constexpr Change kEnded = Change::Going;
#endif
    struct Case {
        const char* what;
        std::function<void()> change;
        Change seen;
    };
    const Case cases[] = {
#ifdef _WIN32
        // Polling compares times and sizes: a same-size write inside one tick of the file
        // system's clock is the one change it can miss.
        {"written in place", [&] { write(watched, "written again"); }, kEnded},
#else
        {"written in place, same size", [&] { write(watched, "other"); }, kEnded},
#endif
        {"saved by a rename over it",
         [&] {
             write(dir.path / "line.txt.tmp", "renamed");
             fs::rename(dir.path / "line.txt.tmp", watched);
         },
         kEnded},
        {"another file in the directory", [&] { write(dir.path / "notes.txt", "x"); },
         Change::None},
        {"deleted", [&] { fs::remove(watched); }, Change::Going},
        {"made again", [&] { write(watched, "back"); }, kEnded},
        {"renamed away", [&] { fs::rename(watched, dir.path / "old.txt"); }, Change::Going},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(watch.waitForChange(2s), c.seen) << c.what;
        // Once told, a change is not told again.
        EXPECT_EQ(watch.waitForChange(50ms), Change::None) << c.what;
    }
}

}  // namespace
}  // namespace scenario
