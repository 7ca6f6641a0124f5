// Character 31's moves: the stand count and the vanish, the hidden phase with its flicker and fade-in,
// the thorn burst, the pin with its queued strike and lances, and the ghost and its dark copy.
#include "moves/VandleAction.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/ForebearBullet.h"
#include "arms/Gloomthorn.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/Transform2D.h"

namespace {

// Drives a fighter who vanishes after standing still long enough, and the attacks that grow out of
// it. PostAction counts the standing frames and StateStand starts the vanish from that count;
// while hidden, PostAction also sets the alpha and ends the phase when its time is up. The thorn
// burst opens from a forward run while hidden, and the pin ends by vanishing again. The hidden
// flag, the two counters and the alpha are shared by all of these, Show resets them together, and
// the draw methods read the flag and the alpha.
constexpr float kDegree = 0.01745328f;

bool Forward(const CharaStatus& s, uint16_t input)
{
    return (input & (s.facing != 0 ? kInputRight : kInputLeft)) != 0;
}

}  // namespace

// Gives the alpha a hidden body flashes up to when it enters a state, or 0 for no flash. The value
// 255 doubles as PostAction's mark for states in which she stays partly visible.
uint16_t VandleAction::FlickerLevel(int32_t state)
{
    switch (state) {
    case 5: return 64;
    case 3: case 6: case 7: case 43: case 44: return 96;
    case 12: case 13: case 14: case 16: case 17: case 18: case 19: case 22: case 23: case 38: case 40: case 41:
    case 42: case 45: case 46: case 47: case 48: case 49: case 52: case 55: return 128;
    case 28: case 29: case 31: case 32: case 33: case 34: case 37: return 255;
    default: return 0;
    }
}

void VandleAction::Show()
{
    hidden = 0;
    standFrames = 0;
    hiddenFrames = 0;
    alpha = 255;
}

// ---- The stand count, the hidden phase ----

void VandleAction::PostAction(CharaData& record)
{
    CharaStatus s;
    record.GetStatus(s);
    if (MoveKit::IsMainBody(s)) {
        if (s.state == kStateStand) {
            // The cap keeps the counter from growing without end. Standing while hidden adds
            // nothing, and any state other than standing starts the count again from 0.
            if (hidden == 0 && standFrames < 30000) standFrames++;
        } else {
            standFrames = 0;
        }
        if (hidden != 0) {
            // Worked out as an int so that it stops at 0 instead of wrapping round as an unsigned
            // value. From 255 the body is gone after 20 frames, the length of the vanish.
            alpha = static_cast<uint16_t>(std::max(static_cast<int>(alpha) - 13, 0));
            const uint16_t level = FlickerLevel(s.state);
            const bool hit = level == 255;
            // The flash comes on the state's first frame and then fades by 13 a frame, 128 lasting
            // 10 frames. In the 255 states the next line stops the fade at 128.
            if (s.stateFrame == 1 && level != 0) alpha = std::max(alpha, level);
            if (s.stateFrame > 1 && hit) alpha = std::max<uint16_t>(alpha, 128);
            hiddenFrames++;
            // The fade-in comes after the flicker so that it overrides it: frame 471 gives 26, 472
            // gives 52, and from frame 480 on it is the full 255.
            if (hiddenFrames >= 471 && hiddenFrames <= kHiddenFrames)
                alpha = static_cast<uint16_t>(std::min((hiddenFrames - 470) * 26, 255));
            if (hiddenFrames > kHiddenFrames) {
                Show();
                s.specialMode = 0;
                // The status is a copy, so the cleared specialMode must be written back; the other
                // paths change only this object's members.
                record.SetStatus(s);
            }
        }
    }
    MoveSetAction::PostAction(record);
}

void VandleAction::StateStand(CharaData& record, int newState)
{
    // The count is kept up by PostAction. The state passed on is 58 whatever newState was, so the
    // vanish begins as a fresh entry even in the middle of standing.
    if (MoveKit::IsMainBody(record.status) && standFrames > kStandToVanish) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    MoveSetAction::StateStand(record, newState);
}

// ---- Vanishing (58) ----

void VandleAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus s;
    if (BeginSpecial(record, s, newState, 44, kEntryNoCounterHit | kEntryAirborne)) {
        hidden = 1;
        standFrames = 0;
        hiddenFrames = 0;
        alpha = 255;
        s.specialMode = 1;
        s.defenceMode = 1;
    }
    if (s.stateFrame >= 20) {
        // Takes back the slow rise of 0.25 a frame, about 5 in all, so that she stands at height 0
        // again.
        s.y = 0.0f;
        record.SetStatus(s);
        StateStand(record, kStateStand);
        return;
    }
    s.y -= 0.25f;
    record.SetStatus(s);
    UpdateAttachments(record);
}

