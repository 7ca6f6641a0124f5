// Character 12's melee moves: the parry stances, the catch, the dash slash and the companion.
#include "moves/KessaAction.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaWorld.h"
#include "moves/MoveAttackBox.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

bool IsMain(const CharaData& record) { return MoveKit::IsMainBody(record.status); }

int32_t NewId() { return MoveKit::NewAttackId(); }

// A stance and its counter run in the same state and are told apart by motion and by scratch[1],
// not by the state number.
constexpr int16_t kMotionStance = 46;
constexpr int16_t kMotionParried = 47;
constexpr int16_t kMotionCatch = 45;
constexpr int16_t kMotionSlash = 44;

// The two counter hits of a launch, one rating for damage and stun.
void PostCounter(AttackData* a, float damage, float stunRating, float kx, float ky)
{
    a->damage = damage;
    a->counterBonus = 8.0f - stunRating;
    a->launch = 1;
    a->flyingKind = 3;
    a->effectKind = 0;
    a->knockBackX = kx;
    a->knockBackY = ky;
}

}  // namespace

// Empty hands count as no blade. The same three kinds are listed again in TryCatch, so a new kind
// has to be added in both places.
bool KessaAction::HoldsBlade(const CharaData& record)
{
    const ArmsDataClass* w = record.heldArms;
    return w != nullptr && (w->kind == ArmsList::kSword || w->kind == ArmsList::kBroom || w->kind == ArmsList::kWand);
}

// ---- Speeds ----

float KessaAction::GetRunSpeed(CharaData& record, int rating, const CharaStatus& status, int extra)
{
    // Only the sword gives the extra step, not the broom or wand. StateSpecial58 builds its speed
    // on this method, so the sword also lengthens the dash slash.
    const bool sword = record.heldArms != nullptr && record.heldArms->kind == ArmsList::kSword;
    return CharaGrappleAction::GetRunSpeed(record, rating, status, sword ? extra + 1 : extra);
}

int16_t KessaAction::GetJumpFrames(CharaData& record, int rating, const CharaStatus& status, int extra)
{
    const bool sword = record.heldArms != nullptr && record.heldArms->kind == ArmsList::kSword;
    return CharaGrappleAction::GetJumpFrames(record, rating, status, sword ? extra + 1 : extra);
}

// ---- Companion ----

void KessaAction::PostAction(CharaData& record)
{
    spirit.Step(record, 0.05f);
    CharaGrappleAction::PostAction(record);
}

// ---- Stances ----

void KessaAction::EnterStance(CharaData& record, CharaStatus& status, int newState)
{
    // The run start is taken out before BeginState, which is told to keep nothing, and stored
    // again after it. scratch[1] at 0 means nothing has been parried yet; TryParry sets it to 1.
    const RunStart dash = TakeRunStart(record);
    BeginState(record, status, newState, kKeepNothing);
    StoreRunStart(dash);
    if (dash.fromRun) fromRun = 1;
    status.motion = kMotionStance;
    status.attacking = 1;
    scratch[1] = 0;
}

// Runs one waiting frame for both stances. A false return can mean that TryCatch or StateStand has
// already moved the record to another state, so the caller must return without storing its own
// status.
bool KessaAction::StanceFrame(CharaData& record, CharaStatus& status, bool blade)
{
    const int f = status.stateFrame;
    // Only the bare-handed stance tries to catch a weapon, and this comes before the time-out so
    // that a catch takes priority.
    if (!blade && f >= 2 && TryCatch(record, status)) return false;
    if (f >= 59) {
        StateStand(record, kStateStand);
        return false;
    }
    if (f == 2) {
        status.tintColour = 0x808080;
        status.tintTimer = blade ? 45 : 42;
    }
    if (f == 3) fromRun = 0;
    float vx = 0.0f, vz = 0.0f;
    RunSlide(status, vx, vz);
    return GroundMove(record, status, vx, vz, true, false);
}

