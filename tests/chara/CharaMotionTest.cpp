// Motion tables of every character: sound frames, the common motions, the own runs.
#include <gtest/gtest.h>

#include "chara/CharaData.h"
#include "chara/CharaId.h"
#include "chara/CharaMotion.h"

namespace {

// Fills fresh CharaData records through InitCommonMotion and checks the motion table each record
// then owns. CellAt asks GetMotionFrame which cell a motion shows at a given timer, so it tests
// frame durations and loops. Other checks read frame fields straight from the table. The tests
// share no state. A failed lookup in CellAt is recorded without stopping the test, and the cell is
// still returned.
int CellAt(const CharaData& rec, int motion, uint16_t timer)
{
    CharaStatus s;
    s.motion = static_cast<int16_t>(motion);
    s.motionTimer = timer;
    MotionFrame f;
    EXPECT_TRUE(GetMotionFrame(f, s, rec.motionTable.get()));
    return f.cell;
}

}  // namespace

TEST(CharaMotion, EveryCharacterTableIsSound)
{
    for (int id = 0; id < kCharaCount; ++id) {
        CharaData rec;
        InitCommonMotion(rec, id, -1);
        ASSERT_NE(rec.motionTable, nullptr);
        // An empty string means that no fault was found; any other text is printed with the
        // character's id.
        EXPECT_EQ(CheckMotionTable(*rec.motionTable, id), "") << id;
        EXPECT_TRUE((*rec.motionTable)[54].frames.empty());
    }
}

TEST(CharaMotion, CommonMotionsByTimer)
{
    CharaData rec;
    InitCommonMotion(rec, CharaName::Tavra, -1);
    // Walk: 0..11 cell 6, 12..20 cell 7, 21..32 cell 8, 33..41 cell 7, then 6 again.
    struct Case {
        int motion;
        uint16_t timer;
        int cell;
    } cases[] = {
        {0, 0, 0},   {0, 29999, 0}, {1, 0, 6},   {1, 11, 6},  {1, 12, 7},  {1, 20, 7},
        {1, 21, 8},  {1, 32, 8},    {1, 33, 7},  {1, 41, 7},  {1, 42, 6},  {41, 4, 1},
        {41, 5, 2},  {41, 7, 2},    {41, 8, 68}, {41, 20000, 68},
    };
    // Frame changes are tested on both sides: walking still shows cell 6 at timer 11 and shows
    // cell 7 at 12. Timer 42 is one full walk cycle, so it must match timer 0.
    for (const Case& c : cases) EXPECT_EQ(CellAt(rec, c.motion, c.timer), c.cell) << c.motion << "@" << c.timer;

    const MotionTable& t = *rec.motionTable;
    EXPECT_EQ(t[35].frames[0].boxBottom, 0);
    EXPECT_EQ(t[36].frames[0].boxBottom, -16);
    EXPECT_EQ(t[9].frames[0].boxLeft, -16);   // its first frame has its own box
    EXPECT_EQ(t[9].frames[1].boxLeft, -2);
    EXPECT_EQ(t[2].frames[3].weaponBehind, 1);
    EXPECT_EQ(t[2].frames[2].weaponBehind, 0);
    EXPECT_EQ(t[2].frames[4].handX, 12);
    EXPECT_EQ(t[39].frames[4].weaponAngle, 225.0f);
    EXPECT_EQ(t[6].frames[2].duration, 1000);
}

TEST(CharaMotion, CharacterRunsAndTheirExceptions)
{
    CharaData oskel;
    InitCommonMotion(oskel, CharaName::Oskel, -1);
    // The last cell of motion 41 depends on the character: Tavra holds 68 there, Oskel 77.
    EXPECT_EQ(CellAt(oskel, 41, 100), 77);

    CharaData trio;
    InitCommonMotion(trio, CharaName::Triskalen, 0);
    for (int m = 44; m < 55; ++m) EXPECT_TRUE((*trio.motionTable)[m].frames.empty()) << m;

    CharaData berolt;
    InitCommonMotion(berolt, CharaName::Berolt, -1);
    const MotionTable& b = *berolt.motionTable;
    for (int m = 44; m <= 53; ++m) EXPECT_FALSE(b[m].frames.empty()) << m;
    EXPECT_EQ(b[44].FrameCount(), 6);
    EXPECT_EQ(b[44].loopFrame, 3);
    EXPECT_EQ(b[52].frames[2].spriteOffsetX, 58.0f);
    EXPECT_EQ(b[52].frames[3].spriteOffsetX, 0.0f);
    EXPECT_EQ(b[52].frames[1].boxLeft, -27);

    CharaData pirena;
    InitCommonMotion(pirena, CharaName::Pirena, -1);
    const MotionTable& p = *pirena.motionTable;
    EXPECT_EQ(p[47].frames[0].weaponHidden, 1);
    EXPECT_EQ(p[47].frames[3].weaponHidden, 0);
    EXPECT_EQ(p[47].frames[3].weaponFlipped, 1);
    EXPECT_EQ(p[47].frames[3].handX, -31);
    EXPECT_TRUE(p[51].frames.empty());

    CharaData delvra;
    InitCommonMotion(delvra, CharaName::Delvra, -1);
    EXPECT_EQ(CellAt(delvra, 45, 18), 96);   // six frames of 3, then 96, 97, 98 of 6
    EXPECT_EQ(CellAt(delvra, 45, 36), 96);   // loops over its last three
}

TEST(CharaMotion, RebuildingReplacesTheOldTable)
{
    CharaData rec;
    InitCommonMotion(rec, CharaName::Berolt, -1);
    // A record that already has a table refuses a second one, so a rebuild has to go through
    // InitCommonMotion, which replaces it.
    EXPECT_FALSE(CreateMotionTable(rec, kMotionCount));
    InitCommonMotion(rec, CharaName::Qyv, -1);  // the next event with another character
    // Berolt has frames in motion 45 and six in motion 44, so none and one here prove that nothing
    // of his table is left.
    EXPECT_TRUE((*rec.motionTable)[45].frames.empty());
    EXPECT_EQ((*rec.motionTable)[44].FrameCount(), 1);
    EXPECT_EQ(CheckMotionTable(*rec.motionTable, CharaName::Qyv), "");
}
