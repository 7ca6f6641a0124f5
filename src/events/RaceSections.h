// The course sections of the race: where runners enter, where each goal lies and how it is tested,
// the map-object pictures, and the twelve weapon places of every section with the random weapons.
#pragma once
#include <cstdint>

struct CharaStatus;
class TexData;

// Where the runners of a section are put, and the depth bands their depth is carried between.
struct RaceEntry {
    float x, y;
    float entryLow, entryHigh;  // the new section's depth band
    float exitLow, exitHigh;    // the previous section's exit band
};

// Sense of a goal test: x 0 greater, 1 less; y and z 0 not tested, 1 at most, 2 at least.
struct RaceGoal {
    float x, y, z;
    int16_t xSense, ySense, zSense;
};

struct RaceArmsSlot {
    float x, y, z;
};

// One cell of a map-object picture.
struct RaceMapCell {
    float x, y, w, h;
};

struct RaceMapPicture {
    const char* name;  // null: the section has no map picture
    int32_t cells;
    RaceMapCell cell[3];
};

class RaceSections {
public:
    static constexpr int kSections = 13;
    static constexpr int kArmsSlots = 12;
    static constexpr const char16_t* kMapPack = u"data\\sgra.npf";

    // The course a variant plays: 0 the plain course, any other value the variant course.
    static int Course(uint32_t variant) { return variant != 0 ? 1 : 0; }
    // The rows of a section; a section outside 0..12 gives the row of section 0.
    static const RaceEntry& Entry(int16_t section, uint32_t variant);
    static const RaceGoal& Goal(int16_t section, uint32_t variant);
    static const RaceMapPicture& MapPicture(int16_t section, uint32_t variant);
    // The colour key of a section's map picture: magenta on the plain course, black on the variant.
    static uint32_t MapColourKey(uint32_t variant);

    // Whether the body has reached the goal now: sets its arrived flag and goal-sense flag when it
    // has. A body already arrived never counts again.
    static bool CheckGoal(CharaStatus& status, int16_t section, uint32_t variant);
    // The place of weapon slot `slot`; false for a slot outside 0..11.
    static bool ArmsPosition(int16_t section, uint32_t variant, int16_t slot, RaceArmsSlot& out);

    // Places the section's pick-up weapons: 4 less those the bodies still hold, in different slots.
    // `drinkCount` counts the drinks of the whole race (at most 4).
    static void PlaceArms(int16_t section, uint32_t variant, uint16_t& drinkCount);
    // One random pick-up weapon at the place, into the weapon list.
    static void SpawnArms(const RaceArmsSlot& at, uint16_t& drinkCount);
    // Draws a kind: kinds 0..5 at once, a wand or a drink only on a following draw of 0 in 3, no fifth
    // drink in a race.
    static uint16_t DrawArmsKind(uint16_t& drinkCount);

    // Loads the section's map picture with its cells into `map` (left empty when there is none);
    // false when a named picture could not be loaded.
    static bool LoadSectionMap(TexData& map, int16_t section, uint32_t variant);
};
