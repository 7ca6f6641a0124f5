// Team select (scene 3): the four teams take five characters each from the 5 x 9 grid, shown with
// the portrait of the character under the cursor; the networked variant replaces the hooks.
#pragma once
#include <cstdint>
#include <memory>

#include "frame/PartControlClass.h"
#include "scenes/TeamPicker.h"

class PauseMenu;
class StreamSData;
class TexData;

class TeamSelectClass : public PartControlClass {
public:
    enum SubState { kLoad = 0, kNoMusic = 1, kMain = 3 };
    enum Picture { kLoopBg, kParts, kChip, kTsChip, kName, kTeamMenu, kParts2, kModeInfo, kKeyGuide, kPictureCount };
    static constexpr int kSheets = 45;
    // How often the music's looping play is asked for before the scene goes on without music.
    static constexpr int kMusicTries = 30;
    static constexpr int kFinishFrames = 30;

    TeamSelectClass();
    // Frees the pictures, the pause menu, the stream and the portrait animations.
    ~TeamSelectClass() override;
    int Run() override;

    // The hooks, in the order the networked scenes rely on.
    virtual void SendFrame() {}
    virtual bool PlayBgm();
    virtual void NextPart(int* next);
    virtual bool StepFrame(int* next);
    virtual bool GetSeatInput(uint16_t* cursorBits, uint16_t* undoBits);
    virtual void DrawMemberNames(int /*team*/, float /*x*/, float /*y*/) {}
    virtual void Load();
    virtual int Main();

    // The seat whose pad drives a team's picks (a computer team's picks are the first player's).
    static int SeatOf(int team, int humans) { return team >= 0 && team < humans ? team : 0; }

    const TeamPicker& picker() const { return picker_; }
    int fadeOut() const { return fadeOut_; }
    int finishTimer() const { return finishTimer_; }

protected:
    // The end of the scene: portraits released, the alternate ratings and the handicap applied.
    void EndActions();
    // The pause menu is shown: the selection waits.
    bool PauseOpen() const;
    void AddPortrait(int cell);
    void PlaySounds();
    void Draw();
    void DrawGrid();
    void DrawTeams();
    void DrawPreview();

    std::unique_ptr<TexData[]> pictures_;
    std::unique_ptr<TexData[]> sheets_;
    StreamSData* music_ = nullptr;
    std::unique_ptr<PauseMenu> pause_;
    TeamPicker picker_;

    int finishTimer_ = 0;
    int spin_ = 0;
    int fadeOut_ = 0;
    int fadeIn_ = 0;
    int scroll_ = 0;
    uint8_t catchUp_ = 0;  // set only by the networked spectator
    uint32_t catchUpPasses_ = 0;
};
