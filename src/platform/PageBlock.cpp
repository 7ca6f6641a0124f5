// A block of whole pages taken straight from the system and given back to it when freed.
#include "platform/PageBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <utility>

namespace {
// Maps anonymous pages for one movable owner and counts the live blocks and bytes of the process.
// The constructor counts a block once its mapping has succeeded and Reset takes it off again,
// while a move hands the fields over, empties the source and does not count the block anew. The
// counters are atomic, so blocks may be made and freed on different threads.
std::atomic<int64_t> g_liveBlocks{0};
std::atomic<int64_t> g_liveBytes{0};

size_t PageSize()
{
    static const size_t page = [] {
        const long p = sysconf(_SC_PAGESIZE);
        return p > 0 ? static_cast<size_t>(p) : size_t{4096};
    }();
    return page;
}
}  // namespace

PageBlock::PageBlock(size_t bytes)
{
    if (bytes == 0) return;
    const size_t page = PageSize();
    // Keeps the rounding sum below from wrapping. With pages of 4096 bytes, 5000 bytes round up to
    // 8192.
    if (bytes > SIZE_MAX - page) return;
    const size_t mapped = (bytes + page - 1) / page * page;
    void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    data_ = p;
    size_ = bytes;
    mapped_ = mapped;
    g_liveBlocks.fetch_add(1);
    g_liveBytes.fetch_add(static_cast<int64_t>(bytes));
}

PageBlock::~PageBlock() { Reset(); }

PageBlock::PageBlock(PageBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0))
{
}

PageBlock& PageBlock::operator=(PageBlock&& other) noexcept
{
    if (this != &other) {
        Reset();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void PageBlock::Reset()
{
    if (!data_) return;
    // munmap gets the rounded length; the byte counter uses the size asked for, as in the
    // constructor.
    munmap(data_, mapped_);
    g_liveBlocks.fetch_sub(1);
    g_liveBytes.fetch_sub(static_cast<int64_t>(size_));
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

int64_t PageBlock::LiveBlocks() { return g_liveBlocks.load(); }
int64_t PageBlock::LiveBytes() { return g_liveBytes.load(); }
