// The characters' own effect sheets: which picture each CharaId has, its cells and its animations.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TexData.h"
#include "world/EffectSet.h"

struct CharaEffectSheetDef {
    std::string name;             // member name, "<name>_ef.bmp"
    const char16_t* pack = nullptr;
    std::vector<TexRect> cells;   // zero-size cells are reserved but never set
    std::vector<EffectAnim> anims;  // an animation without frames is never drawn
};

class CharaEffectSheet {
public:
    static constexpr uint32_t kColourKey = 0xFFFF00FFu;

    // The sheet of a character (sheet 0 the "_ef" sheet, 1 the second sheet); false when it has none.
    static bool Find(uint32_t charaId, int32_t sheet, CharaEffectSheetDef& out);
};

// Loads sheet `sheet` of the character into a new effect set and returns it; returns current
// unchanged when the character has no such sheet. A picture that cannot be read or made is reported
// and the set keeps its cells and animations.
EffectSet* LoadCharaEffect(uint32_t charaId, uint32_t unused, EffectSet* current, int32_t sheet, uint32_t unused2);
// Fills the set's cells and animations from the character's data; nothing without data.
void InitCharaEffect(EffectSet* set, uint32_t charaId, uint32_t sheet);
