// The characters' melee tactics: the shared row shape, the rows of every hook, and the tactics
// that are the characters' own code. Every draw is its own statement, made where its row says.
#include "cpu/MeleeTacticCPU.h"

#include <array>
#include <cmath>
#include <new>
#include <utility>

#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"

namespace {

using Self = MeleeTacticCPU;
using Fn = uint32_t (*)(Self& self, int32_t* req, const CharaData& own, const CharaData* records);

// The records array must hold at least this many entries: Run rejects a target outside 0 to 3
// before a tactic indexes with it, and Berolt18 walks the same range.
constexpr int kBodies = 4;
// The input bits as plain words.
constexpr uint32_t kUp = kInputUp, kDown = kInputDown, kLeft = kInputLeft, kRight = kInputRight;
constexpr uint32_t kB = kInputB, kA = kInputA, kJump = kInputJump;

// Both stun states count as reeling here. Code that wants just the second one compares with
// kStateHitStun2 itself.
bool HitStun(int32_t state) { return state == kStateHitStun || state == kStateHitStun2; }
// A non-zero facing means right, towards larger x; zero means left. The range helpers below mirror
// their limits by the same rule.
uint32_t Fwd(const CharaStatus& s) { return s.facing != 0 ? kRight : kLeft; }
uint32_t Away(const CharaStatus& s) { return s.facing != 0 ? kLeft : kRight; }
// Strict on both sides, so a target at the same x is not behind and TurnBit gives no bit for it.
// Facing right at x 300, a target at 280 is behind and TurnBit gives left.
bool Behind(const CharaStatus& s, const CharaStatus& t) { return s.facing != 0 ? t.x < s.x : t.x > s.x; }
// The bit towards a target behind the body, else none.
uint32_t TurnBit(const CharaStatus& s, const CharaStatus& t) { return Behind(s, t) ? Away(s) : 0u; }
// Measures a and b along the facing, with the near end included and the far end left out; a
// negative a reaches behind the back. With a -15 and b 110 at x 300, facing right takes 285 up to
// but not including 410, and facing left takes above 190 up to and including 315.
bool Front(const CharaStatus& s, const CharaStatus& t, float a, float b)
{
    if (s.facing != 0) return s.x + a <= t.x && t.x < s.x + b;
    return s.x - b < t.x && t.x <= s.x - a;
}
// Unlike Front with a near end of 0, this leaves out a target at the very same x.
bool StrictlyFront(const CharaStatus& s, const CharaStatus& t, float b)
{
    if (s.facing != 0) return s.x < t.x && t.x < s.x + b;
    return s.x - b < t.x && t.x < s.x;
}
// Has no far limit and includes b itself, so a target at exactly b ahead passes here and fails
// StrictlyFront.
bool AheadBy(const CharaStatus& s, const CharaStatus& t, float b)
{
    return s.facing != 0 ? t.x >= s.x + b : t.x <= s.x - b;
}
// Ignores the facing: the left edge is in and the right edge is out. With a 90 at x 300 it takes
// 210 up to but not including 390.
bool Within(const CharaStatus& s, const CharaStatus& t, float a) { return s.x - a <= t.x && t.x < s.x + a; }
// The same span as Within, except that the included edge swaps with the facing so that it lies
// behind the body's back both ways.
bool WithinMirrored(const CharaStatus& s, const CharaStatus& t, float a)
{
    if (s.facing != 0) return Within(s, t, a);
    return s.x - a < t.x && t.x <= s.x + a;
}
// dz is signed, target minus own, and both ends are included. The facing does not mirror it, so an
// uneven band such as -18 to 17 stays uneven towards the same side of the arena.
bool DepthIn(const CharaStatus& s, const CharaStatus& t, float lo, float hi)
{
    const float dz = t.z - s.z;
    return lo <= dz && dz <= hi;
}
// Repeats the default bandLo and bandHi of Row. The two are separate numbers, so a change to one
// must be made to the other to keep rows and hand-written tactics alike.
bool StandardBand(const CharaStatus& s, const CharaStatus& t) { return DepthIn(s, t, -18.0f, 17.0f); }

// The distance test: d from dx and dz, and the cosine of dz / dx taken as an angle.
struct Distance {
    float d, c;
};
Distance Measure(const CharaStatus& s, const CharaStatus& t)
{
    const float dx = std::fabs(s.x - t.x);
    const float dz = std::fabs(s.z - t.z);
    const float d = std::sqrt(dz * dz + dx * dx);
    // Level x would divide by zero, so the ratio becomes 0 and its cosine 1, which leaves a
    // caller's limit unscaled. With dx 100 and dz 50, d is about 111.8, q is 0.5 and c about
    // 0.878. Once q passes about 1.57 the cosine turns negative, which is why callers take the
    // absolute value of limit times c.
    const float q = dx == 0.0f ? 0.0f : dz / dx;
    return {d, std::cos(q)};
}

// ---- The shared row ----

enum class Hands : uint8_t { kAny, kFree, kFree16, kCarry16, kNoWeapon };
// kOpen wants defenceMode 0, kOpenOrLying also admits mode 2, and kAny skips the test.
enum class Defence : uint8_t { kAny, kOpen, kOpenOrLying };
enum class Range : uint8_t { kNone, kFront, kWithin, kWithinMirrored };
// Says which draw result lets the row act: zero, or anything but zero. kNoDraw acts without
// calling CPUDraw.
enum class Fires : uint8_t { kNoDraw, kOnZero, kOnNonZero };

// One hook's conditions and answer as plain data, tested by RunRow in a fixed order. The value -1
// switches off ownState, foeState and request. The defaults describe an open target in the
// standard depth band, with no range, no draw and an empty word.
struct Row {
    Hands hands = Hands::kAny;
    int32_t ownState = -1;     // the row acts only in this own state
    bool band = true;
    float bandLo = -18.0f, bandHi = 17.0f;
    Defence defence = Defence::kOpen;
    int32_t foeState = -1;     // the row acts only against a target in this state
    bool foeNotReeling = false;
    Range range = Range::kNone;
    // kFront reads a as its near end and b as its far end. The two within ranges read a alone as
    // the half width, so their rows pass 0 for b, and kNone reads neither.
    float a = 0.0f, b = 0.0f;
    uint32_t word = 0;
    bool fwd = false;          // the facing's direction bit joins the word
    // Read only when fires asks for a draw, which is why rows with kNone can leave it at 0.
    int drawN = 0;
    Fires fires = Fires::kNoDraw;
    // When this is set and the range fails, no draw is made and the row gives nothing. When it is
    // clear, the draw is made out of range too and its result is then dropped.
    bool drawInRange = false;  // the draw is made only when the range holds
    int32_t request = -1;      // the row requests this state instead of giving a word
};

// Hands first: 0 (stop), or a word that ends the hook at once; `go` says whether to go on.
uint32_t CheckHands(Hands h, const CharaData& own, const CharaStatus& s, bool& go)
{
    // Starts as a refusal, so each return inside the switch ends the hook, whether it gives 0 or
    // the B button. Only a case that breaks out reaches the line that lets the row go on.
    go = false;
    const bool weapon = own.heldArms != nullptr;
    const bool carrying = s.carried != -1;
    switch (h) {
    case Hands::kAny: break;
    case Hands::kFree:
        if (weapon || carrying) return 0;
        break;
    // Carrying is looked at before the weapon, so a body with both gives B here, while kFree gives
    // 0 for either one.
    case Hands::kFree16:
        if (carrying) return kB;
        if (weapon) return 0;
        break;
    case Hands::kCarry16:
        if (carrying) return kB;
        break;
    // Looks at the weapon alone; a carried body does not stop these rows.
    case Hands::kNoWeapon:
        if (weapon) return 0;
        break;
    }
    go = true;
    return 0;
}

bool RangeHolds(const Row& r, const CharaStatus& s, const CharaStatus& t)
{
    switch (r.range) {
    case Range::kNone: return true;
    case Range::kFront: return Front(s, t, r.a, r.b);
    case Range::kWithin: return Within(s, t, r.a);
    case Range::kWithinMirrored: return WithinMirrored(s, t, r.a);
    }
    // Reached only by a value outside the enum, which then counts as out of range.
    return false;
}

// Goes from the cheapest refusals to the draw: hands, own state, depth band, then the target's
// defence and state. A refusal in any of these returns before CPUDraw, so moving a test across the
// draw would change on which frames a draw is made.
uint32_t RunRow(const Row& r, Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    bool go = false;
    const uint32_t early = CheckHands(r.hands, own, s, go);
    // The early word may be the B button and not just 0, so it has to be passed on.
    if (!go) return early;
    if (r.ownState >= 0 && s.state != r.ownState) return 0;
    if (r.band && !DepthIn(s, t, r.bandLo, r.bandHi)) return 0;
    if (r.defence == Defence::kOpen && t.defenceMode != 0) return 0;
    if (r.defence == Defence::kOpenOrLying && t.defenceMode != 0 && t.defenceMode != 2) return 0;
    if (r.foeState >= 0 && t.state != r.foeState) return 0;
    if (r.foeNotReeling && HitStun(t.state)) return 0;
    // Worked out ahead of the draw because drawInRange depends on it, but it does not refuse the
    // row until the draw has been made.
    const bool inRange = RangeHolds(r, s, t);
    bool fired = true;
    // Three cases: a row without a draw stays fired; a row with a draw makes it, in range or not,
    // unless drawInRange holds it back; a held-back row counts as not fired.
    if (r.fires != Fires::kNoDraw && (!r.drawInRange || inRange)) {
        const int v = CPUDraw(r.drawN);
        fired = r.fires == Fires::kOnZero ? v == 0 : v != 0;
    } else if (r.fires != Fires::kNoDraw) {
        fired = false;
    }
    if (!fired || !inRange) return 0;
    // A request is written only after each test has passed, and it wins over word and fwd, which
    // are not read for such a row.
    if (r.request >= 0) {
        *req = r.request;
        return 0;
    }
    return r.word | (r.fwd ? Fwd(s) : 0u);
}

// A row as a hook of the table.
template <const Row& R>
uint32_t RowHook(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    // The row is a template argument, so each row gets a function of its own that fits the plain
    // Fn pointer. That needs rows with static storage, as the constants below have.
    return RunRow(R, self, req, own, records);
}

// Sets the fields that nearly every row differs in and leaves the rest at their defaults. The
// helpers after it each take a copy, change their own field or fields and return it, so they nest
// in any order inside a constant expression.
constexpr Row Std(Hands h, Range range, float a, float b, uint32_t word, int n, Fires f)
{
    Row r;
    r.hands = h;
    r.range = range;
    r.a = a;
    r.b = b;
    r.word = word;
    r.drawN = n;
    r.fires = f;
    return r;
}
constexpr Row With(Row r, float lo, float hi)
{
    r.bandLo = lo;
    r.bandHi = hi;
    return r;
}
constexpr Row NoBand(Row r)
{
    r.band = false;
    return r;
}
constexpr Row Defend(Row r, Defence d)
{
    r.defence = d;
    return r;
}
constexpr Row OwnState(Row r, int32_t state)
{
    r.ownState = state;
    return r;
}
constexpr Row FoeState(Row r, int32_t state)
{
    r.foeState = state;
    return r;
}
constexpr Row Forward(Row r)
{
    r.fwd = true;
    return r;
}
// Turns the row from giving a button word into asking for a state; the word handed to Std no
// longer matters.
constexpr Row Ask(Row r, int32_t state)
{
    r.request = state;
    return r;
}
constexpr Row NotReeling(Row r)
{
    r.foeNotReeling = true;
    return r;
}
constexpr Row DrawInRange(Row r)
{
    r.drawInRange = true;
    return r;
}

constexpr Fires kZero = Fires::kOnZero;
constexpr Fires kNonZero = Fires::kOnNonZero;
constexpr Fires kNone = Fires::kNoDraw;
constexpr Range kFront = Range::kFront;
constexpr Range kWithin = Range::kWithin;
constexpr Range kMirrored = Range::kWithinMirrored;
constexpr Range kAnywhere = Range::kNone;
constexpr Hands kAnyHands = Hands::kAny;
constexpr Hands kFree = Hands::kFree;
constexpr Hands kFree16 = Hands::kFree16;
constexpr Hands kCarry16 = Hands::kCarry16;
constexpr Hands kNoWeapon = Hands::kNoWeapon;
constexpr Defence kOpenOrLying = Defence::kOpenOrLying;
constexpr Defence kAnyDefence = Defence::kAny;

// The rows, by character and hook.
constexpr Row kTavra13 = Std(kAnyHands, kFront, 0, 100, kB, 2, kNonZero);
constexpr Row kDolwenAny = Std(kFree, kAnywhere, 0, 0, kA, 8, kZero);  // Dolwen's other states, and hook 12
constexpr Row kDolwen13 = Std(kAnyHands, kFront, 0, 80, kB, 8, kZero);
// Facing left at x 300, the target must stand above 192 and at most 315. A zero draw then gives A
// together with left.
constexpr Row kBrameOther = Forward(Std(kFree, kFront, -15, 108, kA, 4, kZero));
constexpr Row kGlorva11 = OwnState(Std(kFree, kFront, -15, 110, kA, 4, kZero), kStateRun);
constexpr Row kGlorva12 = Defend(With(Std(kFree, kWithin, 90, 0, kA, 4, kZero), -36, 35), kOpenOrLying);
constexpr Row kOstravy13 = Std(kAnyHands, kFront, -73, 100, kA, 2, kNonZero);
// Carrying gives B at once, and a held weapon does not block the row. With no draw, an open target
// in band and range gives A each time the hook runs.
constexpr Row kOrvisca12 = Std(kCarry16, kFront, -110, 130, kA, 0, kNone);
constexpr Row kOrvisca13 = Std(kAnyHands, kFront, -40, 110, kA, 2, kNonZero);
constexpr Row kKessa11 = NotReeling(Std(kFree, kWithin, 90, 0, kB, 32, kZero));
constexpr Row kQyv13 = Std(kAnyHands, kFront, 0, 240, kA, 2, kNonZero);
constexpr Row kDelvra11 = Forward(Std(kFree, kFront, -10, 120, kA, 4, kZero));
// At x 300 facing right, this asks for state 64 against an open target from 390 up to 1300, within
// 14 in depth, when the draw is not zero.
constexpr Row kGoska15 = Ask(With(Std(kNoWeapon, kFront, 90, 1000, 0, 2, kNonZero), -14, 14), 64);
constexpr Row kLisrecOther = Std(kFree, kAnywhere, 0, 0, kA, 4, kZero);
constexpr Row kLisrec12 = Std(kFree, kWithin, 40, 0, kA, 0, kNone);
constexpr Row kBrol12 = Std(kFree16, kFront, -110, 130, kA, 0, kNone);
// The defence test is lifted because the target's state already does the choosing: just the second
// stun state passes, at any distance inside the depth band.
constexpr Row kTarnwisp11 = Forward(FoeState(Defend(Std(kFree, kAnywhere, 0, 0, kA, 4, kZero), kAnyDefence), kStateHitStun2));
constexpr Row kTarnwisp12 = Std(kFree, kFront, -15, 82, kA, 4, kZero);
constexpr Row kFend11 = Forward(Std(kFree, kFront, -15, 90, kA, 4, kZero));
constexpr Row kFend13 = Std(kAnyHands, kMirrored, 100, 0, kA, 2, kNonZero);
constexpr Row kVathe15 = Ask(Std(kNoWeapon, kFront, 90, 158, 0, 2, kNonZero), 64);
constexpr Row kHelwy12 = Std(kFree, kAnywhere, 0, 0, kA, 12, kZero);
constexpr Row kOru11 = Forward(FoeState(Defend(Std(kFree, kAnywhere, 0, 0, kA, 2, kZero), kAnyDefence), kStateHitStun2));
constexpr Row kBexalm11 = Std(kFree, kFront, -15, 110, kA, 4, kZero);
// Vandle11 puts a specialMode test in front of this row. Selquode's row holds the same values but
// goes into the table without such a gate.
constexpr Row kVandle11 = Forward(OwnState(Std(kFree, kFront, -70, 150, kA, 4, kZero), kStateRun));
constexpr Row kQel13 = With(Std(kAnyHands, kFront, 0, 200, kB, 2, kNonZero), -10, 49);
constexpr Row kPerdoOther = With(Std(kFree, kFront, -15, 180, kA, 16, kZero), -20, 19);
constexpr Row kPerdo12 = Defend(With(Std(kFree, kFront, -15, 180, kA, 24, kZero), -20, 19), kOpenOrLying);
constexpr Row kSelquode11 = Forward(OwnState(Std(kFree, kFront, -70, 150, kA, 4, kZero), kStateRun));
constexpr Row kSelquode12 = Std(kFree, kWithin, 40, 0, kA, 2, kZero);
constexpr Row kGhelvane15 = Ask(Std(kAnyHands, kFront, 0, 310, 0, 80, kZero), 64);
// The only row that holds its draw back until the target is in range. It shares the 90 range and
// the draw of 32 with kKessa11, but asks for state 64 instead of giving B and accepts any defence
// mode.
constexpr Row kPlimet11 = Ask(DrawInRange(NotReeling(Defend(Std(kFree, kWithin, 90, 0, 0, 32, kZero), kAnyDefence))), 64);
constexpr Row kGresh13 = Std(kAnyHands, kFront, 0, 310, kB, 2, kNonZero);
constexpr Row kOskel11 = Std(kFree, kFront, -35, 140, kA, 4, kZero);
constexpr Row kUvo12 = Defend(With(Std(kFree, kFront, -15, 50, kA, 3, kZero), -21, 20), kOpenOrLying);

// ---- The characters' own code ----

// A target knocked flying by the own body: the air chase.
uint32_t FlyingChase(Self& self, const CharaData& own, const CharaData* records, uint32_t word, bool grounded)
{
    const auto [s, t] = self.Pair(own, records);
    // Two of the three callers refuse to start from the air; Tavra14 passes false and may.
    if (grounded && s.airborne != 0) return 0;
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    if (t.state != kStateBlownAway) return 0;
    // The cast puts both sides of the later compare on unsigned 16-bit values: a team of -1
    // becomes 65535.
    const uint16_t team = static_cast<uint16_t>(own.param.team);
    const CharaData& foe = records[self.target];
    const int foeTeam = foe.param.team;
    // The target must last have been hit by the own team. Its team number is checked here because
    // it indexes hitTeamFlags next, and that array is indexed by team and not by body.
    if (t.lastAttackerTeam != team || foeTeam < 0 || foeTeam >= kBodies) return 0;
    return s.hitTeamFlags[foeTeam] != 0 ? word : 0;
}

uint32_t Tavra14(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    return FlyingChase(self, own, records, kA | kDown, false);
}
uint32_t Goska14(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    return FlyingChase(self, own, records, kA | kUp, true);
}
uint32_t Morvesh14(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    return FlyingChase(self, own, records, kA | kDown, true);
}

// A long beam or charge in state 15: hold on while the target stands ahead, else draw.
uint32_t Dolwen11(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    // Outside the attack state the shared row decides, and it tests the hands once more by itself.
    if (s.state != kStateAttackA3) return RunRow(kDolwenAny, self, req, own, records);
    // A target ahead and closer than 95 ends the input at once, without a draw.
    if (StrictlyFront(s, t, 95.0f)) return 0;
    const int r = CPUDraw(240);
    // A zero lets go of the button; any other result gives A, with a turn when the target is
    // behind. Facing right at x 300 with the target at 250, the word is A and left.
    return r == 0 ? 0 : kA | TurnBit(s, t);
}
// Corlap's hook 12 uses this function too, so a change to the Dolwen row reaches both characters.
uint32_t Dolwen12(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    return RunRow(kDolwenAny, self, req, own, records);
}

uint32_t Pemra15(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    if (own.heldArms != nullptr) return 0;
    const auto [s, t] = self.Pair(own, records);
    const int d1 = CPUDraw(110);
    const int d2 = CPUDraw(110);
    // The wanted distance is drawn afresh each time and needs both draws first: results of 30 and
    // 50 ask for at least 180 in x. Depth does not count.
    const float d = static_cast<float>(100 + d1 + d2);
    // The third draw is made only once the target is far enough away, and a zero then asks for
    // state 64.
    if (d <= std::fabs(s.x - t.x)) {
        const int r = CPUDraw(6);
        if (r == 0) *req = 64;
    }
    return 0;
}

// The common weapon slot with the doll thrown at once, a slower drink and a longer reach.
uint32_t PemraUseWeapon(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const ArmsDataClass* weapon = own.heldArms;
    if (weapon == nullptr) return 0;
    const auto [s, t] = self.Pair(own, records);
    if (s.carried != -1) return kB;
    // A charged wand gives A without looking at the target. An uncharged one falls through to the
    // strike tests below, as does a weapon whose cast gives null.
    if (weapon->kind == ArmsList::kWand) {
        const auto* wand = dynamic_cast<const OharaiClass*>(weapon);
        if (wand != nullptr && wand->charged != 0) return kA;
    } else if (weapon->kind == ArmsList::kDrink) {
        const auto* drink = dynamic_cast<const DrinkClass*>(weapon);
        // A drink with nothing left makes no draw. After a non-zero draw a full one is not
        // finished either: it goes on to the strike tests like any other weapon.
        if (drink != nullptr && drink->amount > 0) {
            const int r = CPUDraw(20);
            if (r == 0) return kA;
        }
    }
    // Comes ahead of the target tests, so the doll goes out whatever the depth, distance or
    // defence.
    if (weapon->kind == ArmsList::kDoll) return kB;
    if (!StandardBand(s, t)) return 0;
    // A target lying down has its own branch because the next test would refuse its defence mode.
    // It wants closeness within 36 and ignores the weapon's box.
    if (t.state == kStateDown && t.defenceMode == 2) {
        if (!(s.x - 36.0f <= t.x && t.x < s.x + 36.0f)) return 0;
        const int r = CPUDraw(8);
        return r == 0 ? kA : 0;
    }
    if (t.defenceMode != 0) return 0;
    const float left = static_cast<float>(weapon->heldBox.left);
    const float right = static_cast<float>(weapon->heldBox.right);
    // The box is mirrored for a body facing right. With left -40 and right 10, facing right
    // reaches from 18 behind to just under 64 ahead; facing left gives the same span the other way
    // round.
    const bool reach = s.facing != 0 ? (s.x - (right + 8.0f) <= t.x && t.x < s.x - 1.6f * left)
                                     : (s.x + 1.6f * left < t.x && t.x <= s.x + right + 8.0f);
    // The draw turns round for a reeling target: there a zero holds back, while against a standing
    // one a zero is needed to go on.
    if (HitStun(t.state)) {
        const int r = CPUDraw(5);
        if (r == 0) return 0;
    } else {
        const int r = CPUDraw(6);
        if (r != 0) return 0;
    }
    const int throwIt = CPUDraw(6);
    // Non-zero chooses the strike, which needs the weapon's reach. Zero chooses B, which needs the
    // target strictly ahead but at any distance.
    if (throwIt != 0) return reach ? kA : 0;
    const bool ahead = s.facing != 0 ? t.x > s.x : t.x < s.x;
    return ahead ? kB : 0;
}

uint32_t Brame11(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    if (s.state != kStateAttackA3) return RunRow(kBrameOther, self, req, own, records);
    if (Behind(s, t)) return 0;
    // A target ahead by less than 88, not level and not in the second stun state, must first pass
    // a draw with a zero. Facing right at x 300, a target at 350 takes this draw, while one at 388
    // goes straight to the last one.
    if (!(AheadBy(s, t, 88.0f) || t.x == s.x) && t.state != kStateHitStun2) {
        const int r = CPUDraw(3);
        if (r != 0) return 0;
    }
    const int r = CPUDraw(240);
    // Reversed against the usual rule: zero ends the input and any other result keeps A down.
    return r == 0 ? 0 : kA;
}

// The common strike with its far range stretched (or its near range) while running.
uint32_t RunningReach(Self& self, int32_t* req, const CharaData& own, const CharaData* records, bool far, float extra)
{
    const auto [s, t] = self.Pair(own, records);
    // The stretched ranges count only while running; in other states the base strike runs with its
    // own tests and draws.
    if (s.state != kStateRun) return self.BaseAttack(req, own, records);
    if (own.heldArms != nullptr) return 0;
    if (s.carried != -1) return kB;
    if (!StandardBand(s, t)) return 0;
    // Lying targets are settled here because their defence mode would be refused just below.
    // Within 36, non-zero gives A and zero gives B.
    if (t.state == kStateDown && t.defenceMode == 2) {
        if (!(s.x - 36.0f <= t.x && t.x < s.x + 36.0f)) return 0;
        const int r = CPUDraw(2);
        return r != 0 ? kA : kB;
    }
    if (t.defenceMode != 0) return 0;
    // Only one of the two ends grows. For Brame the far end becomes 65 + 168 = 233 and the near
    // end stays 55; for Wiss the near end becomes 55 + 64 = 119 and the far end stays 65.
    const float nearEnd = far ? 55.0f : 55.0f + extra;
    const float farEnd = far ? 65.0f + extra : 65.0f;
    const bool nearRange = Front(s, t, 2.0f, nearEnd);
    const bool farRange = Front(s, t, 40.0f, farEnd);
    if (HitStun(t.state)) {
        const int r = CPUDraw(4);
        if (r == 0) return 0;
    } else {
        const int r = CPUDraw(8);
        if (r != 0) return 0;
    }
    // Where both ranges hold, the ratings choose, with a tie going to A. For Brame the overlap
    // runs from 40 to 55. For Wiss the whole far range lies inside the near one, so the lone far
    // case below cannot arise there.
    if (nearRange && farRange)
        return own.param.ratings[kRatingPress] >= own.param.ratings[kRatingAttack] ? kA : kB;
    if (nearRange) return kA;
    if (farRange) return kB;
    return 0;
}
uint32_t BrameAttack(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    return RunningReach(self, req, own, records, true, 168.0f);
}
uint32_t WissAttack(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    return RunningReach(self, req, own, records, false, 64.0f);
}

uint32_t Pirena11(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    // Kept across both blocks: a word found in the wider band can survive into the second half,
    // where the front range may set it to A as well.
    uint32_t word = 0;
    const int foe = self.target;
    if (DepthIn(s, t, -23.0f, 22.0f) && t.lastAttackerTeam == static_cast<uint16_t>(own.param.team) &&
        s.guardHitTeamFlags[foe] != 0) {
        word = s.x + 80.0f <= t.x && t.x < s.x + 1000.0f ? kA : 0u;
        const int r = CPUDraw(12);
        if (r != 0) word = 0;
    }
    // The first band is wider than this one. At a dz of 20 the word from the first block is
    // returned as it is, while at 10 it must also pass the defence test and the draw of 4.
    if (!StandardBand(s, t)) return word;
    if (t.defenceMode != 0) return 0;
    if (Front(s, t, -15.0f, 75.0f)) word = kA;
    const int r = CPUDraw(4);
    return r == 0 ? word : 0;
}

uint32_t Pirena12(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    if (!StandardBand(s, t)) return 0;
    if (t.defenceMode == 0) {
        const uint32_t word = Front(s, t, -15.0f, 75.0f) ? kA : 0u;
        const int unused = CPUDraw(2);  // made and not used
        (void)unused;
        // An open target in front gives A whatever the draw said. The rest of the hook serves
        // targets out of that range or with a defence mode set.
        if (word == kA) return kA;
    }
    if (HitStun(t.state)) return 0;
    if (Within(s, t, 90.0f)) {
        const int r = CPUDraw(16);
        return r == 0 ? kJump : 0;
    }
    return 0;
}

uint32_t Lorquenta15(Self&, int32_t* req, const CharaData& own, const CharaData*)
{
    if (own.heldArms != nullptr) return 0;
    // The target plays no part here: with empty hands the draw alone asks for the state.
    const int r = CPUDraw(60);
    if (r == 0) *req = 64;
    return 0;
}

uint32_t Lorquenta18(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    const int a = CPUDraw(80);
    if (a == 0) return kA;
    // Made only when the first draw was not zero, so A is tried ahead of B and the two never come
    // together. The hands are not looked at.
    const int b = CPUDraw(40);
    if (b == 0) return kB;
    if (DepthIn(s, t, -16.0f, 16.0f)) {
        const int unused = CPUDraw(2);  // made and not used
        (void)unused;
    }
    return 0;
}

uint32_t Imbral12(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    if (!DepthIn(s, t, -36.0f, 35.0f)) return 0;
    if (t.defenceMode != 0 && t.defenceMode != 2) return 0;
    const int r = CPUDraw(4);
    if (r != 0) return 0;
    // The first draw decides whether to strike and the second with which button: zero gives A, the
    // rest B. There is no test on x, so depth and defence alone limit it.
    const int which = CPUDraw(4);
    return which != 0 ? kB : kA;
}

uint32_t PomeltUseWeapon(Self&, int32_t*, const CharaData& own, const CharaData*)
{
    if (own.heldArms == nullptr) return 0;
    // Gives B without looking at the target; the draw is made only while a weapon is held.
    const int r = CPUDraw(24);
    return r == 0 ? kB : 0;
}

uint32_t PomeltStruggle(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    // The extra draw belongs to frame 0 of the down state. On later frames, or when it is not
    // zero, the base struggle decides.
    if (own.status.state == kStateDown && own.status.stateFrame == 0) {
        const int r = CPUDraw(3);
        if (r == 0) return kA;
    }
    return self.BaseStruggle(req, own, records);
}

uint32_t Wiss17(Self& self, int32_t*, const CharaData& own, const CharaData*)
{
    const CharaStatus& s = own.status;
    uint32_t word = 0;
    // Steers to the target point with a dead zone of 2 in x and 17 in z, which stops the body from
    // swinging to and fro across it. From x 300, a point at 301 gives no bit and one at 303 gives
    // right.
    if (s.x + 2.0f < self.targetPoint[0])
        word |= kRight;
    else if (s.x - 2.0f > self.targetPoint[0])
        word |= kLeft;
    if (s.z + 17.0f < self.targetPoint[2])
        word |= kDown;
    else if (s.z - 17.0f > self.targetPoint[2])
        word |= kUp;
    return word;
}

uint32_t Lisrec11(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    if (s.state != kStateAttackA3) return RunRow(kLisrecOther, self, req, own, records);
    uint32_t turn = 0;
    // Past frame 25 just a target at least 300 ahead keeps the input going; one behind fails that
    // test as well, so turning happens up to frame 25 only. Until then a target ahead but nearer
    // than 90 ends the input.
    if (s.stateFrame > 25) {
        if (!AheadBy(s, t, 300.0f)) return 0;
    } else if (Behind(s, t)) {
        turn = TurnBit(s, t);
    } else if (!AheadBy(s, t, 90.0f)) {
        return 0;
    }
    const int r = CPUDraw(160);
    return r == 0 ? 0 : kA | turn | TurnBit(s, t);
}

// The distance test of a state request: d against a multiple of c.
uint32_t Brol15(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    if (own.heldArms != nullptr) return 0;
    const auto [s, t] = self.Pair(own, records);
    const Distance m = Measure(s, t);
    // The limit shrinks as the depth share of the distance grows. With dx 100 and dz 50, d is
    // 111.8 against 120 * 0.878 = 105.3, so the draw is made; with the same d in x alone the limit
    // is 120 and it is not.
    if (m.d >= std::fabs(120.0f * m.c)) {
        const int r = CPUDraw(40);
        if (r == 0) *req = 64;
    }
    return 0;
}

uint32_t Brol17(Self&, int32_t*, const CharaData& own, const CharaData*)
{
    uint16_t history[kInputHistorySize];
    own.GetInputHistory(history);
    // B is left out when entry 1 of the own input history already has it. The directions below are
    // added either way.
    uint32_t word = (history[1] & kB) == 0 ? kB : 0u;
    // Vertical and horizontal are drawn apart, and both draws are always made: 1 and 2 pick a side
    // and 0 adds nothing, so diagonals can come out.
    const int v = CPUDraw(3);
    if (v == 1) word |= kUp;
    if (v == 2) word |= kDown;
    const int h = CPUDraw(3);
    if (h == 1) word |= kLeft;
    if (h == 2) word |= kRight;
    return word;
}

// Hold a long move while the target stands close ahead; now and then steer it and strike.
uint32_t SteerOrStrike(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    const int r = CPUDraw(240);
    if (r == 0) return 0;
    // The steering word comes from the base movement and A is joined to it. The request pointer is
    // handed on, so the movement may also ask for a state.
    return self.MoveToTarget(req, own, records) | kA;
}

uint32_t Brol18(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    // A target ahead and nearer than 95 ends the input before any draw; otherwise the body is
    // steered with A held.
    if (StrictlyFront(s, t, 95.0f)) return 0;
    return SteerOrStrike(self, req, own, records);
}

uint32_t Quantrel15(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    const Distance m = Measure(s, t);
    if (own.heldArms != nullptr) {
        // While a weapon is held, a statusTimer above 40 stops the hook before any draw.
        if (own.heldArms->statusTimer > 40) return 0;
        // Armed, the target must be far; empty-handed, it must be near. At equal depth the limits
        // are 200 and more against 180 and less.
        if (m.d >= std::fabs(200.0f * m.c)) {
            const int r = CPUDraw(24);
            if (r == 0) *req = 64;
        }
    } else if (m.d <= std::fabs(180.0f * m.c)) {
        const int r = CPUDraw(70);
        if (r == 0) *req = 64;
    }
    return 0;
}

uint32_t Druvesk15(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    if (own.heldArms != nullptr) return 0;
    const auto [s, t] = self.Pair(own, records);
    const Distance m = Measure(s, t);
    // A ring with both ends included, scaled by the same cosine. With dx 200 and dz 100, d is
    // about 223.6 and the ring runs from about 184 to 298, so the draw is made.
    if (std::fabs(210.0f * m.c) <= m.d && m.d <= std::fabs(340.0f * m.c)) {
        const int r = CPUDraw(50);
        if (r == 0) *req = 64;
    }
    return 0;
}

uint32_t Corlap11(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    if (s.state == kStateAttackA3) {
        // Here a close target ahead does not simply end the input: a zero draw gives A and B
        // together.
        if (StrictlyFront(s, t, 95.0f)) {
            const int r = CPUDraw(4);
            return r == 0 ? kA | kB : 0;
        }
        return SteerOrStrike(self, req, own, records);
    }
    if (!StandardBand(s, t)) return 0;
    // A target with a defence mode set is refused only during the first 40 frames of the own
    // state, 0 to 39.
    if (t.defenceMode != 0 && s.stateFrame < 40) return 0;
    const int r = CPUDraw(8);
    return r == 0 ? kA : 0;
}

// Berolt's striking states reset the cooldown.
bool Striking(int32_t state)
{
    switch (state) {
    case kStateAttackA:
    case kStateRunAttackA:
    case kStateAttackA2:
    case kStateAirAttackA:
    case kStateSwing:
    case kStateSwingAir:
    case kStateHeavySwing:
    // This is the state that Berolt11 asks for, so once the body is in it the wait starts over.
    case 58: return true;
    default: return false;
    }
}

uint32_t Berolt11(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    // Valid because this function sits in Berolt's table row alone and NewMeleeTacticCPU makes a
    // BeroltCPU for that id. An object of another class with that id would make the cast
    // undefined.
    const auto& berolt = static_cast<const BeroltCPU&>(self);
    // State 60 skips both the wait and the ground test. From any other state the cooldown must
    // have reached 120; a striking frame leaves it at 1, so that takes 119 more updates.
    if (s.state != 60 && (berolt.cooldown < 120 || s.airborne != 0)) return 0;
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    if (!StandardBand(s, t)) return 0;
    const int r = CPUDraw(4);
    // The draw comes before the range, so it is made out of range too. The hook gives no button,
    // just the request.
    if (r == 0 && Front(s, t, 10.0f, 340.0f)) *req = 58;
    return 0;
}

uint32_t Berolt15(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    if (own.heldArms != nullptr) return 0;
    const auto [s, t] = self.Pair(own, records);
    const Distance m = Measure(s, t);
    if (!(m.d >= std::fabs(63.0f * m.c))) return 0;
    // A target at the same x counts as ahead, unlike in StrictlyFront.
    const bool aheadOrLevel = s.facing != 0 ? t.x >= s.x : t.x <= s.x;
    if (!aheadOrLevel) return 0;
    const int r = CPUDraw(80);
    if (r == 0) *req = 64;
    return 0;
}

uint32_t Berolt17(Self& self, int32_t*, const CharaData& own, const CharaData*)
{
    const CharaStatus& s = own.status;
    if (s.stateFrame >= 61) return 0;
    // Means near the target point or already past it. With the point at x 400, this holds above
    // 370 when facing right and below 430 when facing left.
    const bool close = s.facing != 0 ? self.targetPoint[0] - 30.0f < s.x : self.targetPoint[0] + 30.0f > s.x;
    return close || s.z > 275.0f ? kA : 0u;
}

uint32_t Berolt18(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    const int16_t team = own.param.team;
    // Checks each body of another team, not just the target. One close to the own body, or close
    // to the reference point, ends the input; the limits themselves are outside. Index 1 of the
    // reference point is compared with z.
    for (int i = 0; i < kBodies; ++i) {
        if (records[i].param.team == team) continue;
        const CharaStatus& o = records[i].status;
        if (std::fabs(o.x - s.x) < 128.0f && std::fabs(o.z - s.z) < 32.0f) return 0;
        if (std::fabs(o.x - self.referencePoint[0]) < 21.0f && std::fabs(o.z - self.referencePoint[1]) < 12.0f) return 0;
    }
    // B always comes with one horizontal and one vertical bit, pointing from the reference point
    // to the target. Equal values fall to left and up.
    uint32_t word = kB;
    word |= t.x > self.referencePoint[0] ? kRight : kLeft;
    word |= t.z > self.referencePoint[1] ? kDown : kUp;
    return word;
}

uint32_t Berolt20(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    // Used for the request it writes; its return value is 0 on each path. The request becomes a
    // button and is set back to -1, so no state is asked for. This relies on *req not holding 58
    // or 64 on entry.
    Berolt11(self, req, own, records);
    if (*req == 58) {
        *req = -1;
        return kA;
    }
    Berolt15(self, req, own, records);
    if (*req == 64) {
        *req = -1;
        return kB;
    }
    // Reached when neither trial produced a request, after both have had the chance to make their
    // draws.
    return self.MoveToTarget(req, own, records);
}

uint32_t Dentra16(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    if (own.heldArms != nullptr) return 0;
    const auto [s, t] = self.Pair(own, records);
    // Made whatever the target does, so state 63 can be asked for at any distance.
    const int a = CPUDraw(160);
    if (a == 0) *req = 63;
    // A second chance for an open target whose z is smaller by at least 36. Its draw is made
    // before the front range is tested.
    if (DepthIn(s, t, -1000.0f, -36.0f) && t.defenceMode == 0) {
        const int b = CPUDraw(6);
        if (b == 0 && Front(s, t, 60.0f, 120.0f)) *req = 63;
    }
    return 0;
}

uint32_t Helwy11(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    if (s.state == kStateAttackA3) {
        // Gives no input while the target is ahead and nearer than 75; otherwise A is held until a
        // zero comes up.
        if (StrictlyFront(s, t, 75.0f)) return 0;
        const int r = CPUDraw(60);
        return r == 0 ? 0 : kA | TurnBit(s, t);
    }
    if (!StandardBand(s, t) || t.defenceMode != 0) return 0;
    // A target in the second stun state and close in front is followed up at once, without a draw.
    // Others need a zero but no range in x.
    if (t.state == kStateHitStun2 && Front(s, t, -15.0f, 70.0f)) return kA | Fwd(s);
    const int r = CPUDraw(12);
    return r == 0 ? kA : 0;
}

uint32_t Helwy15(Self&, int32_t* req, const CharaData& own, const CharaData*)
{
    if (own.heldArms != nullptr) return 0;
    // Below a gauge of 32 no draw is made at all.
    if (own.status.gauge >= 32) {
        const int r = CPUDraw(40);
        if (r == 0) *req = 64;
    }
    return 0;
}

uint32_t Nuvene15(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    if (own.heldArms != nullptr) return 0;
    const auto [s, t] = self.Pair(own, records);
    // Being true skips the draw of 180 below. It is set for a target level in depth that is
    // defended, or when the draw of 2 gives zero; distance in x does not set it.
    bool close = false;  // step 6
    if (DepthIn(s, t, -16.0f, 16.0f)) {
        if (t.defenceMode != 0) {
            close = true;
        } else {
            const bool flag = Front(s, t, 90.0f, 1000.0f);
            const int r = CPUDraw(2);
            if (r == 0) {
                // Non-zero with the target 90 to 1000 ahead asks for state 64 and leaves. Non-zero
                // without that range changes nothing and goes on to the draw of 180.
                close = true;
            } else if (flag) {
                *req = 64;
                return 0;
            }
        }
    }
    if (!close) {
        const int r = CPUDraw(180);
        if (r == 0) {
            *req = 64;
            return 0;
        }
    }
    if (!StandardBand(s, t) || HitStun(t.state)) return 0;
    if (Within(s, t, 90.0f)) {
        const int r = CPUDraw(16);
        // The one path here that gives a button and a request together.
        if (r == 0) {
            *req = 64;
            return kB;
        }
    }
    return 0;
}

uint32_t Nuvene17(Self&, int32_t*, const CharaData&, const CharaData*)
{
    const int r = CPUDraw(3);
    return r == 1 ? kLeft : r == 2 ? kRight : 0u;
}

uint32_t Nuvene18(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    // Backs off from a target ahead and nearer than 140. One behind or level gives no input.
    return StrictlyFront(s, t, 140.0f) ? Away(s) : 0u;
}

uint32_t Vandle11(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    if (own.status.specialMode != 1) return 0;
    return RunRow(kVandle11, self, req, own, records);
}

uint32_t VandleAttack(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    // The base strike runs first with its own draws, and its word is then corrected: A against a
    // target lying within 36 becomes B. Other words pass unchanged.
    const uint32_t word = self.BaseAttack(req, own, records);
    const auto [s, t] = self.Pair(own, records);
    if ((word & kA) != 0 && StandardBand(s, t) && t.state == kStateDown && t.defenceMode == 2 &&
        s.x - 36.0f <= t.x && t.x < s.x + 36.0f)
        return kB;
    return word;
}

uint32_t Qel17(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    if (own.status.state != 58) return 0;
    // A reference body outside 0 to 3 falls back to body 0, so the index stays inside the records.
    const int ref = self.referenceBody >= 0 && self.referenceBody < kBodies ? self.referenceBody : 0;
    const CharaData& body = records[ref];
    const int32_t r = body.param.ratings[kRatingRecovery];
    const int16_t count = body.status.downExtra;     // the recovery count
    if (count >= 1 && count <= 5) return 0;
    const int32_t timer = body.status.recoverCount;  // the recovery timer
    // B comes when fewer than 10 counts remain. With a rating of 3 the total is 24 * 3 + 36 = 108:
    // a timer of 99 leaves 9 and gives B, while 98 leaves 10 and does not.
    return 24 * r + 36 - timer < 10 ? kB : 0u;
}

// The entry has to exist although it gives nothing: without it the common pick-up of the base
// class would run.
uint32_t PerdoPickUp(Self&, int32_t*, const CharaData&, const CharaData*) { return 0; }

uint32_t Perdo11(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    // This band is wider than the one of the row below, and the x test ignores the facing. It
    // comes first so that a target in the second stun state always gets the request, with the draw
    // choosing just the button sent along.
    if (DepthIn(s, t, -26.0f, 25.0f) && t.state == kStateHitStun2 && s.x - 70.0f <= t.x && t.x < s.x + 70.0f) {
        *req = 58;
        const int r = CPUDraw(3);
        return r == 0 ? kB : r == 1 ? kA : kJump;
    }
    return RunRow(kPerdoOther, self, req, own, records);
}

uint32_t Harst12(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    // Works only inside the airborne B attack. The target must also be within 14 in height, both
    // ends included.
    if (s.state != kStateAirAttackB) return 0;
    if (!DepthIn(s, t, -36.0f, 35.0f)) return 0;
    if (t.defenceMode != 0 && t.defenceMode != 2) return 0;
    const float dy = t.y - s.y;
    if (!(-14.0f <= dy && dy <= 14.0f)) return 0;
    const int r = CPUDraw(4);
    return r == 0 ? kB : 0;
}

uint32_t Pinlow11(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    const ArmsList* list = ArmsList::GetInstance();
    const int count = list->Count();
    if (count == 0) return 0;
    for (int n = 0; n <= count; ++n) {
        const ArmsDataClass* o = list->GetAt(n);
        // An object of this kind owned by the own team ends the hook before any draw.
        if (o != nullptr && o->kind == 100 && o->subKind == 101 && o->owner == static_cast<uint16_t>(own.param.team))
            return 0;
    }
    uint32_t word = 0;
    if (DepthIn(s, t, -36.0f, 34.0f)) {
        if (t.defenceMode != 0) return 0;
        word = WithinMirrored(s, t, 100.0f) ? kA | Fwd(s) : 0u;
        const int r = CPUDraw(5);
        // Non-zero returns the word at once. A zero goes on, and a target outside the standard
        // band still gets the word found so far; at a dz of 30 both results therefore give the
        // same.
        if (r != 0) return word;
    }
    if (!StandardBand(s, t)) return word;
    if (t.defenceMode != 0) return 0;
    const bool behindClose = s.facing != 0 ? (s.x - 1000.0f <= t.x && t.x < s.x) : (s.x < t.x && t.x <= s.x + 1000.0f);
    // For a target behind by up to 1000 the word holds the facing's own direction, not a turn
    // towards the target.
    if (behindClose) word = kA | Fwd(s);
    const int unused = CPUDraw(30);  // made and not used
    (void)unused;
    return word;
}

uint32_t Morvesh15(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    if (own.heldArms != nullptr) return 0;
    const auto [s, t] = self.Pair(own, records);
    const Distance m = Measure(s, t);
    // The same scaled distance test as Brol15, with a nearer limit and a rarer request.
    if (m.d >= std::fabs(92.0f * m.c)) {
        const int r = CPUDraw(70);
        if (r == 0) *req = 64;
    }
    return 0;
}

uint32_t Gresh12(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (s.carried != -1) return kB;
    if (!StandardBand(s, t) || t.defenceMode != 0) return 0;
    uint32_t word = WithinMirrored(s, t, 90.0f) ? kA : 0u;
    const int r = CPUDraw(90);
    // The draw can only add: a target within range already gives A, and a zero gives it out of
    // range too.
    if (r == 0) word = kA;
    return word;
}

uint32_t Oskel14(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (s.airborne != 0) return 0;
    if (own.heldArms != nullptr || s.carried != -1) return 0;
    // No range, depth or draw: from the ground with free hands, the target's second stun state
    // alone gives A.
    return t.state == kStateHitStun2 ? kA : 0u;
}

uint32_t OskelAirAttack(Self& self, int32_t* req, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (s.carried != -1) return kB;
    if (!StandardBand(s, t) || t.defenceMode != 0) return 0;
    // With the target's y smaller than the own one, this range replaces the base air attack
    // completely, so out of range gives 0 and does not fall back to it.
    if (t.y < s.y) return Front(s, t, -5.0f, 160.0f) ? kA : 0u;
    return self.BaseAirAttack(req, own, records);
}

uint32_t Uvo13(Self& self, int32_t*, const CharaData& own, const CharaData* records)
{
    const auto [s, t] = self.Pair(own, records);
    if (!StandardBand(s, t)) {
        // Outside the depth band this draw is the sole way to A; inside it, two different draws
        // follow.
        const int r = CPUDraw(16);
        return r == 0 ? kA : 0u;
    }
    if (t.defenceMode != 0) return 0;
    const bool flag = Front(s, t, 0.0f, 150.0f);
    const int r = CPUDraw(2);
    // Zero stops the hook even in range. After that the range gives A, and a zero in the second
    // draw gives it regardless.
    if (r == 0) return 0;
    uint32_t word = flag ? kA : 0u;
    const int again = CPUDraw(16);
    if (again == 0) word = kA;
    return word;
}

// ---- The tables ----

struct Entry {
    CharaId id;
    Self::Hook hook;
    Fn fn;
};

// The order of entries does not matter, but a character and hook listed twice would keep the later
// function. A pair left out runs no own tactic.
constexpr Entry kEntries[] = {
    {CharaName::Tavra, Self::kT13, RowHook<kTavra13>},
    {CharaName::Tavra, Self::kT14, Tavra14},
    {CharaName::Dolwen, Self::kT11, Dolwen11},
    {CharaName::Dolwen, Self::kT12, Dolwen12},
    {CharaName::Dolwen, Self::kT13, RowHook<kDolwen13>},
    {CharaName::Pemra, Self::kT15, Pemra15},
    {CharaName::Pemra, Self::kUseWeapon, PemraUseWeapon},
    {CharaName::Brame, Self::kT11, Brame11},
    {CharaName::Brame, Self::kAttack, BrameAttack},
    {CharaName::Glorva, Self::kT11, RowHook<kGlorva11>},
    {CharaName::Glorva, Self::kT12, RowHook<kGlorva12>},
    {CharaName::Ostravy, Self::kT13, RowHook<kOstravy13>},
    {CharaName::Orvisca, Self::kT12, RowHook<kOrvisca12>},
    {CharaName::Orvisca, Self::kT13, RowHook<kOrvisca13>},
    {CharaName::Pirena, Self::kT11, Pirena11},
    {CharaName::Pirena, Self::kT12, Pirena12},
    {CharaName::Lorquenta, Self::kT15, Lorquenta15},
    {CharaName::Lorquenta, Self::kT18, Lorquenta18},
    {CharaName::Imbral, Self::kT12, Imbral12},
    {CharaName::Pomelt, Self::kUseWeapon, PomeltUseWeapon},
    {CharaName::Pomelt, Self::kStruggle, PomeltStruggle},
    {CharaName::Kessa, Self::kT11, RowHook<kKessa11>},
    {CharaName::Qyv, Self::kT13, RowHook<kQyv13>},
    {CharaName::Wiss, Self::kT17, Wiss17},
    {CharaName::Wiss, Self::kAttack, WissAttack},
    {CharaName::Delvra, Self::kT11, RowHook<kDelvra11>},
    {CharaName::Goska, Self::kT14, Goska14},
    {CharaName::Goska, Self::kT15, RowHook<kGoska15>},
    {CharaName::Lisrec, Self::kT11, Lisrec11},
    {CharaName::Lisrec, Self::kT12, RowHook<kLisrec12>},
    {CharaName::Brol, Self::kT12, RowHook<kBrol12>},
    {CharaName::Brol, Self::kT15, Brol15},
    {CharaName::Brol, Self::kT17, Brol17},
    {CharaName::Brol, Self::kT18, Brol18},
    {CharaName::Quantrel, Self::kT15, Quantrel15},
    {CharaName::Tarnwisp, Self::kT11, RowHook<kTarnwisp11>},
    {CharaName::Tarnwisp, Self::kT12, RowHook<kTarnwisp12>},
    {CharaName::Druvesk, Self::kT15, Druvesk15},
    {CharaName::Fend, Self::kT11, RowHook<kFend11>},
    {CharaName::Fend, Self::kT13, RowHook<kFend13>},
    {CharaName::Vathe, Self::kT15, RowHook<kVathe15>},
    {CharaName::Corlap, Self::kT11, Corlap11},
    {CharaName::Corlap, Self::kT12, Dolwen12},
    {CharaName::Berolt, Self::kT11, Berolt11},
    {CharaName::Berolt, Self::kT15, Berolt15},
    {CharaName::Berolt, Self::kT17, Berolt17},
    {CharaName::Berolt, Self::kT18, Berolt18},
    {CharaName::Berolt, Self::kT20, Berolt20},
    {CharaName::Dentra, Self::kT16, Dentra16},
    {CharaName::Helwy, Self::kT11, Helwy11},
    {CharaName::Helwy, Self::kT12, RowHook<kHelwy12>},
    {CharaName::Helwy, Self::kT15, Helwy15},
    {CharaName::Oru, Self::kT11, RowHook<kOru11>},
    {CharaName::Bexalm, Self::kT11, RowHook<kBexalm11>},
    {CharaName::Nuvene, Self::kT15, Nuvene15},
    {CharaName::Nuvene, Self::kT17, Nuvene17},
    {CharaName::Nuvene, Self::kT18, Nuvene18},
    {CharaName::Vandle, Self::kT11, Vandle11},
    {CharaName::Vandle, Self::kAttack, VandleAttack},
    {CharaName::Qel, Self::kT13, RowHook<kQel13>},
    {CharaName::Qel, Self::kT17, Qel17},
    {CharaName::Perdo, Self::kPickUpWeapon, PerdoPickUp},
    {CharaName::Perdo, Self::kT11, Perdo11},
    {CharaName::Perdo, Self::kT12, RowHook<kPerdo12>},
    {CharaName::Harst, Self::kT12, Harst12},
    {CharaName::Selquode, Self::kT11, RowHook<kSelquode11>},
    {CharaName::Selquode, Self::kT12, RowHook<kSelquode12>},
    {CharaName::Ghelvane, Self::kT15, RowHook<kGhelvane15>},
    {CharaName::Pinlow, Self::kT11, Pinlow11},
    {CharaName::Morvesh, Self::kT14, Morvesh14},
    {CharaName::Morvesh, Self::kT15, Morvesh15},
    {CharaName::Plimet, Self::kT11, RowHook<kPlimet11>},
    {CharaName::Gresh, Self::kT12, Gresh12},
    {CharaName::Gresh, Self::kT13, RowHook<kGresh13>},
    {CharaName::Oskel, Self::kT11, RowHook<kOskel11>},
    {CharaName::Oskel, Self::kT14, Oskel14},
    {CharaName::Oskel, Self::kAirAttack, OskelAirAttack},
    {CharaName::Uvo, Self::kT12, RowHook<kUvo12>},
    {CharaName::Uvo, Self::kT13, Uvo13},
};

struct Table {
    // Value-initialised to null, and null means that the character has no function for the hook.
    // HasTactic and Run rely on that.
    Fn fn[kCharaCount][Self::kHookCount] = {};
};

constexpr Table Build()
{
    Table t;
    // Runs at compile time because kTable is constexpr, so an id or hook outside the array stops
    // the build instead of writing past it.
    for (const Entry& e : kEntries) t.fn[e.id][e.hook] = e.fn;
    return t;
}

constexpr Table kTable = Build();

}  // namespace

