// UTF-16 text helpers.
#include "platform/Utf16.h"

namespace utf16 {

// Converts text between UTF-8 and UTF-16 without ever reporting failure: malformed input becomes
// U+FFFD in the result. Decoding takes the sequence length from the lead byte and splits large
// code points into surrogate pairs, and encoding joins such pairs again. The path helper builds on
// the encoder, and no state is kept between calls.
std::u16string FromUtf8(std::string_view s)
{
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) { cp = c; }
        else if ((c >> 5) == 0x6) { len = 2; cp = c & 0x1F; }
        else if ((c >> 4) == 0xE) { len = 3; cp = c & 0x0F; }
        else if ((c >> 3) == 0x1E) { len = 4; cp = c & 0x07; }
        else { ++i; out.push_back(u'\uFFFD'); continue; }
        // A sequence cut off by the end of the string gives one replacement character, and
        // whatever is left is dropped.
        if (i + len > s.size()) { out.push_back(u'\uFFFD'); break; }
        bool bad = false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 0x2) { bad = true; break; }
            // Each continuation byte adds six bits: E3 81 82 goes from 3 to 0xC1 to 0x3042.
            cp = (cp << 6) | (d & 0x3F);
        }
        // Just the lead byte is skipped, so the bytes after it are read afresh: E3 41 42 gives
        // U+FFFD, A, B.
        if (bad) { out.push_back(u'\uFFFD'); ++i; continue; }
        i += len;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200
            // give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // A high surrogate counts just when a low one follows, and the low one is then consumed
        // with it. A surrogate standing alone becomes U+FFFD.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) out.push_back(static_cast<char>(cp));
        else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string ToNativePath(std::u16string_view path)
{
    std::string p = ToUtf8(path);
    // Replacing bytes after the conversion works because a backslash byte never occurs inside a
    // multi-byte UTF-8 sequence.
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

std::u16string Number(long long v)
{
    std::string s = std::to_string(v);
    // Digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
    return std::u16string(s.begin(), s.end());
}

}  // namespace utf16
