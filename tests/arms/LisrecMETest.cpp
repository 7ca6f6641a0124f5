// Character 17's shot: its flight and stop, the five pulses with their rings and sparks, the wall burst,
// how attacks stop or take it over, its own attack and its drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/LisrecMEClass.h"

namespace {

// The shot list is a singleton, so it is emptied around each test. No floor or wall is set here;
// the tests choose their own, because either one can end the flight early.
class LisrecShotTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }
    LisrecMEClass* Shoot(float x, float vx, uint8_t facing)
    {
        auto s = std::make_unique<LisrecMEClass>();
        s->x = x;
        s->y = -40.0f;
        s->z = 50.0f;
        s->vx = vx;
        s->facing = facing;
        s->bodyBox = {-10, -10, 10, 10};
        s->moving = 1;
        s->attacking = 1;
        // The first Update then also launches the shot, 20 ahead and 8 up, before its first step.
        s->launchPending = 1;
        s->owner = 2;
        s->owner2 = 0;
        s->damage = 12.0f;
        s->strength = 1;
        s->throwRating = 2;
        s->attackId = 321;
        s->effectSet = world.commonSheets;
        // The list owns the shot from the next line on, and this pointer must not be used after
        // the list has removed it.
        LisrecMEClass* raw = s.get();
        list->Add(std::move(s));
        return raw;
    }
    // Tells the two kinds of attack apart by their push: a pulse has 0.75, the shot's own attack
    // 1. The exact comparison is fine because 0.75 has an exact float value.
    static bool IsPulse(const ArmsAttack& a) { return a.knockX == 0.75f; }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

TEST_F(LisrecShotTest, UntouchedItStopsAtFrame32PulsesFiveTimesAndGoesAt40)
{
    world.hasFloor = false;
    LisrecMEClass* s = Shoot(300.0f, 6.0f, 1);
    // One update short of the stop: 20 from the launch and 31 steps of 6 take x from 300 to 506.
    for (int f = 1; f <= 31; ++f) list->Update();
    EXPECT_EQ(s->hidden, 0);
    EXPECT_FLOAT_EQ(s->x, 300.0f + 20.0f + 31 * 6.0f);  // the launch push, then 31 frames of flight
    EXPECT_FLOAT_EQ(s->y, -48.0f);                      // no gravity
    list->Update();                                     // the 32nd frame: it stops
    EXPECT_EQ(s->hidden, 1);
    EXPECT_EQ(s->pulsing, 1);
    EXPECT_EQ(s->attacking, 0);
    EXPECT_FLOAT_EQ(s->vx, 0.0f);
    for (const ArmsAttack& a : world.posted) EXPECT_FALSE(IsPulse(a));
    size_t flightAttacks = world.posted.size();
    // The stopping frame still posts the flight attack; the pulses begin with the next update.
    EXPECT_EQ(flightAttacks, 32u);  // its own attack on every frame up to the stop
    world.posted.clear();
    // Copied now, because the shot is gone by the time the pulse boxes are compared.
    const float stopX = s->x;

    std::vector<int> pulseTimers;
    int updates = 0;
    while (list->Count() == 1 && updates < 100) {
        // Read before Update, which advances the timer and on the last pass destroys the shot.
        int16_t t = s->pulseTimer;
        size_t before = world.posted.size();
        list->Update();
        ++updates;
        if (world.posted.size() > before) pulseTimers.push_back(t);
    }
    // The pulses come six frames apart, and after the one at 25 the hidden shot stays in the list
    // until 40.
    EXPECT_EQ(pulseTimers, (std::vector<int>{1, 7, 13, 19, 25}));
    EXPECT_EQ(updates, 40);  // removed on timer frame 40
    ASSERT_EQ(world.posted.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const ArmsAttack& a = world.posted[i];
        EXPECT_TRUE(IsPulse(a));
        EXPECT_EQ(a.blowKind, i < 4 ? 1u : 0u) << i;  // the fifth does not knock flying
        // Half of the shot's own 12, while the attack id stays the same for all five pulses.
        EXPECT_FLOAT_EQ(a.damage, 6.0f);
        EXPECT_FLOAT_EQ(a.stun, 6.0f);
        EXPECT_EQ(a.attackId, 321);
        EXPECT_EQ(a.ownerTeam, 2);
        EXPECT_EQ(a.strength, 2);
        EXPECT_EQ(a.hitRule, 1u);
        EXPECT_EQ(a.victimDefence, 3);
        EXPECT_EQ(a.effectKind, 1);
        EXPECT_EQ(a.launch, 1);
        EXPECT_EQ(a.pushFromCentre, 1);
        EXPECT_EQ(a.objectFlag, 1);
        // The box reaches 55 to either side of the stopping place and 24 in depth, far beyond the
        // shot's own body box.
        EXPECT_FLOAT_EQ(a.x1, stopX - 55.0f);
        EXPECT_FLOAT_EQ(a.x2 - a.x1, 110.0f);
        EXPECT_FLOAT_EQ(a.y2 - a.y1, 110.0f);
        EXPECT_FLOAT_EQ(a.z1, 50.0f - 24.0f);
        EXPECT_FLOAT_EQ(a.z2, 50.0f + 24.0f);
        EXPECT_FLOAT_EQ(a.knockY, -1.75f);
    }
}