// ---- The thorn burst (59) ----

void VandleAction::StateAttackA(CharaData& record, int newState)
{
    const CharaStatus& now = record.status;
    // Only an entry (newState not -1) can turn into the burst. The record still holds the state
    // she comes from, which is how the run is recognised.
    if (newState != -1 && MoveKit::IsMainBody(now) && hidden != 0 && now.state == kStateRun &&
        Forward(now, record.inputHistory[0])) {
        StateSpecial59(record, 59, nullptr);
        return;
    }
    MoveSetAction::StateAttackA(record, newState);
}

void VandleAction::StateSpecial59(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus s;
    if (BeginSpecial(record, s, newState, 45, kEntryAirborne)) {
        SetForwardVelocity(s, 1.9f, -2.7f);
        scratch[kParity] = 0;
        // The rings and her own body attack all carry this one id.
        scratch[kBurstId] = MoveKit::NewAttackId();
        s.defenceMode = 1;
    }
    const int16_t f = s.stateFrame;
    // Set anew each frame, because PostAction keeps taking 13 off while she is hidden. It reaches
    // 255 at frame 10, and Show ends the hidden phase on the next.
    if (f <= 10) alpha = static_cast<uint16_t>(std::min(f * 26, 255));
    if (f == 11) {
        Show();
        s.defenceMode = 0;
    }
    if (f == 22) {
        SetVelocity(0.0f, 0.0f, 0.0f);
    } else if (f >= 23) {
        // After the stop at frame 22 she drops straight down: the horizontal word is held at 0 and
        // only the fall is applied.
        SetScratchFloat(10, 0.0f);
        ApplyFall();
    }
    if (!SpecialAirMove(record, s, 0)) return;
    // Rings leave on frames 9, 12, 15, 18 and 21, after the move, so each starts from her new
    // position.
    if (f >= 9 && f <= 21 && (f - 9) % 3 == 0) ThornRing(record, s);
    record.SetStatus(s);
}

void VandleAction::ThornRing(const CharaData& record, const CharaStatus& s)
{
    const float n = static_cast<float>(s.stateFrame - 9);
    const int parity = scratch[kParity];
    // Over the five rings n goes from 0 to 12. The outward speed falls from 2.1 to 1.2, while the
    // forward drift d and the lift l shrink to almost nothing, so the first ring is carried ahead
    // and up and the last spreads evenly.
    const float r = 2.1f - 0.075f * n;
    const float d = (0.56f - 0.04666f * n) * (s.facing != 0 ? 1.0f : -1.0f);
    const float l = 1.0f - 0.08333f * n;
    ArmsList* list = ArmsList::GetInstance();
    for (int i = 0; i < 15; ++i) {
        // Fifteen thorns stand 24 degrees apart. Parity 1 shifts them by 12, so successive rings
        // fill each other's gaps: 0, 24, 48 and then 12, 36, 60.
        const float a = static_cast<float>((parity + 2 * i) * 12) * kDegree;
        auto t = std::make_unique<Gloomthorn>();
        t->x = s.x;
        t->y = s.y - 34.0f;
        t->z = s.z + 1.0f;
        t->vx = std::sin(a) * r + d;
        t->vy = std::cos(a) * r - l;
        t->transform.angle = a;
        t->transform.pivotX = 5.0f;
        t->transform.pivotY = 5.0f;
        t->damage = 4.0f;
        t->kind = BulletArmsClass::kProjectileKind;
        t->attackId = static_cast<uint16_t>(scratch[kBurstId]);
        t->moving = 1;
        t->attacking = 1;
        t->specialThrow = 1;
        t->animation = static_cast<int16_t>(parity);
        t->cycle = static_cast<int16_t>(parity == 1 ? (15 - i) * 2 : 2 * i);
        t->bodyBox = {-12, -12, 12, 12};
        t->facing = s.facing;
        t->owner = static_cast<uint16_t>(record.param.team);
        t->owner2 = static_cast<uint16_t>(record.param.subBody);
        t->serial = list->TakeSerial();
        // A plain pointer into the record's own effect set: the thorn does not own it, so the set
        // has to outlive the thorn. The list takes over the thorn itself below.
        t->effectSet = record.effectSets[0].get();
        t->colour = 0xFFFFFFFFu;
        list->Add(std::move(t));
    }
    scratch[kParity] = parity == 0 ? 1 : 0;
    MoveKit::MoveAttack a;
    a.id = scratch[kBurstId];
    a.fixedDamage = 4.0f;
    a.fixedStun = 6.0f;
    a.x1 = -45.0f;
    a.x2 = 45.0f;
    a.y1 = -40.0f;
    a.y2 = -4.0f;
    a.z1 = -16.0f;
    a.z2 = 16.0f;
    a.launch = 1;
    a.hitRule = 1;
    a.victimDefenceMode = 3;
    a.effectKind = 0;
    a.knockBackX = 0.2f;
    a.knockBackY = -4.6f;
    AttackData* rec = MoveKit::MakeAttack(*this, record, s, a);
    rec->shotFlag = 1;
    rec->pushFromCentre = 1;
    AttackList::GetInstance()->Add(rec);
}

