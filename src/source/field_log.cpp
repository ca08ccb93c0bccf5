// The fields one reader took, handed to a taker on another thread in blocks.
#include "source/field_log.h"

#include <cstdint>

namespace scenario {

bool FieldLog::start(std::size_t bytes) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (started_ || finished_.load(std::memory_order_relaxed) || bytes > UINT32_MAX)
            return false;
        started_ = true;
        bytes_ = bytes;
        blocks_.resize(bytes / kBlock + 1);
    }
    handedOver_.notify_all();
    return true;
}

bool FieldLog::startsOn(std::size_t bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    handedOver_.wait(lock, [&] { return started_ || finished_.load(std::memory_order_relaxed); });
    return started_ && bytes_ == bytes;
}

bool FieldLog::startBlock() {
    const std::size_t block = added_ / kBlock;
    // More fields than bytes cannot come; the taker then reads the text itself.
    if (block >= blocks_.size() || overflowed_) {
        overflowed_ = true;
        return false;
    }
    blocks_[block].reset(new ReadField[kBlock]);
    return true;
}

void FieldLog::publish(std::size_t count) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        published_.store(count, std::memory_order_release);
    }
    handedOver_.notify_all();
}

void FieldLog::finish(bool atEnd) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (finished_.load(std::memory_order_relaxed)) return;
        // A log whose fields stopped for want of room did not take them all.
        atEnd_ = atEnd && started_ && !overflowed_;
        published_.store(added_, std::memory_order_release);
        finished_.store(true, std::memory_order_release);
    }
    handedOver_.notify_all();
}

bool FieldLog::waitFor(std::size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    handedOver_.wait(lock, [&] {
        return n < published_.load(std::memory_order_acquire) ||
               finished_.load(std::memory_order_acquire);
    });
    return n < published_.load(std::memory_order_acquire);
}

}  // namespace scenario