bool MeleeTacticCPU::HasTactic(CharaId id, Hook hook)
{
    // The id and hook are checked before the array is read, so a bad pair counts as no tactic.
    return IsValidCharaId(id) && hook >= 0 && hook < kHookCount && kTable.fn[id][hook] != nullptr;
}

uint32_t MeleeTacticCPU::Run(Hook hook, int32_t* requestedState, const CharaData& own, const CharaData* records,
                             bool& has)
{
    // The id is checked here but the hook is not, so callers must pass a slot below kHookCount.
    const Fn fn = IsValidCharaId(chara_) ? kTable.fn[chara_][hook] : nullptr;
    has = fn != nullptr;
    // The one guard for the whole table: tactics use records and target without testing them
    // again. A target of -1, none chosen yet, gives 0. The has flag is already set and still tells
    // that a tactic exists.
    if (fn == nullptr || records == nullptr || target < 0 || target >= kBodies) return 0;
    // Tactics write through the pointer without a null test, so a caller that passes none gets
    // this local to write to.
    int32_t unused = -1;
    return fn(*this, requestedState != nullptr ? requestedState : &unused, own, records);
}

// A character without its own function gives 0 here, and the has flag is not needed. The common
// slots further down ask HasTactic first instead, because they have a base version to fall back
// on.
#define TACTIC_HOOK(Name, Slot)                                                                      \
    uint32_t MeleeTacticCPU::Name(int32_t* requestedState, const CharaData& own, const CharaData* records) \
    {                                                                                                \
        bool has = false;                                                                            \
        return Run(Slot, requestedState, own, records, has);                                         \
    }
