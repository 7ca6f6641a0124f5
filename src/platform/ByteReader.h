// Bounds-checked little- and big-endian field reader over a byte image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

// Walks a cursor through bytes it does not own, so they must outlive the reader and a span taken
// from Rest. The fixed-width reads go through Need, which checks the whole field before the cursor
// moves. The first failure sticks, so a caller can read a run of fields in order and test ok()
// once before using the values.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : data_(bytes) {}
    ByteReader(const uint8_t* p, size_t n) : data_(p, n) {}

    // Every read past the end returns 0 and clears ok(); later reads keep failing.
    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    size_t size() const { return data_.size(); }
    size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }
    // Seeking to exactly the size is allowed and leaves nothing to read. A successful seek does
    // not bring ok() back after an earlier failure.
    bool Seek(size_t pos)
    {
        if (pos > data_.size()) { ok_ = false; return false; }
        pos_ = pos;
        return true;
    }
    bool Skip(size_t n) { return Need(n) && (pos_ += n, true); }

    uint8_t U8() { return Need(1) ? data_[pos_++] : 0; }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32()
    {
        uint32_t u = U32();
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    uint16_t U16BE() { return static_cast<uint16_t>(Be(2)); }
    uint32_t U32BE() { return static_cast<uint32_t>(Be(4)); }
    int32_t I32BE() { return static_cast<int32_t>(U32BE()); }

    // Copies n bytes; on failure the destination is zero-filled.
    bool Bytes(void* dst, size_t n)
    {
        if (!Need(n)) { std::memset(dst, 0, n); return false; }
        std::memcpy(dst, data_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    // A fixed-size character field, cut at its first NUL.
    std::string FixedString(size_t n)
    {
        if (!Need(n)) return {};
        const char* p = reinterpret_cast<const char*>(data_.data() + pos_);
        // strnlen stops at n, so a field without a NUL gives all n characters; the cursor moves by
        // n either way.
        size_t len = strnlen(p, n);
        pos_ += n;
        return std::string(p, len);
    }
    // A fixed-size UTF-16 field of n units, cut at its first NUL unit.
    std::u16string FixedString16(size_t units)
    {
        std::u16string s;
        bool end = false;
        for (size_t i = 0; i < units; ++i) {
            char16_t c = static_cast<char16_t>(U16());
            // Units after the NUL are still read, so the cursor passes the whole field: 41 00 00
            // 00 42 00 gives "A" and moves 6 bytes.
            if (c == 0) end = true;
            if (!end) s.push_back(c);
        }
        return ok_ ? s : std::u16string();
    }
    std::span<const uint8_t> Rest() const { return ok_ ? data_.subspan(pos_) : std::span<const uint8_t>(); }

private:
    bool Need(size_t n)
    {
        // pos_ never exceeds the size, so this subtraction cannot wrap, where pos_ + n could for a
        // huge n.
        if (!ok_ || data_.size() - pos_ < n) { ok_ = false; return false; }
        return true;
    }
    uint64_t Le(int n)
    {
        if (!Need(static_cast<size_t>(n))) return 0;
        uint64_t v = 0;
        // The first byte is the lowest: 34 12 gives 0x34 | 0x12 << 8 = 0x1234.
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += static_cast<size_t>(n);
        return v;
    }
    uint64_t Be(int n)
    {
        if (!Need(static_cast<size_t>(n))) return 0;
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | data_[pos_ + i];
        pos_ += static_cast<size_t>(n);
        return v;
    }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool ok_ = true;
};
