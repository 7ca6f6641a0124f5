// The companion figure that floats beside character 19 in the melee and the race: its trailing,
// bobbing step after each frame, and its picture and shadow from row 880 of the body's sheets.
#pragma once
#include <cstdint>

#include "chara/CharaActionClass.h"

class CharaData;

class QuantrelCompanion {
public:
    static constexpr float kUnplaced = -1000.0f;
    // The picture row of the large sheets: poses 0..7, 40 x 40 each, at (40 x pose, 880).
    static constexpr float kRowY = 880.0f, kCell = 40.0f;

    uint8_t companionFacing = 0;                                  // 1: faces right
    int16_t companionPose = 0;                                    // 0..7
    float companionPos[3] = {kUnplaced, kUnplaced, kUnplaced};    // x, y, z (z -1000: not placed)
    float companionPrev[3] = {0.0f, 0.0f, 0.0f};                  // the place at the end of the last frame
    float companionBob = 0.0f;                                    // degrees
    uint16_t companionTurn = 0;                                   // 0 not turning, 1..7 turning

protected:
    // One frame after the body acted. `melee`: the melee's own rules (the poses of the special
    // motions, the held weapon's poison kept up). `placeAgain`: put it at its anchor anew.
    void CompanionStep(CharaData& record, bool melee, bool placeAgain);
    // The picture at the companion's place; nothing (reported once) when the sheet is missing.
    void DrawCompanion(const CharaData& record, CharaCamera camera) const;
    // Its shadow: on the melee's ground line, or on the course floor found under it in the race.
    void DrawCompanionShadow(const CharaData& record, CharaCamera camera, bool race) const;
};
