// The race computer player's route following and its input slots.
#include "cpu/RaceCPUClass.h"

#include <cmath>
#include <vector>

#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "cpu/RaceCPUData.h"

namespace {

// Steers a computer-run racer along a stored route and turns the result into input bits. Update
// looks up the route area under the feet, moves the progress count on, draws the next point to
// head for and notes whether the body is in a walk zone. The movement slots then read that point
// and the walk zone flag, so their answers are only as fresh as the last Update. The fighting
// slots look instead for the nearest other body ahead and keep quiet inside the zones FindZone6
// reports. A slot with nothing to do returns 0.
constexpr int kBodies = 4;

// A float cut towards zero to an integer and then to 16 bits, as the rectangle sizes are.
int16_t TruncateToI16(float v)
{
    // Casting a non-finite or too large float to int32 is undefined, so these give 0. The later
    // cut to 16 bits still wraps: 40000.7 becomes 40000 and then -25536.
    if (!std::isfinite(v)) return 0;
    if (v >= 2147483647.0f || v <= -2147483648.0f) return 0;
    return static_cast<int16_t>(static_cast<int32_t>(v));
}

// B lies in front of the own body within [a, b) of the facing direction.
bool InFront(const CharaStatus& self, float bx, float a, float b)
{
    // The closed end stays on the near side in both directions. At x 100 with a = -2 and b = 68,
    // facing right accepts 98 up to but not including 168, and facing left accepts 102 down to but
    // not including 32.
    if (self.facing != 0) return self.x + a <= bx && bx < self.x + b;
    return self.x - b < bx && bx <= self.x - a;
}

// The depth bits towards B outside the band [-14, +13].
uint32_t DepthBits(const CharaStatus& self, const CharaStatus& b)
{
    const float dz = b.z - self.z;
    if (-14.0f <= dz && dz <= 13.0f) return 0;
    return b.z < self.z ? kInputUp : kInputDown;
}

// B's height within a runner's reach: from 56 above the feet down to them.
bool WithinHeight(const CharaStatus& self, const CharaStatus& b) { return self.y - 56.0f <= b.y && b.y <= self.y; }

}  // namespace

uint32_t RaceCPUClass::GetInput(int32_t* requestedState, const CharaData& own, const CharaData* records)
{
    return CourseInput(requestedState, own, records);
}

void RaceCPUClass::Reset()
{
    // Starts below zero so that an area with node 0 still counts as progress.
    routeProgress = -1;
    walkZone = 0;
}

RouteProbe RaceCPUClass::FeetProbe(const CharaStatus& s)
{
    RouteProbe p;
    p.x = s.x;
    p.y = s.y - 18.0f;
    p.z = s.z;
    p.height = 128.0f;
    p.airborne = s.airborne;
    return p;
}

RouteProbe RaceCPUClass::ColumnProbe(const CharaStatus& s)
{
    // Starts far above the feet with a great height, so the zone lookups that use it hardly depend
    // on how high the body is. The airborne field keeps its default, unlike in FeetProbe.
    RouteProbe p;
    p.x = s.x;
    p.y = s.y - 1000.0f;
    p.z = s.z;
    p.height = 2000.0f;
    return p;
}

// Returns an index into targets, or -1 when none can be picked. The threshold is an upper limit:
// an entry is open only to a character whose need does not exceed it. Entries are tried in order,
// each with its own draw, so earlier ones are favoured; with two open entries at chance 50 and
// even draws, the first wins about two times in three.
int RaceCPUClass::PickTarget(const RouteRecord* targets, int count, int32_t need)
{
    // Without an eligible entry that can win, the cyclic pick would never end: pick nothing.
    bool canEnd = false;
    for (int i = 0; i < count; ++i) {
        if (targets[i].params.threshold >= need && targets[i].params.chance > 0) canEnd = true;
    }
    if (!canEnd) return -1;
    for (int i = 0;; i = (i + 1) % count) {
        const RouteParams& p = targets[i].params;
        if (p.threshold < need) continue;
        const int roll = CPUDraw(100);
        if (roll < p.chance) return i;
    }
}

