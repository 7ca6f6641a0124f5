// The Tinkon computer player's plan (rival, weapon, chase, lane, floors) and its input slots.
#include "cpu/TinkonCPUClass.h"

#include <cmath>

#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "platform/GameSetting.h"
#include "world/StageHolder.h"

namespace {

// Plans where the computer player goes and turns that plan into button words. Update picks a rival
// and a weapon or a body to chase, stores that goal in objectPoint, and sets targetPoint to the
// goal or to a floor on the way up to it. The movement slots steer by targetPoint, while the
// attack slots look at the rival, so both depend on what Update left behind. Heights grow
// downward: a smaller y is higher up. Random draws pace the decisions, so adding, dropping or
// reordering one shifts the draws after it.
constexpr int kBodies = 4;
constexpr int32_t kBoxFloor = 2;  // stage object type of a box-top floor

// The lanes of the two stage layouts: x by team, then the height.
constexpr float kLaneX[2][kBodies] = {{96.0f, 224.0f, 624.0f, 752.0f}, {168.0f, 340.0f, 512.0f, 684.0f}};
constexpr float kLaneHeight[2] = {119.0f, 219.0f};

bool InPlay(const CharaData& rec) { return rec.status.active != 0; }
bool IsRedWand(const ArmsDataClass* w)
{
    return w != nullptr && (w->kind == ArmsList::kRedWand || w->kind == ArmsList::kRedWand2);
}
bool InHitStun(int32_t state) { return state == kStateHitStun || state == kStateHitStun2; }
// A team outside 0 to 3 takes the first lane instead of reading past the table.
int TeamIndex(int16_t team) { return team >= 0 && team < kBodies ? team : 0; }

// x within [a, b) in front of the own body.
bool InFront(const CharaStatus& self, float x, float a, float b)
{
    // Facing nonzero means towards +x. With the body at 100, a = 2 and b = 55, this accepts 102 up
    // to just under 155; the other facing mirrors it, from just over 45 up to 98.
    if (self.facing != 0) return self.x + a <= x && x < self.x + b;
    return self.x - b < x && x <= self.x - a;
}

const StageData* Stage() { return StageHolder::GetInstance()->GetStage(0); }
float FloorRight(const StageObject& o) { return o.ParamF(0); }

}  // namespace

TinkonCPUClass::TinkonCPUClass()
{
    // With a target height of 1, a grounded body at y 103 or more counts as far below it, which
    // makes Update plan again.
    targetPoint[0] = 426.0f;
    targetPoint[1] = 1.0f;
    targetPoint[2] = 0.0f;
}

int TinkonCPUClass::LayoutVariant()
{
    const GameSetting* gs = GameSetting::GetInstance();
    const uint16_t slot = gs->progress.eventIndex;
    const uint16_t round = gs->progress.round;
    // Both indices are checked before the lookup; a slot or round outside the table uses layout 0.
    if (slot >= gs->rules.roundVariant.size() || round >= gs->rules.roundVariant[slot].size()) return 0;
    const auto v = static_cast<int16_t>(gs->rules.roundVariant[slot][round]);
    return v == 0 ? 0 : 1;
}

float TinkonCPUClass::LaneX(int variant, int team) { return kLaneX[variant == 0 ? 0 : 1][TeamIndex(static_cast<int16_t>(team))]; }
float TinkonCPUClass::LaneHeight(int variant) { return kLaneHeight[variant == 0 ? 0 : 1]; }

bool TinkonCPUClass::HoldsRedWand(const CharaData& own) { return IsRedWand(own.heldArms); }

// For a box from -40 to -5, a holder facing +x reaches from 5 to just under 45 ahead. The extra 5
// lengthens the far end alone, and the box is mirrored for that facing.
bool TinkonCPUClass::InReach(const CharaStatus& self, const ArmsDataClass& weapon, float x)
{
    // The held box is authored for a holder facing -x.
    const float left = static_cast<float>(weapon.heldBox.left);
    const float right = static_cast<float>(weapon.heldBox.right);
    if (self.facing != 0) return self.x - right <= x && x < self.x - left + 5.0f;
    return self.x + left - 5.0f < x && x <= self.x + right;
}

