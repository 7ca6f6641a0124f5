// The computer-player base: slot defaults, the race and Tinkon input chain, the weapon pick-up.
#include "cpu/CPUClass.h"

#include <cmath>
#include <iterator>

#include "arms/ArmsList.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "platform/GameRandom.h"

// Holds what the computer players share: the random draws, the vitality conversion, default slots
// that answer 0, and the race and Tinkon input path. CourseInput runs Update, picks a chain by the
// own state and calls its slots through member pointers until one gives a non-zero word, so a
// derived player changes behaviour by overriding slots. The default Update returns false, so that
// path gives no input until it is overridden. Each draw moves the game's one generator on, so
// adding, dropping or reordering a draw shifts the later ones.
int CPUDraw(int n)
{
    const int r = GameRandom::Next();
    return r % n;
}

int CPURaw() { return GameRandom::Next(); }

// The limits are tested before the cast because converting a float outside the int32_t range is
// undefined. 70000.0 is cut to 70000 and wraps to 4464; the upper limit wraps to -1, and the lower
// one to 0.
int16_t CPUVitality(float vitality)
{
    // Only NaN compares unequal to itself.
    if (!(vitality == vitality)) return 0;
    if (vitality >= 2147483647.0f) return static_cast<int16_t>(0x7FFFFFFF);
    if (vitality <= -2147483648.0f) return 0;
    return static_cast<int16_t>(static_cast<int32_t>(vitality));
}

float CPUDistance(float a, float b) { return std::fabs(a - b); }

uint32_t CPUClass::GetInput(int32_t*, const CharaData&, const CharaData*) { return 0; }
void CPUClass::Reset() {}
bool CPUClass::Update(const CharaData&, const CharaData*) { return false; }
// The 0 of a default slot reads as "ask the next one" in RunSlots, so a chain may name slots that
// a player does not override.
uint32_t CPUClass::MoveToTarget(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::Dash(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::Jump(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::UseWeapon(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::Attack(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::AirAttack(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::Struggle(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::Tactic11(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::Tactic12(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::Tactic13(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::Tactic14(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::Tactic15(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::Tactic16(int32_t*, const CharaData&, const CharaData*) { return 0; }
uint32_t CPUClass::Tactic17(int32_t*, const CharaData&, const CharaData*) { return 0; }

uint32_t CPUClass::PickUpWeapon(int32_t*, const CharaData& own, const CharaData*)
{
    // Leaves before any draw, so a player with a weapon in hand uses up no random number here.
    if (own.heldArms != nullptr) return 0;
    const CharaStatus& s = own.status;
    // Casting NaN or infinity to int32_t below would be undefined.
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) return 0;
    // The reach: 32 either side, 20 above and 10 below the feet, each bound cut towards zero.
    ArmsRect reach;
    // At x 10.5 the left bound is -21.5 cut to -21, and the right bound is 42.5 cut to 42.
    reach.left = static_cast<int32_t>(s.x - 32.0f);
    reach.top = static_cast<int32_t>(s.y - 20.0f);
    reach.right = static_cast<int32_t>(s.x + 32.0f);
    reach.bottom = static_cast<int32_t>(s.y + 10.0f);
    const ArmsDataClass* lying = ArmsList::GetInstance()->FindInRect(reach, s.z - 16.0f, s.z + 16.0f, 1, 0);
    if (lying == nullptr) return 0;
    // Drawn only once a weapon is found, so peers stay in step only if their searches agree.
    const int r = CPUDraw(6);
    return r == 0 ? kInputB : 0;
}

namespace {

using Slot = CPUClass::Slot;

// The order is the priority: steering comes last and is asked only when no weapon, attack,
// pick-up, jump or dash answered.
constexpr Slot kCourseStand[] = {&CPUClass::UseWeapon, &CPUClass::Attack, &CPUClass::PickUpWeapon,
                                 &CPUClass::Jump,      &CPUClass::Dash,   &CPUClass::MoveToTarget};
constexpr Slot kCourseRun[] = {&CPUClass::UseWeapon, &CPUClass::Attack, &CPUClass::PickUpWeapon, &CPUClass::Jump,
                               &CPUClass::Dash};
constexpr Slot kCourseRunStop[] = {&CPUClass::UseWeapon, &CPUClass::Attack, &CPUClass::PickUpWeapon,
                                   &CPUClass::Jump, &CPUClass::MoveToTarget};
constexpr Slot kCourseJumpStart[] = {&CPUClass::Jump};
constexpr Slot kCourseAir[] = {&CPUClass::AirAttack, &CPUClass::Jump};
constexpr Slot kCourseFall[] = {&CPUClass::AirAttack};
constexpr Slot kCourseDown[] = {&CPUClass::Struggle};

// Takes the count from the array's type, so it follows the list when slots are added. The chain
// keeps a pointer into the array, which must therefore have static storage.
template <size_t N>
constexpr CPUClass::Chain Of(const Slot (&slots)[N])
{
    return {slots, static_cast<int>(N)};
}

}  // namespace

CPUClass::Chain CPUClass::CourseChain(int32_t state)
{
    switch (state) {
    case kStateStand:
    case kStateWalk: return Of(kCourseStand);
    case 2:
    case kStateRun: return Of(kCourseRun);
    case kStateRunStop: return Of(kCourseRunStop);
    case kStateJumpStart: return Of(kCourseJumpStart);
    case kStateJump:
    case kStateRunJump: return Of(kCourseAir);
    case kStateFall:
    case kStateRecoverLeap: return Of(kCourseFall);
    case kStateDown:
    case kStateCarried:
    case kStateFrozen2:
    case kStateStep: return Of(kCourseDown);
    // An empty chain makes RunSlots return 0, so an unlisted state gives no input.
    default: return {};
    }
}

uint32_t CPUClass::CourseInput(int32_t* requestedState, const CharaData& own, const CharaData* records)
{
    int32_t unused = -1;
    // Slots may write through the pointer without a test, so a null one is aimed at a local whose
    // value is dropped.
    if (requestedState == nullptr) requestedState = &unused;
    // Comes before the choice of chain, so the plan and its draws advance even in a state that has
    // no slots.
    if (!Update(own, records)) return 0;
    const CharaStatus& s = own.status;
    const Chain chain = CourseChain(s.state);
    return RunSlots(*this, chain.slots, chain.count, requestedState, own, records);
}

uint32_t CPUClass::ReachAttack(const CharaData& own, bool nearRange, bool farRange)
{
    if (nearRange && farRange) {
        const CharaParam& param = own.param;
        // Equal ratings go to A: 50 against 50 presses A, 49 against 50 presses B.
        return param.ratings[kRatingPress] >= param.ratings[kRatingAttack] ? kInputA : kInputB;
    }
    if (nearRange) return kInputA;
    if (farRange) return kInputB;
    return 0;
}
