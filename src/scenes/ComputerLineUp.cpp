// The computer teams' line-up: scores, the exchange sort, the slot of each round.
#include "scenes/ComputerLineUp.h"

namespace {
int16_t Low16(int32_t v) { return static_cast<int16_t>(v); }
}  // namespace

int16_t ComputerLineUp::Score(Kind kind, const CharaParam& m, int rounds, int k)
{
    const int16_t base = static_cast<int16_t>(m.baseVitality);
    // An entry without a character (base vitality 0) is worth nothing rather than a division by 0.
    if (base <= 0) return 0;
    const int16_t b = Low16((255 - base) / 5);
    auto r = [&](int i) { return Low16(m.ratings[i]); };
    int16_t value = 0;
    switch (kind) {
    case Kind::Race: value = Low16(40 - 4 * r(4) - 2 * r(5) - r(3) - r(7) - b); break;
    case Kind::Tinkon: value = Low16(35 - 4 * r(2) - 2 * r(7) - r(5) - b); break;
    case Kind::Melee: value = Low16(55 - 2 * (r(0) + r(1) + r(6)) - r(2) - r(3) - r(4) - r(5) - r(7) - b); break;
    }
    // The planned rounds come five rounds of rest later when the event is longer than five rounds;
    // two characters recover twice as much.
    const int16_t rest = Low16(16 * (rounds - k - 1));
    int16_t v = Low16(m.carriedVitality + rest);
    if (m.charaId == CharaName::Delvra || m.charaId == CharaName::Goska) v = Low16(v + rest);
    if (v > base) v = base;
    const float share = static_cast<float>(v) / static_cast<float>(base);
    const float score = share * static_cast<float>(value);
    return static_cast<int16_t>(static_cast<int32_t>(score));
}

void ComputerLineUp::SortByScore(int16_t score[5], int order[5])
{
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 5; ++b)
            if (score[b] > score[a]) {
                int16_t s = score[a];
                score[a] = score[b];
                score[b] = s;
                int o = order[a];
                order[a] = order[b];
                order[b] = o;
            }
}

void ComputerLineUp::Make(Kind kind, int rounds, TeamRecord& team)
{
    const int k = (rounds - 1) % 5;
    for (int16_t& e : team.lineUp) e = -1;
    for (int j = 0; j <= k; ++j) {
        int order[5];
        int16_t score[5];
        for (int i = 0; i < 5; ++i) {
            order[i] = i;
            score[i] = team.lineUp[i] != -1 ? int16_t{0} : Score(kind, team.members[i], rounds, k);
        }
        SortByScore(score, order);
        for (int i = 0; i < 5; ++i)
            if (team.lineUp[order[i]] == -1) {
                team.lineUp[order[i]] = static_cast<int16_t>(k - j);
                break;
            }
    }
}

int ComputerLineUp::Choose(Kind kind, int rounds, int round, TeamRecord& team)
{
    if (team.lineUp[0] == -2) Make(kind, rounds, team);
    const int slot = round % 5;
    int chosen = 0;
    for (int c = 0; c < 5; ++c)
        if (team.lineUp[c] == slot) chosen = c;
    return chosen;
}
