// Four melee bodies on a flat test floor, driven pass by pass with scripted words.
#pragma once
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/FakeCharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"

class MeleeCombatFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSetting* gs = GameSetting::GetInstance();
        gs->rules = RuleBlock::Defaults();
        gs->progress = AthleticProgress::Fresh();
        gs->progress.eventIndex = 2;  // the melee
        gs->humanPlayers = 4;
        cm = CharaManager::GetInstance();
        cm->Setup();
        cm->inputMode = 1;  // the scripted words stand in for the network's
        const int ids[4] = {CharaName::Tavra, CharaName::Qel, CharaName::Berolt, CharaName::Zag};
        for (int t = 0; t < 4; ++t) {
            SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
            cm->teams[t].members[0].carriedVitality = 200;
            cm->teams[t].memberInPlay = 0;
        }
        world.Load({{kFloor, 0.0f, 852.0f, 0.0f, 400.0f}}, {{0, 800.0f, 0.0f, 400.0f, 200.0f, 100.0f}});
        ASSERT_TRUE(world.loaded);
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        cm->SetupEvent();
        for (int i = 0; i < 4; ++i) Place(i, 100.0f + 150.0f * static_cast<float>(i), 200.0f, i % 2);
        GameRandom::Seed(7);
    }
    void TearDown() override
    {
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        cm->inputMode = 0;
        cm->Setup();
    }

    void Place(int i, float x, float z, uint8_t facing)
    {
        CharaStatus& s = cm->GetData(i)->status;
        s.x = x;
        s.y = kFloor;
        s.z = z;
        s.facing = facing;
        s.airborne = 0;
    }
    // One simulation pass in the events' order, up to the clearing of the attack list.
    void Simulate(const uint16_t (&words)[4])
    {
        cm->UpdateActions(1, nullptr, words);
        ArmsList::GetInstance()->Update();
        cm->AfterActions();
        cm->ResolveAttacks();
        cm->CheckOwnHits();
        ArmsList::GetInstance()->CheckOwnHit();
    }
    // A whole pass.
    void Pass(uint16_t w0 = 0, uint16_t w1 = 0, uint16_t w2 = 0, uint16_t w3 = 0)
    {
        const uint16_t words[4] = {w0, w1, w2, w3};
        Simulate(words);
        AttackList::GetInstance()->Clear();
    }
    // Passes with no input until body i is in `state` (true) or n passes went by (false).
    bool RunUntil(int i, int state, int n)
    {
        for (int f = 0; f < n; ++f) {
            if (S(i).state == state) return true;
            Pass();
        }
        return S(i).state == state;
    }
    CharaStatus& S(int i) { return cm->GetData(i)->status; }

    static constexpr float kFloor = 200.0f;
    CharaManager* cm = nullptr;
    FakeCharaWorld world;
    ErrorRecorder errors;  // no pictures without a drawing device
};