void RaceCPUClass::AimInside(const RouteRecord& target)
{
    // The rectangle's size is cut to whole units and the remainder of a raw draw gives the offset.
    // With x 100 and x2 180.5 the width is 80, and a draw of 205 leaves 45, so the point lies at
    // 145.
    const int16_t w = TruncateToI16(target.params.x2 - target.x);
    const int16_t d = TruncateToI16(target.params.z2 - target.z);
    // Each draw is made even when the rectangle is less than a unit across; its offset is then 0.
    const int rx = CPURaw();
    const int rz = CPURaw();
    const int ox = w != 0 ? rx % w : 0;
    const int oz = d != 0 ? rz % d : 0;
    targetPoint[0] = static_cast<float>(ox) + target.x;
    targetPoint[2] = static_cast<float>(oz) + target.z;
}

bool RaceCPUClass::Update(const CharaData& own, const CharaData*)
{
    const CharaStatus& self = own.status;
    const CharaParam& param = own.param;
    const RaceCPUData* route = RaceCPUData::GetInstance();

    const int32_t area = route->FindArea(FeetProbe(self));
    const RouteRecord* record = area >= 0 ? route->Record(area) : nullptr;
    if (record != nullptr) {
        const int16_t node = record->params.areaNode;
        // A node below 100 counts only when it is beyond the progress so far, so going back or
        // standing still draws nothing new. A node of 100 or more always counts and sets progress
        // to its remainder, even backwards: at progress 7, node 102 sets it to 2.
        if (node > routeProgress || node >= 100) {
            routeProgress = static_cast<int16_t>(node % 100);
            const std::vector<RouteRecord> targets =
                route->CollectTargets(static_cast<uint16_t>(routeProgress), record->params.branch);
            if (!targets.empty()) {
                const int32_t need = param.ratings[kRatingRun] + param.ratings[kRatingJump];
                const int pick = PickTarget(targets.data(), static_cast<int>(targets.size()), need);
                // When nothing is picked the old point stays in force, although progress has
                // already moved on.
                if (pick >= 0) AimInside(targets[static_cast<size_t>(pick)]);
            }
        }
    }
    walkZone = route->FindZone5(ColumnProbe(self)) >= 0 ? 1 : 0;
    return true;
}

// Compares x only, and a body at exactly the same x is not ahead. On equal distances the lower
// index wins. The own body is skipped by character id, and records must hold kBodies entries.
int RaceCPUClass::NearestAhead(const CharaStatus& self, uint16_t ownCharaId, const CharaData* records)
{
    int best = -1;
    float bestDx = 0.0f;
    for (int i = 0; i < kBodies; ++i) {
        if (records[i].param.charaId == ownCharaId) continue;
        const float x = records[i].status.x;
        const bool ahead = self.facing != 0 ? x > self.x : x < self.x;
        if (!ahead) continue;
        const float dx = CPUDistance(x, self.x);
        if (best < 0 || dx < bestDx) {
            best = i;
            bestDx = dx;
        }
    }
    return best;
}

uint32_t RaceCPUClass::MoveToTarget(int32_t*, const CharaData& own, const CharaData*)
{
    const CharaStatus& self = own.status;
    uint32_t word = 0;
    // The margins of 2 in x and 1.8 in depth let the body come to rest instead of stepping back
    // and forth across the point.
    if (self.x < targetPoint[0] - 2.0f)
        word |= kInputRight;
    else if (self.x > targetPoint[0] + 2.0f)
        word |= kInputLeft;
    if (self.z < targetPoint[2] - 1.8f)
        word |= kInputDown;
    else if (self.z > targetPoint[2] + 1.8f)
        word |= kInputUp;
    return word;
}

uint32_t RaceCPUClass::Dash(int32_t* requestedState, const CharaData& own, const CharaData*)
{
    const CharaStatus& self = own.status;
    if (self.state != kStateRun) {
        // Outside a walk zone a body not yet running asks for the run state; inside one it is left
        // to the other slots.
        if (walkZone != 0) return 0;
        *requestedState = kStateRun;
        return targetPoint[0] < self.x ? kInputLeft : kInputRight;
    }
    // Pressing away from the point ends the run.
    if (walkZone != 0) return targetPoint[0] < self.x ? kInputRight : kInputLeft;
    uint32_t word = 0;
    if (self.facing != 0 && targetPoint[0] < self.x) word = kInputLeft;
    if (self.facing == 0 && targetPoint[0] > self.x) word = kInputRight;
    // Assigns rather than adds, so a depth correction replaces a turn back: a runner past its
    // point first lines up in depth and only then turns.
    if (self.z < targetPoint[2] - 1.0f)
        word = kInputDown;
    else if (self.z > targetPoint[2] + 1.0f)
        word = kInputUp;
    return word;
}

