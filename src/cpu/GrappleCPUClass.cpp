// The melee computer player's plan (mode, target, target point), its chain and its input slots.
#include "cpu/GrappleCPUClass.h"

#include <array>

#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"

namespace {

// Plans the melee player's frame and turns the plan into an input word. GetInput runs Update,
// which settles the mode, the target and the target point, then asks the slots of the own state's
// chain in order until one gives a non-zero word. The slots share that plan through members:
// movement steers for the point, while the fighting slots measure against the target's status from
// Statuses. Chance comes from CPUDraw, so the order of the draws, and the early returns that skip
// some, are part of the behaviour.
constexpr int kBodies = 4;

bool InPlay(const CharaData& rec) { return rec.status.active != 0; }
int16_t TeamOf(const CharaData& rec) { return rec.param.team; }
bool InHitStun(int32_t state) { return state == kStateHitStun || state == kStateHitStun2; }
// The depth band of a strike: the target from 18 farther to 17 nearer than the own depth.
bool InStrikeDepth(const CharaStatus& self, const CharaStatus& foe)
{
    // Both ends count: an own depth of 200 accepts 182 to 217.
    return self.z - 18.0f <= foe.z && foe.z <= self.z + 17.0f;
}
// A body lying down, open to a stomp or a downward swing.
bool LyingOpen(const CharaStatus& foe) { return foe.state == kStateDown && foe.defenceMode == 2; }
bool OverLying(const CharaStatus& self, const CharaStatus& foe)
{
    // The right end is excluded: from x 100 it takes 64 up to just under 136.
    return self.x - 36.0f <= foe.x && foe.x < self.x + 36.0f;
}
bool FacingRight(const CharaStatus& s) { return s.facing != 0; }

using MeleeSlot = GrappleCPUClass::MeleeSlot;
using G = GrappleCPUClass;

// The melee chains, by own state.
constexpr MeleeSlot kStand[] = {&G::Tactic16, &G::Tactic15, &G::Tactic14, &G::Tactic11,     &G::UseWeapon,
                                &G::Attack,   &G::PickUpWeapon, &G::Jump, &G::Dash,         &G::MoveToTarget};
// Tactic slots stand ahead of weapon, attack and movement, so a word from one of them wins the
// frame. MoveToTarget is left out because Dash itself steers during a run.
constexpr MeleeSlot kRun[] = {&G::Tactic16, &G::Tactic15,     &G::Tactic14, &G::Tactic11, &G::UseWeapon,
                              &G::Attack,   &G::PickUpWeapon, &G::Jump,     &G::Dash};
// Here the run is already ending, so MoveToTarget takes the place of Dash.
constexpr MeleeSlot kRunStop[] = {&G::Tactic16, &G::Tactic15,     &G::Tactic14, &G::Tactic11,     &G::UseWeapon,
                                  &G::Attack,   &G::PickUpWeapon, &G::Jump,     &G::MoveToTarget};
constexpr MeleeSlot kJumpStart[] = {&G::Jump};
// Jump comes last: it answers on every frame of a jump, so anything placed after it would not be
// reached.
constexpr MeleeSlot kAir[] = {&G::Tactic14, &G::Tactic12, &G::AirAttack, &G::Jump};
constexpr MeleeSlot kLanding[] = {&G::Tactic14, &G::Tactic13};
constexpr MeleeSlot kFall[] = {&G::Tactic14, &G::Tactic12, &G::AirAttack};
// Only tactics are asked during an attack; the plain Attack slot is not tried again until the
// state changes.
constexpr MeleeSlot kAttacking[] = {&G::Tactic14, &G::Tactic11};
constexpr MeleeSlot kDown[] = {&G::Struggle};
constexpr MeleeSlot kSpecial58[] = {&G::Tactic17};
constexpr MeleeSlot kSpecial59[] = {&G::Tactic19};
constexpr MeleeSlot kSpecial60[] = {&G::Tactic20};
constexpr MeleeSlot kSpecial64[] = {&G::Tactic18};

// The chain points into the array and takes its length from the type, so the arrays must outlive
// every chain made from them.
template <size_t N>
constexpr GrappleCPUClass::MeleeChain Of(const MeleeSlot (&slots)[N])
{
    return {slots, static_cast<int>(N)};
}

// What a mode keeps: the distance base, its spread (drawn twice) and the largest step aside.
struct KeptDistance {
    // With two draws of 0..spread-1 added to the base, the near mode wants 100 to 318 and the far
    // mode 150 to 648, middle values being likelier than the ends.
    int base, spread, step;
};
constexpr KeptDistance kNearDistance = {100, 110, 90};
constexpr KeptDistance kFarDistance = {150, 250, 150};

}  // namespace

