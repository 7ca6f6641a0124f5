// Weapons in the game's own world: their attacks go to the attack list and read its records back.
#include <gtest/gtest.h>

#include <cstring>

#include "arms/ArmsList.h"
#include "arms/DollClass.h"
#include "arms/IceBlockArmsClass.h"
#include "arms/ItemList.h"
#include "arms/ShinkouItemClass.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "platform/GameRandom.h"
#include "world/CharaEffect.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

// The weapon list and the attack list are shared by the program, so both are emptied before and
// after each test; otherwise a leftover attack could strike a weapon of the next test. Tests put a
// weapon in flight with Flying, post a body's attack with Swing, and then run the list's Update or
// one of its checks by hand.
class ArmsGameWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ArmsWorld::Install(nullptr);
        CharaManager::GetInstance();  // the body table sets up the game's world
        AttackList::GetInstance()->Reset();
        list->Clear();
    }
    void TearDown() override
    {
        AttackList::GetInstance()->Reset();
        list->Clear();
    }
    ArmsDataClass* Flying(uint16_t kind, float x)
    {
        auto o = list->Create(kind, 1, 0);
        // The plain pointer has to be taken before the owner is moved into the list. It stays good
        // as long as the list keeps the weapon.
        ArmsDataClass* raw = o.get();
        o->x = x;
        o->y = -60;
        o->vx = -10;
        // Facing 0 goes with movement to the left, so it has to agree with the sign of vx. y grows
        // downward, and -60 is 60 above a floor at 0.
        o->facing = 0;
        o->moving = 1;
        o->attacking = 1;
        o->owner = 1;
        o->owner2 = 0xFFFF;
        // A fresh id ties the weapon to the record it posts; a hit noted in that record is later
        // found through it.
        o->attackId = AttackList::GetInstance()->NextId();
        o->damage = 12;
        o->throwRating = 3;
        o->statusTimer = 100;
        list->Add(std::move(o));
        return raw;
    }
    // A body's swing over x .. x + 70 in the attack list.
    static AttackData* Swing(float x, uint16_t team)
    {
        // The record is handed to the attack list and is not deleted by the tests, which may still
        // change its fields through the returned pointer before a check runs.
        auto* a = new AttackData();
        a->x1 = x;
        a->x2 = x + 70;
        a->y1 = -100;
        a->y2 = 0;
        a->z1 = -20;
        a->z2 = 20;
        a->ownerTeam = team;
        a->strength = 1;
        AttackList::GetInstance()->Add(a);
        return a;
    }
    ArmsList* list = ArmsList::GetInstance();
};

}  // namespace

// One update posts exactly one record, with the weapon's id, owner and damage copied over. The box
// is compared with the weapon's x after the update, so it belongs to the new position, 10 to
// either side. poisonTime is 720 while statusTimer was set to 100, so it is not the timer passed
// on.
TEST_F(ArmsGameWorldTest, AThrownWeaponPostsItsAttackToTheAttackList)
{
    ArmsDataClass* s = Flying(0, 300);
    list->Update();
    AttackData* a = AttackList::GetInstance()->Head();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->attackId, s->attackId);
    EXPECT_EQ(a->ownerTeam, 1);
    EXPECT_FLOAT_EQ(a->damage, 12.0f);
    EXPECT_FLOAT_EQ(a->counterBonus, 5.0f);
    EXPECT_EQ(a->shotFlag, 1);
    EXPECT_EQ(a->poisonTime, 720);
    EXPECT_EQ(a->effectKind, 0);
    EXPECT_FLOAT_EQ(a->knockBackX, 1.0f);
    EXPECT_FLOAT_EQ(a->knockBackY, -3.0f);
    EXPECT_FLOAT_EQ(a->x1, s->x - 10.0f);
    EXPECT_FLOAT_EQ(a->x2, s->x + 10.0f);
    EXPECT_EQ(a->next, nullptr);
}

