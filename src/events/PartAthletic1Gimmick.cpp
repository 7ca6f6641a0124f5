// The hazards of the variant course: the fading stage of section 8, the ground traps of sections 3
// and 6, the conveyor floors of sections 9 and 10 and the pillar traps of section 11. They run only on
// the variant course (variant 1); their draws and attacks are part of the game.
#include <algorithm>

#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "events/PartAthletic1.h"
#include "platform/GameRandom.h"
#include "world/CharaEffect.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

struct Spot {
    float x, y, z;
};
// Each belt covers x from at.x to at.x + length and z from at.z to at.z + 64. SetupSection spreads
// these fields over the object arrays, and UpdateGimmick reads them back from there.
struct Belt {
    Spot at;
    float length;
    uint16_t kind;  // 0 pushes right, 1 left, 2 into the depth (a lift floor)
};

// The traps sit 176 apart. They are triggered within 64 to either side, so 48 units between
// neighbours trigger nothing: the first zone ends at 264 and the next starts at 312.
constexpr Spot kTraps3[5] = {{200, -16, 192}, {376, -16, 192}, {552, -16, 192}, {728, -16, 192}, {904, -16, 192}};
// Uneven spacing makes some trigger zones overlap: the trap at 744 reaches to 808, while the one
// at 840 starts at 776.
constexpr Spot kTraps6[6] = {{392, 0, 144}, {568, 0, 144}, {744, 0, 144}, {840, 0, 144}, {1096, 0, 144}, {1192, 0, 144}};
constexpr Belt kBelts9[5] = {{{148, 0, 304}, 224, 0},
                             {{468, 0, 304}, 160, 0},
                             {{132, -128, 240}, 256, 0},
                             {{452, -128, 240}, 192, 1},
                             {{-100, -128, 240}, 168, 1}};
constexpr Belt kBelts10[10] = {{{756, 0, 272}, 296, 1},    {{196, 32, 272}, 480, 0},    {{180, -160, 208}, 48, 2},
                               {{244, -160, 208}, 48, 2},  {{308, -160, 208}, 48, 2},   {{372, -128, 208}, 64, 2},
                               {{436, -128, 208}, 48, 2},  {{500, -128, 208}, 48, 2},   {{564, -128, 208}, 48, 2},
                               {{628, -128, 208}, 48, 2}};
constexpr Spot kPillars[10] = {{548, 0, 256}, {622, 0, 293}, {697, 0, 330}, {772, 0, 368}, {846, 0, 330},
                               {921, 0, 293}, {996, 0, 256}, {1070, 0, 293}, {1145, 0, 330}, {1220, 0, 368}};

// A runner stands on an area: in play, on the ground, its x and z inside (y is not tested).
bool StandsOn(const CharaStatus& s, float x0, float x1, float z0, float z1)
{
    // All four bounds are inclusive, so a runner exactly on an edge shared by two areas stands on
    // both.
    return s.active != 0 && s.airborne == 0 && s.x >= x0 && s.x <= x1 && s.z >= z0 && s.z <= z1;
}

bool AnyStandsOn(const std::array<CharaStatus, 4>& st, float x0, float x1, float z0, float z1)
{
    for (const CharaStatus& s : st)
        if (StandsOn(s, x0, x1, z0, z1)) return true;
    return false;
}

}  // namespace

// Prepares the slot arrays that UpdateGimmick works on, so it has to run before the first update
// of a section. A trap or pillar slot has three states: on 0 with count 0 is idle, on 1 with a
// rising count is armed, and on 0 with a negative count is recovering.
void PartAthletic1::SetupSection()
{
    if (variant_ == 0) {
        if (section == 10) courseTimer = 150;
        return;
    }
    if (variant_ != 1) return;
    // Sections share these slots, so old values must go. Section 8, for example, keeps a counter
    // of up to 605 in count 0 and a direction in count 1, which trap or pillar code would read as
    // its own timers. gimmickAttackId can stay, because the first pulse of a pillar does not use
    // the old id.
    gimmickOn.fill(0);
    gimmickCount.fill(0);
    objectState.fill(0);
    objectCount.fill(0);
    objectValue.fill(0.0f);
    for (auto& p : objectPos) p = {0.0f, 0.0f, 0.0f};
    // Writes the first n slots and leaves the rest, so n must match the table here and the loop
    // bound in UpdateGimmick.
    auto place = [this](const Spot* spots, int n) {
        for (int j = 0; j < n; ++j) gimmickPos[static_cast<size_t>(j)] = {spots[j].x, spots[j].y, spots[j].z};
    };
    // The object arrays take on other roles for belts: objectValue holds the length and
    // objectCount the kind, which stays fixed. The moving phase lives in objectState and starts at
    // 0.
    auto belts = [this](const Belt* b, int n) {
        for (int j = 0; j < n; ++j) {
            objectPos[static_cast<size_t>(j)] = {b[j].at.x, b[j].at.y, b[j].at.z};
            objectValue[static_cast<size_t>(j)] = b[j].length;
            objectCount[static_cast<size_t>(j)] = b[j].kind;
        }
    };
    switch (section) {
    case 3: place(kTraps3, 5); break;
    case 6: place(kTraps6, 6); break;
    case 9: belts(kBelts9, 5); break;
    case 10: belts(kBelts10, 10); break;
    case 11:
        place(kPillars, 10);
        for (const Spot& p : kPillars) AddSparkle(p.x, p.y, p.z);
        break;
    default: break;
    }
}