GrappleCPUClass::MeleeChain GrappleCPUClass::ChainFor(int32_t state)
{
    switch (state) {
    case kStateStand:
    case kStateWalk: return Of(kStand);
    case 2:
    case kStateRun: return Of(kRun);
    case kStateRunStop: return Of(kRunStop);
    case kStateJumpStart: return Of(kJumpStart);
    case kStateJump:
    case kStateRunJump: return Of(kAir);
    case kStateLanding: return Of(kLanding);
    case kStateFall:
    case kStateRecoverLeap: return Of(kFall);
    case kStateAttackA:
    case kStateRunAttackA:
    case kStateAttackA2:
    case kStateAttackA3:
    case kStateAttackB:
    case kStateRunAttackB:
    case kStateAttackB2:
    case kStateAttackB3:
    case kStateAirAttackA:
    case kStateAirAttackB:
    case kStateAirAttackB2: return Of(kAttacking);
    case kStateDown:
    case kStateCarried:
    case kStateFrozen2:
    case kStateStep: return Of(kDown);
    case 58: return Of(kSpecial58);
    case 59: return Of(kSpecial59);
    case 60: return Of(kSpecial60);
    case 64: return Of(kSpecial64);
    // No slots means no input, though Update has already made its draws for the frame.
    default: return {};
    }
}

uint32_t GrappleCPUClass::GetInput(int32_t* requestedState, const CharaData& own, const CharaData* records)
{
    int32_t unused = -1;
    // Dash writes the requested state without testing the pointer, so a null one gets a local to
    // write to.
    if (requestedState == nullptr) requestedState = &unused;
    // Update indexes the records without a test, so null must stop here, before any draw is made.
    if (records == nullptr || !Update(own, records)) return 0;
    const CharaStatus& s = own.status;
    const MeleeChain chain = ChainFor(s.state);
    return RunSlots(*this, chain.slots, chain.count, requestedState, own, records);
}

// Stores each candidate in target before testing it, so a failed search leaves the last rejected
// index there. The own body is excluded by comparing the index with the team number, which
// requires record i to belong to team i. The number of draws varies from 1 to `tries`.
bool GrappleCPUClass::DrawTarget(int tries, int16_t ownTeam, const CharaData* records)
{
    for (int i = 0; i < tries; ++i) {
        const int candidate = CPUDraw(kBodies);
        target = static_cast<int16_t>(candidate);
        if (candidate != ownTeam && InPlay(records[candidate])) return true;
    }
    return false;
}

