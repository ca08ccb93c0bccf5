// The file stores: whole-file writes through a temporary file, reads, deletions.
#include "base/file_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/failures.h"
#include "temp_directory.h"
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace scenario {
namespace {

namespace fs = std::filesystem;
using TempDir = testing::TempDirectory;

// A second, shorter write must leave only the new bytes: if the 100 x's were overwritten in place
// without truncating, the read would give "abc" followed by 97 x's. The single directory entry
// shows that no temporary file is left beside the target.
TEST(DirectoryStore, WriteReplacesAnOlderLongerFileWhole) {
    TempDir dir;
    DirectoryStore store(dir.path);
    store.write("a.dat", std::string(100, 'x'));
    store.write("a.dat", "abc");
    EXPECT_EQ(store.read("a.dat").value(), "abc");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(DirectoryStore, FailedWriteKeepsThePreviousFileAndLeavesNoTemporary) {
    TempDir dir;
    DirectoryStore store(dir.path);
    store.write("keep.txt", "old");
    // A directory standing where the file should go makes the write fail at its final step; the
    // test expects FileFailure and the directory still in place.
    fs::create_directory(dir.path / "taken.dat");
    EXPECT_THROW(store.write("taken.dat", "new"), FileFailure);
    EXPECT_TRUE(fs::is_directory(dir.path / "taken.dat"));

#ifndef _WIN32
    if (::geteuid() != 0) {  // root writes anywhere; the read-only case needs an ordinary user
        // Taking write permission from the directory stops the store from creating anything in it,
        // so the write to keep.txt fails. Full permissions come back at once so the later checks
        // and the temporary directory's cleanup can work.
        fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(store.write("keep.txt", "new"), FileFailure);
        fs::permissions(dir.path, fs::perms::owner_all);
    }
#endif
    EXPECT_EQ(store.read("keep.txt").value(), "old");
    // The two entries are keep.txt and taken.dat; a third would be a temporary left by one of the
    // failed writes.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);
}

// Pieces reach the file in order; content that fails part-way leaves the previous file whole.
TEST(FileStores, WriteInPiecesIsAllOrNothing) {
    // The second piece holds a NUL byte, built with an explicit length of 2, so a store that ended
    // a piece at the first NUL would lose the "c".
    const FileContent twoPieces = [](ByteSink& out) {
        out.append("ab");
        out.append(std::string("\0c", 2));
    };
    const FileContent failing = [](ByteSink& out) {
        out.append("partial");
        throw FileFailure("content failed");
    };
    TempDir dir;
    DirectoryStore directory(dir.path);
    MemoryStore memory;
    // The same checks run through the FileStore base on the on-disk store and the in-memory one.
    for (FileStore* store :
         {static_cast<FileStore*>(&directory), static_cast<FileStore*>(&memory)}) {
        store->write("f.dat", "old");
        EXPECT_THROW(store->writeInPieces("f.dat", failing), FileFailure);
        EXPECT_EQ(store->read("f.dat").value(), "old");
        store->writeInPieces("f.dat", twoPieces);
        EXPECT_EQ(store->read("f.dat").value(), std::string("ab\0c", 4));
    }
    // Only the directory store touches the disk, and f.dat must be its only entry after the failed
    // write and the good one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(DirectoryStore, ExistsReadAndRemove) {
    TempDir dir;
    DirectoryStore store(dir.path);
    EXPECT_FALSE(store.exists("missing.txt"));
    EXPECT_FALSE(store.read("missing.txt").has_value());
    store.remove("missing.txt");  // a missing file is passed over
    fs::create_directory(dir.path / "folder.txt");
    // A directory under a file's name does not count as an existing file.
    EXPECT_FALSE(store.exists("folder.txt"));
    store.write("f.txt", std::string("a\0b", 3));
    EXPECT_EQ(store.read("f.txt").value(), std::string("a\0b", 3));
    store.remove("f.txt");
    EXPECT_FALSE(store.exists("f.txt"));
}

// The whole-file read takes regular files only, and refuses a FIFO at once rather than waiting on
// a writer that never comes.
TEST(ReadWholeFile, RegularFilesOnly) {
    TempDir dir;
    fs::create_directory(dir.path / "folder");
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(readWholeFile(dir.path / "fifo").has_value());
#endif
    // An empty regular file reads as an empty string, not as no value, unlike the folder and the
    // missing path.
    std::ofstream(dir.path / "empty", std::ios::binary).flush();
    const std::string large(300000, 'x');
    std::ofstream(dir.path / "large", std::ios::binary) << large;
    EXPECT_FALSE(readWholeFile(dir.path / "folder").has_value());
    EXPECT_FALSE(readWholeFile(dir.path / "missing").has_value());
    EXPECT_EQ(readWholeFile(dir.path / "empty").value(), "");
    EXPECT_EQ(readWholeFile(dir.path / "large").value(), large);
}

#ifndef _WIN32
struct FileIdentity {
    ino_t inode = 0;
    timespec modified{};
};

// The inode and the modification time together tell a file replaced or rewritten from one left
// untouched.
FileIdentity identityOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return {st.st_ino, st.st_mtim};
}

// An output whose bytes would stay the same keeps its inode and time; any other is replaced whole,
// whatever the pieces' sizes against the compare's chunks.
TEST(FileStores, WriteIfChangedLeavesEqualBytesUntouchedAndReplacesAnyOther) {
    // Past one compare chunk, and no two chunks alike, so that a part copied from the wrong
    // place shows.
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
    // bigChanged keeps the length of 200000 and differs only at offset 150000, past the 70000
    // split, so the first piece still matches the old file.
    const std::string bigChanged = big.substr(0, 150000) + "q" + big.substr(150001);
    // A file as large as a long route's line data file, whose old copy is closed late.
    std::string large(5 << 20, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i % 253);
    std::string largeChanged = large;
    // The change sits at 3<<20 = 3145728 bytes, inside the second piece, which starts at 1<<20 =
    // 1048576 of the 5<<20 = 5242880.
    largeChanged[3 << 20] = 'q';
    struct Case {
        const char* what;
        std::optional<std::string> old;
        std::vector<std::string> pieces;
        bool written;
    };
    // `old` empty means no file before the write; `written` is the return value expected and also
    // whether the file's identity must change.
    const Case cases[] = {
        {"same bytes", "abcdef", {"abc", "def"}, false},
        {"same bytes, other cut", "abcdef", {"a", "bcdef"}, false},
        {"same large file", big, {big.substr(0, 70000), big.substr(70000)}, false},
        {"empty over empty", "", {}, false},
        {"no file yet", std::nullopt, {"abc"}, true},
        {"one byte differs", "abcdef", {"abc", "dEf"}, true},
        {"new is longer", "abc", {"abc", "def"}, true},
        {"new is shorter", "abcdef", {"abc"}, true},
        {"empty over bytes", "abc", {}, true},
        {"late change in a large file",
         big,
         {bigChanged.substr(0, 70000), bigChanged.substr(70000)},
         true},
        {"late change in a file of megabytes",
         large,
         {largeChanged.substr(0, 1 << 20), largeChanged.substr(1 << 20)},
         true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path path = dir.path / "out.dat";
        if (c.old) {
            writeWholeFile(path, *c.old);
            const fs::file_time_type past =
                fs::file_time_type::clock::now() - std::chrono::hours(1);
            // Moving the old file's time an hour back makes any rewrite show as a new modification
            // time, even one made within the same tick of the file system's clock.
            fs::last_write_time(path, past);
        }
        const FileIdentity before = c.old ? identityOf(path) : FileIdentity{};
        std::string expected;
        for (const std::string& piece : c.pieces) expected += piece;
        const bool written = writeFileInPiecesIfChanged(path, [&](ByteSink& sink) {
            for (const std::string& piece : c.pieces) sink.append(piece);
        });
        EXPECT_EQ(written, c.written) << c.what;
        // Comparing with == inside EXPECT_TRUE keeps a failure from printing the multi-megabyte
        // strings.
        EXPECT_TRUE(readWholeFile(path).value() == expected) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1)
            << c.what;
        if (!c.old) continue;
        const FileIdentity after = identityOf(path);
        const bool same = after.inode == before.inode &&
                          after.modified.tv_sec == before.modified.tv_sec &&
                          after.modified.tv_nsec == before.modified.tv_nsec;
        // An equal output keeps both inode and time; a changed one must differ in at least one of
        // them.
        EXPECT_EQ(same, !c.written) << c.what;
    }
}

// Content that fails after the first difference leaves the old file as it was.
TEST(FileStores, WriteIfChangedThatFailsKeepsTheOldFile) {
    TempDir dir;
    const fs::path path = dir.path / "out.dat";
    writeWholeFile(path, "abcdef");
    // "abX" already differs from "abcdef" at the third byte, so the throw comes after the write
    // has found a difference.
    EXPECT_THROW(writeFileInPiecesIfChanged(path,
                                            [](ByteSink& sink) {
                                                sink.append("abX");
                                                throw FileFailure("content failed");
                                            }),
                 FileFailure);
    EXPECT_EQ(readWholeFile(path).value(), "abcdef");
    // One entry only: the failed write leaves no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}
#endif

}  // namespace
}  // namespace scenario
