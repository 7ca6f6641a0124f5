// The workers wait for a run, claim its parts one by one from a shared counter and report how many
// they did; the caller claims parts too and waits until every part is done and every worker that
// joined the run has left it, so that no worker can touch a run that has ended.
#include "platform/DecodePool.h"

#include <algorithm>

namespace {
// The smallest part, in texels: a picture of fewer than two parts is decoded by the caller alone
// (waking the workers would cost more).
constexpr uint64_t kMinPartTexels = 16384;
}  // namespace

DecodePool::DecodePool(unsigned workers) : workers_(workers)
{
    threads_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

DecodePool::~DecodePool() { Shutdown(); }

void DecodePool::Shutdown()
{
    std::lock_guard<std::mutex> join(joinMutex_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_.store(true);
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
}

uint32_t DecodePool::DoParts(const std::function<void(uint32_t)>& part, uint32_t parts, bool worker)
{
    uint32_t did = 0;
    while (!(worker && stop_.load())) {
        const uint32_t i = next_.fetch_add(1);
        if (i >= parts) break;
        part(i);
        ++did;
    }
    return did;
}

void DecodePool::Work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t seen = generation_;
    for (;;) {
        wake_.wait(lock, [&] { return stop_.load() || generation_ != seen; });
        if (stop_.load()) return;
        seen = generation_;
        if (!job_) continue;
        const std::function<void(uint32_t)>* job = job_;
        const uint32_t parts = parts_;
        ++active_;
        lock.unlock();
        if (joinPause_) joinPause_();
        const uint32_t did = DoParts(*job, parts, true);
        workerParts_.fetch_add(did);
        lock.lock();
        done_ += did;
        --active_;
        finished_.notify_all();
    }
}

void DecodePool::Run(uint32_t parts, const std::function<void(uint32_t)>& part)
{
    if (parts == 0) return;
    std::lock_guard<std::mutex> run(runMutex_);
    if (parts == 1 || workers_ == 0 || stop_.load()) {
        for (uint32_t i = 0; i < parts; ++i) part(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &part;
        parts_ = parts;
        done_ = 0;
        next_.store(0);
        ++generation_;
    }
    wake_.notify_all();
    const uint32_t did = DoParts(part, parts, false);
    std::unique_lock<std::mutex> lock(mutex_);
    done_ += did;
    finished_.wait(lock, [&] { return done_ == parts && active_ == 0; });
    job_ = nullptr;
}

void DecodePool::DecodeRows(const BmpDecoder::Picture& picture, uint32_t first, uint32_t count, uint32_t* out,
                            size_t stride)
{
    if (count == 0) return;
    const uint64_t texels = static_cast<uint64_t>(count) * picture.width;
    const uint64_t byShare = std::max<uint64_t>(1, texels / kMinPartTexels);
    const uint32_t parts = static_cast<uint32_t>(std::min<uint64_t>({byShare, workers_ + 1u, count}));
    const uint32_t rowsEach = count / parts, extra = count % parts;
    Run(parts, [&](uint32_t i) {
        // The first `extra` parts take one row more.
        const uint32_t begin = i * rowsEach + std::min(i, extra);
        const uint32_t rows = rowsEach + (i < extra ? 1 : 0);
        BmpDecoder::DecodeRows(picture, first + begin, rows, out + stride * begin, stride);
    });
}

DecodePool& DecodePool::Shared()
{
    static DecodePool pool([] {
        const unsigned cores = std::thread::hardware_concurrency();
        return cores > 1 ? std::min(3u, cores - 1) : 0u;
    }());
    return pool;
}
