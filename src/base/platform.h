// What the operating system does its own way: the program's directory, file names, the existence
// test, deleting a file, making a directory, replacing a whole file at once, and the console. One
// implementation for POSIX systems and one for Windows; nothing else in the code depends on the
// platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// The directory that holds the running program. Throws FileFailure when it cannot be found.
std::filesystem::path applicationDirectory();

// A path from text as the command line and the messages carry it, and back: UTF-8 on Windows,
// the bytes themselves elsewhere. Every path made from a name or an argument goes through here.
std::filesystem::path pathFromText(std::string_view text);
std::string textFromPath(const std::filesystem::path& path);

// True when a regular file of that name exists. On Windows hidden and system files count as
// missing, as the simulator's own existence test has it.
bool fileExists(const std::filesystem::path& path);

// The whole content of a regular file, or nothing when it is missing, unreadable or not a
// regular file (a directory, a FIFO: never waited on).
std::optional<std::string> readRegularFile(const std::filesystem::path& path);

// Whether a C library call that takes a file name as chars reads it as UTF-8, as pathFromText
// does (POSIX); on Windows it reads the system's code page.
bool narrowPathsAreUtf8();

// The large pages that preferLargePages asks for; a block meant to be all large pages starts on
// this boundary and fills whole ones.
inline constexpr std::size_t kLargePageSize = std::size_t{2} << 20;

// Asks the system to back a large block of memory with large pages where it can, so that its
// first use costs a few page faults rather than one per small page. Only advice: nothing changes
// for the program but the time.
void preferLargePages(void* block, std::size_t bytes);

// Asks the allocator to keep large blocks that are freed, and to take its heap in large pages,
// for a program that makes and drops arrays of many megabytes over and over, so that each is not
// faulted in afresh, nor a small page at a time. Only advice.
void keepFreedMemory();

// What tells one version of a file from another without reading it: a file replaced, rewritten
// or touched gets another identity (the change time cannot be set back by hand).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file at `path`, or nothing when there is none or the system cannot
// say (on Windows: never, so nothing is ever taken as unchanged on its word).
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

// The running program's own file's identity: a rebuilt program is another program.
std::optional<FileIdentity> programIdentity();

// The user's cache directory for this program (XDG_CACHE_HOME or ~/.cache, %LOCALAPPDATA% on
// Windows, each with "scenario" appended), or nothing when the environment names none.
std::optional<std::filesystem::path> userCacheDirectory();

// Deletes a file; a missing file is passed over. Throws FileFailure when the file stays.
void removeFile(const std::filesystem::path& path);

// Makes a directory and the parents it lacks; one that exists is kept. Throws FileFailure when
// it cannot be made (a file of that name stands there, no permission).
void createDirectories(const std::filesystem::path& directory);

// A new file beside its target that takes the target's place at once when committed, so that
// the target is never half-written and its previous content is never lost. Destroyed without a
// commit, it goes away and leaves the target as it was.
class ReplacementFile {
  public:
    explicit ReplacementFile(const std::filesystem::path& target);  // FileFailure
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void write(std::string_view bytes);  // FileFailure
    // Appends the first `bytes` of `source` inside the system, where it can copy between files
    // without the program reading them, and says how many it copied: the rest is the caller's.
    std::size_t copyFrom(const std::filesystem::path& source, std::size_t bytes);
    void commit();  // FileFailure; the temporary file is then gone
    // After the commit, the identity of the file it wrote, when it still stands at the target.
    const std::optional<FileIdentity>& identity() const { return identity_; }

  private:
    void discard();
    void giveName();  // POSIX: a name for a file made without one

    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty while the file has no name
    std::intptr_t handle_;             // a descriptor or a Windows handle
    bool open_ = false;
    std::optional<FileIdentity> identity_;
};

// Sets the process up as a console program that runs unattended: the console shows the UTF-8
// text the programs print, and the system shows no box that would wait for a click (a drive
// without a disk, a crash). Nothing to do on POSIX systems.
void startConsoleProgram();

// Standard input and output as bytes: a protocol that frames its messages with CR LF must not
// have Windows add a CR before each LF. Nothing to do on POSIX systems.
void useBinaryStandardStreams();

// Asks the desktop to open an address in the user's browser; nothing when it cannot.
void openInBrowser(const std::string& url);

#ifdef _WIN32
// The arguments after the program's name as UTF-8 text, from the UTF-16 ones wmain receives.
std::vector<std::string> argumentsAsText(int argc, wchar_t** argv);
#endif

}  // namespace scenario