TEST_F(ArmsGameWorldTest, ARecordThatSendsObjectsBackTakesTheWeaponOverAndOthersAreMarkedStruck)
{
    ArmsDataClass* sword = Flying(0, 300);
    ArmsDataClass* doll = Flying(5, 600);
    list->Update();
    // The update has posted the two weapons' own attacks. They are cleared so that the check meets
    // just the two swings added below.
    AttackList::GetInstance()->Clear();
    // This swing covers x from 250 to 320 and reaches the sword thrown from 300; the other covers
    // 550 to 620 and reaches the doll thrown from 600. Neither touches the other's target.
    AttackData* back = Swing(250, 2);
    back->sendsBack = 1;
    AttackData* hit = Swing(550, 3);
    list->CheckAttacked();
    // The sword passes from owner 1 to the team of the swing and turns round from facing 0 to 1,
    // and the sending record is not marked as having struck.
    EXPECT_EQ(sword->owner, 2);
    EXPECT_EQ(sword->facing, 1);
    EXPECT_EQ(doll->falling, 1);
    // The cast is unchecked and relies on kind 5 being created as a DollClass.
    EXPECT_EQ(static_cast<DollClass*>(doll)->lit, 1);
    EXPECT_EQ(hit->struckMark, 1);
    EXPECT_EQ(back->struckMark, 0);
}

TEST_F(ArmsGameWorldTest, OwnHitsAreReadFromTheAttackList)
{
    ArmsDataClass* s = Flying(0, 300);
    list->Update();
    AttackData* a = AttackList::GetInstance()->Head();
    ASSERT_NE(a, nullptr);
    // The hit is written into the posted record, which must still be in the list when CheckOwnHit
    // runs. The weapon then stops attacking, begins to fall and slows from -10 to -1.
    a->RecordHit(2);
    list->CheckOwnHit();
    EXPECT_EQ(s->falling, 1);
    EXPECT_EQ(s->attacking, 0);
    EXPECT_FLOAT_EQ(s->vx, -1.0f);
}

TEST_F(ArmsGameWorldTest, ItemsChangeTheBodyRecordsOfTheBodyTable)
{
    CharaManager* cm = CharaManager::GetInstance();
    cm->AllocData();
    CharaStatus st;
    // The status is read, changed and stored whole, so fields not named here keep their values.
    // AllocData has to come first, since it provides the records.
    cm->GetStatus(st, 1);
    st.x = 500;
    st.y = 0;
    st.z = 10;
    st.pendingPoints = 2;
    st.gauge = 7;
    cm->SetStatus(st, 1);
    CharaData* rec = cm->GetData(1);
    ASSERT_NE(rec, nullptr);
    rec->param.charaId = 26;

    ItemList* items = ItemList::GetInstance();
    items->Clear();
    // A plain item and a ShinkouItemClass lie at the same spot, 25 above the body, and both are
    // used up in one update. Together they raise pendingPoints from 2 to 7 and gauge from 7 to 8.
    for (bool gauge : {false, true}) {
        std::unique_ptr<ItemDataClass> i;
        if (gauge) {
            i = std::make_unique<ShinkouItemClass>();
        } else {
            i = std::make_unique<ItemDataClass>();
        }
        i->kind = 0;
        i->target = 1;
        i->x = 500;
        i->y = -25;
        i->z = 10;
        i->age = 60;
        items->Add(std::move(i));
    }
    items->Update(nullptr, 4);
    EXPECT_EQ(items->Count(), 0);
    cm->GetStatus(st, 1);
    EXPECT_EQ(st.pendingPoints, 7);
    EXPECT_EQ(st.gauge, 8);
    EXPECT_EQ(st.gaugeRaised, 1);
}