uint32_t RaceCPUClass::Jump(int32_t*, const CharaData& own, const CharaData*)
{
    const CharaStatus& self = own.status;
    const RaceCPUData* route = RaceCPUData::GetInstance();
    if (self.state == kStateJumpStart || self.state == kStateJump || self.state == kStateRunJump) {
        if (self.stateFrame > 28) {
            RouteProbe p;
            p.x = self.x;
            p.y = self.y;
            p.z = self.z;
            p.height = 1000.0f;
            const int32_t value = route->FindValueZone(p);
            // Over a value zone late in the jump: let go, and lean by its value.
            if (value >= 0) return value == 0 ? kInputRight : kInputLeft;
        }
        uint32_t word = kInputJump;
        if (self.x < targetPoint[0])
            word |= kInputRight;
        else if (self.x > targetPoint[0])
            word |= kInputLeft;
        return word;
    }
    const bool running = self.state == kStateRun;
    // Inside a walk zone jumps start only from a body that is not running, elsewhere only from a
    // run.
    if (walkZone != 0 ? running : !running) return 0;
    RouteProbe feet = FeetProbe(self);
    feet.airborne = 0;
    const CharaParam& param = own.param;
    const int32_t command = route->FindJumpCommand(feet, param.ratings[kRatingJump]);
    // Must come before the bit tests, since -1 has every bit set.
    if (command == -1) return 0;
    uint32_t word = kInputJump;
    if ((command & 1) != 0)
        word |= kInputUp;
    else if ((command & 2) != 0)
        word |= kInputDown;
    if (walkZone != 0 && targetPoint[1] < self.y && targetPoint[2] < self.z) return kInputJump | kInputUp;
    // Bit 0x20 gives a jump with up alone, dropping any lean towards the point. Otherwise the lean
    // is added: command 2 with the point to the right gives jump, down and right.
    if ((command & 0x20) != 0) return kInputJump | kInputUp;
    if (self.x < targetPoint[0])
        word |= kInputRight;
    else if (self.x > targetPoint[0])
        word |= kInputLeft;
    return word;
}

uint32_t RaceCPUClass::Attack(int32_t*, const CharaData& own, const CharaData* records)
{
    if (own.heldArms != nullptr) return 0;
    const CharaStatus& self = own.status;
    if (RaceCPUData::GetInstance()->FindZone6(ColumnProbe(self)) >= 0) return 0;
    const int ahead = NearestAhead(self, own.param.charaId, records);
    if (ahead < 0) return 0;
    if (self.state != kStateRun) return 0;
    CharaStatus b;
    records[ahead].GetStatus(b);
    const float dz = b.z - self.z;
    if (!(-36.0f <= dz && dz <= 35.0f) || !WithinHeight(self, b) || b.defenceMode != 0) return 0;
    // The near strike wants a body slightly further back in depth, the far one takes the whole
    // depth band, and near wins when both hold. Facing right, a body 50 ahead at dz -20 gets A
    // with up, at dz 0 it gets B, and one 20 ahead at dz 0 gets nothing.
    const bool nearFlag = InFront(self, b.x, -2.0f, 68.0f) && -27.0f <= dz && dz <= -9.0f;
    const bool farFlag = InFront(self, b.x, 40.0f, 80.0f);
    if (!nearFlag && !farFlag) return 0;
    const int r = CPUDraw(8);
    if (r != 0) return 0;
    return (nearFlag ? kInputA : kInputB) | DepthBits(self, b);
}

