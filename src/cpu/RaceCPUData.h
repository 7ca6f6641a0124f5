// The race route data of the current course section: the .rcd reader and the queries the race's
// computer runners ask every frame (route areas, targets, jump commands, walk and no-attack zones).
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Singleton.h"

// Record types of a route file.
enum RouteType : int32_t {
    kRouteTarget = 1,     // a rectangle a runner on a node and branch may pick as its next goal
    kRouteArea = 2,       // which node and branch of the route a body stands on
    kRouteJump = 3,       // a jump command
    kRouteValueZone = 4,  // a zone with a value (the jump release direction)
    kRouteWalkZone = 5,   // no running here
    kRouteNoAttack = 6,   // no attacks here
    kRouteSeven = 7,      // kept in files, never asked for
};

// The parameters of a record; which fields a type fills is noted beside each.
struct RouteParams {
    float x2 = 0.0f;           // high corner, types 1 to 6
    float z2 = 0.0f;
    int16_t threshold = 0;     // type 1: eligible when at least the runner's ratings 4 + 5
    int16_t chance = 0;        // types 1 and 3, per cent
    int16_t ratingLimit = 0;   // type 3: applies to runners whose rating 5 is at most this
    int16_t areaNode = 0;      // type 2: 0..99, 100 and above set the progress to node mod 100
    uint16_t node = 0;         // type 1
    uint16_t branch = 0;       // types 1 and 2
    uint16_t command = 0;      // type 3: bits 1 up, 2 down, 0x20 the high jump
    uint16_t value = 0;        // type 4
};

struct RouteRecord {
    int32_t type = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // low corner x, z; y a height (1000 or more: any height)
    bool hasParams = false;              // false for a type outside 1..7: never matches a query
    RouteParams params;
};

// The question a query asks. Fields a caller does not name stay 0.
struct RouteProbe {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float xOffset = 0.0f;
    float height = 0.0f;
    float zOffset = 0.0f;
    uint8_t airborne = 0;
    float yOffset = 0.0f;
};

struct RouteSlot {
    std::vector<RouteRecord> records;
    int32_t Count() const { return static_cast<int32_t>(records.size()); }
};

class RaceCPUData : public Singleton<RaceCPUData> {
public:
    static constexpr const char16_t* kPack = u"data\\RaceData.npf";
    static constexpr size_t kCountBytes = 4;
    static constexpr size_t kRecordHead = 20;  // type, x, y, z and one unused word

    // Makes `slots` empty slots; false, doing nothing, when slots exist already.
    bool Create(int32_t slots);
    // Frees every slot; the scene machine calls it at every scene switch.
    void Release();
    bool HasSlots() const { return !slots_.empty(); }

    // Reads the route file of section c (0..12) of the plain (0) or variant (1) course into the first
    // slot. A member that cannot be read, is cut short or has a malformed count leaves it empty.
    void Load(int16_t section, uint32_t variant);
    // The member name: "race01.rcd".."race13.rcd", "kou01.rcd".."kou13.rcd"; other sections take 01.
    static std::string FileName(int16_t section, uint32_t variant);

    // Fills a slot from a file image; false (slot empty) when the image is not a whole route file.
    static bool Parse(RouteSlot& slot, std::span<const uint8_t> image);
    // Number of records in the image, -1 when the count field is malformed or the records run past its
    // end. The count is read as ASCII digits after optional blanks, ended by a NUL or blank within the
    // first four bytes.
    static int32_t CountRecords(std::span<const uint8_t> image);
    // Parameter words of a record type in the file.
    static int ParamWordCount(int32_t type);

    // The queries, all on the first slot; an empty or missing slot answers -1 / nothing.
    static bool IsInside(const RouteProbe& p, const RouteRecord& r);
    int32_t FindArea(const RouteProbe& p) const;
    // Copies of the type 1 records of a node and branch, in file order.
    std::vector<RouteRecord> CollectTargets(uint16_t node, uint16_t branch) const;
    // The command of the last matching jump record, or -1; draws one rand() per match whose chance is
    // neither 0 nor 100.
    int32_t FindJumpCommand(const RouteProbe& p, int32_t rating) const;
    int32_t FindValueZone(const RouteProbe& p) const;
    int32_t FindZone5(const RouteProbe& p) const;
    int32_t FindZone6(const RouteProbe& p) const;

    int32_t Count() const;
    // Record `index` of the first slot, null outside it.
    const RouteRecord* Record(int32_t index) const;
    RouteSlot* Slot(int32_t index);

private:
    friend class Singleton<RaceCPUData>;
    RaceCPUData() = default;

    // Gives the slot a fresh array of n zeroed records; reports when it held records already.
    static void InitRaceCPUData(RouteSlot& slot, int32_t n);
    int32_t FindFirst(int32_t type, const RouteProbe& p) const;

    std::vector<RouteSlot> slots_;
};