TEST_F(LisrecShotTest, TheFirstPulseRingsAndThrowsSixSparksWithFourDrawsEach)
{
    world.hasFloor = false;
    LisrecMEClass* s = Shoot(300.0f, 6.0f, 0);
    for (int f = 0; f < 32; ++f) list->Update();
    // Drops whatever the flight added, so the indexes below count from the first pulse.
    world.added.clear();
    // Six sparks at four draws make 24; the ring and the sound use none. The replay further down
    // starts from seed 12345, so the counted draws must start from it too.
    DrawCounter draws;
    list->Update();  // timer frame 1
    EXPECT_EQ(draws.Count(), 24);
    EXPECT_EQ(world.sounds, (std::vector<int>{53}));
    ASSERT_EQ(world.added.size(), 7u);
    const ArmsEffect& ring = world.added[0];
    EXPECT_EQ(ring.animation, 1);
    EXPECT_EQ(ring.life, 40);
    EXPECT_EQ(ring.fadeStart, 30);
    EXPECT_FLOAT_EQ(ring.transform.scaleX, 0.0f);
    EXPECT_FLOAT_EQ(ring.scaleSpeedX, 0.01f);
    EXPECT_FLOAT_EQ(ring.scaleMaxX, 0.8f);
    EXPECT_FLOAT_EQ(ring.scaleAccelY, 0.005f);
    // 17 up and 17 nearer cancel out in the sum of height and depth that places things on screen,
    // so the ring stays level with the shot but sorts in front of it.
    EXPECT_FLOAT_EQ(ring.y, s->y - 17.0f);
    EXPECT_FLOAT_EQ(ring.z, s->z + 17.0f);
    for (size_t i = 1; i < 7; ++i) {
        const ArmsEffect& e = world.added[i];
        EXPECT_EQ(e.animation, 2);
        EXPECT_EQ(e.life, 45);
        EXPECT_EQ(e.fadeStart, 30);
        EXPECT_EQ(e.fadeLevel, 128u);
        EXPECT_EQ(e.colour, 0xFF808080u);
        EXPECT_FLOAT_EQ(e.transform.pivotX, 65.0f);
        // A draw of 0 to 15 less 8 runs from -8 to 7, so the range is lopsided: 0.054 to 0.084
        // here, and 0.6 to 1.35 for the limit.
        EXPECT_GE(e.scaleSpeedX, 0.07f - 0.016f - 1e-6f);
        EXPECT_LE(e.scaleSpeedX, 0.07f + 0.014f + 1e-6f);
        EXPECT_GE(e.scaleMaxX, 0.6f - 1e-6f);
        EXPECT_LE(e.scaleMaxX, 1.35f + 1e-6f);
        EXPECT_FLOAT_EQ(e.scaleAccelX, 0.01f);
    }
    // Each spark's four values, spark by spark, in order: speed, limit, spin, angle.
    GameRandom::Seed(12345);
    for (size_t i = 1; i < 7; ++i) {
        // The declarators are evaluated from left to right, so the four draws keep the order in
        // which the spark takes them. Swapping them would give every value the wrong number.
        int r1 = GameRandom::Next() % 16, r2 = GameRandom::Next() % 16, r3 = GameRandom::Next() % 32,
            r4 = GameRandom::Next() % 360;
        EXPECT_FLOAT_EQ(world.added[i].scaleSpeedX, static_cast<float>(r1 - 8) * 0.002f + 0.07f) << i;
        EXPECT_FLOAT_EQ(world.added[i].scaleMaxY, static_cast<float>(r2 - 8) * 0.05f + 1.0f) << i;
        // The spin lies between -3.2 and 3.0 degrees a frame, turned into radians.
        EXPECT_FLOAT_EQ(world.added[i].spin, static_cast<float>(r3 - 16) * 0.2f * kArmsDegree) << i;
        EXPECT_FLOAT_EQ(world.added[i].transform.angle, static_cast<float>(r4) * kArmsDegree) << i;
    }
}

