// Member entries filled from the character table: every row, the alternates, the trio, bad ids.
#include <gtest/gtest.h>

#include <string>

#include "chara/CharaParam.h"

namespace {

// Checks SetCharaParam against a hand-written table with one row for each character, in its
// standard and its alternate form. Each test fills a CharaParam, often one dirtied beforehand, and
// compares the result with the row or with a second entry. RatingText turns the ratings into a
// digit string so that a whole set is compared at once. Further tests cover the trio's members,
// ids outside the roster and repeated calls.
struct Row {
    int id;
    int vitality;
    int weight;
    const char* ratings;
    const char* alternates;
};

// Each digit is one rating, in index order: Triskalen's "445521313" has run 2 at index 4 and jump
// 1 at index 5. The second string is the alternate form.
const Row kRows[] = {
        {0, 210, 0, "111120102", "111110102"},  // Tavra
        {1, 200, 0, "322312223", "311301123"},  // Dolwen
        {2, 210, 0, "431132332", "410021312"},  // Pemra
        {3, 230, -1, "001333155", "000022055"},  // Brame
        {4, 180, 0, "222222025", "112212015"},  // Glorva
        {5, 240, -1, "111011413", "111011313"},  // Ostravy
        {6, 240, -1, "000121513", "000121413"},  // Orvisca
        {7, 200, 1, "421033322", "110012222"},  // Pirena
        {8, 140, 0, "555555555", "000000005"},  // Lorquenta
        {9, 230, 1, "214422232", "113311112"},  // Jastel
        {10, 245, 1, "122440143", "122220123"},  // Imbral
        {11, 230, 1, "231133343", "221012343"},  // Pomelt
        {12, 210, 0, "220421133", "220411113"},  // Kessa
        {13, 220, 1, "333212312", "113211212"},  // Qyv
        {14, 160, -1, "544311332", "324300102"},  // Wiss
        {15, 255, 0, "441453344", "330222224"},  // Delvra
        {16, 250, 1, "111133212", "111122212"},  // Goska
        {17, 210, 0, "322211222", "111110222"},  // Lisrec
        {18, 180, -1, "434410342", "214400222"},  // Brol
        {19, 160, -1, "453423432", "121212212"},  // Quantrel
        {20, 210, 0, "331112112", "231111112"},  // Tarnwisp
        {21, 240, 1, "221142153", "221112133"},  // Druvesk
        {22, 240, 1, "111253135", "001231135"},  // Fend
        {23, 209, -1, "325513312", "215512212"},  // Vathe
        {24, 190, -1, "444411342", "223301122"},  // Corlap
        {25, 250, 1, "111243124", "111222124"},  // Berolt
        {26, 210, 0, "222111212", "222010212"},  // Dentra
        {27, 210, 0, "433322212", "111110102"},  // Helwy
        {28, 220, 0, "422302444", "212301324"},  // Oru
        {29, 180, 0, "441344344", "220222124"},  // Bexalm
        {30, 210, 0, "332231224", "221121114"},  // Nuvene
        {31, 210, 0, "333221324", "222111214"},  // Vandle
        {32, 200, -1, "333311322", "223301212"},  // Qel
        {33, 240, 1, "112523232", "112512132"},  // Perdo
        {34, 250, 0, "001224313", "000213213"},  // Harst
        {35, 240, 1, "112221213", "111121113"},  // Selquode
        {36, 230, 0, "331333113", "220322113"},  // Ghelvane
        {37, 220, 0, "341133233", "330022223"},  // Pinlow
        {38, 220, 0, "122323213", "122312103"},  // Morvesh
        {39, 200, -1, "441313323", "220302223"},  // Plimet
        {40, 255, 0, "114321333", "114311103"},  // Gresh
        {41, 210, 0, "331233113", "121222013"},  // Oskel
        {42, 200, -1, "445521313", "115511113"},  // Triskalen
        {43, 210, 0, "133240123", "022220113"},  // Uvo
        {44, 200, 0, "241211323", "130111212"},  // Zag
};

// The digits are joined without a separator, so position equals rating index as long as each
// rating is a single digit.
std::string RatingText(const CharaParam& p)
{
    std::string s;
    for (int32_t r : p.ratings) s += std::to_string(r);
    return s;
}

}  // namespace

