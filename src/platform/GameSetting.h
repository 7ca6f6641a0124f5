// The settings and tournament record: the four settings files' images, the rules, the seats and
// the tournament under way. Scenes copy a block out, change it and write it back whole.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>

#include "platform/AthleticProgress.h"
#include "platform/KeyConfigRecord.h"
#include "platform/NetModeRecord.h"
#include "platform/Option2Record.h"
#include "platform/OptionRecord.h"
#include "platform/RuleBlock.h"
#include "platform/Singleton.h"

class GameSetting : public Singleton<GameSetting> {
public:
    static constexpr int kPlayers = 4;

    GameSetting();

    std::array<KeyConfigRecord, kPlayers> keyConfig{};  // the Key.dat image
    OptionRecord option{};                              // the Option.dat image
    Option2Record option2{};                            // the Option2.dat image
    RuleBlock rules{};
    NetModeRecord netMode{};                            // the NetMode.dat image
    uint16_t humanPlayers = 1;
    uint16_t cpuPlayers = 3;
    // The human seats a count stands for, 0 to 4: seats 0 .. n-1 are played by people, the rest by
    // the computer (0 leaves every seat to the computer).
    static int HumanSeats(int humans) { return humans < 0 ? 0 : humans > kPlayers ? kPlayers : humans; }
    std::array<uint16_t, kPlayers> seatOrder{};         // seat -> player whose record it uses
    std::array<KeyConfigRecord, kPlayers> seatKeys{};   // the record in force for each seat
    AthleticProgress progress{};

    // The four seat records, seat 0 first.
    KeyConfigRecord* GetPlayerKeys() { return seatKeys.data(); }
    // Without shuffle, seat i takes player i; with it the human players' records are dealt to the
    // human seats in random order (game thread: it draws from the game's generator).
    void AssignPads(bool shuffle);
    // The seat table alone: in order, or the first count entries a random permutation.
    void ShuffleOrder(bool shuffle, int count);
    // Writes Option.dat and Option2.dat from the images; a file that cannot be written is
    // reported and left as it was. False when either failed.
    bool SaveOption();
    void SetOption2(const Option2Record* record);
    // Writes the network settings image to NetMode.dat; false, unreported, when it could not.
    bool SaveNetMode() const;
    // Writes four records (the key configuration's seat records) to Key.dat; false, unreported,
    // when it could not. The image is not changed: the caller copies the records over it.
    bool SaveKeys(const KeyConfigRecord* records) const;

    // The full-screen setting: written by the main thread when the display mode switches, read
    // by the game thread. Option.dat takes it when it is saved.
    uint16_t fullScreen() const { return fullScreen_.load(); }
    void SetFullScreen(uint16_t v) { fullScreen_.store(v); }
    // 0 becomes 1, anything else 0.
    void ToggleFullScreenFlag();

    // The folder the settings files live in (the working directory unless changed).
    const std::filesystem::path& folder() const { return folder_; }
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

private:
    std::atomic<uint16_t> fullScreen_{0};
    std::filesystem::path folder_{"."};
};
