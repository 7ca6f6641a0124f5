// Character 24's melee move set: the song charged on A that sends out a song object, the kick that
// sends a lying song up again, and the backward leap into a swooping dive.
#pragma once
#include "moves/ChargedAttackAction.h"

class CorlapAction : public ChargedAttackAction {
public:
    static constexpr uint16_t kSongKind = 100;
    static constexpr int kChargeEnd = 360;    // A held this long sings by itself
    static constexpr int kShortSong = 40;     // charge frames for the short song
    static constexpr int kLongSong = 180;     // charge frames for the long song

    void StateStand(CharaData& record, int newState) override;
    void StateWalk(CharaData& record, int newState) override;
    void StateRun(CharaData& record, int newState) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;

private:
    // A lying song of the body within 56 in x and 20 in depth: the kick is entered (true).
    bool CheckNoteKick(CharaData& record);
    // The charge and the songs; true when another state was entered.
    bool Sing(CharaStatus& status, CharaData& record);
    void MakeSong(const CharaData& record, const CharaStatus& status, bool longSong);
    // One of the move's sprites from the body's sheet: animation 0, mirrored facing right, from
    // scale 0 growing by (gx, gy), with a drift.
    void Puff(const CharaData& record, const CharaStatus& status, float dx, float dy, float dz, int16_t life,
              int16_t fade, float gx, float gy, float vx, float vy);
};