TEST(SetCharaParam, EveryCharacterAndItsAlternates)
{
    // A character added to the roster without a row here stops the test at once, instead of going
    // unchecked.
    ASSERT_EQ(std::size(kRows), static_cast<size_t>(kCharaCount));
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.id);
        for (uint8_t alt : {0, 1}) {
            CharaParam p;
            // These values are put in first so that the zeros expected below can't simply be the
            // entry's defaults.
            p.team = 3;
            p.subBody = 1;
            p.carriedVitality = 77;
            SetCharaParam(p, row.id, -1, alt);
            EXPECT_EQ(p.charaId, row.id);
            EXPECT_EQ(p.baseVitality, row.vitality);
            EXPECT_EQ(p.weight, row.weight);
            EXPECT_EQ(RatingText(p), alt ? row.alternates : row.ratings);
            EXPECT_EQ(p.alternate, alt);
            // Nothing of the earlier content survives.
            EXPECT_EQ(p.team, 0);
            EXPECT_EQ(p.subBody, 0);
            EXPECT_EQ(p.carriedVitality, 0);
            EXPECT_EQ(p.carriedArms, nullptr);
        }
    }
}

// Member 0 runs one point better and jumps one worse than the leader, member 1 the reverse: run 2
// and jump 1 become 3 and 0, or 1 and 2. Member 7 doesn't exist and gets the leader's values.
TEST(SetCharaParam, TrioMembersDifferOnlyInRunAndJump)
{
    struct Case {
        int member;
        uint8_t alt;
        int run, jump;
    } cases[] = {{-1, 0, 2, 1}, {0, 0, 3, 0}, {1, 0, 1, 2}, {7, 0, 2, 1},
                 {-1, 1, 1, 1}, {0, 1, 2, 0}, {1, 1, 0, 2}};
    for (const Case& c : cases) {
        // Gives each case its own number in the trace, for instance -9 for the leader's alternate
        // and 10 for member 1's standard form.
        SCOPED_TRACE(c.member * 10 + c.alt);
        CharaParam leader, p;
        SetCharaParam(leader, CharaName::Triskalen, -1, c.alt);
        SetCharaParam(p, CharaName::Triskalen, c.member, c.alt);
        EXPECT_EQ(p.ratings[kRatingRun], c.run);
        EXPECT_EQ(p.ratings[kRatingJump], c.jump);
        // With the two differing ratings copied over from the leader, comparing whole entries
        // shows that nothing else depends on the member.
        p.ratings[kRatingRun] = leader.ratings[kRatingRun];
        p.ratings[kRatingJump] = leader.ratings[kRatingJump];
        EXPECT_EQ(p, leader);
    }
    // The member argument means nothing to anyone else.
    CharaParam a, b;
    SetCharaParam(a, CharaName::Tavra, 0, 0);
    SetCharaParam(b, CharaName::Tavra, -1, 0);
    EXPECT_EQ(a, b);
}

TEST(SetCharaParam, IdsOutsideTheRosterGiveTheInvalidEntry)
{
    // 45 is the first id past the roster, which ends at 44. 65535 and -1 are the same value in 16
    // bits, and both have to be refused.
    for (int id : {45, 46, 100, 65535, -1}) {
        SCOPED_TRACE(id);
        for (uint8_t alt : {0, 1}) {
            CharaParam p;
            p.baseVitality = 99;
            SetCharaParam(p, id, -1, alt);
            EXPECT_EQ(p.charaId, kNoChara);
            EXPECT_EQ(p.baseVitality, 0);
            EXPECT_EQ(p.weight, 0);
            // Lorquenta's standard ratings are all fives too, so the ratings alone don't mark an
            // entry as invalid; charaId does.
            EXPECT_EQ(RatingText(p), "555555555");
            // The alternate choice is kept even when the id is refused.
            EXPECT_EQ(p.alternate, alt);
        }
    }
}

TEST(SetCharaParam, SameArgumentsGiveIdenticalEntries)
{
    CharaParam a, b;
    SetCharaParam(a, CharaName::Lorquenta, -1, 1);
    // Leftovers in b must not survive the call, or the two entries would differ.
    b.ratings[4] = 9;
    b.team = 2;
    SetCharaParam(b, CharaName::Lorquenta, -1, 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(RatingText(a), "000000005");
}
