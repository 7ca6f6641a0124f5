// Team select's picking without drawing: the 5 x 9 grid cursor, row and free picks, the humans' snake
// order, the computer phase, random picks, undo, and the ratings changes applied when the scene ends.
#pragma once
#include <array>
#include <cstdint>

#include "chara/TeamRecord.h"
#include "platform/GameSetting.h"
#include "scenes/MenuInput.h"

class TeamPicker {
public:
    static constexpr int kColumns = 5, kRows = 9, kCells = 45, kTeams = 4, kMembers = 5;
    static constexpr int kMaxPicks = kTeams * kMembers;
    static constexpr uint8_t kFree = 0xFF;
    // The cell whose button-1 pick plays the special sound and remakes the portrait.
    static constexpr int kSpecialCell = 29;
    static constexpr int kSeSpecial = 9;
    static constexpr int kRandomAllHold = 60;
    static constexpr int kPreviewFrames = 30;

    struct Rules {
        bool freePick = false;
        bool allowDuplicates = false;
        // Human teams 0 .. humans-1; anything outside 0..4 is taken as the nearest of them, so the
        // snake order never names a team outside 0..3. With none, the computer phase is all there is.
        int humans = 1;
    };

    // What one frame did, for the scene's portraits and sounds.
    struct FrameEvents {
        bool moved = false;        // the cursor moved (direction, random pick, latch set, special pick)
        bool pickAttempt = false;
        bool pickMade = false;
        bool specialPick = false;  // a button-1 pick took the special cell's character
        bool undone = false;
    };

    // A fresh selection into these four records (cleared to empty members).
    void Begin(const Rules& rules, TeamRecord* teams);

    // One frame of the selection rules with the current team's pad bits and the undo player's pad
    // bits. Sound requests of the frame are in sounds().
    FrameEvents Step(uint16_t cursorBits, uint16_t undoBits);
    // While the pause menu is open: held buttons give no edge once it closes, neither a pick nor
    // an undo.
    void HoldInput()
    {
        prevCursor_ = menu::kHeldWhilePaused;
        prevUndo_ = menu::kHeldWhilePaused;
    }
    // Once a frame after the selection: the preview timer grows to its end.
    void TickPreview()
    {
        if (previewTimer_ < kPreviewFrames) ++previewTimer_;
    }
    // All picks made: the selection closes and takes no more input.
    void Close() { closed_ = true; }

    // Whether the current team may take the character of a cell now.
    bool Pickable(int cell) const;
    // Whether the character of a cell is in team t.
    bool InTeam(int t, int cell) const;
    // The preview of the cursor's character uses the alternate ratings.
    bool PreviewAlternate(bool altMember0Params) const;

    int column() const { return column_; }
    int row() const { return row_; }
    int cursorCell() const { return row_ * kColumns + column_; }
    int team() const { return team_; }
    int memberIndex() const { return memberIndex_; }
    int pickCount() const { return pickCount_; }
    int humans() const { return humans_; }
    bool allPicked() const { return allPicked_; }
    bool closed() const { return closed_; }
    bool cpuPhase() const { return cpuPhase_; }
    // The first player picks for a computer team: free mode's computer phase, or in row mode the
    // rows of the teams past the humans'. Holding button 4 then picks all that is left at random.
    bool ComputerTurn() const { return cpuPhase_ || (!rules_.freePick && team_ >= humans_); }
    bool randomAll() const { return randomAll_; }
    int previewTimer() const { return previewTimer_; }
    uint8_t owner(int cell) const { return cell >= 0 && cell < kCells ? owner_[cell] : kFree; }
    // The team of the last pick, or -1 with nothing picked.
    int lastPickTeam() const { return pickCount_ > 0 ? history_[pickCount_ - 1] : -1; }
    const Rules& rules() const { return rules_; }
    const menu::SoundRequests& sounds() const { return sounds_; }

    // The member entry a pick writes for a character.
    static CharaParam PickedMember(int charaId, int team);
    // Member 0 of every team takes its character's alternate ratings 0-7.
    static void SetMemberStats(TeamRecord* teams);
    // Every member of the computer teams loses the handicap from its ratings 0-7, not below 0.
    static void ApplyHandicap(TeamRecord* teams, int handicap, int humans);

private:
    void MoveCursor(uint16_t edge, FrameEvents& ev);
    void RandomPick();
    bool Pick(bool byButton, FrameEvents& ev);
    bool PickRow();
    bool PickFree();
    void AdvanceFree();
    void Undo(FrameEvents& ev);
    void UndoRow();
    void UndoFree();
    void ClearMember(CharaParam& m);
    void PutCursorOn(int charaId);

    Rules rules_;
    TeamRecord* teams_ = nullptr;
    int humans_ = 1;
    int16_t column_ = 0, row_ = 0;
    int16_t team_ = 0;
    int16_t memberIndex_ = 0;
    std::array<uint8_t, kCells> owner_{};
    std::array<uint8_t, kMaxPicks> history_{};
    int16_t pickCount_ = 0;
    bool allPicked_ = false;
    bool closed_ = false;
    bool cpuPhase_ = false;
    bool randomAll_ = false;
    uint16_t prevCursor_ = 255;
    uint16_t prevUndo_ = 255;
    int previewTimer_ = 0;
    int holdTimer_ = 0;
    menu::SoundRequests sounds_;
};
