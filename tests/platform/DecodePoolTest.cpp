// The decode pool: rows shared out among its workers equal the rows decoded inline, every part of a
// run is done once, and a pool shut down while it works still finishes the run it is in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BmpWriter.h"
#include "Canvas.h"
#include "platform/BmpDecoder.h"
#include "platform/DecodePool.h"

namespace {

struct PoolCase {
    const char* name;
    int width, height, bits;
    bool alpha;            // a 32-bit picture that keeps its alpha
    bool topDown;          // rows stored from the top
    uint32_t outW, outH;   // the output's size (0 x 0: powers of two)
    uint32_t first, count;  // the rows asked for (count 0: every row from first on)
    uint32_t extraStride;  // texels between rows beyond the output's width
};

void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

// A pool that never finishes a run would hang the test: after 30 s the test ends the process as a
// failure (its stuck threads cannot be joined).
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(30), [this] { return finished_; })) {
                  std::fprintf(stderr, "the pool did not finish within 30 s\n");
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

std::vector<uint8_t> Picture(const PoolCase& c)
{
    Canvas pic(c.width, c.height, c.bits, c.bits == 8 ? 5u : 0xFF102030u);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; x += 1 + (y % 5)) {
            const uint32_t v = static_cast<uint32_t>(x * 7 + y * 13);
            // Some texels of the colour key, some half transparent where alpha is kept.
            pic.Set(x, y, c.bits == 8 ? (v & 0xFF) : (v % 11 == 0 ? 0xFFFF00FFu : ((v % 3 == 0 ? 0x80u : 0xFFu) << 24) | (v * 2654435761u >> 8)));
        }
    std::vector<uint8_t> bmp = c.alpha ? BmpWriter::WriteWithAlpha(pic) : BmpWriter::Write(pic);
    if (c.topDown) {
        // The same rows read from the top: a negative height.
        int32_t h = 0;
        std::memcpy(&h, bmp.data() + 22, 4);
        h = -h;
        std::memcpy(bmp.data() + 22, &h, 4);
    }
    return bmp;
}

class DecodePoolRows : public ::testing::TestWithParam<PoolCase> {};

TEST_P(DecodePoolRows, EqualTheRowsDecodedInline)
{
    Watchdog watchdog;
    const PoolCase& c = GetParam();
    const std::vector<uint8_t> bmp = Picture(c);
    BmpDecoder::Picture p;
    ASSERT_EQ(BmpDecoder::Open(bmp, 0xFFFF00FFu, c.outW, c.outH, p), BmpDecoder::Error::None);
    const uint32_t count = c.count ? c.count : p.height - c.first;
    const size_t stride = p.width + c.extraStride;
    // Leftovers in both buffers: every texel of the rows asked for is written, nothing past them.
    std::vector<uint32_t> inline_(stride * count + 3, 0xDEADBEEFu), pooled(inline_.size(), 0xDEADBEEFu);
    BmpDecoder::DecodeRows(p, c.first, count, inline_.data(), stride);
    DecodePool pool(3);
    const uint64_t before = pool.workerParts();
    // A large request is shared with the workers (which may be slow to wake on a busy machine:
    // the runs go on until one has taken a part); a small one is decoded by the caller alone.
    const bool large = static_cast<uint64_t>(count) * p.width >= 32768 && count > 1;
    for (int round = 0; round < 2 || (large && pool.workerParts() == before && round < 500); ++round) {
        std::fill(pooled.begin(), pooled.end(), 0xDEADBEEFu);
        pool.DecodeRows(p, c.first, count, pooled.data(), stride);
        ASSERT_EQ(pooled, inline_) << "round " << round;
    }
    pool.DecodeRows(p, c.first, 0, nullptr, stride);  // no rows: nothing written
    if (large) EXPECT_GT(pool.workerParts(), before);
    else EXPECT_EQ(pool.workerParts(), before);
}

const PoolCase kPoolCases[] = {
    {"Sheet8Bit", 1000, 1000, 8, false, false, 0, 0, 0, 0, 0},
    {"Stage24Bit", 852, 480, 24, false, false, 0, 0, 0, 0, 0},
    {"Alpha32Bit", 300, 400, 32, true, false, 0, 0, 0, 0, 0},
    {"Opaque32Bit", 300, 400, 32, false, false, 0, 0, 0, 0, 0},
    {"TopDown", 700, 300, 24, false, true, 0, 0, 0, 0, 0},
    {"RowsPastThePicture", 640, 100, 8, false, false, 1024, 256, 0, 0, 0},
    {"OutputSmallerThanThePicture", 900, 600, 24, false, false, 512, 256, 0, 0, 0},
    {"ABandInTheMiddleWithAWiderStride", 1024, 700, 8, false, false, 0, 0, 37, 301, 9},
    {"FewerRowsThanThreads", 1024, 3, 24, false, false, 1024, 4, 0, 0, 0},
    {"OneRow", 1024, 1, 8, false, false, 0, 0, 0, 0, 0},
    {"SmallDecodedInline", 64, 64, 8, false, false, 0, 0, 0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, DecodePoolRows, ::testing::ValuesIn(kPoolCases),
                         [](const ::testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.name); });

