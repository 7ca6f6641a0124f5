// The attack list: id counter, lookups, and the resolution walk of one body.
#include <gtest/gtest.h>

#include <vector>

#include "chara/AttackList.h"
#include "chara/CharaData.h"

namespace {

// Each test starts from an empty list with the counter at 0.
class AttackListTest : public ::testing::Test {
protected:
    void SetUp() override { list->Reset(); }
    void TearDown() override { list->Reset(); }

    AttackData* Add(uint16_t id, float x1, float x2, uint32_t rule = 0)
    {
        auto* a = new AttackData;
        a->attackId = id;
        a->hitRule = rule;
        a->x1 = x1, a->x2 = x2, a->y1 = -50, a->y2 = 0, a->z1 = 90, a->z2 = 110;
        list->Add(a);
        return a;
    }

    // A body at (100, 0, 100) with a single-frame motion 0 and hurt box 80..120 x -60..0.
    static void Place(CharaData& rec)
    {
        rec.motionTable = std::make_unique<MotionTable>();
        MotionFrame f;
        f.duration = 10;
        f.boxLeft = -20, f.boxTop = -60, f.boxRight = 20, f.boxBottom = 0;
        (*rec.motionTable)[0].frames.push_back(f);
        rec.status.x = 100, rec.status.y = 0, rec.status.z = 100, rec.status.facing = 1;
    }

    AttackList* list = AttackList::GetInstance();
};

}  // namespace

TEST_F(AttackListTest, IdsRunFromOneTo30000AndWrap)
{
    EXPECT_EQ(list->NextId(), 1);
    EXPECT_EQ(list->NextId(), 2);
    list->SetCounter(29999);
    EXPECT_EQ(list->NextId(), 30000);
    EXPECT_EQ(list->NextId(), 1);
    list->SetCounter(65535);  // a broken counter comes back into range
    EXPECT_EQ(list->NextId(), 1);
    list->SetCounter(12);
    list->Clear();
    EXPECT_EQ(list->NextId(), 13);  // Clear keeps the counter
    list->Reset();
    EXPECT_EQ(list->NextId(), 1);
}

TEST_F(AttackListTest, FindAndIsActive)
{
    AttackData* a = Add(5, 0, 1);
    AttackData* b = Add(6, 0, 1);
    AttackData* c = Add(5, 0, 1);
    EXPECT_EQ(list->Find(5), a);
    EXPECT_EQ(list->Find(5, a), c);
    EXPECT_EQ(list->Find(5, c), nullptr);
    EXPECT_EQ(list->Find(6, a), b);
    EXPECT_EQ(list->Find(7), nullptr);
    EXPECT_FALSE(list->IsActive(5));
    c->RecordHit(2);
    EXPECT_TRUE(list->IsActive(5));
    EXPECT_FALSE(list->IsActive(6));
    list->Clear();
    EXPECT_EQ(list->Head(), nullptr);
    EXPECT_FALSE(list->IsActive(5));
}

// Long chains keep their order of adds (chains brought along included), and whether an id is
// active follows the hits of every attack of that id, even among ids that differ by a multiple of
// 1024, until the list is cleared.
TEST_F(AttackListTest, LongChainsKeepTheirOrderAndEveryIdItsOwnHits)
{
    std::vector<AttackData*> added;
    for (int i = 0; i < 3000; ++i) added.push_back(Add(static_cast<uint16_t>(1 + (i % 3) * 1024), 0, 1));
    auto* pair = new AttackData;
    pair->attackId = 9;
    pair->next = new AttackData;
    pair->next->attackId = 1 + 3 * 1024;
    list->Add(pair);
    added.push_back(pair);
    added.push_back(pair->next);
    added.push_back(Add(1, 0, 1));
    size_t n = 0;
    for (const AttackData* a = list->Head(); a != nullptr; a = a->next, ++n) ASSERT_EQ(a, added[n]) << n;
    EXPECT_EQ(n, added.size());

    for (uint16_t id : {1, 1025, 2049, 3073, 9}) EXPECT_FALSE(list->IsActive(id)) << id;
    added[2996]->RecordHit(1);  // one of id 2049, near the end
    pair->next->RecordHit(0);   // brought along by another attack
    EXPECT_FALSE(list->IsActive(1));
    EXPECT_FALSE(list->IsActive(1025));
    EXPECT_TRUE(list->IsActive(2049));
    EXPECT_TRUE(list->IsActive(3073));
    EXPECT_FALSE(list->IsActive(9));
    EXPECT_FALSE(list->IsActive(4097));
    added.back()->RecordHit(3);
    EXPECT_TRUE(list->IsActive(1));
    pair->RecordHit(4);
    EXPECT_TRUE(list->IsActive(9));

    list->Clear();
    for (uint16_t id : {1, 1025, 2049, 3073, 9}) EXPECT_FALSE(list->IsActive(id)) << id;
    AttackData* fresh = Add(2049, 0, 1);
    EXPECT_EQ(list->Head(), fresh);
    EXPECT_FALSE(list->IsActive(2049));
    fresh->RecordHit(2);
    EXPECT_TRUE(list->IsActive(2049));
    EXPECT_EQ(fresh->next, nullptr);
}

TEST_F(AttackListTest, ResolveWalkOrderRingAndBoxes)
{
    CharaData rec;
    Place(rec);
    // Queued attacks come first and are freed afterwards.
    auto* q1 = new AttackData;
    q1->attackId = 900;
    auto* q2 = new AttackData;
    q2->attackId = 901;
    rec.status.queuedAttacks = q1;
    q1->Append(q2);

    Add(1, 110, 130);            // hits
    Add(2, 200, 230);            // misses: out of the box
    Add(3, 115, 125);            // already in the ring: skipped
    Add(3, 115, 125, 1);         // rule 1 ignores the ring
    rec.AddHitId(3);

    std::vector<uint16_t> seen;
    list->ResolveFor(rec, [&](AttackData& a, const HitRect& hurt) {
        EXPECT_EQ(hurt.left, 80);
        EXPECT_EQ(hurt.right, 120);
        seen.push_back(a.attackId);
    });
    EXPECT_EQ(seen, (std::vector<uint16_t>{900, 901, 1, 3}));
    EXPECT_EQ(rec.status.queuedAttacks, nullptr);
}

TEST_F(AttackListTest, AttacksAddedDuringTheWalkAreSeen)
{
    CharaData rec;
    Place(rec);
    Add(1, 90, 110);
    std::vector<uint16_t> seen;
    list->ResolveFor(rec, [&](AttackData& a, const HitRect&) {
        seen.push_back(a.attackId);
        if (a.attackId < 4) Add(static_cast<uint16_t>(a.attackId + 1), 90, 110);
    });
    EXPECT_EQ(seen, (std::vector<uint16_t>{1, 2, 3, 4}));
}

TEST_F(AttackListTest, BodyWithoutMotionStillResolvesAtItsFeet)
{
    CharaData rec;  // no motion table: a zero box at (0, 0)
    Add(1, -1, 1);
    int hits = 0;
    rec.status.z = 100;
    list->ResolveFor(rec, [&](AttackData&, const HitRect&) { ++hits; });
    EXPECT_EQ(hits, 1);
}
