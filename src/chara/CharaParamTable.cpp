// The fixed figures of the 45 characters and the filling of member entries from them.
#include <cstring>

#include "chara/CharaParam.h"

namespace {

// Turns a character number into the fixed part of a member entry: full vitality, weight and nine
// ratings, looked up in a constant table indexed directly by the number. SetCharaParam resets the
// entry, checks the number, copies one of the row's two rating sets and then overrides run and
// jump for the trio. The table is read-only, so the entry is the only thing written. Row order
// must match the character numbers and column order must match RatingIndex, because nothing but
// position ties them together.
struct CharaFigures {
    uint16_t baseVitality;
    int16_t weight;
    int32_t ratings[9];
    int32_t alternateRatings[9];
};

// Ratings in order: attack, press, weapon, throw, run, jump, defence, recovery, spare.
// The trio's row holds its leader's run and jump.
constexpr CharaFigures kFigures[kCharaCount] = {
    {210, 0, {1, 1, 1, 1, 2, 0, 1, 0, 2}, {1, 1, 1, 1, 1, 0, 1, 0, 2}},  // 0 Tavra
    {200, 0, {3, 2, 2, 3, 1, 2, 2, 2, 3}, {3, 1, 1, 3, 0, 1, 1, 2, 3}},  // 1 Dolwen
    {210, 0, {4, 3, 1, 1, 3, 2, 3, 3, 2}, {4, 1, 0, 0, 2, 1, 3, 1, 2}},  // 2 Pemra
    {230, -1, {0, 0, 1, 3, 3, 3, 1, 5, 5}, {0, 0, 0, 0, 2, 2, 0, 5, 5}},  // 3 Brame
    {180, 0, {2, 2, 2, 2, 2, 2, 0, 2, 5}, {1, 1, 2, 2, 1, 2, 0, 1, 5}},  // 4 Glorva
    {240, -1, {1, 1, 1, 0, 1, 1, 4, 1, 3}, {1, 1, 1, 0, 1, 1, 3, 1, 3}},  // 5 Ostravy
    {240, -1, {0, 0, 0, 1, 2, 1, 5, 1, 3}, {0, 0, 0, 1, 2, 1, 4, 1, 3}},  // 6 Orvisca
    {200, 1, {4, 2, 1, 0, 3, 3, 3, 2, 2}, {1, 1, 0, 0, 1, 2, 2, 2, 2}},  // 7 Pirena
    {140, 0, {5, 5, 5, 5, 5, 5, 5, 5, 5}, {0, 0, 0, 0, 0, 0, 0, 0, 5}},  // 8 Lorquenta
    {230, 1, {2, 1, 4, 4, 2, 2, 2, 3, 2}, {1, 1, 3, 3, 1, 1, 1, 1, 2}},  // 9 Jastel
    {245, 1, {1, 2, 2, 4, 4, 0, 1, 4, 3}, {1, 2, 2, 2, 2, 0, 1, 2, 3}},  // 10 Imbral
    {230, 1, {2, 3, 1, 1, 3, 3, 3, 4, 3}, {2, 2, 1, 0, 1, 2, 3, 4, 3}},  // 11 Pomelt
    {210, 0, {2, 2, 0, 4, 2, 1, 1, 3, 3}, {2, 2, 0, 4, 1, 1, 1, 1, 3}},  // 12 Kessa
    {220, 1, {3, 3, 3, 2, 1, 2, 3, 1, 2}, {1, 1, 3, 2, 1, 1, 2, 1, 2}},  // 13 Qyv
    {160, -1, {5, 4, 4, 3, 1, 1, 3, 3, 2}, {3, 2, 4, 3, 0, 0, 1, 0, 2}},  // 14 Wiss
    {255, 0, {4, 4, 1, 4, 5, 3, 3, 4, 4}, {3, 3, 0, 2, 2, 2, 2, 2, 4}},  // 15 Delvra
    {250, 1, {1, 1, 1, 1, 3, 3, 2, 1, 2}, {1, 1, 1, 1, 2, 2, 2, 1, 2}},  // 16 Goska
    {210, 0, {3, 2, 2, 2, 1, 1, 2, 2, 2}, {1, 1, 1, 1, 1, 0, 2, 2, 2}},  // 17 Lisrec
    {180, -1, {4, 3, 4, 4, 1, 0, 3, 4, 2}, {2, 1, 4, 4, 0, 0, 2, 2, 2}},  // 18 Brol
    {160, -1, {4, 5, 3, 4, 2, 3, 4, 3, 2}, {1, 2, 1, 2, 1, 2, 2, 1, 2}},  // 19 Quantrel
    {210, 0, {3, 3, 1, 1, 1, 2, 1, 1, 2}, {2, 3, 1, 1, 1, 1, 1, 1, 2}},  // 20 Tarnwisp
    {240, 1, {2, 2, 1, 1, 4, 2, 1, 5, 3}, {2, 2, 1, 1, 1, 2, 1, 3, 3}},  // 21 Druvesk
    {240, 1, {1, 1, 1, 2, 5, 3, 1, 3, 5}, {0, 0, 1, 2, 3, 1, 1, 3, 5}},  // 22 Fend
    {209, -1, {3, 2, 5, 5, 1, 3, 3, 1, 2}, {2, 1, 5, 5, 1, 2, 2, 1, 2}},  // 23 Vathe
    {190, -1, {4, 4, 4, 4, 1, 1, 3, 4, 2}, {2, 2, 3, 3, 0, 1, 1, 2, 2}},  // 24 Corlap
    {250, 1, {1, 1, 1, 2, 4, 3, 1, 2, 4}, {1, 1, 1, 2, 2, 2, 1, 2, 4}},  // 25 Berolt
    {210, 0, {2, 2, 2, 1, 1, 1, 2, 1, 2}, {2, 2, 2, 0, 1, 0, 2, 1, 2}},  // 26 Dentra
    {210, 0, {4, 3, 3, 3, 2, 2, 2, 1, 2}, {1, 1, 1, 1, 1, 0, 1, 0, 2}},  // 27 Helwy
    {220, 0, {4, 2, 2, 3, 0, 2, 4, 4, 4}, {2, 1, 2, 3, 0, 1, 3, 2, 4}},  // 28 Oru
    {180, 0, {4, 4, 1, 3, 4, 4, 3, 4, 4}, {2, 2, 0, 2, 2, 2, 1, 2, 4}},  // 29 Bexalm
    {210, 0, {3, 3, 2, 2, 3, 1, 2, 2, 4}, {2, 2, 1, 1, 2, 1, 1, 1, 4}},  // 30 Nuvene
    {210, 0, {3, 3, 3, 2, 2, 1, 3, 2, 4}, {2, 2, 2, 1, 1, 1, 2, 1, 4}},  // 31 Vandle
    {200, -1, {3, 3, 3, 3, 1, 1, 3, 2, 2}, {2, 2, 3, 3, 0, 1, 2, 1, 2}},  // 32 Qel
    {240, 1, {1, 1, 2, 5, 2, 3, 2, 3, 2}, {1, 1, 2, 5, 1, 2, 1, 3, 2}},  // 33 Perdo
    {250, 0, {0, 0, 1, 2, 2, 4, 3, 1, 3}, {0, 0, 0, 2, 1, 3, 2, 1, 3}},  // 34 Harst
    {240, 1, {1, 1, 2, 2, 2, 1, 2, 1, 3}, {1, 1, 1, 1, 2, 1, 1, 1, 3}},  // 35 Selquode
    {230, 0, {3, 3, 1, 3, 3, 3, 1, 1, 3}, {2, 2, 0, 3, 2, 2, 1, 1, 3}},  // 36 Ghelvane
    {220, 0, {3, 4, 1, 1, 3, 3, 2, 3, 3}, {3, 3, 0, 0, 2, 2, 2, 2, 3}},  // 37 Pinlow
    {220, 0, {1, 2, 2, 3, 2, 3, 2, 1, 3}, {1, 2, 2, 3, 1, 2, 1, 0, 3}},  // 38 Morvesh
    {200, -1, {4, 4, 1, 3, 1, 3, 3, 2, 3}, {2, 2, 0, 3, 0, 2, 2, 2, 3}},  // 39 Plimet
    {255, 0, {1, 1, 4, 3, 2, 1, 3, 3, 3}, {1, 1, 4, 3, 1, 1, 1, 0, 3}},  // 40 Gresh
    {210, 0, {3, 3, 1, 2, 3, 3, 1, 1, 3}, {1, 2, 1, 2, 2, 2, 0, 1, 3}},  // 41 Oskel
    {200, -1, {4, 4, 5, 5, 2, 1, 3, 1, 3}, {1, 1, 5, 5, 1, 1, 1, 1, 3}},  // 42 Triskalen
    {210, 0, {1, 3, 3, 2, 4, 0, 1, 2, 3}, {0, 2, 2, 2, 2, 0, 1, 1, 3}},  // 43 Uvo
    {200, 0, {2, 4, 1, 2, 1, 1, 3, 2, 3}, {1, 3, 0, 1, 1, 1, 2, 1, 2}},  // 44 Zag
};

}  // namespace