void KessaAction::StateAttackB(CharaData& record, int newState)
{
    if (!IsMain(record)) {
        CharaGrappleAction::StateAttackB(record, newState);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        // A stunned target in reach takes priority over the stance. Holding forward chooses B3,
        // anything else B2, and each looks for its own kind of target.
        const bool forward = (record.inputHistory[0] & ForwardBit(record.status)) != 0;
        if (!forward && FindStunnedTarget(record, 1, 0.0f, 0.0f, 0.0f)) {
            StateAttackB2(record, kStateAttackB2);
            return;
        }
        if (forward && FindStunnedTarget(record, 2, 0.0f, 0.0f, 0.0f)) {
            StateAttackB3(record, kStateAttackB3);
            return;
        }
        EnterStance(record, status, newState);
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    // While nothing has been parried, the frame belongs to the stance. After a parry TryParry has
    // reset stateFrame to 0, so the frame numbers below count from the parry.
    if (scratch[1] == 0) {
        StanceFrame(record, status, false);
        return;
    }
    const int f = status.stateFrame;
    if (f >= 25) {
        StateStand(record, kStateStand);
        return;
    }
    // The two boxes share one id: a long low one reaching 85 at 2.5 times the power, and a taller
    // one reaching 40 at 2.0 times.
    if (f == 1) {
        const int32_t id = NewId();
        const int rating = record.param.ratings[kRatingAttack];
        const float power = static_cast<float>(GetAttackPower(rating, status, 0, 0));
        AttackList* list = AttackList::GetInstance();
        AttackData* a = NewBodyAttack(record, status, id, 0.0f, 85.0f, -60.0f, -22.0f, -18.0f, 18.0f);
        PostCounter(a, power * 2.5f, static_cast<float>(rating), 3.0f, -3.5f);
        list->Add(a);
        AttackData* b = NewBodyAttack(record, status, id, 0.0f, 40.0f, -75.0f, -22.0f, -18.0f, 18.0f);
        PostCounter(b, power * 2.0f, static_cast<float>(rating), 3.0f, -3.5f);
        list->Add(b);
        PlaySE(3);
    }
    // Ends the defence mode 4 that TryParry set, once the counter has been posted.
    if (f == 2) status.defenceMode = 0;
    record.SetStatus(status);
    UpdateAttachments(record);
}

void KessaAction::StateWeaponThrow(CharaData& record, int newState)
{
    // The stance is told from a plain throw by its motion once it runs.
    const bool stance = IsMain(record) && (newState != -1 ? HoldsBlade(record) : record.status.motion != 31);
    // On entry the held weapon decides, afterwards the motion does, with 31 marking the plain
    // throw. AfterActionHook uses the same motion test, so the two must agree or a plain throw
    // would be able to parry.
    if (!stance) {
        CharaGrappleAction::StateWeaponThrow(record, newState);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        EnterStance(record, status, newState);
        // The guard box and the counter have separate ids because they overlap in time, frames 0
        // to 15 and 1 to 9. They are taken after EnterStance, which begins the state.
        scratch[2] = NewId();
        scratch[3] = NewId();
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    if (scratch[1] == 0) {
        StanceFrame(record, status, true);
        return;
    }
    const int f = status.stateFrame;
    if (f >= 25) {
        StateStand(record, kStateStand);
        return;
    }
    AttackList* list = AttackList::GetInstance();
    if (f <= 15) {
        AttackData* guard = NewBodyAttack(record, status, scratch[2], 0.0f, 43.0f, -80.0f, 0.0f, -18.0f, 18.0f);
        guard->damage = 0.0f;
        guard->counterBonus = 0.0f;
        guard->hitRule = 11;
        guard->sendsBack = 1;
        guard->effectKind = 0;
        list->Add(guard);
    }
    const ArmsDataClass* blade = record.heldArms;
    // The weapon may be gone by now, so it is checked again before its power is read. Unlike the
    // bare-handed counter, both boxes do the same damage, and a running statusTimer on the weapon
    // poisons through either.
    if (f >= 1 && f <= 9 && blade != nullptr) {
        const int rating = record.param.ratings[kRatingWeapon];
        const float damage = GetDamageRate(rating, status, static_cast<float>(blade->power)) * 2.5f;
        AttackData* a = NewBodyAttack(record, status, scratch[3], 0.0f, 95.0f, -60.0f, -22.0f, -18.0f, 18.0f);
        PostCounter(a, damage, static_cast<float>(rating), 3.5f, -3.5f);
        AttackData* b = NewBodyAttack(record, status, scratch[3], 0.0f, 45.0f, -75.0f, -22.0f, -18.0f, 18.0f);
        PostCounter(b, damage, static_cast<float>(rating), 3.5f, -3.5f);
        if (blade->statusTimer != 0) {
            a->poisonTime = 720;
            b->poisonTime = 720;
        }
        list->Add(a);
        list->Add(b);
    }
    if (f == 10) status.defenceMode = 0;
    record.SetStatus(status);
    UpdateAttachments(record);
}

bool KessaAction::AfterActionHook(CharaData& record, CharaData* /*records*/)
{
    const int32_t state = record.status.state;
    if (!IsMain(record)) return false;
    // The parry test runs here, apart from the state methods, and changes only the record. The
    // state method sees scratch[1] on its next call and plays the counter.
    if (state == kStateAttackB || state == kStateRunAttackB)
        TryParry(record, false);
    else if (state == kStateWeaponThrow && record.status.motion != 31)
        TryParry(record, true);
    return false;
}

bool KessaAction::TryParry(CharaData& record, bool blade)
{
    CharaStatus status;
    record.GetStatus(status);
    const int f = status.stateFrame;
    // One parry per stance, within frames 2 to 26 bare-handed or 2 to 33 with a blade. The stance
    // itself lasts until frame 59, so its later part is open.
    if (scratch[1] != 0 || f < 2 || f > (blade ? 33 : 26)) return false;
    if (blade && !HoldsBlade(record)) return false;
    const int32_t bx = TruncToInt(status.x);
    const int32_t by = TruncToInt(status.y);
    const int32_t half = blade ? 24 : 20;
    const HitRect rect{bx - half, by - 70, bx + half, by};
    for (AttackData* a = AttackList::GetInstance()->Head(); a != nullptr; a = a->next) {
        if (a->ownerTeam == static_cast<uint16_t>(record.param.team)) continue;
        // A blade turns aside melee hits and shots of strength below 3. Bare hands stop neither
        // shots nor counterProof hits, such as those posted by Curtains in ImbralAction.
        const bool passes = blade ? (a->shotFlag == 0 || a->strength < 3) : (a->shotFlag == 0 && a->counterProof == 0);
        if (!passes || !a->Overlaps(rect, status.z)) continue;
        if (a->effectKind != kNoEntry) {
            // The spark sits where the attack box meets the rectangle.
            const float l = std::max(a->x1, static_cast<float>(rect.left));
            const float r = std::min(a->x2, static_cast<float>(rect.right));
            const float t = std::max(a->y1, static_cast<float>(rect.top));
            const float b = std::min(a->y2, static_cast<float>(rect.bottom));
            // The midpoint of the overlap: a box from 10 to 50 against a rectangle from -20 to 20
            // overlaps from 10 to 20 and puts the spark at 15.
            CharaWorld::Get().SetEffect(1, (l + r) * 0.5f, (t + b) * 0.5f, status.z, a->attackFacing, -1, 0, 0);
        }
        status.motion = kMotionParried;
        status.stateFrame = 0;
        status.motionTimer = 0;
        scratch[1] = 1;
        status.defenceMode = 4;
        // She turns against the attack's direction, so the counter boxes, laid out ahead of her,
        // reach towards where it came from. The first matching attack in the list ends the search.
        SetFacing(status, a->attackFacing != 0 ? 0 : 1);
        record.SetStatus(status);
        if (blade) UpdateAttachments(record);
        return true;
    }
    return false;
}

bool KessaAction::TryCatch(CharaData& record, CharaStatus& status)
{
    if (record.heldArms != nullptr) return false;
    const int32_t bx = TruncToInt(status.x);
    const int32_t by = TruncToInt(status.y);
    const ArmsRect rect{bx - 50, by - 95, bx + 50, by};
    ArmsDataClass* w = ArmsList::GetInstance()->FindInRect(rect, status.z - 18.0f, status.z + 17.0f, 0, 0);
    // Just one weapon is looked at per call. If the one found is not attacking or is of another
    // kind, nothing is caught this frame.
    if (w == nullptr || w->attacking == 0) return false;
    if (w->kind != ArmsList::kSword && w->kind != ArmsList::kBroom && w->kind != ArmsList::kWand) return false;
    SetFacing(status, w->facing != 0 ? 0 : 1);
    record.SetStatus(status);
    // The weapon leaves its list before she takes hold of it. Its speed, spin and throw flags are
    // cleared in between, so that it does not carry its flight into her hand.
    w->Unlink();
    w->vx = w->vy = w->vz = 0.0f;
    w->angle = 0.0f;
    w->transform.angle = 0.0f;
    w->transform.pivotX = 0.0f;
    w->transform.pivotY = 0.0f;
    w->flightFrames = 0;
    w->subFrames = 0;
    w->airThrow = 0;
    w->runThrow = 0;
    w->warping = 0;
    record.HoldArms(w);
    StateSpecial59(record, 59, nullptr);
    return true;
}

void KessaAction::StateSpecial59(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (BeginState(record, status, newState, kKeepNothing)) {
        status.motion = kMotionCatch;
        status.attacking = 1;
        if (const ArmsDataClass* w = record.heldArms)
            CharaWorld::Get().SetEffect(0, w->x, w->y, w->z, w->facing, -1, 0, 0);
    }
    if (status.stateFrame >= 8) {
        StateStand(record, kStateStand);
        return;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- Dash slash ----

void KessaAction::StateWeaponSwing(CharaData& record, int newState)
{
    const int32_t previous = record.status.state;
    // The slash replaces the swing only on entry from a run or run stop with a blade in hand. The
    // previous state is read before anything starts a new one.
    if (newState != -1 && IsMain(record) && HoldsBlade(record) &&
        (previous == kStateRun || previous == kStateRunStop)) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    CharaGrappleAction::StateWeaponSwing(record, newState);
}

void KessaAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (BeginState(record, status, newState, kKeepNothing)) {
        status.motion = kMotionSlash;
        status.attacking = 1;
        fromRun = 1;
        scratch[0] = NewId();
    }
    const int f = status.stateFrame;
    if (f >= 30) {
        StateStand(record, kStateStand);
        return;
    }
    float vx = 0.0f;
    if (f < 20) {
        const float s = GetRunSpeed(record, record.param.ratings[kRatingRun], status, 0) + 5.5f;
        vx = status.facing != 0 ? s : -s;
        // Full speed lasts through frame 7, then falls in a line: 12/13 at frame 8, 1/13 at frame
        // 19, and nothing from frame 20.
        if (f >= 8) vx *= static_cast<float>(20 - f) / 13.0f;
    }
    if (!StopAtWallsMove(record, status, vx, 0.0f)) return;

    const ArmsDataClass* w = record.heldArms;
    if (f >= 2 && f <= 7 && w != nullptr) {
        const int rating = record.param.ratings[kRatingWeapon];
        AttackData* a = NewOwnAttack(record, status);
        a->attackId = static_cast<uint16_t>(scratch[0]);
        a->damage = GetDamageRate(rating, status, static_cast<float>(w->power)) * 2.75f;
        a->counterBonus = 8.0f - static_cast<float>(rating);
        a->launch = 1;
        a->flyingKind = 3;
        a->effectKind = 0;
        a->knockBackX = 0.0f;
        a->knockBackY = -6.3f;
        if (w->statusTimer != 0) a->poisonTime = 720;
        const ArmsRect& box = w->heldBox;
        // heldBox is laid out for facing left and mirrored for facing right; the extra 35 is added
        // on its right edge before mirroring. A box from -50 to -10 gives x-50 to x+25 facing left
        // and x-25 to x+50 facing right.
        if (status.facing != 0) {
            a->x1 = status.x - static_cast<float>(box.right) - 35.0f;
            a->x2 = status.x - static_cast<float>(box.left);
        } else {
            a->x1 = status.x + static_cast<float>(box.left);
            a->x2 = status.x + static_cast<float>(box.right) + 35.0f;
        }
        a->y1 = status.y + static_cast<float>(box.top) + 20.0f;
        a->y2 = status.y + static_cast<float>(box.bottom) + 15.0f;
        a->z1 = status.z - 18.0f;
        a->z2 = status.z + 17.0f;
        AttackList::GetInstance()->Add(a);
    }
    if (f >= 2 && f <= 25) {
        // A stretches the trail, B is its height scale and C its brightness. B opens from 0.2 at
        // frame 2 to full at 6; from 15 on, B and C fall by 0.1 a frame and reach 0 at 24, where
        // the max keeps frame 25 from going negative. Meanwhile A grows to 2.1.
        float A = 1.0f, B = 1.0f, C = 1.0f;
        if (f < 6) B = static_cast<float>(f - 1) * 0.2f;
        if (f > 14) {
            const float u = static_cast<float>(f - 14);
            A = 1.0f + 0.1f * u;
            B = std::max(0.0f, 1.0f - 0.1f * u);
            C = B;
        }
        // The trail sits 30 behind her at full height and slides back to 100 as B drops to 0.
        const float back = static_cast<float>(static_cast<int>((1.0f - B) * 70.0f) + 30);
        CharaEffectSpec e;
        e.sheets = record.effectSets[0].get();
        e.sheetCount = 1;
        e.animIndex = 0;
        e.drawFlags = 5;
        e.life = 1;
        e.fadeStart = 2;
        e.mirror = status.facing;
        e.x = status.facing != 0 ? status.x - back : status.x + back;
        e.y = status.y + (1.0f - A) * 13.0f + 10.0f;
        e.z = status.z;
        const int r1 = GameRandom::Next() % 20 - 10;
        e.scaleX = A * (1.0f + 0.01f * static_cast<float>(r1));
        e.scaleY = B * (1.0f + 0.01f * static_cast<float>(r1));
        const int g1 = static_cast<int>(std::lround(C * 128.0f));
        e.colour = 0xFF000000u | (static_cast<uint32_t>(g1) * 0x010101u);
        CharaWorld::Get().AddEffect(e);
        // The second layer reuses the spec with half the brightness. Before frame 15 its height
        // flickers on its own, five times as strongly; after that it follows the first layer's
        // jitter.
        if (f < 15) {
            const int r2 = GameRandom::Next() % 20 - 10;
            e.scaleY = B * (1.0f + 0.05f * static_cast<float>(r2));
        } else {
            e.scaleY = B * (1.0f + 0.01f * static_cast<float>(r1));
        }
        const int g2 = static_cast<int>(std::lround(C * 64.0f));
        e.colour = 0xFF000000u | (static_cast<uint32_t>(g2) * 0x010101u);
        CharaWorld::Get().AddEffect(e);
    }
    if (f == 2) PlaySE(38);
    record.SetStatus(status);
    UpdateAttachments(record);
}