TEST(DecodePool, EveryPartOfEveryRunIsDoneOnceWithAndWithoutWorkers)
{
    Watchdog watchdog;
    for (unsigned workers : {0u, 1u, 3u}) {
        DecodePool pool(workers);
        EXPECT_EQ(pool.workers(), workers);
        // Many short runs in a row: a worker still leaving one run must not take a part of the next.
        for (uint32_t parts : {1u, 2u, 3u, 4u, 7u, 64u}) {
            for (int run = 0; run < 50; ++run) {
                std::vector<std::atomic<int>> calls(parts);
                pool.Run(parts, [&](uint32_t i) { calls[i].fetch_add(1); });
                for (uint32_t i = 0; i < parts; ++i)
                    ASSERT_EQ(calls[i].load(), 1) << workers << " workers, part " << i << " of " << parts;
            }
        }
        pool.Run(0, [](uint32_t) { FAIL() << "no part to do"; });
        if (workers == 0) { EXPECT_EQ(pool.workerParts(), 0u); }
    }
}

TEST(DecodePool, AWorkerSlowToStartNeverTakesAPartOfTheNextRun)
{
    Watchdog watchdog;
    DecodePool pool(1);
    std::atomic<int> pauses{0};
    // The worker joins the first run, then stalls before it claims a part: the caller does both.
    pool.SetJoinPauseForTest([&] {
        if (pauses.fetch_add(1) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    std::atomic<int> firstCalls{0}, secondCalls{0};
    const std::function<void(uint32_t)> first = [&](uint32_t) {
        // Until the worker has joined this run (bounded: it may be slow to wake).
        for (int i = 0; i < 5000 && pauses.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        firstCalls.fetch_add(1);
    };
    const std::function<void(uint32_t)> second = [&](uint32_t) {
        secondCalls.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    pool.Run(2, first);
    // The first run is over only when the stalled worker has left it, so that it cannot take a
    // part of this one (as a part of the first).
    pool.Run(2, second);
    EXPECT_EQ(firstCalls.load(), 2);
    EXPECT_EQ(secondCalls.load(), 2);
}

TEST(DecodePool, AShutDownPoolFinishesTheRunItIsInAndLaterRunsOnTheCaller)
{
    Watchdog watchdog;
    DecodePool pool(3);
    constexpr uint32_t kParts = 40;
    std::vector<std::atomic<int>> calls(kParts);
    std::atomic<int> started{0};
    std::thread stopper([&] {
        // Once the run is under way, shut the pool down from another thread.
        while (started.load() < 4) std::this_thread::yield();
        pool.Shutdown();
    });
    pool.Run(kParts, [&](uint32_t i) {
        started.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        calls[i].fetch_add(1);
    });
    stopper.join();
    for (uint32_t i = 0; i < kParts; ++i) EXPECT_EQ(calls[i].load(), 1) << "part " << i;

    // After the shutdown every part is done on the caller's thread, decodes included.
    const uint64_t workerParts = pool.workerParts();
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    pool.Run(8, [&](uint32_t) { elsewhere.fetch_add(std::this_thread::get_id() != caller ? 1 : 0); });
    EXPECT_EQ(elsewhere.load(), 0);
    Canvas pic(512, 256, 8, 9);
    const std::vector<uint8_t> bmp = BmpWriter::Write(pic);
    BmpDecoder::Picture p;
    ASSERT_EQ(BmpDecoder::Open(bmp, 0, 0, 0, p), BmpDecoder::Error::None);
    std::vector<uint32_t> inline_(512 * 256), pooled(512 * 256);
    BmpDecoder::DecodeRows(p, 0, 256, inline_.data(), 512);
    pool.DecodeRows(p, 0, 256, pooled.data(), 512);
    EXPECT_EQ(pooled, inline_);
    EXPECT_EQ(pool.workerParts(), workerParts);
    pool.Shutdown();  // again: nothing left to stop
}

TEST(DecodePool, TwoCallersTakeTurns)
{
    Watchdog watchdog;
    DecodePool pool(2);
    std::atomic<int> inside{0}, most{0}, done{0};
    auto caller = [&] {
        for (int run = 0; run < 20; ++run)
            pool.Run(6, [&](uint32_t) {
                const int now = inside.fetch_add(1) + 1;
                int m = most.load();
                while (now > m && !most.compare_exchange_weak(m, now)) {
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                inside.fetch_sub(1);
                done.fetch_add(1);
            });
    };
    std::thread other(caller);
    caller();
    other.join();
    EXPECT_EQ(done.load(), 2 * 20 * 6);
    // One run at a time: at most the two workers and one caller inside the parts at once.
    EXPECT_LE(most.load(), 3);
}

}  // namespace