// Without a valid rival the own status is returned, so callers need no null check. Its x equals
// the own x, which counts as neither ahead nor in front at a positive distance.
const CharaStatus& TinkonCPUClass::RivalStatus(const CharaData& own, const CharaData* records) const
{
    if (records != nullptr && rival >= 0 && rival < kBodies) return records[rival].status;
    return own.status;
}

// The first floor within 10 in height and 6 sideways decides, and later ones are not looked at. On
// a floor from 100 to 300 with margin 8, x below 108 or above 292 is near the edge. Without such a
// floor the answer is false.
bool TinkonCPUClass::NearEdge(const CharaStatus& self, float margin)
{
    const StageData* stage = Stage();
    if (stage == nullptr) return false;
    for (const StageObject& o : stage->objects) {
        if (o.type != kBoxFloor) continue;
        if (!(self.y - 10.0f <= o.y && o.y <= self.y + 10.0f)) continue;
        const float x2 = FloorRight(o);
        if (!(o.x <= self.x + 6.0f && self.x - 6.0f <= x2)) continue;
        return self.x < o.x + margin || self.x > x2 - margin;
    }
    return false;
}

uint32_t TinkonCPUClass::GetInput(int32_t* requestedState, const CharaData& own, const CharaData* records)
{
    return CourseInput(requestedState, own, records);
}

