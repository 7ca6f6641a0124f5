// The attack columns of the weapons' hit checks: a weapon meets every attack whose box reaches its
// own, in list order, and skips far ones; a whole round of checks ends as the plain walk's does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "StateHash.h"
#include "arms/ArmsList.h"
#include "chara/AttackColumns.h"
#include "chara/AttackList.h"
#include "chara/CharaArmsWorld.h"
#include "chara/CharaManager.h"
#include "platform/GameRandom.h"
#include "world/EffectManager.h"
#include "world/TruncToInt.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A chain of attacks over x1 .. x2 each, owned by the test.
struct Chain {
    explicit Chain(const std::vector<std::pair<float, float>>& boxes)
    {
        AttackData* last = nullptr;
        for (auto [x1, x2] : boxes) {
            auto* a = new AttackData();
            a->x1 = x1;
            a->x2 = x2;
            a->attackId = static_cast<uint16_t>(all.size());
            (last ? last->next : head) = a;
            last = a;
            all.push_back(a);
        }
    }
    ~Chain() { delete head; }
    AttackData* head = nullptr;
    std::vector<AttackData*> all;
};

// The weapons' own test of x: the truncated box against the rectangle's left and right.
bool MeetsX(const AttackData& a, int32_t left, int32_t right)
{
    return TruncToInt(a.x1) <= right && TruncToInt(a.x2) >= left;
}

const std::vector<std::pair<float, float>> kBoxes = {
    {0, 20},          {100, 130},      {-5000, -4990}, {9000, 9100},  {40, 10},   // inverted
    {-kInf, 5},       {300, kInf},     {kNaN, 50},     {60, kNaN},    {-kInf, kInf},
    {63.9f, 64.2f},   {-2049, -2047},  {6143, 6145},   {700, 701},    {-0.5f, 0.5f},
    {1e10f, 2e10f},   {-2e10f, -1e10f}, {31, 33},      {128, 128},    {500, 900},
};

struct NearCase {
    const char* name;
    int32_t left, right;
};

const NearCase kNear[] = {
    {"AtTheOrigin", 0, 10},
    {"OneColumn", 100, 101},
    {"InvertedRectangle", 130, 90},
    {"ColumnEdges", 64, 64},
    {"FarLeft", -6000, -4000},
    {"FarRight", 8000, 20000},
    {"Everything", INT32_MIN, INT32_MAX},
    {"BetweenTheAttacks", 210, 290},
    {"LeftEdgeOfTheIndex", -2050, -2048},
    {"RightEdgeOfTheIndex", 6140, 6150},
};

class NearRows : public ::testing::TestWithParam<NearCase> {};

}  // namespace

TEST_P(NearRows, EveryAttackThatMeetsTheRangeIsVisitedInListOrder)
{
    const NearCase& c = GetParam();
    Chain chain(kBoxes);
    AttackColumns columns;
    columns.Build(chain.head);
    EXPECT_EQ(columns.Indexed(), kBoxes.size());
    std::vector<size_t> seen;
    columns.ForEachNear(c.left, c.right, chain.head, [&](AttackData& a) {
        seen.push_back(a.attackId);
        return true;
    });
    for (size_t k = 1; k < seen.size(); ++k) EXPECT_LT(seen[k - 1], seen[k]) << "out of list order";
    std::vector<size_t> meeting, met;
    for (size_t i = 0; i < chain.all.size(); ++i)
        if (MeetsX(*chain.all[i], c.left, c.right)) meeting.push_back(i);
    for (size_t i : seen)
        if (MeetsX(*chain.all[i], c.left, c.right)) met.push_back(i);
    EXPECT_EQ(met, meeting);
}

INSTANTIATE_TEST_SUITE_P(Ranges, NearRows, ::testing::ValuesIn(kNear),
                         [](const ::testing::TestParamInfo<NearCase>& i) { return std::string(i.param.name); });