// ---- The pin (39 -> 60) ----

void VandleAction::StateLift2(CharaData& record, int newState)
{
    // Only a press without a held item becomes the pin; with one, the base class handles the
    // throw.
    if (newState == kStatePress && MoveKit::IsMainBody(record.status) && record.heldArms == nullptr) {
        StateSpecial60(record, 60, nullptr);
        return;
    }
    MoveSetAction::StateLift2(record, newState);
}

void VandleAction::StateSpecial60(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaManager* cm = CharaManager::GetInstance();
    CharaStatus s;
    CharaStatus victim;
    if (newState != -1) {
        // Read before BeginSpecial and put back after it, so the link to the carried body survives
        // the change of state.
        const int16_t target = record.status.carried;
        BeginSpecial(record, s, newState, 46, kEntryNoCounterHit);
        s.carried = target;
        // Starting from a copy of her own status gives the victim defined values even if the
        // lookup fills in nothing; the distance is then 0 and she faces right.
        victim = s;
        cm->GetStatus(victim, s.carried);
        scratch[kPinned] = 0;
        scratch[kPairs] = 0;
        // A tenth of the gap per frame: a victim 40 away gives a speed of 4. The pin on frame 7
        // comes before the whole gap is covered.
        const float vx = (victim.x - s.x) * 0.1f, vz = (victim.z - s.z) * 0.1f;
        SetVelocity(vx, -1.6f, vz);
        s.facing = vx >= 0.0f ? 1 : 0;
        s.defenceMode = 1;
    } else {
        BeginSpecial(record, s, newState, 0);
        victim = s;
        cm->GetStatus(victim, s.carried);
    }
    if (s.stateFrame >= 74) {
        record.SetStatus(s);
        StateSpecial58(record, 58, nullptr);
        return;
    }
    if (s.stateFrame == 7) Pin(record, s, victim);
    const int16_t f = s.stateFrame;
    // Five pairs rise, on frames 8, 11, 14, 17 and 20, after the pin has been set.
    if (f >= 8 && f <= 20 && (f - 8) % 3 == 0) Lances(record, s);
    const float vy = GetFallSpeed(-1, Vy(), 0);
    if (scratch[kPinned] == 0) {
        SetScratchFloat(11, vy);
    } else {
        // Once pinned she hangs in place, as the velocity is cleared again every frame.
        SetVelocity(0.0f, 0.0f, 0.0f);
    }
    StageMoveQuery q;
    q.Set(s.x, s.y, s.z, Vx(), Vy(), Vz());
    if (CharaWorld::Get().HitWalls(q) && q.vx != Vx()) {
        SetScratchFloat(10, Vx() * -0.75f);
        BumpWall(s, 1, 1, 1);
    }
    if (CheckGround(q, s)) {
        AddMove(s, q);
        record.SetStatus(s);
        record.FreeTransform();
        StateLanding(record, kStateLanding, 0);
        return;
    }
    AddMove(s, q);
    // Until the pin, the victim is put back into the carried state each frame. Pin sets carried to
    // -1, which also ends this hold.
    if (scratch[kPinned] == 0 && s.carried >= 0 && s.carried < 4) {
        victim.state = kStateCarried;
        victim.defenceMode = 4;
        cm->SetStatus(victim, s.carried);
    }
    record.SetStatus(s);
}

void VandleAction::Pin(CharaData& record, CharaStatus& s, CharaStatus& victim)
{
    CharaManager* cm = CharaManager::GetInstance();
    s.z = victim.z + 1.0f;
    s.motion = 47;
    s.defenceMode = 2;
    s.motionTimer = 0;
    Show();
    // Set before the check for a victim, so she stops and the lances rise even when nobody is
    // there to be pinned.
    scratch[kPinned] = 1;
    if (s.carried < 0 || s.carried >= 4 || cm->GetData(s.carried) == nullptr) return;
    victim.defenceMode = 2;
    victim.state = kStateDown;
    victim.recoverCount = 0;
    victim.recoveryLock = 1;
    auto* a = new AttackData;
    a->ownerTeam = static_cast<uint16_t>(record.param.team);
    a->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
    a->attackFacing = s.facing;
    a->damage = 2.0f;
    a->counterBonus = 6.0f;
    a->hitRule = 7;
    a->holdTime = 360;
    a->x1 = victim.x - 3.0f;
    a->x2 = victim.x + 3.0f;
    a->y1 = victim.y - 30.0f;
    a->y2 = victim.y + 20.0f;
    a->z1 = victim.z - 18.0f;
    a->z2 = victim.z + 17.0f;
    a->effectKind = 0;
    // Goes directly to this victim and not into the shared attack list. It is queued before
    // SetStatus, so that whatever it changes in the copy is stored too.
    QueueAttack(victim, a);
    cm->SetStatus(victim, s.carried);
    s.carried = -1;
}