// The steps run from weakest to strongest claim: a later one overwrites the target of an earlier
// one, so a close body beats a weak one, and a weak one beats the leader. False leaves the target
// point as it was and gives no input this frame.
bool GrappleCPUClass::Update(const CharaData& own, const CharaData* records)
{
    const CharaStatus& self = own.status;
    const CharaParam& param = own.param;
    const int16_t ownTeam = param.team;

    // The mode: drawn anew when the timer runs out, far first, then near, then chase.
    if (modeTimer == 0) {
        // The frame that draws does not count down, so a reload of 60 gives a new mode every 61
        // frames.
        modeTimer = modeTimerReload;
        // Each chance is in thousandths and applies only after the one before it failed: 300 for
        // far and 500 for near give far 30% and near 35% of the time.
        const int far = CPUDraw(1000);
        if (far < farModeChance) {
            mode = kFar;
        } else {
            const int near = CPUDraw(1000);
            if (near < nearModeChance) {
                mode = kNear;
            } else {
                const int chase = CPUDraw(1000);
                // When this draw fails too, the previous mode stays for another period.
                if (chase < chaseModeChance) mode = kChase;
            }
        }
    } else {
        --modeTimer;
    }

    // Now and then a fresh target.
    const int fresh = CPUDraw(120);
    // About one frame in 120 looks for a new target; twelve misses in a row cost the player this
    // frame's input.
    if (fresh == 0 && !DrawTarget(12, ownTeam, records)) return false;

    // A target that left play (or none yet) is replaced; only being in play is tested here.
    bool forced = false;
    if (target < 0 || target >= kBodies || !InPlay(records[target])) {
        // Must be read before DrawTarget overwrites the target. It makes a first target set the
        // kept-distance point at once instead of waiting for the 1 in 30 renewal.
        forced = target < 0;
        // With a single opponent in play, one try misses three times in four, so 102 misses in
        // practice mean that nobody is left to choose.
        if (!DrawTarget(102, ownTeam, records)) return false;
    }

    // The leader, when clearly ahead on vitality, draws attention.
    std::array<int16_t, kBodies> vitality{};
    std::array<int, kBodies> order{};
    for (int i = 0; i < kBodies; ++i) {
        vitality[i] = CPUVitality(records[i].status.vitality);
        order[i] = i;
    }
    // Highest vitality first, ties in body order (a stable sort; by insertion, without the buffer
    // a library stable sort takes from the heap on every call).
    for (int i = 1; i < kBodies; ++i) {
        const int body = order[i];
        int j = i;
        // The strict comparison stops at an equal value, which keeps ties in body order:
        // vitalities 40, 90, 90, 10 give the order 1, 2, 0, 3.
        for (; j > 0 && vitality[body] > vitality[order[j - 1]]; --j) order[j] = order[j - 1];
        order[j] = body;
    }
    // The lead must be at least 21: 80 against 60 does not count, 81 does. The subtraction is done
    // in int, so it cannot overflow 16 bits.
    if (vitality[order[0]] - vitality[order[1]] > 20) {
        // Drawn before the team test, so the number is used up even when the own body leads.
        const int r = CPUDraw(30);
        if (r == 0 && order[0] != ownTeam) target = static_cast<int16_t>(order[0]);
    }

    // A weak body is finished off.
    for (int i = 0; i < kBodies; ++i) {
        if (TeamOf(records[i]) == ownTeam || !InPlay(records[i])) continue;
        if (records[i].status.vitality <= 10.0f) {
            // Each weak opponent gets its own 1 in 30 draw, lower indices first, until one
            // succeeds; the number of draws thus depends on how many are weak.
            const int r = CPUDraw(30);
            if (r == 0) {
                target = static_cast<int16_t>(i);
                break;
            }
        }
    }

    // A body close by, sooner when it is reeling.
    for (int i = 0; i < kBodies; ++i) {
        if (TeamOf(records[i]) == ownTeam || !InPlay(records[i])) continue;
        const CharaStatus& other = records[i].status;
        const float dx = CPUDistance(self.x, other.x);
        if (CPUDistance(self.z, other.z) < 16.0f && dx < 160.0f) {
            // Exactly one draw is made either way; a body in hit stun is three times as likely to
            // be picked.
            const int r = InHitStun(other.state) ? CPUDraw(30) : CPUDraw(90);
            if (r == 0) {
                // A hit on a body at exactly the own x ends the search but keeps the earlier
                // target.
                if (dx != 0.0f) target = static_cast<int16_t>(i);
                break;
            }
        }
    }

    // Last, because the point depends on the final mode and target.
    SetTargetPoint(own, records, forced);
    return true;
}