TEST(AttackColumnsTest, FarAttacksAreSkippedAndAppendedOnesVisitedLast)
{
    Chain chain({{0, 20}, {1000, 1020}, {-900, -880}, {10, 12}});
    AttackColumns columns;
    columns.Build(chain.head);
    std::vector<uint16_t> seen;
    AttackData* late = nullptr;
    columns.ForEachNear(5, 15, chain.head, [&](AttackData& a) {
        seen.push_back(a.attackId);
        if (late == nullptr) {  // an attack posted during the walk, far away: still seen, at the end
            late = new AttackData();
            late->attackId = 77;
            late->x1 = 5000;
            late->x2 = 5001;
            chain.all.back()->next = late;
            chain.all.push_back(late);
        }
        return true;
    });
    EXPECT_EQ(seen, (std::vector<uint16_t>{0, 3, 77}));

    seen.clear();
    columns.ForEachNear(1010, 1010, chain.head, [&](AttackData& a) {
        seen.push_back(a.attackId);
        return a.attackId != 1;  // the first that meets stops the walk
    });
    EXPECT_EQ(seen, (std::vector<uint16_t>{1}));

    AttackColumns empty;
    empty.Build(nullptr);
    seen.clear();
    empty.ForEachNear(0, 10, chain.head, [&](AttackData& a) {  // the chain began after the build
        seen.push_back(a.attackId);
        return true;
    });
    EXPECT_EQ(seen.size(), chain.all.size());
}

namespace {

// The game's world with the plain walk: every weapon meets every attack.
class PlainWalkWorld : public CharaArmsWorld {
public:
    void ForEachAttackNear(const ArmsRect&, const std::function<bool(ArmsAttackView&)>& visit) override
    {
        ForEachAttack(visit);
    }
};

// A crowded stretch of thrown weapons of every kind and bodies' swings, some sending weapons back,
// for 40 frames; the hash of the attacks, weapons, effects and random generator after each frame.
std::vector<uint64_t> CrowdedFrames()
{
    ArmsList* list = ArmsList::GetInstance();
    AttackList* attacks = AttackList::GetInstance();
    list->Clear();
    list->InitTexture();  // the serial counter from 0
    attacks->Reset();
    EffectManager::GetInstance()->Clear();
    GameRandom::Seed(3);
    uint32_t seed = 99;
    auto draw = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 120; i++) {
        auto o = list->Create(static_cast<uint16_t>(i % 8), 0, 0);
        if (!o) continue;
        o->x = static_cast<float>(draw(1400));
        o->y = -40.0f - static_cast<float>(draw(40));
        o->vx = i % 2 ? 6.0f : -6.0f;
        o->facing = static_cast<uint8_t>(i % 2);
        o->moving = static_cast<uint8_t>(i % 3 != 0);
        o->attacking = o->moving;
        o->owner = static_cast<uint16_t>(i % 4);
        o->attackId = attacks->NextId();
        list->Add(std::move(o));
    }
    std::vector<uint64_t> hashes;
    for (int f = 0; f < 40; f++) {
        list->Update();
        for (int s = 0; s < 12; ++s) {
            auto* a = new AttackData();
            a->x1 = static_cast<float>(draw(1500)) - 50.0f;
            a->x2 = a->x1 + static_cast<float>(draw(120));
            a->y1 = -120;
            a->y2 = 0;
            a->z1 = -30;
            a->z2 = 30;
            a->ownerTeam = static_cast<uint16_t>(draw(4));
            a->strength = static_cast<uint16_t>(draw(3));
            a->sendsBack = static_cast<uint8_t>(draw(5) == 0);
            a->attackId = attacks->NextId();
            attacks->Add(a);
        }
        list->CheckAttacked();
        list->CheckOwnHit();
        StateHash h;
        h.Attacks();
        h.ArmsObjects();
        h.Effects();
        h.Random();
        hashes.push_back(h.Get());
        attacks->Clear();
        EffectManager::GetInstance()->Update();
    }
    list->Clear();
    attacks->Reset();
    EffectManager::GetInstance()->Clear();
    return hashes;
}

}  // namespace

TEST(AttackColumnsTest, ARoundOfWeaponChecksEndsAsThePlainWalkDoes)
{
    CharaManager::GetInstance();  // the body table sets up the game's world
    ArmsWorld::Install(nullptr);
    const std::vector<uint64_t> near = CrowdedFrames();
    PlainWalkWorld plain;
    ArmsWorld::Install(&plain);
    const std::vector<uint64_t> walked = CrowdedFrames();
    ArmsWorld::Install(nullptr);
    ASSERT_EQ(near.size(), 40u);
    for (size_t f = 0; f < near.size(); ++f) EXPECT_EQ(near[f], walked[f]) << "frame " << f;
}