// The steps build on each other: rival, weapon or chase, reasons to plan again, the lane with a
// red wand, and last the target point. True can also mean that the old target point was kept;
// false means planning was broken off.
bool TinkonCPUClass::Update(const CharaData& own, const CharaData* records)
{
    if (records == nullptr) return false;
    const CharaStatus& self = own.status;
    const CharaParam& param = own.param;
    const int16_t ownTeam = param.team;
    if (self.state == kStateLaunched) return false;

    // A rival, drawn once.
    if (rival == -1) {
        bool taken = false;
        for (int i = 0; i < 102 && !taken; ++i) {
            const int c = CPUDraw(kBodies);
            rival = static_cast<int16_t>(c);
            // The record index is compared with the own team number, so this test relies on the
            // records standing in team order.
            taken = c != ownTeam && InPlay(records[c]);
        }
        if (!taken) return false;
    }

    // A body close by may become the rival.
    for (int i = 0; i < kBodies; ++i) {
        if (records[i].param.team == ownTeam || !InPlay(records[i])) continue;
        const float dx = CPUDistance(self.x, records[i].status.x);
        if (CPUDistance(self.z, records[i].status.z) < 16.0f && dx < 240.0f) {
            // A body in range becomes the rival with a chance of one in twelve. A successful draw
            // ends the loop, so bodies further down the list cost no draw.
            const int r = CPUDraw(12);
            if (r == 0) {
                if (dx > 0.0f) rival = static_cast<int16_t>(i);
                break;
            }
        }
    }

    // The weapon: keep the one chosen while it lies where it was, else look for the nearest.
    float best = 5000.0f;
    float aim[3] = {0.0f, 0.0f, 0.0f};
    bool go = false;
    bool scan = true;
    // While down, the chosen weapon is forgotten and the search runs afresh; with a red wand in
    // hand there is nothing to search for.
    if (self.state == kStateDown) {
        targetWeapon = -1;
    } else if (HoldsRedWand(own)) {
        scan = false;
    } else if (targetWeapon != -1) {
        // The serial is stored in a signed 16-bit field. Going through uint16_t restores large
        // ones: 40000 is kept as -25536 and comes back as 40000.
        const ArmsDataClass* chosen =
            ArmsList::GetInstance()->FindById(static_cast<int32_t>(static_cast<uint16_t>(targetWeapon)));
        // Exact comparison works because objectPoint was copied from these same fields. One
        // matching coordinate is enough to keep the weapon.
        if (chosen != nullptr && (chosen->x == objectPoint[0] || chosen->y == objectPoint[1])) scan = false;
    }
    if (scan) {
        const ArmsDataClass* choice = nullptr;
        for (const ArmsDataClass* o = ArmsList::GetInstance()->First(); o != nullptr; o = o->next) {
            if (o->pickable == 0) continue;
            // Every lying object costs a draw; one in sixteen is passed over this frame.
            const int r = CPUDraw(16);
            if (r == 0) continue;
            // The distance is the sum of both axis gaps, measured from a point 15 above the body's
            // y.
            const float d = std::fabs(o->y - (self.y - 15.0f)) + std::fabs(o->x - self.x);
            if (d < best) {
                best = d;
                choice = o;
            }
        }
        if (choice != nullptr) {
            targetWeapon = static_cast<int16_t>(choice->serial);
            // The position also goes into aim, so that if the climb below finds no floor, the
            // weapon itself becomes the target.
            aim[0] = objectPoint[0] = choice->x;
            aim[1] = objectPoint[1] = choice->y;
            aim[2] = objectPoint[2] = choice->z;
            go = true;
            chased = -1;
        } else if (chased == -1) {
            // Nothing lies free: chase a body, one with a red wand for the first eleven draws.
            bool taken = false;
            // Draws 0 to 10 accept just a red wand holder; from draw 11 on, another body in play
            // and not out will do. The limit of 51 keeps the loop finite when nobody qualifies.
            for (int i = 0; i < 51 && !taken; ++i) {
                const int c = CPUDraw(kBodies);
                chased = static_cast<int16_t>(c);
                const CharaData& other = records[c];
                const bool open = c != ownTeam && InPlay(other) && other.status.out == 0;
                taken = open && (IsRedWand(other.heldArms) || i >= 11);
            }
            if (!taken) {
                chased = -1;
                // Clearing the rival makes the next planning call draw a new one.
                rival = -1;
                return false;
            }
            // The chased body is also the one the attack slots strike at.
            rival = chased;
            go = true;
        }
    }

    // The chase follows the body.
    if (chased != -1 && chased >= 0 && chased < kBodies) {
        // The goal follows the body on each planning pass, but targetPoint is refreshed from it
        // just once in sixty draws unless another reason to plan comes up.
        objectPoint[0] = records[chased].status.x;
        objectPoint[1] = records[chased].status.y;
        objectPoint[2] = records[chased].status.z;
        const int r = CPUDraw(60);
        if (r == 0) go = true;
    }

    // Level with the target point, or far below it: plan again.
    if (self.airborne == 0) {
        const float ty = targetPoint[1];
        // With a target at y 119, a grounded body plans again from 103 to 129, and from 221
        // downwards. Between those bands it keeps its present target.
        if (ty - 16.0f <= self.y && self.y <= ty + 10.0f) go = true;
        if (self.y >= ty + 102.0f) go = true;
    }

    // With the red wand: to a point beside the own lane.
    if (HoldsRedWand(own)) {
        // The pick-up state chooses a lane point at once; later the point is changed with a chance
        // of one in thirty.
        bool lane = self.state == kStatePickUp;
        if (!lane) {
            const int r = CPUDraw(30);
            lane = r == 0;
        }
        if (lane) {
            const int side = CPUDraw(2);
            const int s = CPUDraw(24);
            const int v = LayoutVariant();
            const float laneX = LaneX(v, ownTeam);
            // The point lies 32 to 55 beside the lane. For lane 224 and a draw of 10 it is 266 on
            // one side or 182 on the other.
            objectPoint[0] = side != 0 ? laneX + 32.0f + static_cast<float>(s) : laneX - 32.0f - static_cast<float>(s);
            objectPoint[1] = LaneHeight(v);
            go = true;
        }
    }

    if (!go) return true;
    // A jump rating of 2 or less gives the longer reach of 96, which decides how high a floor may
    // be to count as a step.
    const float reachUp = param.ratings[kRatingJump] <= 2 ? 96.0f : 80.0f;
    // A goal less than about a jump step up, level or below is approached directly. From y 219 a
    // goal at 119 is more than 40 higher, so the body has to climb.
    if (self.y <= objectPoint[1] + 40.0f) {
        for (int k = 0; k < 3; ++k) targetPoint[k] = objectPoint[k];
        return true;
    }

    // The point lies above: climb by the floor within a jump, the nearest end of it.
    best = 5000.0f;
    const StageData* stage = Stage();
    if (stage != nullptr) {
        for (const StageObject& o : stage->objects) {
            if (o.type != kBoxFloor) continue;
            // The floor must be more than 10 above the body and no further than reachUp: from y
            // 219 with reach 80, floors from 139 to just under 209 qualify.
            if (!(self.y - reachUp <= o.y && o.y < self.y - 10.0f)) continue;
            const float x2 = FloorRight(o);
            if (o.x <= self.x && self.x <= x2) {
                // A floor straight overhead has distance 0 and beats the others; the first one
                // found stays.
                if (0.0f < best) {
                    const float span = x2 - o.x - 64.0f;
                    // Converting a float outside the int range is undefined, so such spans become
                    // 0. A floor from 100 to 300 gives 136, and the aim falls between 132 and 267.
                    const int w = std::isfinite(span) && std::fabs(span) < 2147483520.0f ? static_cast<int>(span) : 0;
                    // The draw is made even when the floor leaves no room; the offset is then 0.
                    const int r = CPURaw();
                    const int offset = w != 0 ? r % w : 0;
                    best = 0.0f;
                    aim[0] = o.x + static_cast<float>(offset) + 32.0f;
                    aim[1] = o.y;
                    aim[2] = o.z;
                }
            } else {
                const float d1 = std::fabs(self.x - o.x);
                const float d2 = std::fabs(self.x - x2);
                const float d = d2 <= d1 ? d2 : d1;
                // The aim lies 16 inside the nearer end, so the body lands on the floor rather
                // than at its rim: for a floor from 100 to 300 and a body at 350, it is 284. A tie
                // takes the right end.
                const float cx = d2 <= d1 ? x2 - 16.0f : o.x + 16.0f;
                if (d < best) {
                    best = d;
                    aim[0] = cx;
                    aim[1] = o.y;
                    aim[2] = o.z;
                }
            }
        }
    }
    // With no floor found and no weapon newly chosen, aim is still zero and the old target stays.
    if (aim[0] > 0.0f) {
        for (int k = 0; k < 3; ++k) targetPoint[k] = aim[k];
    }
    return true;
}