// Outside the near and far modes the point follows the target every frame without a draw. In those
// two modes it is chosen by chance and then kept, so the player holds a course instead of changing
// it each frame.
void GrappleCPUClass::SetTargetPoint(const CharaData& own, const CharaData* records, bool force)
{
    const auto [self, foe] = Statuses(own, records);
    if (mode != kNear && mode != kFar) {
        targetPoint[0] = foe.x;
        targetPoint[1] = foe.y;
        targetPoint[2] = foe.z;
        return;
    }
    const KeptDistance& keep = mode == kNear ? kNearDistance : kFarDistance;
    // Drawn even when forced, so `force` does not remove this draw from the sequence.
    const int renew = CPUDraw(30);
    if (renew != 0 && !force) return;

    const float dx = CPUDistance(self.x, foe.x);
    targetPoint[0] = self.x;
    targetPoint[1] = self.y;
    targetPoint[2] = self.z;
    const int d1 = CPUDraw(keep.spread);
    const int d2 = CPUDraw(keep.spread);
    const int wanted = keep.base + d1 + d2;
    // In the near mode, draws of 40 and 60 want a distance of 200: at 150 the player steps away,
    // at 200 or more it closes in on the target's x.
    if (static_cast<float>(wanted) > dx) {
        // Too close: step away from the target, turning back inside the arena.
        const float s = static_cast<float>(CPUDraw(keep.step));
        if (foe.x > self.x) {
            targetPoint[0] = self.x - s;
            // A step past the edge is measured inwards from the edge instead: 30 inside the left
            // edge, a step of 80 would end 50 outside, so the point goes 80 inside.
            if (targetPoint[0] < kArenaLeft) targetPoint[0] = kArenaLeft + s;
        } else {
            targetPoint[0] = self.x + s;
            if (targetPoint[0] > kArenaRight) targetPoint[0] = kArenaRight - s;
        }
    } else {
        targetPoint[0] = foe.x;
    }
    const float s = static_cast<float>(CPUDraw(60));
    const int side = CPUDraw(3);
    if (side == 0) {
        // One time in three the point moves to a larger depth and stops at the near edge;
        // otherwise it moves to a smaller one and, at the far edge, turns back by the full step.
        targetPoint[2] = self.z + s < kArenaNear ? self.z + s : kArenaNear;
    } else {
        targetPoint[2] = self.z - s > kArenaFar ? self.z - s : kArenaFar + s;
    }
    targetPoint[1] = self.y;
}

// Without a valid target the own status serves as both, so the slots measure a distance of 0
// instead of reading outside the records.
GrappleCPUClass::StatusPair GrappleCPUClass::Statuses(const CharaData& own, const CharaData* records) const
{
    if (records != nullptr && target >= 0 && target < kBodies) return {own.status, records[target].status};
    return {own.status, own.status};
}

// The margins of 10 in x and 8 in depth keep the player from flipping between opposite directions
// around the point. From x 100 a point at 110 gives no key and one at 111 gives right.
uint32_t GrappleCPUClass::MoveToTarget(int32_t*, const CharaData& own, const CharaData*)
{
    const CharaStatus& self = own.status;
    uint32_t word = 0;
    if (self.x + 10.0f < targetPoint[0])
        word |= kInputRight;
    else if (self.x - 10.0f > targetPoint[0])
        word |= kInputLeft;
    if (self.z + 8.0f < targetPoint[2])
        word |= kInputDown;
    else if (self.z - 8.0f > targetPoint[2])
        word |= kInputUp;
    return word;
}

uint32_t GrappleCPUClass::Dash(int32_t* requestedState, const CharaData& own, const CharaData* records)
{
    const auto [self, foe] = Statuses(own, records);
    if (self.state == kStateRun) {
        uint32_t word = 0;
        if (self.z > targetPoint[2])
            word = kInputUp;
        else if (self.z < targetPoint[2])
            word = kInputDown;
        // Pressing back ends the run: past the point, or too near the front edge.
        if (FacingRight(self)) {
            // Replaces the depth key chosen above instead of adding to it. Facing right towards a
            // point at 300, the run is broken off once x passes 270.
            if (targetPoint[0] - 30.0f < self.x || self.z > 275.0f) word = kInputLeft;
        } else {
            if (targetPoint[0] + 30.0f > self.x || self.z > 275.0f) word = kInputRight;
        }
        return word;
    }
    uint32_t word = 0;
    if (CPUDistance(self.x, targetPoint[0]) > 96.0f) {
        const int r = CPUDraw(25);
        // A miss leaves the slot altogether, so the test for a lying target below, with its own
        // draw, is reached only after a hit or when the point is within 96.
        if (r != 0) return 0;
        word = self.x > targetPoint[0] ? kInputLeft : kInputRight;
        *requestedState = kStateRun;
    }
    if (CPUDistance(self.x, foe.x) > 60.0f && CPUDistance(self.z, foe.z) < 65.0f && foe.state == kStateDown) {
        const int r = CPUDraw(10);
        // Returns what the first test decided, so a run already requested still goes through; a
        // hit instead turns it towards the lying target.
        if (r != 0) return word;
        word = self.x > foe.x ? kInputLeft : kInputRight;
        *requestedState = kStateRun;
    }
    return word;
}

