// Tournament rules: defaults, field codec, range checks, the round multiplier.
#include "platform/RuleBlock.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace {
// The largest variant of each event: race courses 0/1, Tinkon lanes 0/1, melee stages 0..2.
int MaxVariant(uint16_t event) { return event == RuleBlock::kMelee ? 2 : 1; }
}  // namespace

// Fills, stores and checks the tournament rules and works out a round's score factor. Defaults
// fills each slot through SetEventDefaults and leaves the other fields at their zero initialisers.
// Read and Write walk the fields in one order and check nothing, so IsValid has to pass before the
// values pick scenes or index tables; AcceptsProgress calls it itself.
RuleBlock RuleBlock::Defaults()
{
    RuleBlock r;
    r.SetEventDefaults(0, kRace);
    r.SetEventDefaults(1, kTinkon);
    r.SetEventDefaults(2, kMelee);
    r.SetEventDefaults(3, kNoEvent);
    return r;
}

void RuleBlock::SetEventDefaults(int slot, uint16_t event)
{
    if (slot < 0 || slot >= kSlots) return;
    size_t s = static_cast<size_t>(slot);
    eventOrder[s] = event;
    // Set ahead of the switch, so an empty slot gets the flag as well.
    bonusRound[s] = 1;
    switch (event) {
    case kRace:
        rounds[s] = 2;
        timeLimit[s] = 60;
        // All nine entries are filled though only two rounds are played, so a higher round count
        // still finds variants in range.
        roundVariant[s] = {0, 1, 0, 1, 0, 1, 0, 1, 0};
        break;
    case kTinkon:
        rounds[s] = 2;
        timeLimit[s] = 90;
        roundVariant[s] = {1, 0, 1, 0, 1, 0, 1, 0, 1};
        break;
    case kMelee:
        rounds[s] = 4;
        timeLimit[s] = 300;
        roundVariant[s] = {1, 2, 0, 0, 1, 2, 0, 0, 1};
        break;
    // An unknown event id ends here too, and the id stored above is replaced by kNoEvent.
    default:
        // An empty slot keeps its variants: only the rounds, the time and the bonus are reset.
        eventOrder[s] = kNoEvent;
        rounds[s] = 0;
        timeLimit[s] = 0;
        break;
    }
}

// The order and widths must match Write field for field: 16 bytes of events and rounds, 14 from
// freePick to padding, 8 of time limits and 72 of variants make the 110 of kSize.
RuleBlock RuleBlock::Read(ByteReader& in)
{
    RuleBlock r;
    for (uint16_t& v : r.eventOrder) v = in.U16();
    for (uint16_t& v : r.rounds) v = in.U16();
    r.freePick = in.U8();
    r.allowDuplicates = in.U8();
    r.memberSelectTimer = in.U8();
    r.shuffleSeats = in.U8();
    r.reservedWord = in.U16();
    r.handicap = in.U16();
    r.altMember0Params = in.U8();
    for (uint8_t& v : r.bonusRound) v = in.U8();
    r.padding = in.U8();
    for (uint16_t& v : r.timeLimit) v = in.U16();
    for (auto& slot : r.roundVariant)
        for (uint16_t& v : slot) v = in.U16();
    return r;
}

void RuleBlock::Write(ByteWriter& out) const
{
    for (uint16_t v : eventOrder) out.U16(v);
    for (uint16_t v : rounds) out.U16(v);
    out.U8(freePick);
    out.U8(allowDuplicates);
    out.U8(memberSelectTimer);
    out.U8(shuffleSeats);
    out.U16(reservedWord);
    out.U16(handicap);
    out.U8(altMember0Params);
    for (uint8_t v : bonusRound) out.U8(v);
    out.U8(padding);
    for (uint16_t v : timeLimit) out.U16(v);
    for (const auto& slot : roundVariant)
        for (uint16_t v : slot) out.U16(v);
}

bool RuleBlock::IsValid() const
{
    if (eventOrder[0] == kNoEvent || eventOrder[kSlots - 1] != kNoEvent) return false;
    bool ended = false;
    for (size_t s = 0; s < kSlots; ++s) {
        uint16_t e = eventOrder[s];
        if (e != kNoEvent && e != kRace && e != kTinkon && e != kMelee) return false;
        // roundVariant has nine entries per slot, so a larger count would index past them; empty
        // slots are held to this too.
        if (rounds[s] > kMaxRounds) return false;
        if (e == kNoEvent) {
            ended = true;
            continue;
        }
        if (ended || rounds[s] < 1) return false;
        // Checks all nine variants, also those past the slot's round count.
        for (uint16_t v : roundVariant[s])
            if (v > MaxVariant(e)) return false;
    }
    return true;
}

bool RuleBlock::AcceptsProgress(uint16_t eventIndex, uint16_t round) const
{
    if (!IsValid()) return false;
    int events = 0;
    while (events < kSlots && eventOrder[static_cast<size_t>(events)] != kNoEvent) ++events;
    // With the defaults there are three events: index 3 passes only with round 0, and index 2
    // takes rounds 0 to 3.
    if (eventIndex > events) return false;
    if (eventIndex == events) return round == 0;
    return round < rounds[eventIndex];
}

float RuleBlock::RoundMultiplier(int slot, int round) const
{
    if (slot < 0 || slot >= kSlots || !bonusRound[static_cast<size_t>(slot)]) return 1.0f;
    int n = rounds[static_cast<size_t>(slot)];
    // Rounds count from 0: of four, round 2 gives 1.5 and round 3 gives 2.0.
    if (n > 2) {
        if (round == n - 1) return 2.0f;
        if (round == n - 2) return 1.5f;
    } else if (round == 1) {
        return 1.5f;
    }
    return 1.0f;
}
