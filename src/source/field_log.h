// The fields one reader of a text took, handed as they come to a second reader of the same bytes
// (the checker, beside the train pass) on another thread, so that it need not read them again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace scenario {

// A field that a reader took: where it stands, as offsets into the bytes, and what it gave.
enum class FieldKind : std::uint8_t { Text, Name, Long, Integer, Byte };
struct ReadField {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::int32_t line = 0;
    std::int32_t number = 0;  // a number field's value
    FieldKind kind = FieldKind::Text;
    bool afterValues = false;  // a text read after a value on its line
};

// One reader adds fields while one taker takes them in order; the fields stop short where the
// reading did. The taker's fields are let go in blocks as it passes them, so the log holds little
// more than the distance between the two.
class FieldLog {
  public:
    FieldLog() = default;
    FieldLog(const FieldLog&) = delete;
    FieldLog& operator=(const FieldLog&) = delete;

    // The reader's side. False when the log holds a reading already (only the first is kept) or
    // the text is too long for the offsets.
    bool start(std::size_t bytes);
    void add(const ReadField& field) {
        if (added_ % kBlock == 0 && !startBlock()) return;
        blocks_[added_ / kBlock][added_ % kBlock] = field;
        if (++added_ % kPublished == 0) publish(added_);
    }
    // No field follows; `atEnd`: the reader stood at the end of the bytes. Only the first call
    // counts: a log that no reading started ends empty.
    void finish(bool atEnd);

    // The taker's side. Field `n`, once the reader has added it; null when the reading ended
    // before it. Fields before n - 1 are let go.
    const ReadField* field(std::size_t n) {
        if (n >= published_.load(std::memory_order_acquire) && !waitFor(n)) return nullptr;
        // The taker has passed the block before the previous field's.
        if (n % kBlock == 1 && n > kBlock) blocks_[n / kBlock - 1].reset();
        return &blocks_[n / kBlock][n % kBlock];
    }
    // Waits for the reading to start: false when it never will, or reads a text of another
    // length than `bytes`.
    bool startsOn(std::size_t bytes);
    // After a null field: whether a read past the last field fails, as it would for the reader.
    bool atEnd() const { return atEnd_; }

  private:
    static constexpr std::size_t kBlock = 4096;
    static constexpr std::size_t kPublished = 1024;  // fields added between two hand-overs
    bool startBlock();
    bool waitFor(std::size_t n);  // false when the reading ended before field n
    void publish(std::size_t count);

    std::size_t bytes_ = 0;
    bool started_ = false;
    // Sized at the start, for a field per byte: a read takes a byte at least. Never reallocated,
    // so that the two sides touch different blocks.
    std::vector<std::unique_ptr<ReadField[]>> blocks_;
    std::size_t added_ = 0;
    bool overflowed_ = false;
    std::atomic<std::size_t> published_{0};
    std::atomic<bool> finished_{false};
    bool atEnd_ = false;
    std::mutex mutex_;
    std::condition_variable handedOver_;
};

}  // namespace scenario
