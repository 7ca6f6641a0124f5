// The image of NetMode.dat: the network settings and the player card (144 bytes).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/InputDelay.h"

class ByteReader;
class ByteWriter;

struct NetModeRecord {
    static constexpr size_t kSize = 144;
    static constexpr size_t kTextUnits = 32;
    static constexpr uint16_t kDefaultPort = 10800;
    static constexpr uint32_t kMinDelay = InputDelay::kMin, kMaxDelay = InputDelay::kMax;
    static constexpr uint32_t kDefaultDelay = InputDelay::kDefault;
    static constexpr uint32_t kMaxSpectators = 9;
    static constexpr uint16_t kIconCount = 45;  // one per character

    uint16_t port = kDefaultPort;
    uint16_t reserved = 0;
    uint32_t inputDelay = kDefaultDelay;   // frames, 1..8 (InputDelay)
    uint32_t maxSpectators = 0;            // 0..9
    std::array<char16_t, kTextUnits> addressText{};  // UTF-16, NUL-terminated
    uint16_t icon = 0;                     // the character shown on the player card, 0..44
    std::array<char16_t, kTextUnits> playerName{};   // UTF-16, NUL-terminated
    uint16_t joinAsSpectator = 0;

    // The defaults of a first start (and of the network menu's Defaults row).
    static NetModeRecord Defaults();
    static NetModeRecord Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // Delay, spectator limit and icon brought into range; both texts terminated.
    void Sanitize();

    // Text fields as strings, and stored cut to 31 units with the rest zeroed.
    static std::u16string Text(const std::array<char16_t, kTextUnits>& field);
    static void SetText(std::array<char16_t, kTextUnits>& field, std::u16string_view text);

    bool operator==(const NetModeRecord&) const = default;
};
