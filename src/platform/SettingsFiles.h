// The four settings files in the settings folder: Key.dat, Option.dat, Option2.dat and
// NetMode.dat, read and written field by field; every write replaces the file atomically.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/KeyConfigRecord.h"
#include "platform/NetModeRecord.h"
#include "platform/Option2Record.h"
#include "platform/OptionRecord.h"

class GameSetting;

class SettingsFiles {
public:
    using KeyRecords = std::array<KeyConfigRecord, 4>;
    static constexpr const char* kKeyFile = "Key.dat";
    static constexpr const char* kOptionFile = "Option.dat";
    static constexpr const char* kOption2File = "Option2.dat";
    static constexpr const char* kNetModeFile = "NetMode.dat";
    static constexpr size_t kKeyFileSize = 4 * KeyConfigRecord::kSize;

    struct LoadResult {
        bool fullScreenRequested = false;  // Option.dat asked for full screen (its field now 0)
    };

    // Start-up: reads the four files into the record's images. A missing file is created with
    // its defaults; a short Option.dat, Option2.dat or NetMode.dat is replaced by them; a short
    // Key.dat is reported and its whole records used. A file that can be neither read nor
    // created is reported once and its defaults are used. Values that index tables are checked.
    static LoadResult LoadAll(GameSetting& settings, int joystickCount);

    static KeyRecords DefaultKeys(int joystickCount);

    // Each false, without a report, when the file could not be replaced.
    static bool WriteKey(const std::filesystem::path& folder, const KeyRecords& records);
    static bool WriteOption(const std::filesystem::path& folder, const OptionRecord& record);
    static bool WriteOption2(const std::filesystem::path& folder, const Option2Record& record);
    static bool WriteNetMode(const std::filesystem::path& folder, const NetModeRecord& record);

    // The file images.
    static std::vector<uint8_t> KeyBytes(const KeyRecords& records);
    static std::vector<uint8_t> OptionBytes(const OptionRecord& record);
    static std::vector<uint8_t> Option2Bytes(const Option2Record& record);
    static std::vector<uint8_t> NetModeBytes(const NetModeRecord& record);

    enum class WriteResult { kOk, kCannotCreate, kWriteFailed };
    // Writes to a temporary file beside the target, flushes it and renames it over the target.
    static WriteResult WriteAtomically(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
    // Up to maxBytes of a file; nothing when it cannot be opened.
    static std::optional<std::vector<uint8_t>> ReadUpTo(const std::filesystem::path& file, size_t maxBytes);
};