uint32_t TinkonCPUClass::MoveToTarget(int32_t*, const CharaData& own, const CharaData*)
{
    const CharaStatus& self = own.status;
    uint32_t word = 0;
    // The gap of 4 to either side keeps the body from stepping back and forth around the point.
    if (self.x < targetPoint[0] - 4.0f)
        word = kInputRight;
    else if (self.x > targetPoint[0] + 4.0f)
        word = kInputLeft;
    if (HoldsRedWand(own) && CPUDistance(self.y, objectPoint[1]) <= 10.0f) {
        const float laneX = LaneX(LayoutVariant(), own.param.team);
        // Within 2 of the target the word is still 0 from above, so a turn set here does not
        // override a walk.
        if (laneX - 48.0f <= self.x && self.x <= laneX + 48.0f && targetPoint[0] - 2.0f <= self.x &&
            self.x <= targetPoint[0] + 2.0f) {
            // At the point: turn to face the lane.
            if (self.facing == 0 && self.x < laneX) word = kInputRight;
            if (self.facing != 0 && self.x >= laneX) word = kInputLeft;
        }
    }
    return word;
}

uint32_t TinkonCPUClass::Dash(int32_t* requestedState, const CharaData& own, const CharaData*)
{
    const CharaStatus& self = own.status;
    if (self.state == kStateRun) {
        // While running, a direction is pressed just once the target has been passed, and then
        // against the run.
        if (self.facing != 0 && self.x > targetPoint[0]) return kInputLeft;
        if (self.facing == 0 && self.x < targetPoint[0]) return kInputRight;
        return 0;
    }
    // Starting a run has a chance of one in sixteen beyond 270, and one in sixty nearer.
    const int r = CPUDistance(self.x, targetPoint[0]) > 270.0f ? CPUDraw(16) : CPUDraw(60);
    if (r != 0) return 0;
    *requestedState = kStateRun;
    return self.x > targetPoint[0] ? kInputLeft : kInputRight;
}