TEST_F(LisrecShotTest, AHitOnItsThirdFrameStartsThePulsesAtOnce)
{
    world.hasFloor = false;
    LisrecMEClass* s = Shoot(300.0f, 6.0f, 1);
    for (int f = 0; f < 3; ++f) list->Update();
    // Marks the shot's own attack as having hit, which ends the flight long before frame 32.
    world.activeIds.insert(321);
    list->CheckOwnHit();
    world.activeIds.clear();
    EXPECT_EQ(s->pulsing, 1);
    EXPECT_EQ(s->hidden, 1);
    EXPECT_EQ(s->attacking, 0);
    float stopX = s->x;
    world.posted.clear();
    // The stop happened after this pass's Update, so the timer still stands at 0 and one update
    // goes by without a pulse. After the timed stop the first update already pulses.
    list->Update();
    list->Update();  // timer frame 1: the first pulse
    EXPECT_FLOAT_EQ(s->x, stopX);
    ASSERT_EQ(world.posted.size(), 1u);
    EXPECT_TRUE(IsPulse(world.posted[0]));
}

TEST_F(LisrecShotTest, AWallBurstsItAtOnceAndItNeverPulses)
{
    world.hasFloor = false;
    world.walls = {400.0f};
    Shoot(300.0f, 8.0f, 1);
    int updates = 0;
    // From 320 at 8 a frame the body reaches the wall in about nine updates, well before the timed
    // stop at 32.
    while (list->Count() == 1 && updates < 40) {
        list->Update();
        ++updates;
    }
    EXPECT_LT(updates, 32);
    EXPECT_EQ(list->Count(), 0);
    for (const ArmsAttack& a : world.posted) EXPECT_FALSE(IsPulse(a));
    // The burst is the only effect: a wall removes the shot without the ring, sparks or sound of a
    // pulse.
    ASSERT_EQ(world.added.size(), 1u);
    const ArmsEffect& b = world.added[0];
    EXPECT_EQ(b.animation, 3);
    EXPECT_EQ(b.life, 30);
    EXPECT_EQ(b.fadeStart, 10);
    EXPECT_FLOAT_EQ(b.scaleSpeedX, 0.009f);
    EXPECT_FLOAT_EQ(b.scaleSpeedY, 0.025f);
    EXPECT_FLOAT_EQ(b.y, -48.0f - 17.0f);
    EXPECT_FLOAT_EQ(b.z, 50.0f + 17.0f);
    EXPECT_TRUE(world.sounds.empty());
}