// Leaves nothing of the old entry behind: team returns to 0, subBody to 0, and carriedVitality and
// carriedArms are cleared, so a caller that needs those must set them after this call. The weapon
// pointer is only dropped, not freed, so whoever still wants the weapon has to take it out first.
void SetCharaParam(CharaParam& entry, int charaId, int32_t member, uint8_t alternate)
{
    entry = CharaParam{};
    entry.charaId = kNoChara;
    entry.carriedArms = nullptr;
    if (!IsValidCharaId(charaId)) {
        // An invalid number gets the weakest level, 5, in all nine ratings, while baseVitality and
        // weight stay 0 from the reset. The charaId set above remains kNoChara, which is how
        // readers tell that the entry is empty.
        for (int32_t& r : entry.ratings) r = 5;
        if (alternate != 0) entry.alternate = 1;
        return;
    }
    const CharaFigures& f = kFigures[charaId];
    entry.charaId = static_cast<CharaId>(charaId);
    entry.baseVitality = f.baseVitality;
    entry.weight = f.weight;
    // Both rating sets are nine int32_t, the same type and length as the entry's array, so one
    // size fits either source. Changing the length or type in only one of the two structs would
    // break this copy.
    std::memcpy(entry.ratings, alternate != 0 ? f.alternateRatings : f.ratings, sizeof entry.ratings);
    if (alternate != 0) entry.alternate = 1;

    if (charaId == CharaName::Triskalen) {
        // Each member of the trio runs and jumps its own way.
        int32_t run = 2, jump = 1, altRun = 1, altJump = 1;
        // Starting values are the leader's, so -1 and any number other than 0 or 1 keep run 2 and
        // jump 1, as in the table row. Member 0 is slower but jumps best (3 and 0); member 1 is
        // faster but jumps worse (1 and 2).
        if (member == 0) {
            run = 3; jump = 0; altRun = 2; altJump = 0;
        } else if (member == 1) {
            run = 1; jump = 2; altRun = 0; altJump = 2;
        }
        // Has to follow the copy above, which wrote the leader's figures into these two slots.
        // With member 1 and alternate set, run goes from 1 to 0 and jump from 1 to 2; the other
        // seven ratings are shared by the trio.
        entry.ratings[kRatingRun] = alternate != 0 ? altRun : run;
        entry.ratings[kRatingJump] = alternate != 0 ? altJump : jump;
    }
}
