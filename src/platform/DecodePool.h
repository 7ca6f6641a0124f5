// A small pool of worker threads that share the decoding of a picture's rows with the thread that
// asks for them. Only plain data crosses the threads: the picture's bytes, read only, and rows of
// texels that each part writes alone. The caller waits until every row is written, so what it gets
// equals BmpDecoder::DecodeRows of the same rows, in any order of the parts.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/BmpDecoder.h"

class DecodePool {
public:
    // A pool of `workers` threads (0: the caller does every part itself).
    explicit DecodePool(unsigned workers);
    // Shuts the pool down (see Shutdown).
    ~DecodePool();
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    // Calls part(0) .. part(parts - 1), each once, on the workers and the calling thread, and
    // returns when every call has returned. One run at a time: a second caller waits its turn.
    void Run(uint32_t parts, const std::function<void(uint32_t)>& part);
    // Rows first .. first + count - 1 of the picture, `stride` texels apart, split among the
    // threads in bands of whole rows; a few rows are decoded by the caller alone.
    void DecodeRows(const BmpDecoder::Picture& picture, uint32_t first, uint32_t count, uint32_t* out,
                    size_t stride);
    // Stops the workers after the part each is in and joins them; a run under way is finished by
    // its caller. Later runs are done by the caller alone. Any thread; more than once is fine.
    void Shutdown();

    unsigned workers() const { return workers_; }
    // Parts done by the workers (not the callers) since the pool began (tests).
    uint64_t workerParts() const { return workerParts_.load(); }

    // Called by a worker once it has joined a run and before it claims a part (tests: a worker
    // slow to start). Set before the first run.
    void SetJoinPauseForTest(std::function<void()> pause) { joinPause_ = std::move(pause); }

    // The load passes' pool: up to three workers, fewer on a machine with fewer cores.
    static DecodePool& Shared();

private:
    void Work();
    // Claims and does parts of the current run until none is left (or the pool stops, for a
    // worker); returns how many it did.
    uint32_t DoParts(const std::function<void(uint32_t)>& part, uint32_t parts, bool worker);

    std::mutex runMutex_;  // one run at a time
    std::mutex mutex_;     // guards what follows up to next_
    std::condition_variable wake_, finished_;
    const std::function<void(uint32_t)>* job_ = nullptr;
    uint32_t parts_ = 0;
    uint32_t done_ = 0;    // parts of the current run that have returned
    uint32_t active_ = 0;  // workers inside the current run
    uint64_t generation_ = 0;
    std::atomic<uint32_t> next_{0};  // the next part to claim
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> workerParts_{0};
    std::function<void()> joinPause_;
    unsigned workers_ = 0;
    std::mutex joinMutex_;
    std::vector<std::thread> threads_;
};