TEST_F(LisrecShotTest, TheWallBurstSitsBehindTheShotByItsFacing)
{
    world.hasFloor = false;
    world.walls = {200.0f};
    LisrecMEClass* s = Shoot(300.0f, -8.0f, 0);
    float lastX = s->x;
    while (list->Count() == 1) {
        // Saved before each update, since the last one removes the shot and its place can no
        // longer be read.
        lastX = s->x;
        list->Update();
    }
    ASSERT_EQ(world.added.size(), 1u);
    // Moving left, the burst lies 12 to the right of the last place seen, away from the wall; it
    // is also mirrored.
    EXPECT_FLOAT_EQ(world.added[0].x, lastX + 12.0f);
    EXPECT_EQ(world.added[0].mirror, 1);
}

TEST_F(LisrecShotTest, AFloorDropsItAndItPulsesThere)
{
    world.floorY = 0.0f;
    LisrecMEClass* s = Shoot(300.0f, 3.0f, 1);
    s->vy = 4.0f;
    // Twelve updates are far fewer than 32, so the pulses can only come from touching the floor.
    for (int f = 0; f < 12; ++f) list->Update();
    EXPECT_EQ(s->falling, 1);
    EXPECT_EQ(s->pulsing, 1);
    EXPECT_EQ(s->attacking, 0);
    EXPECT_EQ(s->pickable, 0);
    EXPECT_GE(s->bounces, 1);
}

TEST_F(LisrecShotTest, AttacksStopItUnlessTooWeakAndATakeOverTurnsIt)
{
    struct Case {
        uint16_t shotStrength, attackStrength;
        uint8_t takeOver;
        bool stops;
    };
    // A shot is stopped by an attack no more than one strength level below its own: 1 against 0
    // and 2 against 1 stop it, 2 against 0 does not. A take-over goes first and leaves the shot
    // flying.
    const Case cases[] = {{1, 0, 0, true}, {2, 0, 0, false}, {2, 1, 0, true}, {1, 0, 1, false}};
    world.hasFloor = false;
    for (const Case& c : cases) {
        list->Clear();
        LisrecMEClass* s = Shoot(300.0f, 6.0f, 1);
        s->strength = c.shotStrength;
        list->Update();
        ArmsAttackView a;
        // The box is built around the shot after its first update, because the launch has moved it
        // away from where Shoot put it.
        a.x1 = s->x - 5.0f;
        a.x2 = s->x + 5.0f;
        a.y1 = s->y - 5.0f;
        a.y2 = s->y + 5.0f;
        a.z1 = 0.0f;
        a.z2 = 100.0f;
        a.ownerTeam = 0;
        a.strength = c.attackStrength;
        a.takeOver = c.takeOver;
        world.pass = {a};
        list->CheckAttacked();
        EXPECT_EQ(s->pulsing == 1, c.stops) << c.shotStrength << c.attackStrength << int(c.takeOver);
        if (c.takeOver) {
            EXPECT_EQ(s->owner, 0);
            EXPECT_EQ(s->facing, 0);
            // The speed is reversed along with the facing, so the shot flies back at its new
            // owner's enemies.
            EXPECT_FLOAT_EQ(s->vx, -6.0f);
        } else {
            EXPECT_EQ(s->owner, 2);
        }
        // Its own side's attacks never touch it.
        world.pass[0].ownerTeam = 2;
        // Strong enough to stop the fresh shot of strength 1 if it came from another team, so only
        // the matching team can spare it.
        world.pass[0].strength = 2;
        // A new shot is needed, as the last one may have stopped or changed sides.
        list->Clear();
        s = Shoot(300.0f, 6.0f, 1);
        list->Update();
        world.pass[0].x1 = s->x - 5.0f;
        world.pass[0].x2 = s->x + 5.0f;
        list->CheckAttacked();
        EXPECT_EQ(s->pulsing, 0);
    }
}

