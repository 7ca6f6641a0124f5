// A member entry: who the character is, its ratings, and what it carries between events.
#pragma once
#include <cstdint>

#include "chara/CharaId.h"

class ArmsDataClass;

// Plain record copied whole. carriedArms is owned by exactly one entry at a time: whoever
// takes the weapon clears the field in the entry it came from.
struct CharaParam {
    int16_t team = 0;              // team index 0..3, also the body index
    int16_t subBody = 0;           // -1 main body, 0 or 1 a trio member body
    uint8_t alternate = 0;         // 1: the alternate ratings are in use
    CharaId charaId = kNoChara;
    uint16_t baseVitality = 0;     // vitality at full health
    int16_t carriedVitality = 0;   // vitality brought into the next event
    int32_t ratings[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // levels 0..5, lower is stronger
    int16_t weight = 0;            // -1, 0 or +1
    ArmsDataClass* carriedArms = nullptr;

    bool operator==(const CharaParam&) const = default;
};

// Rating numbers.
enum RatingIndex : int {
    kRatingAttack = 0,
    kRatingPress = 1,
    kRatingWeapon = 2,
    kRatingThrow = 3,
    kRatingRun = 4,
    kRatingJump = 5,
    kRatingDefence = 6,
    kRatingRecovery = 7,
    kRatingSpare = 8,
};

// Fills an entry with the fixed figures of a character. member matters only for the trio
// (-1 the leader, 0 or 1 its members); ids outside 0..44 give the invalid entry (id 0xFFFF).
void SetCharaParam(CharaParam& entry, int charaId, int32_t member, uint8_t alternate);