void VandleAction::Lances(const CharaData& record, const CharaStatus& s)
{
    const int k = scratch[kPairs];
    ArmsList* list = ArmsList::GetInstance();
    for (int j = 0; j < 2; ++j) {
        const float sign = j == 0 ? 1.0f : -1.0f;
        // Each pair rises closer in, at 64, 56, 48, 40 and then 32 to either side. The tilt grows
        // from 1 to 5 degrees and leans both lances inwards.
        const float d = sign * static_cast<float>(64 - 8 * k);
        const float b = sign * static_cast<float>(18 * k + 90) * kDegree;
        const float tilt = sign * static_cast<float>(1 + k) * kDegree;
        auto l = std::make_unique<ForebearBullet>();
        l->x = s.x + d;
        l->y = 0.0f;
        l->z = s.z + 6.0f * std::cos(b) - 6.0f;
        l->vx = -4.0f * std::sin(tilt);
        l->vy = -4.0f * std::cos(tilt);
        l->anchorX = l->x;
        l->anchorY = l->y;
        l->anchorZ = l->z;
        l->transform.scaleY = 0.0f;
        l->transform.pivotX = 13.0f;
        l->transform.pivotY = 54.0f;
        l->damage = 1.0f;
        l->kind = BulletArmsClass::kProjectileKind;
        // Unlike the thorns, every lance takes an id of its own.
        l->attackId = AttackList::GetInstance()->NextId();
        l->moving = 1;
        l->attacking = 1;
        l->specialThrow = 1;
        l->animation = 5;
        l->bodyBox = {-3, -40, 3, 40};
        l->facing = j == 0 ? 1 : 0;
        l->owner = static_cast<uint16_t>(record.param.team);
        l->owner2 = static_cast<uint16_t>(record.param.subBody);
        l->serial = list->TakeSerial();
        l->effectSet = record.effectSets[0].get();
        l->colour = 0xFFFFFFFFu;
        list->Add(std::move(l));
    }
    scratch[kPairs] = k + 1;
}

// ---- Drawing while hidden ----

bool VandleAction::DrawBody(CharaData& /*record*/, CharaCamera /*camera*/) { return hidden != 0; }

bool VandleAction::DrawTopLayer(CharaData& record, CharaCamera camera)
{
    if (hidden == 0) return false;
    // The alpha is kept within 0 to 255, so it fits the top byte; the white below it leaves the
    // sprite's colours as they are.
    const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
    MoveKit::DrawBodyCell(record, camera, colour, record.transform.get());
    return true;
}

bool VandleAction::DrawShadow(CharaData& record, CharaCamera camera)
{
    if (hidden == 0) return false;
    const CharaStatus& s = record.status;
    CharaWorld& w = CharaWorld::Get();
    StageMoveQuery right, left;
    right.SetDownRay(s.x + 6.0f, s.y, s.z);
    left.SetDownRay(s.x - 6.0f, s.y, s.z);
    const bool rightFloor = !w.IsOnFloor(right);
    const bool leftFloor = !w.IsOnFloor(left);
    if (!rightFloor && !leftFloor) return true;
    // The right-hand ray is preferred, and the left one serves when she stands at an edge. If
    // neither qualifies, no shadow is drawn but the result is still true.
    const float floorY = rightFloor ? right.y + right.vy : left.y + left.vy;
    const float sx = record.transform != nullptr ? record.transform->scaleX : 1.0f;
    const float sy = record.transform != nullptr ? record.transform->scaleY : 1.0f;
    Transform2D t;
    t.scaleX = 0.7f * sx;
    t.scaleY = 0.2f * sy;
    t.angle = record.transform != nullptr ? record.transform->angle : 0.0f;
    t.pivotFlags = 3;  // about the cell's centre
    t.orderFlags = 1;
    // Half the body's alpha, less her distance from the floor: 255 at a height of 20 gives 127 -
    // 20 = 107. It stops at 0, since a negative value would spoil the colour word.
    const int a = std::max(static_cast<int>(alpha) / 2 - static_cast<int>(std::fabs(floorY - s.y)), 0);
    MoveKit::DrawBodyCell(record, camera, static_cast<uint32_t>(a) << 24, &t, 0.0f, -s.y);
    return true;
}
