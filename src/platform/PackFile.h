// Readers of the npf pack files: whole member, chunked member, and member lookup.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// Pack layout: i16 member count, then 72-byte entries (char[64] name, u32 offset, u32 size), then data.
struct PackEntry {
    static constexpr size_t kNameBytes = 64;
    static constexpr size_t kBytes = 72;
};

// Each returns the member's size in bytes, 0 on any failure (a failure shows its message).
// Paths are "data\x.npf" style and map to data/x.npf.
uint32_t PackReadMember(std::u16string_view packPath, std::u16string_view memberName, std::vector<uint8_t>& out);
// The member mapped from its pack file in place of a copy (large members of packs on disk), or
// `out` null with the size when it is not mapped (read it then); 0 on a failure, as above.
class MappedBytes;
uint32_t PackMapMember(std::u16string_view packPath, std::u16string_view memberName,
                       std::unique_ptr<MappedBytes>& out);
uint32_t PackReadMemberChunked(std::u16string_view packPath, std::u16string_view memberName,
                               std::vector<uint8_t>& out, uint32_t chunkSize);
uint32_t PackFindMember(std::u16string_view packPath, std::u16string_view memberName, uint32_t& offset);

// Opens a pack file for reading ("rb"): its image in memory when one is set for the path (below),
// else the file on disk; null when neither opens. Every pack and WAV member reader opens through it.
std::FILE* PackOpen(std::u16string_view packPath);
// Serves a copy of `image` in place of the pack file at packPath, for every reader (tests and the
// fuzz targets read damaged packs this way). Not while a reader of that path has it open.
void PackSetMemoryImage(std::u16string_view packPath, std::span<const uint8_t> image);
// Takes the memory image of the path away: the file on disk is read again.
void PackClearMemoryImage(std::u16string_view packPath);