uint32_t TinkonCPUClass::Jump(int32_t*, const CharaData& own, const CharaData*)
{
    const CharaStatus& self = own.status;
    // Positive when the target is higher than the body.
    const float dy = self.y - targetPoint[1];
    const float dx = CPUDistance(self.x, targetPoint[0]);
    if (self.state == kStateJumpStart || self.state == kStateJump || self.state == kStateRunJump) {
        // Once in a jump, the button stays down while the target is more than 120 away or higher
        // up; the direction follows the target throughout.
        uint32_t word = dx > 120.0f || targetPoint[1] < self.y ? static_cast<uint32_t>(kInputJump) : 0u;
        word |= self.x < targetPoint[0] ? kInputRight : kInputLeft;
        return word;
    }
    if (self.airborne != 0) return 0;
    const uint32_t towards = targetPoint[0] > self.x ? kInputRight : kInputLeft;
    // The direction bits of a standing jump: only for a point more than 48 away.
    uint32_t wide = 0;
    if (self.x < targetPoint[0] - 48.0f)
        wide = kInputRight;
    else if (self.x > targetPoint[0] + 48.0f)
        wide = kInputLeft;

    if (self.state == kStateRun) {
        if (std::fabs(dy) <= 20.0f) {
            uint32_t word = 0;
            // A level jump from a run is tried from this distance band, or near a floor edge,
            // where the chance rises to one in two.
            if (220.0f < dx && dx <= 260.0f) {
                const int r = CPUDraw(16);
                if (r == 0) word = kInputJump;
            }
            if (NearEdge(self, 8.0f)) {
                const int r = CPUDraw(2);
                if (r == 0) word = kInputJump;
            }
            return word != 0 ? word | towards : 0;
        }
        if (dy >= 30.0f) {
            const int r = NearEdge(self, 32.0f) ? CPUDraw(2) : CPUDraw(24);
            return r == 0 ? kInputJump | towards : 0;
        }
        if (dy < -30.0f) {
            const int r = CPUDraw(18);
            return r == 0 ? kInputJump | kInputDown | towards : 0;
        }
        // Height gaps over 20 but under 30 cause no jump, for example a target 25 higher; the
        // standing case leaves the same gap.
        return 0;
    }
    if (std::fabs(dy) <= 20.0f) {
        uint32_t word = 0;
        // The standing band is closer than the running one.
        if (100.0f < dx && dx <= 140.0f) {
            const int r = CPUDraw(18);
            if (r == 0) {
                word = kInputJump;
                const int lean = CPUDraw(2);
                if (lean == 0) {
                    // Half of these jumps get a lean, and one in twelve of those leans goes
                    // against the facing.
                    const int back = CPUDraw(12);
                    const uint32_t forward = self.facing != 0 ? kInputRight : kInputLeft;
                    const uint32_t backward = self.facing != 0 ? kInputLeft : kInputRight;
                    word = kInputJump | (back == 0 ? backward : forward);
                }
            }
        }
        if (NearEdge(self, 4.0f)) {
            const int r = CPUDraw(4);
            // This replaces the word, so a lean drawn above is lost and just the wide direction is
            // added.
            if (r == 0) word = kInputJump;
        }
        return word != 0 ? word | wide : 0;
    }
    if (dy >= 30.0f) {
        const int r = NearEdge(self, 2.0f) ? CPUDraw(4) : CPUDraw(32);
        return r == 0 ? kInputJump | wide : 0;
    }
    if (dy < -30.0f) {
        const int r = CPUDraw(8);
        return r == 0 ? kInputJump | kInputDown | wide : 0;
    }
    return 0;
}

uint32_t TinkonCPUClass::Attack(int32_t*, const CharaData& own, const CharaData* records)
{
    // With anything in hand, striking is left to UseWeapon.
    if (own.heldArms != nullptr) return 0;
    const CharaStatus& self = own.status;
    if (self.carried != -1) return kInputB;
    const CharaStatus& t = RivalStatus(own, records);
    if (t.defenceMode != 0) return 0;
    if (!(std::fabs(self.y - 30.0f - t.y) < 45.0f)) return 0;
    const bool nearRange = InFront(self, t.x, 2.0f, 55.0f);
    const bool farRange = InFront(self, t.x, 40.0f, 65.0f);
    const int r = CPUDraw(4);
    // A rival in hit stun is attacked on three draws in four, another on one in four. The draw is
    // made even when neither range matches.
    if (InHitStun(t.state) ? r == 0 : r != 0) return 0;
    return ReachAttack(own, nearRange, farRange);
}

