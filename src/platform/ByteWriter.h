// Little- and big-endian field writer that builds a byte image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

// Appends fields to a vector it owns. Integers and floats wider than a byte pass through Le or Be,
// which emit them by shifting, so the image does not depend on the host's byte order. A length or
// offset not known yet can be written as a placeholder with U32, its position taken from size()
// just before, and filled in later by PatchU32.
class ByteWriter {
public:
    std::vector<uint8_t>& bytes() { return out_; }
    const std::vector<uint8_t>& bytes() const { return out_; }
    size_t size() const { return out_.size(); }

    void U8(uint8_t v) { out_.push_back(v); }
    void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
    void U16(uint16_t v) { Le(v, 2); }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v) { Le(v, 4); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        U32(u);
    }
    void U16BE(uint16_t v) { Be(v, 2); }
    void U32BE(uint32_t v) { Be(v, 4); }
    void Bytes(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
    // A fixed-size character field: the text cut to n - 1 bytes, NUL-padded.
    void FixedString(std::string_view s, size_t n)
    {
        // Text of n bytes or more loses its tail so that a NUL fits: with n = 4, "ABCD" is stored
        // as 41 42 43 00. With n = 0 nothing is written.
        size_t len = s.size() < n ? s.size() : (n ? n - 1 : 0);
        out_.insert(out_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(len));
        Zeros(n - len);
    }
    void FixedString16(std::u16string_view s, size_t units)
    {
        size_t len = s.size() < units ? s.size() : (units ? units - 1 : 0);
        for (size_t i = 0; i < len; ++i) U16(static_cast<uint16_t>(s[i]));
        for (size_t i = len; i < units; ++i) U16(0);
    }
    // Overwrites a 32-bit little-endian field already written.
    void PatchU32(size_t at, uint32_t v)
    {
        // The four bytes from `at` must already exist: the index is not checked and the vector
        // does not grow.
        for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

private:
    void Le(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Be(uint64_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> out_;
};