namespace {

// Stage parameters are raw 32-bit words, so a float travels as its bit pattern. A plain conversion
// would store the number 1000 and not the bits of 1000.0f; memcpy does this without breaking the
// aliasing rules.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// A stage of one box floor at y = 0 and one wall across x = 300.
void FloorAndWall()
{
    StageHolder* h = StageHolder::GetInstance();
    // An earlier stage is released before a new one is created. The holder is shared, so a test
    // that calls this function releases it again at its end.
    h->Release();
    h->Create(1);
    StageObject floor;
    floor.type = StageType::BoxFloor;
    floor.x = 0;
    floor.y = 0;
    floor.z = -100;
    floor.params = {Bits(1000), Bits(100)};
    StageObject wall;
    wall.type = StageType::Wall;
    wall.x = 300;
    wall.y = 0;
    wall.z = -100;
    wall.params = {Bits(100), Bits(-500), 0};
    h->Current()->objects = {floor, wall};
}

}  // namespace

TEST_F(ArmsGameWorldTest, AThrownWeaponTurnsAtAStageWallAndComesToRestOnItsFloor)
{
    FloorAndWall();
    ArmsDataClass* s = Flying(0, 200);
    s->facing = 1;
    s->vx = 12;
    // The throw goes right toward the wall at 300, against Flying's default of left, so facing and
    // vx are changed together.
    s->statusTimer = 0;
    bool turned = false;
    int frames = 0;
    float furthest = 0;
    while (s->moving && frames++ < 600) {
        list->Update();
        // A flying weapon posts an attack when it is updated; without this the records would pile
        // up over hundreds of frames.
        AttackList::GetInstance()->Clear();
        if (s->x > furthest) furthest = s->x;
        // The first frame with facing 0 is the one that met the wall, so the speed is read there:
        // 12 has become -2. Later bounces change it again, and the flag keeps them out of this
        // check.
        if (!turned && s->facing == 0) {
            turned = true;
            EXPECT_FLOAT_EQ(s->vx, -2.0f);
            EXPECT_EQ(s->falling, 1);
            EXPECT_EQ(s->attacking, 0);
        }
    }
    EXPECT_TRUE(turned);
    EXPECT_LT(furthest, 300.0f);
    EXPECT_EQ(s->moving, 0);
    EXPECT_EQ(s->pickable, 1);
    EXPECT_EQ(s->bounces, 3);
    EXPECT_NEAR(s->y, 0.0f, 0.5f);
    // It lies where a body can pick it up.
    EXPECT_EQ(list->PickUp(s->x, 0, 0, false).get(), s);
    StageHolder::GetInstance()->Release();
}

TEST_F(ArmsGameWorldTest, ItemsBounceOnTheStageFloor)
{
    FloorAndWall();
    ItemList* items = ItemList::GetInstance();
    items->Clear();
    auto item = std::make_unique<ItemDataClass>();
    item->x = 100;
    item->y = -60;
    item->vx = 1;
    ItemDataClass* i = item.get();
    items->Add(std::move(item));
    // Lowest on the screen means the largest y. The start of -1000 lies above the item's own start
    // at -60, so the first frame replaces it.
    float lowest = -1000;
    bool rose = false;
    for (int f = 0; f < 59; f++) {
        float before = i->y;
        items->Update(nullptr, 0);
        if (i->y > lowest) lowest = i->y;
        // A y smaller than before is an upward move. The first six frames are left out, so the
        // rise that counts comes after the item has been moving for a while.
        if (f > 5 && i->y < before) rose = true;
    }
    EXPECT_TRUE(rose);
    EXPECT_LE(lowest, 1.0f);
    items->Clear();
    StageHolder::GetInstance()->Release();
}

