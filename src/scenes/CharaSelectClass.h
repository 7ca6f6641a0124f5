// Member select (scene 5): before every round each team puts one of its five members on the field;
// the computer teams follow their line-up. The networked variant replaces the hooks.
#pragma once
#include <cstdint>
#include <memory>

#include "frame/PartControlClass.h"
#include "scenes/MemberSelectMenu.h"

class PauseMenu;
class StreamSData;
class TexData;

class CharaSelectClass : public PartControlClass {
public:
    enum SubState { kLoad = 0, kMain = 3 };
    enum Picture { kLoopBg, kParts, kChip, kMask2, kName, kTeamParts, kMask, kModeInfo, kKeyGuide, kPictureCount };
    static constexpr int kSheets = 20;
    static constexpr int kMusicTries = 30;

    CharaSelectClass();
    ~CharaSelectClass() override;
    int Run() override;

    // The hooks, in the order the networked scenes rely on.
    virtual void SendFrame() {}
    virtual bool PlayBgm();
    virtual void NextPart(int* next);
    virtual bool StepFrame(int* next, uint16_t pads[4]);
    virtual void DrawMemberNames(int /*team*/, float /*x*/, float /*y*/) {}

    void Load();
    int Main();
    // The cross panel of a team in direct mode at x.
    void DrawMember(int team, float x, bool blocked);

    // The scene of the coming event: the event order's entry at the event index; the title for an
    // entry that names no event.
    static int EventScene();

    const MemberSelectMenu& menu() const { return menu_; }

protected:
    bool PauseOpen() const;
    void PlaySounds();
    void Draw();
    void DrawStats(int team, float x0);
    void DrawTopBar();
    void DrawNotice();
    void DrawNumber3(int value, float x, float y);

    std::unique_ptr<TexData[]> pictures_;
    std::unique_ptr<TexData[]> sheets_;
    StreamSData* music_ = nullptr;
    std::unique_ptr<PauseMenu> pause_;
    MemberSelectMenu menu_;
    uint8_t catchUp_ = 0;  // set only by the networked spectator
    uint32_t catchUpPasses_ = 0;
};
