// Readers of the npf pack files.
#include "platform/PackFile.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ByteReader.h"
#include "platform/ErrorReport.h"
#include "platform/MappedBytes.h"
#include "platform/Utf16.h"

namespace {

// Finds a member by name in a pack's entry table and hands back its bytes, a mapping of them, or
// its place in the file. Lookup does the shared part: it opens the pack through PackOpen, walks
// the entries, checks the member's range and shows the message for what failed; the readers then
// work from the offset it found. PackOpen prefers a memory image to the file on disk, and the
// table of images is used under one lock. The Reader value picks the set of messages.
enum class Reader { Whole, Chunked, Find };

// Pack images served from memory, by native path.
std::mutex& ImagesLock()
{
    static std::mutex m;
    return m;
}
// Callers hold ImagesLock() for as long as they use the map or an iterator into it.
std::map<std::string, std::vector<uint8_t>>& Images()
{
    static std::map<std::string, std::vector<uint8_t>> images;
    return images;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct Messages {
    const char16_t* open;
    const char16_t* count;
    const char16_t* entry;
    const char16_t* name;
    const char16_t* missing;
    const char16_t* data;
};

const Messages& MessagesFor(Reader r)
{
    static const Messages plain{u"パックファイルオープン失敗。", u"パックファイル数が不正です。",
                                u"パックファイルが壊れています。", u"パックファイルが壊れています。(2)",
                                u"ファイルが異常です。", u"パックファイルが壊れています(1)。"};
    static const Messages chunked{u"パックファイルオープン失敗(3)。", u"パックファイル数が不正です(3)。",
                                  u"パックファイルが壊れています(3)。", u"パックファイルが壊れています。(4)",
                                  u"ファイルが異常です。", u"パックファイルが壊れています(4)。"};
    return r == Reader::Chunked ? chunked : plain;
}

struct Found {
    File file;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// The common lookup. On failure it has shown its message and returns no file.
Found Lookup(std::u16string_view packPath, std::u16string_view memberName, Reader r)
{
    const Messages& m = MessagesFor(r);
    Found found;
    File f(PackOpen(packPath));
    if (!f) {
        ErrorReport::Show(m.open);
        return found;
    }
    uint8_t countBytes[2];
    if (std::fread(countBytes, 1, 2, f.get()) != 2) {
        ErrorReport::Show(m.count);
        return found;
    }
    // A negative count gives a loop of no rounds, so the lookup ends with the missing-member
    // message.
    int16_t count = ByteReader(countBytes, 2).I16();
    std::string wanted = utf16::ToAnsi(memberName);
    // The name field has 64 bytes with one kept for a NUL, so a converted name may have at most
    // 63.
    if (wanted.size() >= PackEntry::kNameBytes) {
        ErrorReport::Show(m.name);
        return found;
    }
    // The size of the file bounds every member.
    std::fseek(f.get(), 0, SEEK_END);
    long fileSize = std::ftell(f.get());
    std::fseek(f.get(), 2, SEEK_SET);
    for (int i = 0; i < count; ++i) {
        uint8_t raw[PackEntry::kBytes];
        if (std::fread(raw, 1, sizeof raw, f.get()) != sizeof raw) {
            ErrorReport::Show(m.entry);
            return found;
        }
        ByteReader in(raw, sizeof raw);
        std::string name = in.FixedString(PackEntry::kNameBytes);
        uint32_t offset = in.U32();
        uint32_t size = in.U32();
        // The first entry of that name decides; a later duplicate is not reached.
        if (name != wanted) continue;
        // The sum is done in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32
        // bits and pass. fileSize is negative when ftell failed.
        if (fileSize < 0 || static_cast<uint64_t>(offset) + size > static_cast<uint64_t>(fileSize)) {
            ErrorReport::Show(m.data);
            return found;
        }
        found.file = std::move(f);
        found.offset = offset;
        found.size = size;
        return found;
    }
    ErrorReport::Show(m.missing);
    return found;
}

// Members from this size on are copied from a mapping of the pack: once, from the page cache, into
// the caller's vector, with no cleared buffer made first and no copy through the reader. Smaller
// ones are read, which costs less than a mapping.
constexpr uint32_t kMappedBytes = 64 * 1024;

// False when the pack cannot be mapped (a pack image in memory, a file changed since its lookup):
// the caller reads the member instead.
bool CopyMapped(std::FILE* file, uint32_t offset, uint32_t size, std::vector<uint8_t>& out)
{
    const std::unique_ptr<MappedBytes> mapped = MappedBytes::Map(fileno(file), offset, size, true, false);
    if (!mapped) return false;
    out.assign(mapped->bytes().begin(), mapped->bytes().end());
    return true;
}

}  // namespace

uint32_t PackReadMember(std::u16string_view packPath, std::u16string_view memberName, std::vector<uint8_t>& out)
{
    out.clear();
    Found f = Lookup(packPath, memberName, Reader::Whole);
    if (!f.file || f.size == 0) return 0;
    if (f.size >= kMappedBytes && CopyMapped(f.file.get(), f.offset, f.size, out)) return f.size;
    // The bytes go to a local buffer and are moved to out at the end, so a failed read leaves out
    // empty.
    std::vector<uint8_t> buf(f.size);
    if (std::fseek(f.file.get(), static_cast<long>(f.offset), SEEK_SET) != 0 ||
        std::fread(buf.data(), 1, f.size, f.file.get()) != f.size) {
        ErrorReport::Show(MessagesFor(Reader::Whole).data);
        return 0;
    }
    out = std::move(buf);
    return f.size;
}

uint32_t PackMapMember(std::u16string_view packPath, std::u16string_view memberName,
                       std::unique_ptr<MappedBytes>& out)
{
    out.reset();
    Found f = Lookup(packPath, memberName, Reader::Whole);
    if (!f.file || f.size == 0) return 0;
    if (f.size >= kMappedBytes) out = MappedBytes::Map(fileno(f.file.get()), f.offset, f.size, false, true);
    return f.size;
}

uint32_t PackReadMemberChunked(std::u16string_view packPath, std::u16string_view memberName,
                               std::vector<uint8_t>& out, uint32_t chunkSize)
{
    out.clear();
    Found f = Lookup(packPath, memberName, Reader::Chunked);
    if (!f.file || f.size == 0) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Zero asks for the whole member as one piece.
    if (chunkSize == 0) chunkSize = f.size;
    std::vector<uint8_t> buf(f.size);
    if (std::fseek(f.file.get(), static_cast<long>(f.offset), SEEK_SET) != 0) {
        ErrorReport::Show(MessagesFor(Reader::Chunked).data);
        return 0;
    }
    uint32_t done = 0;
    while (done < f.size) {
        // The last piece is what remains: 10000 bytes in chunks of 4096 go as 4096, 4096 and 1808,
        // with a pause after the first two.
        uint32_t piece = f.size - done < chunkSize ? f.size - done : chunkSize;
        if (std::fread(buf.data() + done, 1, piece, f.file.get()) != piece) {
            ErrorReport::Show(MessagesFor(Reader::Chunked).data);
            return 0;
        }
        done += piece;
        if (done < f.size) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    out = std::move(buf);
    return f.size;
}

// offset is written when the entry is found. A member of size 0 sets it too, but its return value
// is 0, the same as for a failure.
uint32_t PackFindMember(std::u16string_view packPath, std::u16string_view memberName, uint32_t& offset)
{
    Found f = Lookup(packPath, memberName, Reader::Find);
    if (!f.file) return 0;
    offset = f.offset;
    return f.size;
}

std::FILE* PackOpen(std::u16string_view packPath)
{
    // The native path is also the key under which PackSetMemoryImage stores an image.
    const std::string path = utf16::ToNativePath(packPath);
    {
        std::lock_guard<std::mutex> lock(ImagesLock());
        auto it = Images().find(path);
        if (it != Images().end()) {
            std::vector<uint8_t>& image = it->second;
            // An empty image reads as an empty file.
            if (image.empty()) return std::fopen("/dev/null", "rb");
            // The stream reads straight from the vector's storage and outlives the lock taken
            // here. Replacing or erasing the image while the stream is open would take the bytes
            // away from under it.
            return fmemopen(image.data(), image.size(), "rb");
        }
    }
    return std::fopen(path.c_str(), "rb");
}

void PackSetMemoryImage(std::u16string_view packPath, std::span<const uint8_t> image)
{
    std::lock_guard<std::mutex> lock(ImagesLock());
    Images()[utf16::ToNativePath(packPath)].assign(image.begin(), image.end());
}

void PackClearMemoryImage(std::u16string_view packPath)
{
    std::lock_guard<std::mutex> lock(ImagesLock());
    Images().erase(utf16::ToNativePath(packPath));
}
