// Settings record: seats, shuffles and saving the options.
#include "platform/GameSetting.h"

#include "platform/ErrorReport.h"
#include "platform/GameRandom.h"
#include "platform/SettingsFiles.h"

namespace {
// A random permutation of 0..n-1 into the first n entries: the first draw is taken, later
// draws are repeated until a value not yet used comes up.
void DrawPermutation(std::array<uint16_t, 4>& order, int n)
{
    for (int k = 0; k < n; ++k) {
        for (;;) {
            // With n = 3, draws of 5, 9 and 2 give 2, 0 and 2 again; the last is dropped and drawn
            // anew. The number of draws therefore varies, and each one moves the shared generator
            // on.
            int r = GameRandom::Next() % n;
            bool used = false;
            for (int j = 0; j < k; ++j)
                if (order[static_cast<size_t>(j)] == r) used = true;
            if (!used) {
                order[static_cast<size_t>(k)] = static_cast<uint16_t>(r);
                break;
            }
        }
    }
}

// Holding the count to 1..4 keeps DrawPermutation from taking a remainder by zero and from writing
// past the four entries.
int PlayerCount(int n) { return n < 1 ? 1 : (n > 4 ? 4 : n); }
}  // namespace

GameSetting::GameSetting()
{
    rules = RuleBlock::Defaults();
    seatOrder = {0, 1, 2, 3};
}

void GameSetting::AssignPads(bool shuffle)
{
    if (!shuffle) {
        for (size_t s = 0; s < kPlayers; ++s) {
            seatOrder[s] = static_cast<uint16_t>(s);
            seatKeys[s] = keyConfig[s];
        }
        return;
    }
    int n = PlayerCount(humanPlayers);
    DrawPermutation(seatOrder, n);
    // With two humans and an order of 1, 0, seat 0 gets player 1's record and seat 1 player 0's.
    // Seats from n up keep the order and keys they had.
    for (size_t s = 0; s < static_cast<size_t>(n); ++s) seatKeys[s] = keyConfig[seatOrder[s]];
}

void GameSetting::ShuffleOrder(bool shuffle, int count)
{
    if (!shuffle) {
        seatOrder = {0, 1, 2, 3};
        return;
    }
    DrawPermutation(seatOrder, PlayerCount(count));
}

bool GameSetting::SaveOption()
{
    // The live flag is kept apart from the image, so it is copied in first; otherwise the file
    // would get the image's older value.
    option.fullScreen = fullScreen();
    bool ok = true;
    if (!SettingsFiles::WriteOption(folder_, option)) {
        ErrorReport::Show(u"オプション情報書き込み失敗。");
        ok = false;
    }
    // The second file is tried even when the first failed, so each failure gets its own report.
    if (!SettingsFiles::WriteOption2(folder_, option2)) {
        ErrorReport::Show(u"オプション情報２書き込み失敗。");
        ok = false;
    }
    return ok;
}

void GameSetting::SetOption2(const Option2Record* record)
{
    // A null record leaves the image as it is.
    if (record) option2 = *record;
}

bool GameSetting::SaveNetMode() const { return SettingsFiles::WriteNetMode(folder_, netMode); }

bool GameSetting::SaveKeys(const KeyConfigRecord* records) const
{
    if (!records) return false;
    SettingsFiles::KeyRecords keys;
    // The pointer must lead to at least keys.size() records, as the length cannot be checked here.
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = records[i];
    return SettingsFiles::WriteKey(folder_, keys);
}

void GameSetting::ToggleFullScreenFlag()
{
    uint16_t v = fullScreen_.load();
    fullScreen_.store(v == 0 ? 1 : 0);
}