uint32_t GrappleCPUClass::Jump(int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [self, foe] = Statuses(own, records);
    if (self.state == kStateJumpStart || self.state == kStateJump || self.state == kStateRunJump) {
        uint32_t word = 0;
        // Keeps the jump button in the word while the target is more than 90 away or higher up, y
        // growing downwards.
        if (CPUDistance(self.x, foe.x) > 90.0f || foe.y < self.y) word = kInputJump;
        word |= foe.x > self.x ? kInputRight : kInputLeft;
        return word;
    }
    // Any other airborne state cannot start a jump, and no draw is made for it.
    if (self.airborne != 0) return 0;
    const float dx = CPUDistance(self.x, foe.x);
    const float dz = CPUDistance(self.z, foe.z);
    uint32_t word = 0;
    if (self.state == kStateRun) {
        // A running jump needs the target between 220 and 260 away, a standing one between 100 and
        // 140; the lower bound is excluded and the upper one included.
        if (!(220.0f < dx && dx <= 260.0f && dz <= 35.0f)) return 0;
        const int r = CPUDraw(8);
        if (r != 0) return 0;
        word = kInputJump;
    } else {
        if (!(100.0f < dx && dx <= 140.0f && dz <= 35.0f)) return 0;
        const int r = CPUDraw(16);
        if (r != 0) return 0;
        word = kInputJump;
        const int lean = CPUDraw(8);
        // Seven standing jumps in eight get no left or right key. Of the rest one in twelve goes
        // backward, which is 1 in 96 overall.
        if (lean == 0) {
            const int back = CPUDraw(12);
            const uint32_t forward = FacingRight(self) ? kInputRight : kInputLeft;
            const uint32_t backward = FacingRight(self) ? kInputLeft : kInputRight;
            word |= back == 0 ? backward : forward;
        }
    }
    if (self.z < foe.z - 16.0f)
        word |= kInputDown;
    else if (self.z > foe.z + 16.0f)
        word |= kInputUp;
    return word;
}

uint32_t GrappleCPUClass::Attack(int32_t*, const CharaData& own, const CharaData* records)
{
    // Leaves the frame to UseWeapon, which in turn gives 0 with empty hands, so the two slots
    // never both answer.
    if (own.heldArms != nullptr) return 0;
    const auto [self, foe] = Statuses(own, records);
    // Any carried value but -1 answers B at once, ahead of the range tests and draws.
    if (self.carried != -1) return kInputB;
    if (!InStrikeDepth(self, foe)) return 0;
    // Must come before the defenceMode test below: a body open to a stomp has mode 2 and would be
    // refused there.
    if (LyingOpen(foe)) {
        if (!OverLying(self, foe)) return 0;
        const int r = CPUDraw(2);
        return r != 0 ? kInputA : kInputB;
    }
    if (foe.defenceMode != 0) return 0;

    bool nearRange, farRange;
    // Facing right from x 100, near covers 102 to just under 155 and far 140 to just under 165;
    // between 140 and 155 both hold, and ReachAttack decides by the ratings.
    if (FacingRight(self)) {
        nearRange = self.x + 2.0f <= foe.x && foe.x < self.x + 55.0f;
        farRange = self.x + 40.0f <= foe.x && foe.x < self.x + 65.0f;
    } else {
        nearRange = self.x - 55.0f < foe.x && foe.x <= self.x - 2.0f;
        farRange = self.x - 65.0f < foe.x && foe.x <= self.x - 40.0f;
    }
    // A target in hit stun is attacked on three frames in four, any other on one in eight. The
    // draw is made before the reach counts, so it is used up even when the target is too far away.
    if (InHitStun(foe.state)) {
        const int r = CPUDraw(4);
        if (r == 0) return 0;
    } else {
        const int r = CPUDraw(8);
        if (r != 0) return 0;
    }
    return ReachAttack(own, nearRange, farRange);
}

