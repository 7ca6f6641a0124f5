// A move-set test bench: one body (or two) of given characters in the melee on a flat floor,
// stepped pass by pass with scripted pad words, with the pass's attack records, the weapon and
// item lists, the effects added and the generator's draws at hand.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "TestSupport.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/FakeCharaWorld.h"
#include "chara/MissingSheet.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"

// A copy of one attack record of a pass (the list frees them after every pass).
struct AttackSnap {
    uint16_t id = 0, ownerTeam = 0, ownerSubBody = 0;
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    float damage = 0, stun = 0;  // stun: the record's second damage value
    uint8_t launch = 0, facing = 0, pushFromCentre = 0;
    uint32_t flyingKind = 0, hitRule = 0;
    uint16_t victimDefenceMode = 0, effectKind = 0, strength = 0, level = 0;
    float knockBackX = 0, knockBackY = 0, bounceSpeed = 0;
    uint16_t bodiesHit[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    uint16_t lockKey0 = 0xFFFF;  // the first entry of the hit list it follows up
    uint8_t counterProof = 0;
    uint16_t burstPoints = 0;
    uint8_t ignoreDefence = 0, dropsItem = 0;
    uint16_t poisonTime = 0;

    static AttackSnap Of(const AttackData& a)
    {
        AttackSnap s;
        s.id = a.attackId;
        s.ownerTeam = a.ownerTeam;
        s.ownerSubBody = a.ownerSubBody;
        s.x1 = a.x1, s.y1 = a.y1, s.z1 = a.z1, s.x2 = a.x2, s.y2 = a.y2, s.z2 = a.z2;
        s.damage = a.damage;
        s.stun = a.counterBonus;
        s.launch = a.launch;
        s.facing = a.attackFacing;
        s.pushFromCentre = a.pushFromCentre;
        s.flyingKind = a.flyingKind;
        s.hitRule = a.hitRule;
        s.victimDefenceMode = a.victimDefenceMode;
        s.effectKind = a.effectKind;
        s.strength = a.strength;
        s.level = a.level;
        s.knockBackX = a.knockBackX;
        s.knockBackY = a.knockBackY;
        s.bounceSpeed = a.bounceSpeed;
        for (int k = 0; k < 3; ++k) s.bodiesHit[k] = a.bodiesHit[k];
        s.lockKey0 = a.lockKeys[0];
        s.counterProof = a.counterProof;
        s.burstPoints = a.burstPoints;
        s.ignoreDefence = a.ignoreDefence;
        s.dropsItem = a.dropsItem;
        s.poisonTime = a.poisonTime;
        return s;
    }
};

class MoveSetFixture : public ::testing::Test {
protected:
    static constexpr float kFloor = 0.0f;  // the floor's height (y of the feet standing), as in the melee
    static constexpr float kX0 = 300.0f, kX1 = 360.0f, kZ = 200.0f;
    static constexpr float kWallLeft = 24.0f, kWallRight = 828.0f;  // the melee's walls

    // The melee with body 0 of character `a` at (300, 0, 200) facing right and, when `b` is not
    // -1, body 1 of character `b` at (360, 0, 200) facing left; the other bodies (and body 1
    // without `b`) take no part, parked high above the stage. The floor lies at y 0 over x 0..852,
    // z 0..400, with walls at x = 24 and x = 828 (the melee field's).
    void Start(int a, int b = -1, uint32_t seed = 7)
    {
        GameSetting* gs = GameSetting::GetInstance();
        gs->rules = RuleBlock::Defaults();
        gs->progress = AthleticProgress::Fresh();
        gs->progress.eventIndex = 2;  // the melee
        gs->humanPlayers = 4;
        cm = CharaManager::GetInstance();
        cm->Setup();
        cm->inputMode = 1;  // the scripted words stand in for the pads
        const int ids[4] = {a, b >= 0 ? b : 3, 3, 3};
        for (int t = 0; t < 4; ++t) {
            SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
            cm->teams[t].members[0].carriedVitality = 200;
            cm->teams[t].memberInPlay = 0;
        }
        world.Load({{kFloor, 0.0f, 852.0f, 0.0f, 400.0f}},
                   {{0, kWallLeft, 0.0f, 400.0f, 0.0f, -400.0f}, {0, kWallRight, 0.0f, 400.0f, 0.0f, -400.0f}});
        ASSERT_TRUE(world.loaded);
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        MissingSheet::Reset();
        cm->SetupEvent();
        Place(0, kX0, kFloor, kZ, 1);
        Place(1, kX1, kFloor, kZ, 0);
        for (int i = b >= 0 ? 2 : 1; i < 4; ++i) Park(i);
        GameRandom::Seed(seed);
        draws0 = GameRandom::DrawCount();
    }
    void TearDown() override
    {
        GameRandom::ClearScript();
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        MissingSheet::Reset();
        if (cm != nullptr) {
            cm->inputMode = 0;
            cm->Setup();
        }
    }