TEST_F(ArmsGameWorldTest, StrikesOnTheIceBlockDrawTheSparksOfTheEffectManager)
{
    FloorAndWall();
    EffectManager::GetInstance()->Clear();
    auto ice = list->Freeze(list->Create(0, 1, 0));
    auto* b = static_cast<IceBlockArmsClass*>(ice.get());
    // The flight left by freezing is switched off and the block is put by hand inside the swing
    // below, which covers x from 60 to 130 and y from -100 to 0.
    b->x = 100;
    b->y = -20;
    b->airborne = 0;
    b->falling = 0;
    b->launchPending = 0;
    list->Add(std::move(ice));
    b->flightFrames = 10;
    AttackData* a = Swing(60, 2);
    // The id is what lets the second check recognise the same attack and pass it over.
    a->attackId = 77;
    a->knockBackX = 2;
    a->attackFacing = 1;
    // The expected state is found by drawing 45 numbers from seed 5. The seed is then set again,
    // so the strike has to draw just as many to arrive there; one more or one less random draw in
    // the burst changes the result.
    GameRandom::Seed(5);
    for (int i = 0; i < 45; i++) GameRandom::Next();
    uint32_t after45 = GameRandom::State();
    GameRandom::Seed(5);
    list->CheckAttacked();
    // The light spark burst draws its 45 numbers; the same attack again strikes nothing.
    EXPECT_EQ(GameRandom::State(), after45);
    list->CheckAttacked();
    EXPECT_EQ(GameRandom::State(), after45);
    EXPECT_EQ(b->life, 7);
    EXPECT_FLOAT_EQ(b->vx, 5.0f);
    EXPECT_FALSE(EffectManager::GetInstance()->Effects().empty());
    list->Update();
    // Every frame the block shows itself (and its shadow on a floor) as one-frame effects.
    EXPECT_GE(EffectManager::GetInstance()->Effects().size(), 2u);
    EffectManager::GetInstance()->Clear();
    StageHolder::GetInstance()->Release();
}

// The fields cross from the objects' records to the game's records under partly different names:
// fadeLevel arrives as colorFadeDepth and fadeInLevel as fadeInPeak, and the two scale limits
// become an array. A field forgotten in the conversion shows here as its default.
TEST_F(ArmsGameWorldTest, TheObjectsAttackAndEffectFieldsReachTheGamesRecords)
{
    ArmsAttack a;
    a.boostVictim = 1;
    a.heavyStun = 1;
    a.bounceSpeed = -5.0f;
    a.hitRule = 5;
    ArmsWorld::Get().PostAttack(a);
    AttackData* d = AttackList::GetInstance()->Head();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->boostVictim, 1);
    EXPECT_EQ(d->heavyStun, 1);
    EXPECT_FLOAT_EQ(d->bounceSpeed, -5.0f);
    EXPECT_EQ(d->hitRule, 5u);

    EffectManager* em = EffectManager::GetInstance();
    em->Clear();
    ArmsEffect e;
    e.life = 30;
    e.fadeLevel = 128;
    e.scaleMaxX = 0.8f;
    e.scaleMaxY = 0.7f;
    e.fadeIn = 13;
    e.fadeInLevel = 128;
    ArmsWorld::Get().AddEffect(e);
    ASSERT_EQ(em->Effects().size(), 1u);
    // The effect list holds a base type; the cast gives null for another kind of effect, and the
    // next line stops the test before the fields are read.
    const auto* c = dynamic_cast<const CharaEffect*>(em->Effects().front().get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->colorFadeDepth, 128u);
    EXPECT_FLOAT_EQ(c->scaleMax[0], 0.8f);
    EXPECT_FLOAT_EQ(c->scaleMax[1], 0.7f);
    EXPECT_EQ(c->fadeIn, 13);
    EXPECT_EQ(c->fadeInPeak, 128u);
    em->Clear();
}

TEST_F(ArmsGameWorldTest, ABodyMovedByAnObjectIsStoredInTheBodyTable)
{
    CharaManager* cm = CharaManager::GetInstance();
    cm->AllocData();
    CharaStatus st;
    cm->GetStatus(st, 2);
    st.x = 300;
    st.z = 40;
    st.gauge = 5;
    cm->SetStatus(st, 2);
    // GetBody gives a copy, so the new x and z reach the table through SetBody. The gauge is
    // checked afterwards because storing a body must leave the rest of the status as it was.
    ArmsBody b = ArmsWorld::Get().GetBody(2);
    b.x = 320;
    b.z = 55;
    ArmsWorld::Get().SetBody(2, b);
    cm->GetStatus(st, 2);
    EXPECT_FLOAT_EQ(st.x, 320.0f);
    EXPECT_FLOAT_EQ(st.z, 55.0f);
    EXPECT_EQ(st.gauge, 5);
}
