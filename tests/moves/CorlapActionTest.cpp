// Character 24's move set on the flat-stage bench: the song charge and its releases (punch, short song,
// long song, the song at 360), the sparkles, the punch while a song lives, the swoop from B, the note
// kick, and the shared air attack A.
#include <algorithm>

#include "MoveSetFixture.h"
#include "arms/SPCorlapUtaClass.h"
#include "moves/CorlapAction.h"

namespace {

// Runs a single body of the move set through its charge, release, swoop and kick pass by pass, and
// reads the results back from the fixture. SetUp puts the character in slot 0 and the opponent in
// slot 1. ChargeAndRelease drives the charge for several of the tests; Song and Sparkles then look
// at the shared weapon list and the recorded effects, and Power recomputes the damage an attack
// should carry. Word 3 holds the charge phase and word 6 tells the song attack (1) from the plain
// punch (0), so the tests check those two words first and then the objects or attacks that follow.
class CorlapActionTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Corlap, CharaName::Brame); }
    // Body 0 starts attack A with A held, holds it for `held` more passes, then lets go.
    void ChargeAndRelease(int held)
    {
        PrimeHistory(0, {0, kInputA});
        Enter(0, kStateAttackA);
        // The letting-go pass is itself a frame of the charge, so the release falls on frame held
        // + 1: 49 held passes let go on frame 50.
        Steps(held, kInputA);
        Step(0);
    }
    CorlapUtaClass* Song() const
    {
        // The long song also passes this cast, so either kind is found; a test that cares which
        // one it got must cast again to SPCorlapUtaClass.
        for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o != nullptr; o = o->next)
            if (auto* s = dynamic_cast<CorlapUtaClass*>(o)) return s;
        return nullptr;
    }
    int Sparkles() const
    {
        // A life of 25 is what marks a sparkle among the recorded effects; the puff sung with a
        // song lives 35 and is not counted.
        return static_cast<int>(std::count_if(world.added.begin(), world.added.end(),
                                              [](const CharaEffectSpec& e) { return e.life == 25; }));
    }
    float Power(float factor, int rating = 0)
    {
        // The rating index has to match the move: the punch is powered by rating 0 and the swoop
        // by rating 1.
        return static_cast<float>(A(0)->GetAttackPower(R(0).param.ratings[rating], S(0), 0, 0)) * factor;
    }
};

TEST_F(CorlapActionTest, ItIsTheCharactersMoveSet) { EXPECT_NE(As<CorlapAction>(0), nullptr); }

TEST_F(CorlapActionTest, ALetGoBeforeFortyFramesIsThePunchFiveFramesLater)
{
    ChargeAndRelease(29);  // released at frame 30
    EXPECT_EQ(S(0).state, 15);
    EXPECT_EQ(S(0).motion, 6);
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_EQ(Word(0, 6), 0);
    Steps(4);
    EXPECT_TRUE(attacks.empty());
    Step();
    ASSERT_EQ(attacks.size(), 1u);
    const AttackSnap& a = attacks[0];
    EXPECT_EQ(a.id, 0);
    EXPECT_FLOAT_EQ(a.damage, Power(1.0f));
    EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(R(0).param.ratings[0]));
    EXPECT_FLOAT_EQ(a.x1, S(0).x + 15.0f);
    EXPECT_FLOAT_EQ(a.x2, S(0).x + 40.0f);
    EXPECT_FLOAT_EQ(a.y1, S(0).y - 48.0f);
    EXPECT_FLOAT_EQ(a.y2, S(0).y - 32.0f);
    EXPECT_FLOAT_EQ(a.z1, S(0).z - 18.0f);
    EXPECT_FLOAT_EQ(a.z2, S(0).z + 17.0f);
    EXPECT_EQ(a.effectKind, 0);
    EXPECT_FLOAT_EQ(a.knockBackX, 1.0f);
    EXPECT_FLOAT_EQ(a.knockBackY, -3.0f);
    // The hit fell on frame 5, so eight more passes reach frame 13, the last one still in the
    // attack.
    Steps(8);
    EXPECT_EQ(S(0).state, 15);
    Step();  // frame 14
    EXPECT_EQ(S(0).state, kStateStand);
    EXPECT_EQ(Objects(), 0);
}