TACTIC_HOOK(Tactic11, kT11)
TACTIC_HOOK(Tactic12, kT12)
TACTIC_HOOK(Tactic13, kT13)
TACTIC_HOOK(Tactic14, kT14)
TACTIC_HOOK(Tactic15, kT15)
TACTIC_HOOK(Tactic16, kT16)
TACTIC_HOOK(Tactic17, kT17)
TACTIC_HOOK(Tactic18, kT18)
TACTIC_HOOK(Tactic19, kT19)
TACTIC_HOOK(Tactic20, kT20)
#undef TACTIC_HOOK

// The common slots, unless the character has its own.
#define COMMON_HOOK(Name, Slot)                                                                      \
    uint32_t MeleeTacticCPU::Name(int32_t* requestedState, const CharaData& own, const CharaData* records) \
    {                                                                                                \
        if (!HasTactic(chara_, Slot)) return GrappleCPUClass::Name(requestedState, own, records);    \
        bool has = false;                                                                            \
        return Run(Slot, requestedState, own, records, has);                                         \
    }
COMMON_HOOK(UseWeapon, kUseWeapon)
COMMON_HOOK(Attack, kAttack)
COMMON_HOOK(AirAttack, kAirAttack)
COMMON_HOOK(Struggle, kStruggle)
COMMON_HOOK(PickUpWeapon, kPickUpWeapon)
#undef COMMON_HOOK