uint32_t TinkonCPUClass::UseWeapon(int32_t*, const CharaData& own, const CharaData* records)
{
    const ArmsDataClass* weapon = own.heldArms;
    if (weapon == nullptr) return 0;
    const CharaStatus& self = own.status;
    if (self.carried != -1) return kInputB;
    if (weapon->kind == ArmsList::kWand) {
        const auto* wand = dynamic_cast<const OharaiClass*>(weapon);
        // A charged wand is used at once, wherever the rival is.
        if (wand != nullptr && wand->charged != 0) return kInputA;
    } else if (weapon->kind == ArmsList::kDrink) {
        const auto* drink = dynamic_cast<const DrinkClass*>(weapon);
        if (drink != nullptr && drink->amount > 0) {
            const int r = CPUDraw(20);
            if (r == 0) return kInputA;
        }
    }
    const CharaStatus& t = RivalStatus(own, records);
    bool flag = false;
    // The gate lets four in five frames through against a rival in hit stun and one in six
    // otherwise. A rival with a defence mode skips it and leaves flag false, so a swing is then
    // possible just through the lane test below.
    if (t.defenceMode == 0) {
        flag = std::fabs(self.y - 30.0f - t.y) <= 45.0f && InReach(self, *weapon, t.x);
        if (InHitStun(t.state)) {
            const int r = CPUDraw(5);
            if (r == 0) return 0;
        } else {
            const int r = CPUDraw(6);
            if (r != 0) return 0;
        }
    }
    const bool red = IsRedWand(weapon);
    if (red) {
        const float laneX = LaneX(LayoutVariant(), own.param.team);
        // A red wand also treats the own lane as something to hit, at the height of objectPoint.
        if (std::fabs(self.y - 30.0f - objectPoint[1]) <= 45.0f && InReach(self, *weapon, laneX)) flag = true;
        if (flag) {
            const int r = CPUDraw(4);
            if (r == 0) return kInputA;
        }
    }
    const int r = CPUDraw(6);
    // Five draws in six swing if something is in reach; the sixth throws instead when the rival is
    // ahead. Against a standing rival in reach, an ordinary weapon swings in 5 of 36 frames.
    if (r != 0) return flag ? kInputA : 0;
    // A red wand is never thrown.
    const bool ahead = self.facing != 0 ? t.x > self.x : t.x < self.x;
    return ahead && !red ? kInputB : 0;
}

uint32_t TinkonCPUClass::AirAttack(int32_t*, const CharaData& own, const CharaData* records)
{
    const CharaStatus& self = own.status;
    if (self.carried != -1) return kInputB;
    const CharaStatus& t = RivalStatus(own, records);
    if (t.defenceMode != 0) return 0;
    if (!(std::fabs(self.y - 30.0f - t.y) < 70.0f)) return 0;
    bool nearFlag = false, farFlag = false;
    if (t.y < self.y) {
        // With the rival higher up, one frame in twenty-four goes on, and that limits the red wand
        // swing below as well. A rival level or lower costs no draw.
        const int r = CPUDraw(24);
        if (r != 0) return 0;
        nearFlag = InFront(self, t.x, -5.0f, 70.0f);
    } else {
        farFlag = InFront(self, t.x, -5.0f, 120.0f);
    }
    const bool red = HoldsRedWand(own);
    // HoldsRedWand is false for empty hands, so heldArms can be dereferenced after it.
    if (red && InReach(self, *own.heldArms, objectPoint[0])) return kInputA;
    if (nearFlag) return kInputA;
    if (farFlag && !red) return kInputB;
    return 0;
}

uint32_t TinkonCPUClass::Struggle(int32_t*, const CharaData& own, const CharaData*)
{
    const CharaStatus& self = own.status;
    if (self.state != kStateDown && self.state != kStateFrozen2) return 0;
    uint16_t history[kInputHistorySize];
    own.GetInputHistory(history);
    uint32_t word = 0;
    // B is drawn just when history entry 1 holds none of the three buttons, which keeps the
    // presses apart.
    if ((history[1] & (kInputB | kInputA | kInputJump)) == 0) {
        const int r = CPUDraw(5);
        if (r == 0) word |= kInputB;
    }
    // Drawn apart from the button: 0 presses no direction, so left and right come up in one frame
    // of three each.
    const int side = CPUDraw(3);
    if (side == 1) word |= kInputLeft;
    if (side == 2) word |= kInputRight;
    return word;
}