    void Place(int i, float x, float y, float z, uint8_t facing)
    {
        CharaStatus& s = S(i);
        s.x = x;
        s.y = y;
        s.z = z;
        s.facing = facing;
        s.airborne = y < kFloor ? 1 : 0;
    }
    // Takes body i out of play, high above the stage.
    void Park(int i)
    {
        CharaStatus& s = S(i);
        s.active = 0;
        s.x = 426.0f;
        s.y = -3000.0f;
        s.z = 208.0f;
    }

    // Pushes input words into body i's history, oldest first (no pass runs): the next Step's
    // word comes on top of them.
    void PrimeHistory(int i, std::initializer_list<uint16_t> oldestFirst)
    {
        for (uint16_t w : oldestFirst) R(i).PushInput(w, -1);
    }
    // Puts body i into a state as its own handler enters it (one call of the dispatcher).
    void Enter(int i, int state) { cm->RunAction(state, i, -1); }

    // One simulation pass in the melee's order with words for bodies 0 and 1; `attacks` holds the
    // records of the pass (also appended to `attackLog`), then the list is cleared.
    void Step(uint16_t w0 = 0, uint16_t w1 = 0)
    {
        const uint16_t words[4] = {w0, w1, 0, 0};
        cm->UpdateActions(1, nullptr, words);
        ArmsList::GetInstance()->Update();
        cm->AfterActions();
        cm->ResolveAttacks();
        cm->CheckOwnHits();
        ArmsList::GetInstance()->CheckOwnHit();
        attacks.clear();
        for (const AttackData* a = AttackList::GetInstance()->Head(); a != nullptr; a = a->next)
            attacks.push_back(AttackSnap::Of(*a));
        attackLog.push_back(attacks);
        ItemList::GetInstance()->Update(nullptr, 4);
        AttackList::GetInstance()->Clear();
        ++passes;
    }
    // n passes with the same words.
    void Steps(int n, uint16_t w0 = 0, uint16_t w1 = 0)
    {
        for (int k = 0; k < n; ++k) Step(w0, w1);
    }
    // Passes without input until body i is in `state` (true) or n passes went by.
    bool StepUntil(int i, int state, int n, uint16_t w0 = 0)
    {
        for (int k = 0; k < n; ++k) {
            if (S(i).state == state) return true;
            Step(w0);
        }
        return S(i).state == state;
    }
    // The records of the last pass with this id.
    std::vector<AttackSnap> AttacksWithId(uint16_t id) const
    {
        std::vector<AttackSnap> out;
        for (const AttackSnap& a : attacks)
            if (a.id == id) out.push_back(a);
        return out;
    }

    CharaStatus& S(int i) { return cm->GetData(i)->status; }
    CharaData& R(int i) { return *cm->GetData(i); }
    CharaActionClass* A(int i) { return cm->GetAction(i); }
    template <class T>
    T* As(int i)
    {
        return dynamic_cast<T*>(cm->GetAction(i));
    }
    // A scratch word of body i's action.
    int32_t Word(int i, int w) { return A(i)->scratch[w]; }
    float WordF(int i, int w) { return A(i)->ScratchFloat(w); }
    // Draws of the generator since Start (or the last ResetDraws).
    uint64_t Draws() const { return GameRandom::DrawCount() - draws0; }
    void ResetDraws() { draws0 = GameRandom::DrawCount(); }
    int Objects() const { return ArmsList::GetInstance()->Count(); }
    // Object n of the weapon list, counted from 1 as the list counts (n <= 1 the first).
    ArmsDataClass* Object(int n) const { return ArmsList::GetInstance()->GetAt(n); }
    int Items() const { return ItemList::GetInstance()->Count(); }

    CharaManager* cm = nullptr;
    FakeCharaWorld world;
    ErrorRecorder errors;  // no pictures without a drawing device
    std::vector<AttackSnap> attacks;
    std::vector<std::vector<AttackSnap>> attackLog;
    uint64_t draws0 = 0;
    int passes = 0;
};

// The power table of the attacks by level index (the rating less the boost and the first stat).
inline float MovePower(int levelIndex)
{
    static constexpr int kPower[8] = {15, 13, 11, 9, 8, 7, 6, 5};
    if (levelIndex < 0) levelIndex = 0;
    return static_cast<float>(levelIndex <= 7 ? kPower[levelIndex] : 4);
}