TEST_F(LisrecShotTest, ItsOwnAttackUsesTheBodyBoxRuleOneAndNoPush)
{
    world.hasFloor = false;
    LisrecMEClass* s = Shoot(300.0f, 6.0f, 1);
    // Both values are set on purpose to show that the flight attack ignores them: it carries no
    // push from the centre and no poison.
    s->pushFromCentre = 1;
    s->statusTimer = 50;
    list->Update();
    ASSERT_EQ(world.posted.size(), 1u);
    const ArmsAttack& a = world.posted[0];
    EXPECT_FLOAT_EQ(a.damage, 12.0f);
    EXPECT_FLOAT_EQ(a.stun, 6.0f);
    EXPECT_EQ(a.hitRule, 1u);
    EXPECT_EQ(a.victimDefence, 3);
    EXPECT_EQ(a.pushFromCentre, 0);
    EXPECT_EQ(a.poisonTime, 0);
    EXPECT_EQ(a.effectKind, 0);
    EXPECT_FLOAT_EQ(a.knockX, 1.0f);
    EXPECT_FLOAT_EQ(a.knockY, -3.0f);
    EXPECT_FLOAT_EQ(a.x1, s->x - 10.0f);
    EXPECT_FLOAT_EQ(a.z1, 50.0f - 16.0f);
}

TEST_F(LisrecShotTest, ItIsDrawnInFrontWithAShadowAndNotAtAllOnceHidden)
{
    world.floorY = 0.0f;
    LisrecMEClass* s = Shoot(300.0f, 6.0f, 1);
    list->Update();
    const float cam[2] = {100.0f, 20.0f};
    // This layer stays empty for the shot; the picture comes from DrawFront alone.
    s->Draw(cam, 0xFFFFFFFF);
    EXPECT_TRUE(world.draws.empty());
    s->DrawFront(cam, 0xFFFFFFFF);
    ASSERT_EQ(world.draws.size(), 1u);
    EXPECT_EQ(world.draws[0].sprite.mode, 11u);  // facing right: mirrored
    EXPECT_FLOAT_EQ(world.draws[0].sprite.screenX, s->x - 100.0f + 8.0f);
    // After the launch and one step the height is -48, so -48 + 50 - 20 + 24 puts the picture at
    // 6. The shadow leaves the height out and lies at 54.
    EXPECT_FLOAT_EQ(world.draws[0].sprite.screenY, s->y + s->z - 20.0f + 24.0f);
    EXPECT_FLOAT_EQ(world.draws[0].sprite.depth, s->z);
    // Mode 2 is set for the picture and 1 is put back afterwards, so later drawing is not
    // affected. The shadow does the same with 4.
    EXPECT_EQ(world.blendModes, (std::vector<uint32_t>{2, 1}));
    s->DrawShadow(cam, 0xFFFFFFFF);
    ASSERT_EQ(world.draws.size(), 2u);
    const FakeArmsWorld::DrawCall& sh = world.draws[1];
    EXPECT_EQ(sh.sprite.mode, 5u);
    // The shadow fades by one per unit of height: 200 less 48 is 152, used for alpha and the three
    // colours alike.
    uint32_t a = static_cast<uint32_t>(200 - 48);
    EXPECT_EQ(sh.sprite.colour, a << 24 | a << 16 | a << 8 | a);
    EXPECT_FLOAT_EQ(sh.sprite.screenY, s->z - 20.0f + 24.0f);
    EXPECT_FLOAT_EQ(sh.sprite.depth, 1.0f);
    EXPECT_FLOAT_EQ(sh.transform.scaleX, 0.9f);
    EXPECT_FLOAT_EQ(sh.transform.scaleY, 0.35f);
    EXPECT_EQ(world.blendModes.back(), 1u);
    EXPECT_EQ(world.blendModes[world.blendModes.size() - 2], 4u);
    s->facing = 0;
    s->DrawShadow(cam, 0xFFFFFFFF);
    EXPECT_EQ(world.draws.back().sprite.mode, 13u);
    // The shot stays in the list while it pulses, so this flag is what keeps the picture and the
    // shadow off the screen.
    s->hidden = 1;
    size_t n = world.draws.size();
    s->DrawFront(cam, 0xFFFFFFFF);
    s->DrawShadow(cam, 0xFFFFFFFF);
    EXPECT_EQ(world.draws.size(), n);
}

}  // namespace
