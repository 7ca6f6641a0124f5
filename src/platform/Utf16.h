// UTF-16 text helpers: conversions to and from UTF-8, the code page of pack member names, paths.
#pragma once
#include <string>
#include <string_view>

namespace utf16 {
std::u16string FromUtf8(std::string_view s);
std::string ToUtf8(std::u16string_view s);
// Member names and other byte strings of the packs: the ANSI code page here is UTF-8.
inline std::string ToAnsi(std::u16string_view s) { return ToUtf8(s); }
// "data\x.npf" style paths become "data/x.npf".
std::string ToNativePath(std::u16string_view path);
// Decimal number as UTF-16, for the "%d" of texts.
std::u16string Number(long long v);
}
