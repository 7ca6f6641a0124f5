// The tournament rules: events in order, rounds, bonus rounds, time limits, per-round variants.
// Its 110 bytes travel whole between the peers of a network game.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

struct RuleBlock {
    static constexpr size_t kSize = 110;
    static constexpr int kSlots = 4;
    static constexpr int kMaxRounds = 9;
    static constexpr uint16_t kRace = 6, kTinkon = 7, kMelee = 8, kNoEvent = 0;

    std::array<uint16_t, kSlots> eventOrder{};  // scene ids of the events, slot 3 always 0
    std::array<uint16_t, kSlots> rounds{};      // 1..9, 0 for an empty slot
    uint8_t freePick = 0;
    uint8_t allowDuplicates = 0;   // also the recolour toggle of the sheets
    uint8_t memberSelectTimer = 0;
    uint8_t shuffleSeats = 0;
    uint16_t reservedWord = 0;
    uint16_t handicap = 0;         // 0..5
    uint8_t altMember0Params = 0;
    std::array<uint8_t, kSlots> bonusRound{};
    uint8_t padding = 0;
    std::array<uint16_t, kSlots> timeLimit{};   // seconds, 0..570 in steps of 30
    std::array<std::array<uint16_t, kMaxRounds>, kSlots> roundVariant{};

    // Race, Tinkon and melee in slots 0 to 2 with their defaults, every flag 0, bonus rounds on.
    static RuleBlock Defaults();
    // Puts an event into a slot with that event's rounds, time limit, bonus flag and variants; no
    // event resets only the rounds (0), the time (0) and the bonus flag (on).
    void SetEventDefaults(int slot, uint16_t event);

    static RuleBlock Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // Whether the values that pick scenes and index tables are in range: event order (slot 0
    // holds an event, nothing after an empty slot, slot 3 empty), rounds and variants.
    bool IsValid() const;

    // Whether a tournament position (from a peer or a damaged record) fits these rules: the event
    // index at most the number of events (equal once every event is over, with round 0) and the
    // round within the event's rounds. The rules themselves must be valid.
    bool AcceptsProgress(uint16_t eventIndex, uint16_t round) const;
    // The event of a slot; no event for a slot outside the order (an index past the last slot
    // reads as the end of the tournament).
    uint16_t EventAt(int slot) const
    {
        return slot >= 0 && slot < kSlots ? eventOrder[static_cast<size_t>(slot)] : kNoEvent;
    }
    // The bonus-round flag of a slot; off outside the order.
    uint8_t BonusAt(int slot) const
    {
        return slot >= 0 && slot < kSlots ? bonusRound[static_cast<size_t>(slot)] : 0;
    }

    // The score factor of a round: 1.0, or with bonus rounds on 1.5 for the second-to-last
    // and 2.0 for the last of three or more rounds, and 1.5 for round 1 of two.
    float RoundMultiplier(int slot, int round) const;

    bool operator==(const RuleBlock&) const = default;
};
