// Readers of the npf pack files: whole member, chunked member, and member lookup.
#pragma once
#include <cstdint>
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
uint32_t PackReadMemberChunked(std::u16string_view packPath, std::u16string_view memberName,
                               std::vector<uint8_t>& out, uint32_t chunkSize);
uint32_t PackFindMember(std::u16string_view packPath, std::u16string_view memberName, uint32_t& offset);