bool BeroltCPU::Update(const CharaData& own, const CharaData* records)
{
    // The reset comes before the count, so a striking frame ends at 1 and the value read by
    // Berolt11 already includes the current frame.
    if (Striking(own.status.state)) cooldown = 0;
    ++cooldown;
    return GrappleCPUClass::Update(own, records);
}

namespace {
template <CharaId Id>
GrappleCPUClass* Make()
{
    // Gives null when memory runs out instead of throwing; the caller receives a raw pointer and
    // has to handle both that case and the deletion.
    return new (std::nothrow) CharaTacticCPU<Id>;
}
template <size_t... I>
constexpr auto Makers(std::index_sequence<I...>)
{
    // One maker per id in rising order, so the position in the array is the character id.
    return std::array<GrappleCPUClass* (*)(), sizeof...(I)>{Make<static_cast<CharaId>(I)>...};
}
}  // namespace

GrappleCPUClass* NewMeleeTacticCPU(int charaId)
{
    if (!IsValidCharaId(charaId)) return nullptr;
    // Must come before the table, whose maker for this id would build the plain class without the
    // cooldown that Berolt11 reads through its cast.
    if (charaId == CharaName::Berolt) return new (std::nothrow) BeroltCPU;
    static constexpr auto kMakers = Makers(std::make_index_sequence<kCharaCount>{});
    return kMakers[static_cast<size_t>(charaId)]();
}