TEST_F(CorlapActionTest, ALetGoFromFortyFramesSingsTheShortSong)
{
    ChargeAndRelease(49);
    EXPECT_EQ(Word(0, 3), 1);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(Sparkles(), 1);  // frame 40
    Step();
    EXPECT_EQ(Objects(), 0);
    // Counted just before frame 2, so the puff is shown to be the only effect that frame adds.
    size_t effects = world.added.size();
    Step();  // frame 2
    ASSERT_EQ(Objects(), 1);
    CorlapUtaClass* s = Song();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(dynamic_cast<SPCorlapUtaClass*>(s), nullptr);
    EXPECT_EQ(s->kind, 100);
    EXPECT_EQ(s->owner, 0);
    EXPECT_EQ(s->strength, 2);
    EXPECT_FLOAT_EQ(s->damage, 4.0f);
    EXPECT_FLOAT_EQ(s->scale, 0.6f);
    EXPECT_FLOAT_EQ(s->vx, 1.3f);
    EXPECT_FLOAT_EQ(s->vy, -1.2f + 0.05f);  // one flight frame
    EXPECT_FLOAT_EQ(s->x, S(0).x + 20.0f + 1.3f);
    // The new song flies once in the pass that makes it. It moves by its starting speed before
    // gravity is added, so y holds the full -1.2 while vy already reads -1.15.
    EXPECT_FLOAT_EQ(s->y, S(0).y - 36.0f - 8.0f - 1.2f);
    EXPECT_EQ(s->effectSet, R(0).effectSets[0].get());
    ASSERT_EQ(world.added.size(), effects + 1);
    const CharaEffectSpec& puff = world.added.back();
    EXPECT_FLOAT_EQ(puff.x, S(0).x + 15.0f);
    EXPECT_FLOAT_EQ(puff.y, S(0).y - 46.0f);
    EXPECT_FLOAT_EQ(puff.vx, 0.5f);
    EXPECT_EQ(puff.life, 35);
    EXPECT_EQ(puff.fadeStart, 15);
    EXPECT_FLOAT_EQ(puff.scaleStepX, 0.006f);
    EXPECT_FLOAT_EQ(puff.scaleStepY, 0.02f);
    EXPECT_EQ(puff.mirror, 1);
    Steps(21);
    EXPECT_EQ(S(0).state, 15);
    Step();  // frame 24
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(CorlapActionTest, ALetGoFrom180SingsTheLongSongAndSparklesTwice)
{
    ChargeAndRelease(189);
    EXPECT_EQ(Word(0, 3), 2);
    EXPECT_EQ(S(0).motion, 46);
    EXPECT_EQ(Sparkles(), 2);
    Steps(2);
    CorlapUtaClass* s = Song();
    ASSERT_NE(s, nullptr);
    EXPECT_NE(dynamic_cast<SPCorlapUtaClass*>(s), nullptr);
    EXPECT_FLOAT_EQ(s->vx, 0.0f);
    EXPECT_FLOAT_EQ(s->vy, -2.2f);
    // It starts at 0.2 and has grown by one step of 0.04 in its first pass, on the way to the
    // maximum of 1.0.
    EXPECT_FLOAT_EQ(s->scale, 0.2f + 0.04f);
    EXPECT_FLOAT_EQ(s->maxScale, 1.0f);
    EXPECT_FLOAT_EQ(world.added.back().vy, -1.0f);
    EXPECT_FLOAT_EQ(world.added.back().y, S(0).y - 51.0f);
    Steps(37);
    EXPECT_EQ(S(0).state, 15);
    Step();  // frame 40
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(CorlapActionTest, HoldingA360FramesSingsTheLongSongByItself)
{
    PrimeHistory(0, {0, kInputA});
    Enter(0, kStateAttackA);
    Steps(359, kInputA);
    // Frame 359 is still plain charging: the phase stays 0 until frame 360 releases without a
    // let-go.
    EXPECT_EQ(Word(0, 3), 0);
    Step(kInputA);  // frame 360
    EXPECT_EQ(Word(0, 3), 2);
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_EQ(Sparkles(), 2);
}

TEST_F(CorlapActionTest, WhileItsSongLivesAttackAIsThePunch)
{
    ChargeAndRelease(49);
    // The singer stands again from frame 24, but the song is still in the list, and its presence
    // is what turns the next attack A into a punch.
    Steps(30);
    ASSERT_EQ(Objects(), 1);
    PrimeHistory(0, {0, kInputA});
    Enter(0, kStateAttackA);
    EXPECT_EQ(S(0).motion, 6);
    EXPECT_EQ(Word(0, 6), 0);
    Steps(5, kInputA);
    EXPECT_EQ(attacks.size(), 1u);  // frame 5 though A is still held
}

TEST_F(CorlapActionTest, BFromFrameFiveOfTheChargeLeapsBackIntoTheSwoop)
{
    PrimeHistory(0, {0, kInputA});
    Enter(0, kStateAttackA);
    Steps(3, kInputA);
    Step(kInputA | kInputB);  // frame 4: too early
    EXPECT_EQ(S(0).state, 15);
    Step(kInputA | kInputB);  // frame 5
    EXPECT_EQ(S(0).state, 59);
    EXPECT_EQ(S(0).motion, 48);
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_FLOAT_EQ(WordF(0, 10), -2.6f);  // backwards
    const float x0 = S(0).x, y0 = S(0).y;
    // The swoop's attack id is read from word 0 before the dive, so the later attacks can be
    // compared with it.
    const uint16_t id = static_cast<uint16_t>(Word(0, 0));
    Steps(11);  // frames 1..11 rise without gravity
    EXPECT_FLOAT_EQ(S(0).x, x0 - 2.6f * 11);
    EXPECT_FLOAT_EQ(S(0).y, y0 - 5.6f * 11);
    Steps(13);  // frames 12..24 hang
    EXPECT_FLOAT_EQ(S(0).x, x0 - 2.6f * 11);
    EXPECT_TRUE(attacks.empty());
    Step();  // frame 25: the dive
    ASSERT_EQ(attacks.size(), 1u);
    const AttackSnap& a = attacks[0];
    EXPECT_EQ(a.id, id);
    EXPECT_FLOAT_EQ(a.damage, Power(1.8f, 1));
    EXPECT_FLOAT_EQ(a.stun, (8.0f - static_cast<float>(R(0).param.ratings[1])) * 2.0f);
    EXPECT_EQ(a.launch, 1);
    EXPECT_EQ(a.effectKind, 1);
    EXPECT_FLOAT_EQ(a.x1, S(0).x - 8.0f);
    EXPECT_FLOAT_EQ(a.x2, S(0).x + 16.0f);
    EXPECT_FLOAT_EQ(a.y1, S(0).y - 40.0f);
    EXPECT_FLOAT_EQ(a.y2, S(0).y - 16.0f);
    // The id changes once, after frame 45's attack.
    std::vector<uint16_t> ids;
    // Entry i of ids belongs to frame 26 + i, so 18, 19 and 20 are frames 44, 45 and 46. At least
    // 21 entries are required before indexing, which also proves that each of these frames posted
    // an attack.
    for (int f = 26; f <= 46 && S(0).state == 59; ++f) {
        Step();
        if (!attacks.empty()) ids.push_back(attacks[0].id);
    }
    ASSERT_GE(ids.size(), 21u);
    EXPECT_EQ(ids[18], id);   // frame 44
    EXPECT_EQ(ids[19], id);   // frame 45 posts with the old id
    EXPECT_NE(ids[20], id);   // frame 46
    EXPECT_TRUE(StepUntil(0, kStateLanding, 200));
}

TEST_F(CorlapActionTest, ALyingSongNearbyIsKickedUpAndAMovingOneIsNot)
{
    auto* song = new CorlapUtaClass;
    song->kind = 100;
    song->owner = 0;
    song->owner2 = static_cast<uint16_t>(R(0).param.subBody);
    song->x = S(0).x + 50.0f;
    song->y = S(0).y;
    song->z = S(0).z + 15.0f;
    song->moving = 1;
    ArmsList::GetInstance()->Add(song);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);  // it still moves
    song->moving = 0;
    song->x = S(0).x + 57.0f;
    Step();
    EXPECT_EQ(S(0).state, kStateStand);  // out of reach
    // Reach is inclusive at 56: 57 ahead leaves the singer standing, 56 starts the kick, here with
    // the song 15 off in depth.
    song->x = S(0).x + 56.0f;
    Step();
    EXPECT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 47);
    // Frame 1 of the kick leaves the song lying; it is launched on frame 2 and flies once in the
    // same pass, which adds 0.05 to vy.
    Step();
    EXPECT_EQ(song->moving, 0);
    Step();  // frame 2
    EXPECT_EQ(song->moving, 1);
    EXPECT_FLOAT_EQ(song->vx, 1.2f);
    EXPECT_FLOAT_EQ(song->vy, -3.4f + 0.05f);
    Steps(53);
    EXPECT_EQ(S(0).state, 58);
    Step();  // frame 56
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(CorlapActionTest, AMainBodysAirAttackAIsTheSongAttack)
{
    Place(0, kX0, kFloor - 80.0f, kZ, 1);
    PrimeHistory(0, {0, kInputA});
    Enter(0, kStateAirAttackA);
    EXPECT_EQ(S(0).state, 15);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_EQ(Word(0, 6), 1);
    // Letting go on the first frame is far below 40, yet word 6 stays with the song attack's air
    // version: a box starting 5 ahead instead of 15 and 1.5 times the power.
    Step(0);  // let go at once: the air punch
    Steps(5);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_FLOAT_EQ(attacks[0].x1, S(0).x + 5.0f);
    EXPECT_FLOAT_EQ(attacks[0].damage, Power(1.5f));
    EXPECT_EQ(Word(0, 5), 1);
    EXPECT_TRUE(StepUntil(0, kStateLanding, 100));
}

TEST_F(CorlapActionTest, TheLetGoFrameChoosesPunchShortSongOrLongSong)
{
    struct Case {
        int letGo;  // the frame A is let go
        int phase;
        int songMode;
    };
    // Both sides of each limit: 39 is the last punch, 40 to 179 the short song, 180 on the long
    // one. Word 6 drops to 0 only for the punch.
    for (const Case c : {Case{39, 0, 0}, Case{40, 1, 1}, Case{179, 1, 1}, Case{180, 2, 1}}) {
        Start(CharaName::Corlap, CharaName::Brame);
        // One pass fewer than letGo is held, because the release pass adds the last frame.
        ChargeAndRelease(c.letGo - 1);
        EXPECT_EQ(Word(0, 3), c.phase) << c.letGo;
        EXPECT_EQ(Word(0, 6), c.songMode) << c.letGo;
    }
}

}  // namespace