// Runs one tick of the current section. Standing tests read the positions in st; results go out as
// body moves, effects and attacks. Trap and pillar counts advance before anything fires, and
// arming comes last, so a slot armed in this tick starts counting in the next one.
void PartAthletic1::UpdateGimmick(const std::array<CharaStatus, 4>& st)
{
    if (variant_ != 1) return;
    CharaManager* cm = CharaManager::GetInstance();
    EffectManager* effects = EffectManager::GetInstance();
    switch (section) {
    case 8: {
        // Section 8 has no traps, so slots 0 and 1 serve as the counter and direction of a
        // triangle wave. It climbs by 5 to 605, turns, falls to -5 and turns again.
        int16_t& counter = gimmickCount[0];
        int16_t& direction = gimmickCount[1];
        if (direction == 0) {
            counter = static_cast<int16_t>(counter + 5);
            if (counter > 600) direction = 1;
        } else {
            counter = static_cast<int16_t>(counter - 5);
            if (counter < 0) direction = 0;
        }
        // The clamp turns the long wave into a fade with a pause. Counter 100 gives alpha 155, and
        // everything from 255 up to 605 and back gives 0, which is 141 ticks. Clamping must come
        // before the cast, since 255 - 605 = -350 would wrap to a large unsigned value.
        StageHolder::GetInstance()->SetBackgroundAlpha(static_cast<uint16_t>(std::clamp(255 - counter, 0, 255)));
        break;
    }
    case 3:
    case 6: {
        const int n = section == 3 ? 5 : 6;
        // Armed traps count up from 0 and recovering ones climb back towards 0, where they stop
        // and become idle. Idle traps do not count.
        for (int j = 0; j < n; ++j)
            if (gimmickOn[static_cast<size_t>(j)] != 0 || gimmickCount[static_cast<size_t>(j)] < 0) ++gimmickCount[static_cast<size_t>(j)];
        for (int j = 0; j < n; ++j) {
            // Testing for exactly 20 makes the trap fire once per arming, 20 ticks after it was
            // armed.
            if (gimmickCount[static_cast<size_t>(j)] != 20) continue;
            const auto& p = gimmickPos[static_cast<size_t>(j)];
            auto* e = new CharaEffect();
            // The effect gets a plain pointer, so courseSet has to outlive the effects made from
            // it.
            e->setTable = courseSet.get();
            e->setIndex = 0;
            e->animIndex = 4;
            e->mirror = 0;
            e->life = 22;
            e->fadeStart = 12;
            e->pos[0] = p[0];
            e->pos[1] = p[1];
            e->pos[2] = p[2] - 8.0f;
            e->vel[2] = 3.0f;
            Transform2D& t = e->Xform();
            // The picture starts small: 0.1 plus 22 steps of 0.04, one for each unit of its life,
            // comes to 0.98.
            t.scaleX = 0.1f;
            t.scaleY = 0.1f;
            e->scaleStep[0] = 0.04f;
            e->scaleStep[1] = 0.04f;
            e->drawFlags = 5;
            e->blend = 2;
            e->color = 0xFFFFFFFF;
            effects->Add(e);
            auto* a = new AttackData();
            a->ownerTeam = kNoOwner;
            a->ownerSubBody = kNoOwner;
            a->attackId = 0;
            a->damage = 15.0f;
            a->counterBonus = 6.0f;  // stun
            a->strength = 2;
            a->launch = 1;
            a->hitRule = 12;
            a->attackFacing = 0;
            a->counterProof = 1;
            a->pushFromCentre = 1;
            a->effectKind = 1;
            a->knockBackX = 0.0f;
            a->knockBackY = -6.8f;
            a->knockBackYAir = 2.0f;
            // The box is half as wide as the trigger zone. The trap at x 200 is set off from 136
            // to 264 but strikes from 168 to 232. Smaller y is higher, so the box reaches 48 up
            // from the floor.
            a->x1 = p[0] - 32.0f;
            a->x2 = p[0] + 32.0f;
            a->y1 = p[1] - 48.0f;
            a->y2 = p[1];
            a->z1 = p[2];
            a->z2 = p[2] + 32.0f;
            AttackList::GetInstance()->Add(a);
        }
        // Standing on an armed or recovering trap does not count; an idle one has to be under a
        // runner to start a new draw.
        bool someoneOnIdle = false;
        for (int j = 0; j < n; ++j) {
            const size_t k = static_cast<size_t>(j);
            // A trap is released at count 120 and goes straight to idle. The else skips its
            // standing test for this tick, but it can still join the draw below if another idle
            // trap is occupied.
            if (gimmickOn[k] != 0 && gimmickCount[k] > 119) {
                gimmickOn[k] = 0;
                gimmickCount[k] = 0;
            } else if (gimmickOn[k] == 0 && gimmickCount[k] >= 0) {
                const auto& p = gimmickPos[k];
                if (AnyStandsOn(st, p[0] - 64.0f, p[0] + 64.0f, p[2], p[2] + 32.0f)) someoneOnIdle = true;
            }
        }
        if (!someoneOnIdle) break;
        bool armed = false;
        for (int j = 0; j < n; ++j) {
            const size_t k = static_cast<size_t>(j);
            // One occupied trap makes every idle trap draw, in slot order, not just the one
            // stepped on. The number and order of draws shape the random sequence, so regrouping
            // these loops changes later results.
            if (gimmickOn[k] != 0 || gimmickCount[k] < 0) continue;
            const int coin = GameRandom::Next() % 2;
            if (coin == 0) {
                gimmickOn[k] = 1;
                gimmickCount[k] = 0;
                armed = true;
            } else {
                // A losing trap rests for 30 ticks, during which it neither reacts to runners nor
                // takes part in the coin draws.
                gimmickCount[k] = -30;
            }
        }
        int armedCount = 0;
        for (int j = 0; j < n; ++j) armedCount += gimmickOn[static_cast<size_t>(j)] != 0 ? 1 : 0;
        // Guarantees that stepping on an idle trap arms something while fewer than five are armed.
        // In section 3 with all five idle and all coins lost, each slot is at -30 and one of them
        // is then armed anyway.
        if (!armed && armedCount < 5) {
            // Some trap among the first five is always unarmed here, so the draws end.
            for (;;) {
                const int pick = GameRandom::Next() % 5;
                // Only armed slots are rejected, so a recovering one can be picked and its rest
                // cut short. Rejected picks still use up a random number.
                if (gimmickOn[static_cast<size_t>(pick)] != 0) continue;
                gimmickOn[static_cast<size_t>(pick)] = 1;
                gimmickCount[static_cast<size_t>(pick)] = 0;
                break;
            }
        }
        break;
    }
    case 9:
    case 10: {
        const int n = section == 9 ? 5 : 10;
        for (int j = 0; j < n; ++j) {
            const size_t k = static_cast<size_t>(j);
            const auto& p = objectPos[k];
            const float len = objectValue[k];
            for (int i = 0; i < 4; ++i) {
                const CharaStatus& s = st[static_cast<size_t>(i)];
                // The 8 units of margin make neighbouring lifts meet. The one at x 180 with length
                // 48 ends at 236, where the one at 244 begins, so a runner at exactly 236 is moved
                // by both, 2 in depth instead of 1.
                if (!StandsOn(s, p[0] - 8.0f, p[0] + len + 8.0f, p[2], p[2] + 64.0f) || s.state == 65) continue;
                switch (objectCount[k]) {
                case 0: cm->MoveBody(i, 2.0f, 0.0f, 0.0f); break;
                case 1: cm->MoveBody(i, -2.0f, 0.0f, 0.0f); break;
                case 2: cm->MoveBody(i, 0.0f, 0.0f, 1.0f); break;
                default: break;
                }
            }
            // The phase runs whether or not anyone is on the belt and has no effect on the push.
            // Its sign follows the belt: kind 0 goes 0 to 124 in steps of 4, kind 1 mirrors that
            // below zero, both repeating after 32 ticks. Kind 2 steps by 2 and repeats after 64.
            int16_t& phase = objectState[k];
            if (objectCount[k] == 0) {
                phase = static_cast<int16_t>(phase + 4);
                if (phase > 127) phase = 0;
            } else if (objectCount[k] == 1) {
                phase = static_cast<int16_t>(phase - 4);
                if (phase < -127) phase = 0;
            } else {
                phase = static_cast<int16_t>(phase + 2);
                if (phase >= 128) phase = 0;
            }
        }
        // The step is smaller than the range, so one subtraction is enough to wrap: 3500 becomes
        // 3600 and then 0, a cycle of 36 ticks. The two counters below wrap after 32 and 64 ticks.
        courseTimer = static_cast<uint16_t>(courseTimer + 100);
        if (courseTimer >= 3600) courseTimer = static_cast<uint16_t>(courseTimer - 3600);
        courseCycleA = static_cast<uint16_t>(courseCycleA + 2);
        if (courseCycleA >= 64) courseCycleA = static_cast<uint16_t>(courseCycleA - 64);
        courseCycleB = static_cast<uint16_t>(courseCycleB + 1);
        if (courseCycleB >= 64) courseCycleB = static_cast<uint16_t>(courseCycleB - 64);
        break;
    }
    case 11: {
        for (size_t k = 0; k < 10; ++k)
            if (gimmickOn[k] != 0 || gimmickCount[k] < 0) ++gimmickCount[k];
        for (size_t k = 0; k < 10; ++k) {
            // A recovering pillar stops at 0, so count 1 is reached only by an armed one, and the
            // column is made once per arming.
            if (gimmickCount[k] != 1) continue;
            const auto& p = gimmickPos[k];
            for (int piece = 0; piece < 5; ++piece) {
                auto* e = new CharaEffect();
                e->setTable = courseSet.get();
                e->setIndex = 0;
                e->mirror = 0;
                e->animIndex = static_cast<int16_t>(piece == 0 ? 8 : 7);
                e->pos[0] = p[0];
                // The pieces stack upwards 92 apart, at 86, 178, 270, 362 and 454 above the base.
                // The lowest has its own animation.
                e->pos[1] = p[1] - (92.0f * static_cast<float>(piece) + 86.0f);
                e->pos[2] = p[2] + 24.0f;
                e->life = 120;
                e->fadeStart = 90;
                e->fadeIn = 8;
                e->fadeInPeak = 255;
                e->fadeDepth = 255;
                e->drawFlags = 1;
                e->blend = 2;
                e->color = 0xFF000000;
                effects->Add(e);
            }
        }
        for (size_t k = 0; k < 10; ++k) {
            const int16_t c = gimmickCount[k];
            // Pulses fall on counts 2, 5, 8 and so on to 89, 30 in all. Recovering slots need no
            // separate test, because the remainder of a negative number is never positive in C++.
            if (c >= 91 || c % 3 != 2) continue;
            const auto& p = gimmickPos[k];
            auto* a = new AttackData();
            // The old id must be read before the slot is overwritten. The pulse at count 5 then
            // carries the id taken at count 2, while the pulse at 2 carries none from an earlier
            // arming.
            const uint16_t previous = gimmickAttackId[k];
            a->attackId = AttackList::GetInstance()->NextId();
            gimmickAttackId[k] = a->attackId;
            // Each pulse follows up the slot's last one, so a body held open is hit again.
            if (c != 2) a->lockKeys[0] = previous;
            a->ownerTeam = kNoOwner;
            a->ownerSubBody = kNoOwner;
            a->damage = 5.0f;
            a->counterBonus = 6.0f;  // stun
            a->strength = 2;
            a->launch = 1;
            a->flyingKind = 4;
            a->hitRule = 2;
            a->victimDefenceMode = 3;
            a->attackFacing = 0;
            a->counterProof = 1;
            a->pushFromCentre = 1;
            a->effectKind = 1;
            a->knockBackX = 0.0001f;
            a->knockBackY = -3.0f;
            a->x1 = p[0] - 32.0f;
            a->x2 = p[0] + 32.0f;
            // The box reaches 1000 up, so runners in the air are within its height too, although
            // setting the pillar off takes one on the ground.
            a->y1 = p[1] - 1000.0f;
            a->y2 = p[1];
            a->z1 = p[2] - 16.0f;
            a->z2 = p[2] + 20.0f;
            AttackList::GetInstance()->Add(a);
        }
        for (size_t k = 0; k < 10; ++k) {
            if (gimmickOn[k] != 0 && gimmickCount[k] > 119) {
                gimmickOn[k] = 0;
                // Unlike the ground traps, a spent pillar rests for 300 ticks before it can be set
                // off again.
                gimmickCount[k] = -300;
            } else if (gimmickOn[k] == 0 && gimmickCount[k] >= 0) {
                const auto& p = gimmickPos[k];
                // No draw here: a runner arms just the pillar stood on. The column appears one
                // tick later and the first pulse after two.
                if (AnyStandsOn(st, p[0] - 48.0f, p[0] + 48.0f, p[2] - 16.0f, p[2] + 20.0f)) {
                    gimmickOn[k] = 1;
                    gimmickCount[k] = 0;
                }
            }
        }
        break;
    }
    default: break;
    }
}
