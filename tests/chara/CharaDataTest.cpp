// Body records: defaults, the hit ring, the input history and whole-record copies.
#include <gtest/gtest.h>

#include "chara/AttackData.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"

TEST(CharaData, FreshRecordDefaults)
{
    CharaData rec;
    EXPECT_EQ(rec.status.carried, -1);
    EXPECT_EQ(rec.status.colour, 0xFFFFFFFFu);
    EXPECT_EQ(rec.status.lockKey, 0xFFFF);
    EXPECT_EQ(rec.status.spriteOwner, -1);
    EXPECT_EQ(rec.status.active, 0);
    EXPECT_EQ(rec.hitRingIndex, 0);
    for (int i = 0; i < kInputHistorySize; ++i) {
        EXPECT_EQ(rec.inputHistory[i], 0);
        EXPECT_EQ(rec.requestedStates[i], -1);
    }
    EXPECT_EQ(rec.heldArms, nullptr);
    EXPECT_EQ(rec.motionTable, nullptr);
}

TEST(CharaData, HitRingKeepsTheLastTwelve)
{
    CharaData rec;
    EXPECT_FALSE(rec.HasHitId(0));  // the ring is all zero, but 0 is never an id
    EXPECT_FALSE(rec.IsLastHitId(0));
    for (uint16_t id = 1; id <= 12; ++id) rec.AddHitId(id);
    EXPECT_EQ(rec.hitRingIndex, 0);
    // Right after the index wrapped to 0 the last id is entry 11.
    EXPECT_TRUE(rec.IsLastHitId(12));
    EXPECT_FALSE(rec.IsLastHitId(11));
    EXPECT_TRUE(rec.HasHitId(1));
    rec.AddHitId(13);  // replaces 1
    EXPECT_FALSE(rec.HasHitId(1));
    EXPECT_TRUE(rec.HasHitId(2));
    EXPECT_TRUE(rec.IsLastHitId(13));
    EXPECT_EQ(rec.hitRingIndex, 1);
}

TEST(CharaData, InputHistoryKeepsThirtyNewestFirst)
{
    CharaData rec;
    for (int i = 1; i <= 31; ++i) rec.PushInput(static_cast<uint16_t>(i), i % 2 ? -1 : i);
    uint16_t words[kInputHistorySize];
    rec.GetInputHistory(words);
    EXPECT_EQ(words[0], 31);
    EXPECT_EQ(words[29], 2);  // the first word fell out
    EXPECT_EQ(rec.requestedStates[0], -1);
    EXPECT_EQ(rec.requestedStates[1], 30);
    EXPECT_EQ(rec.requestedStates[29], 2);
    rec.ClearInput();
    rec.GetInputHistory(words);
    for (int i = 0; i < kInputHistorySize; ++i) {
        EXPECT_EQ(words[i], 0);
        EXPECT_EQ(rec.requestedStates[i], -1);
    }
}

TEST(CharaData, StaleCopyStoredLastWins)
{
    CharaData rec;
    CharaStatus a, b;
    rec.GetStatus(a);
    rec.GetStatus(b);
    a.hitTeamFlags[2] = 1;
    rec.SetStatus(a);
    b.vitality = 50.0f;
    rec.SetStatus(b);  // the older copy overwrites the flag, as the handlers rely on
    EXPECT_EQ(rec.status.hitTeamFlags[2], 0);
    EXPECT_EQ(rec.status.vitality, 50.0f);
}

TEST(CharaData, OwnedChainsAreFreed)
{
    // Under the leak checker: queued attacks and the pending-damage list go with the record.
    CharaData rec;
    rec.status.queuedAttacks = new AttackData;
    rec.status.queuedAttacks->Append(new AttackData);
    rec.status.damageGauge = new DamageGaugeSegment;
    rec.status.damageGauge->next = new DamageGaugeSegment;
    rec.ClearDamageGauge();
    EXPECT_EQ(rec.status.damageGauge, nullptr);
}

TEST(CharaData, SpriteOwnerWalkEndsOnLoopsAndBadNames)
{
    CharaManager* cm = CharaManager::GetInstance();
    cm->AllocData();
    CharaData* b[4];
    for (int i = 0; i < 4; ++i) b[i] = cm->GetData(i);
    EXPECT_EQ(b[0]->SpriteSource(), b[0]);
    b[0]->status.spriteOwner = 2;
    EXPECT_EQ(b[0]->SpriteSource(), b[2]);
    b[0]->status.spriteOwner = -3;  // the form a move set uses for a while: main body 1
    EXPECT_EQ(b[0]->SpriteSource(), b[1]);
    b[1]->status.spriteOwner = 3;   // followed on
    EXPECT_EQ(b[0]->SpriteSource(), b[3]);
    b[3]->status.spriteOwner = 0;   // a loop ends
    const CharaData* end = b[0]->SpriteSource();
    EXPECT_TRUE(end == b[0] || end == b[1] || end == b[3]);
    b[3]->status.spriteOwner = 9;   // out of range: the last body reached
    EXPECT_EQ(b[0]->SpriteSource(), b[3]);
    b[3]->status.spriteOwner = -100;
    EXPECT_EQ(b[0]->SpriteSource(), b[3]);
    // A trio member body drawn with its leader's sheets.
    CharaData* member = cm->GetData(2, 0);
    member->status.spriteOwner = 2;
    b[2]->status.spriteOwner = -1;
    EXPECT_EQ(member->SpriteSource(), b[2]);
    cm->AllocData();
}