uint32_t RaceCPUClass::UseWeapon(int32_t*, const CharaData& own, const CharaData* records)
{
    const ArmsDataClass* weapon = own.heldArms;
    if (weapon == nullptr) return 0;
    const CharaStatus& self = own.status;
    if (RaceCPUData::GetInstance()->FindZone6(ColumnProbe(self)) >= 0) return 0;
    // A charged wand or a drink is used before any search for a body ahead, so neither needs an
    // opponent or a run. If no use comes of it, the weapon goes on to the ordinary attack below.
    if (weapon->kind == ArmsList::kWand) {
        const auto* wand = dynamic_cast<const OharaiClass*>(weapon);
        if (wand != nullptr && wand->charged != 0) return kInputA;
    } else if (weapon->kind == ArmsList::kDrink) {
        const auto* drink = dynamic_cast<const DrinkClass*>(weapon);
        if (drink != nullptr && drink->amount >= 1) {
            const int r = CPUDraw(40);
            if (r == 0) return kInputA;
        }
    }
    const int ahead = NearestAhead(self, own.param.charaId, records);
    if (ahead < 0 || self.state != kStateRun) return 0;
    CharaStatus b;
    records[ahead].GetStatus(b);
    const float dz = b.z - self.z;
    if (!(-27.0f <= dz && dz <= 26.0f) || b.defenceMode != 0) return 0;
    const float left = static_cast<float>(weapon->heldBox.left);
    const float right = static_cast<float>(weapon->heldBox.right);
    // The held box is mirrored by facing, with 76 added on the front side. For left -20, right 30
    // and x 100, facing right reaches from 70 to just under 196, and facing left from just over 4
    // to 130.
    bool reach = self.facing != 0 ? (self.x - right <= b.x && b.x < self.x - left + 76.0f)
                                  : (self.x + left - 76.0f < b.x && b.x <= self.x + right);
    if (!WithinHeight(self, b)) reach = false;
    const int chance = CPUDraw(8);
    if (chance != 0) return 0;
    const uint32_t z = DepthBits(self, b);
    const int throwIt = CPUDraw(8);
    // Reach matters only for A; out of reach the depth bits alone are sent, which still bring the
    // runner into line. The B case, one in eight of these, ignores reach.
    if (throwIt != 0) return z | (reach ? static_cast<uint32_t>(kInputA) : 0u);
    return z | kInputB;
}

uint32_t RaceCPUClass::AirAttack(int32_t*, const CharaData& own, const CharaData* records)
{
    const CharaStatus& self = own.status;
    if (RaceCPUData::GetInstance()->FindZone6(ColumnProbe(self)) >= 0) return 0;
    const int ahead = NearestAhead(self, own.param.charaId, records);
    if (ahead < 0) return 0;
    CharaStatus b;
    records[ahead].GetStatus(b);
    const float dz = b.z - self.z;
    if (!(-18.0f <= dz && dz <= 17.0f) || b.defenceMode != 0) return 0;
    // A runner from 64 above to 48 below the own feet.
    if (!(self.y - 64.0f <= b.y && b.y <= self.y + 48.0f)) return 0;
    // Smaller y is higher, so a body above gets A at up to 70 ahead, while one level or below gets
    // B at up to 120. No draw is made: the answer repeats as long as the position fits.
    if (b.y < self.y) return InFront(self, b.x, -5.0f, 70.0f) ? kInputA : 0;
    return InFront(self, b.x, -5.0f, 120.0f) ? kInputB : 0;
}

uint32_t RaceCPUClass::Struggle(int32_t*, const CharaData& own, const CharaData*)
{
    const CharaStatus& self = own.status;
    if (self.state != kStateDown && self.state != kStateFrozen2) return 0;
    uint16_t history[kInputHistorySize];
    own.GetInputHistory(history);
    uint32_t word = 0;
    // B is considered only when this history entry holds none of the three buttons, so that a
    // press follows a release instead of being held down.
    if ((history[1] & (kInputB | kInputA | kInputJump)) == 0) {
        const int r = CPUDraw(2);
        if (r == 0) word |= kInputB;
    }
    const int vertical = CPUDraw(3);
    if (vertical == 1) word |= kInputUp;
    if (vertical == 2) word |= kInputDown;
    word |= targetPoint[0] > self.x ? kInputRight : kInputLeft;
    return word;
}