uint32_t GrappleCPUClass::UseWeapon(int32_t*, const CharaData& own, const CharaData* records)
{
    const ArmsDataClass* weapon = own.heldArms;
    if (weapon == nullptr) return 0;
    const auto [self, foe] = Statuses(own, records);
    if (self.carried != -1) return kInputB;
    if (weapon->kind == ArmsList::kWand) {
        // The cast is checked as well as the kind, so a weapon of another class under this kind
        // counts as uncharged. A charged wand is used without a draw; an uncharged one goes on to
        // the swing below.
        const auto* wand = dynamic_cast<const OharaiClass*>(weapon);
        if (wand != nullptr && wand->charged != 0) return kInputA;
    } else if (weapon->kind == ArmsList::kDrink) {
        const auto* drink = dynamic_cast<const DrinkClass*>(weapon);
        if (drink != nullptr && drink->amount > 0) {
            // On the nine misses in ten the drink is treated like any other weapon and may be
            // swung or thrown.
            const int r = CPUDraw(10);
            if (r == 0) return kInputA;
        }
    }
    if (!InStrikeDepth(self, foe)) return 0;
    if (LyingOpen(foe)) {
        if (!OverLying(self, foe)) return 0;
        const int r = CPUDraw(8);
        return r == 0 ? kInputA : 0;
    }
    if (foe.defenceMode != 0) return 0;

    // The held box is authored for a holder facing -x; facing +x it is mirrored.
    const float left = static_cast<float>(weapon->heldBox.left);
    const float right = static_cast<float>(weapon->heldBox.right);
    bool inReach;
    if (FacingRight(self))
        inReach = self.x - right <= foe.x && foe.x < self.x - left + 5.0f;
    else
        inReach = self.x + left - 5.0f < foe.x && foe.x <= self.x + right;

    if (InHitStun(foe.state)) {
        const int r = CPUDraw(5);
        if (r == 0) return 0;
    } else {
        const int r = CPUDraw(6);
        if (r != 0) return 0;
    }
    // Five times in six this is a swing, which needs the target in reach. The sixth gives B, which
    // needs the target only to be ahead, at whatever distance.
    const int throwIt = CPUDraw(6);
    if (throwIt != 0) return inReach ? kInputA : 0;
    const bool ahead = FacingRight(self) ? foe.x > self.x : foe.x < self.x;
    return ahead ? kInputB : 0;
}

// Makes no draw: a standing target in depth and reach is attacked on every frame the slot is
// asked.
uint32_t GrappleCPUClass::AirAttack(int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [self, foe] = Statuses(own, records);
    if (self.carried != -1) return kInputB;
    if (!InStrikeDepth(self, foe)) return 0;
    if (foe.defenceMode != 0) return 0;
    const bool right = FacingRight(self);
    // A target higher up gets A with a reach of 70; one level or below gets B with a reach of 120.
    // Both also take in 5 units behind the own x.
    if (foe.y < self.y) {
        const bool reach = right ? (self.x - 5.0f <= foe.x && foe.x < self.x + 70.0f)
                                 : (self.x - 70.0f < foe.x && foe.x <= self.x + 5.0f);
        return reach ? kInputA : 0;
    }
    const bool reach = right ? (self.x - 5.0f <= foe.x && foe.x < self.x + 120.0f)
                             : (self.x - 120.0f < foe.x && foe.x <= self.x + 5.0f);
    return reach ? kInputB : 0;
}

uint32_t GrappleCPUClass::Struggle(int32_t*, const CharaData& own, const CharaData*)
{
    const CharaStatus& self = own.status;
    // The same chain serves the carried and step states, which leave here with no input and no
    // draws.
    if (self.state != kStateDown && self.state != kStateFrozen2) return 0;
    uint16_t history[kInputHistorySize];
    own.GetInputHistory(history);
    uint32_t word = 0;
    // B is added only when history entry 1 holds none of the three buttons, so whether this draw
    // happens depends on earlier input.
    if ((history[1] & (kInputB | kInputA | kInputJump)) == 0) {
        const int r = CPUDraw(5);
        if (r == 0) word |= kInputB;
    }
    // Each axis has its own draw of three, with 0 for no key, so all nine direction combinations
    // can come up.
    const int vertical = CPUDraw(3);
    if (vertical == 1) word |= kInputUp;
    if (vertical == 2) word |= kInputDown;
    const int horizontal = CPUDraw(3);
    if (horizontal == 1) word |= kInputLeft;
    if (horizontal == 2) word |= kInputRight;
    return word;
}

// Chains 64, 59 and 60 hold just these slots, so those states give no input unless a derived
// player overrides them.
uint32_t GrappleCPUClass::Tactic18(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t GrappleCPUClass::Tactic19(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t GrappleCPUClass::Tactic20(int32_t*, const CharaData&, const CharaData*) { return 0; }
