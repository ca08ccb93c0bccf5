// The file watch: inotify where there is one, with the polling that serves everywhere else.
#include "base/file_watch.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace scenario {

// The first stamps are taken before inotify is tried, so the polling fallback always has a
// baseline to compare with.
FileWatch::FileWatch(std::vector<std::filesystem::path> files) : files_(std::move(files)) {
    last_ = stamps();
#ifdef __linux__
    notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify_ < 0) return;
    std::set<std::filesystem::path> directories;
    for (const auto& file : files_) {
        // Made absolute first, because a bare name such as "a.txt" has an empty parent path; the
        // set then gives files sharing a directory a single watch.
        const std::filesystem::path parent = std::filesystem::absolute(file).parent_path();
        directories.insert(parent);
    }
    // The directory rather than the file: a save by rename leaves a watch on the file looking at
    // the old, unlinked inode.
    constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE |
                                      IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;
    for (const auto& directory : directories) {
        // One watch that cannot be added sends every file back to polling, so a file is never left
        // unwatched.
        if (inotify_add_watch(notify_, directory.c_str(), kEvents) < 0) {
            close(notify_);
            notify_ = -1;
            return;
        }
    }
#endif
}

FileWatch::~FileWatch() {
#ifdef __linux__
    if (notify_ >= 0) close(notify_);
#endif
}

// A file that cannot be stat'ed gives a stamp with exists false and zeros, so a deletion or a new
// file changes the vector.
std::vector<FileWatch::Stamp> FileWatch::stamps() const {
    std::vector<Stamp> all;
    for (const auto& file : files_) {
        Stamp stamp;
        std::error_code error;
        const auto time = std::filesystem::last_write_time(file, error);
        if (!error) {
            stamp.exists = true;
            stamp.time = time.time_since_epoch().count();
            stamp.size = std::filesystem::file_size(file, error);
        }
        all.push_back(stamp);
    }
    return all;
}

// Checks at once, then at most every 50 ms until `wait` runs out. With 120 ms it checks at about
// 0, 50, 100 and 120 ms, and a zero wait checks once. last_ moves only when a difference is
// returned.
FileWatch::Change FileWatch::polled(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        std::vector<Stamp> now = stamps();
        if (now != last_) {
            last_ = std::move(now);
            return Change::Going;
        }
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return Change::None;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(50)));
    }
}

FileWatch::Change FileWatch::waitForChange(std::chrono::milliseconds wait) {
#ifdef __linux__
    if (notify_ >= 0) {
        pollfd ready{notify_, POLLIN, 0};
        // A timeout or a poll error both count as no change.
        if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return Change::None;
        // The directories tell of every file in them; only the watched names count.
        alignas(inotify_event) char events[16384];
        Change seen = Change::None;
        // The descriptor is non-blocking, so this drains every queued event and stops when read
        // returns -1.
        for (ssize_t got; (got = read(notify_, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                // Each record is its header followed by `len` bytes of padded name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                // A record with no name is about the watched directory itself.
                if (event->len == 0) continue;
                const std::filesystem::path name(event->name);
                if (std::none_of(files_.begin(), files_.end(),
                                 [&](const auto& file) { return file.filename() == name; }))
                    continue;
                // Ended outranks Going, so one finished save among several events gives Ended.
                if ((event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0)
                    seen = Change::Ended;
                else if (seen == Change::None)
                    seen = Change::Going;
            }
        }
        return seen;
    }
#endif
    return polled(wait);
}

}  // namespace scenario
