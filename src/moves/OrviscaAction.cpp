// Orvisca: the rising slash, the hover with its wings and all-round strike, the weapon smash.
#include "moves/OrviscaAction.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsDataClass.h"
#include "arms/OharaiClass.h"
#include "chara/AttackList.h"
#include "chara/CharaWorld.h"

namespace {

constexpr float kDegree = 0.01745328f;

}  // namespace

// ---- Special 62: the rising slash ----

void OrviscaAction::StateSpecial62(CharaData& record, int newState)
{
    CharaStatus status;
    // BeginSpecial returns true on the entry frame, so the launch speed and the id are set once.
    // Negative y is up, and ApplyFall bends the rise from the first frame on.
    if (BeginSpecial(record, status, newState, 45, kEntryAirborne)) {
        SetForwardVelocity(status, 1.0f, -6.0f);
        scratch[kSlashId] = MoveKit::NewAttackId();
    }
    ApplyFall();
    // A false result means the move has ended the frame itself, so neither effects nor strike may
    // follow and the local status is not written back.
    if (!SpecialAirMove(record, status, 0)) return;
    const int f = status.stateFrame;
    SlashEffects(record, status);
    if (f >= 2 && f <= 9) {
        PostAttack(record, status,
                   MoveKit::MoveAttack::Strike(scratch[kSlashId], kRatingAttack, 3.3f, -42.0f, 39.0f, -98.0f, -10.0f,
                                               0.9f, -19.0f));
    }
    if (f == 1) MoveKit::PlaySE(37);
    record.SetStatus(status);
}

void OrviscaAction::SlashEffects(const CharaData& record, const CharaStatus& status)
{
    const int f = status.stateFrame;
    const bool right = status.facing != 0;
    // The trail is laid as an arc, three sprites a frame at 15 degree steps. Frame 0 covers 205,
    // 220 and 235 degrees and frame 1 goes on from 250, so there is no gap. Frame 7 adds one last
    // sprite at 520 degrees, which is 160 after a full turn.
    if (f <= 7) {
        const int count = f <= 6 ? 3 : 1;
        for (int i = 0; i < count; ++i) {
            const float r = static_cast<float>((i + 3 * f) * 15 + 205) * kDegree;
            const float reach = 14.0f + 28.0f * std::sin(r) - 2.0f * static_cast<float>(f);
            CharaEffectSpec e =
                MoveKit::BodyEffect(record, status, 3, right ? status.x + reach : status.x - reach,
                                    status.y - 17.0f - (38.0f * std::cos(r) + 54.0f), status.z + 17.0f);
            // Later sprites live longer: at frame 3 with i = 2 the life is 6 + 1.4, cut to 7, and
            // the fade starts at 4. The closing sprite has fixed times and outlasts the others.
            if (f <= 6) {
                e.life = static_cast<int16_t>(2.0f * static_cast<float>(f) + 0.7f * static_cast<float>(i));
                e.fadeStart = static_cast<int16_t>(static_cast<float>(f) + 0.7f * static_cast<float>(i));
            } else {
                e.life = 20;
                e.fadeStart = 14;
            }
            e.angle = right ? r : -r;
            e.scaleX = 0.42f;
            e.scaleY = 0.65f;
            e.pivotX = 16.0f;
            e.pivotY = 64.0f;
            e.offsetY = -45.0f;
            e.transformOrder = 1;
            MoveKit::AddEffect(e);
        }
    }
    // The burst makes one turn in eight steps of 45 degrees, from 0 at frame 6 to 315 at frame 13,
    // in the sense set by the facing.
    if (f >= 6 && f <= 13) {
        CharaEffectSpec e = MoveKit::BodyEffect(record, status, 2, status.x, status.y - 59.0f, status.z + 17.0f);
        e.life = 6;
        e.fadeStart = 2;
        e.angle = static_cast<float>((right ? f - 6 : 6 - f) * 45) * kDegree;
        e.scaleX = 0.882f;
        e.scaleY = 1.365f;
        e.pivotX = 64.0f;
        e.pivotY = 64.0f;
        e.transformOrder = 1;
        e.colour = 0xFF808080;
        e.fadeFromGrey = 128;
        MoveKit::AddEffect(e);
    }
}

// ---- Air attack A: the hover ----

void OrviscaAction::StateAirAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateAirAttackA(record, newState);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        // The run-jump flag must be read before BeginSpecial replaces the state; the strike's
        // damage factor depends on it.
        const int32_t from7 = record.status.state == kStateRunJump ? 1 : 0;
        BeginSpecial(record, status, newState, 46);
        scratch[kHoverFrom7] = from7;
        // Word 10 is the fall speed in this state, whereas the swings keep their sideways speed
        // there.
        SetScratchFloat(10, 0.0f);
        scratch[kHoverId] = MoveKit::NewAttackId();
        scratch[kHoverPhase] = 0;
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    // Phase 0 rises 0.4 a frame until frame 59 and hangs for frames 60 to 62. Frame 63 switches to
    // phase 1, and since the next test is a separate if, the fall begins on that same frame.
    if (scratch[kHoverPhase] == 0) {
        if (f >= 63) {
            scratch[kHoverPhase] = 1;
            status.motion = 4;
            status.motionTimer = 0;
        } else if (f < 60) {
            status.y -= 0.4f;
        }
    }
    if (scratch[kHoverPhase] == 1) {
        const float vy = GetFallSpeed(-1, ScratchFloat(10), 0);
        SetScratchFloat(10, vy);
        StageMoveQuery query;
        query.Set(status.x, status.y, status.z, 0.0f, vy, 0.0f);
        if (CharaWorld::Get().HitWalls(query) && query.vx != 0.0f) {
            SetScratchFloat(10, ScratchFloat(10) * -0.75f);
            BumpWall(status, 1, 1, 1);
        }
        // False here means the landing has taken over, so the stale local status must not be
        // written back.
        if (!LandOrMove(record, status, query)) return;
    } else if (f <= 60) {
        HoverWings(record, status);
    }
    if (f >= 4 && f <= 50) {
        // The box reaches equally far to both sides and widens with time: 46.2 at frame 4, 54.9 at
        // frame 33, then 55 from frame 34 on.
        const float w = std::min(0.3f * static_cast<float>(f) + 45.0f, 55.0f);
        MoveKit::MoveAttack a;
        a.id = scratch[kHoverId];
        a.rating = kRatingAttack;
        // The factor is 1.62 out of a running jump and 1.5 otherwise.
        a.factor = scratch[kHoverFrom7] == 1 ? 1.35f * 1.2f : 1.25f * 1.2f;
        a.launch = 1;
        a.x1 = -w;
        a.x2 = w;
        a.y1 = -80.0f;
        a.y2 = -20.0f;
        a.effectKind = 1;
        a.knockBackX = 2.8f;
        a.knockBackY = -5.6f;
        AttackData* attack = PostAttack(record, status, a);
        // With a box on both sides, victims are pushed away from the centre rather than along the
        // facing.
        attack->pushFromCentre = 1;
        attack->counterProof = 1;
    }
    if (f == 2) MoveKit::PlaySE(36);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void OrviscaAction::HoverWings(const CharaData& record, const CharaStatus& status)
{
    const int f = status.stateFrame;
    const float ff = static_cast<float>(f);
    // The wings reach full height at frame 10. Their width follows a sine whose angle runs from
    // 149.4 degrees down to about 22.7 at frame 60, so they open until about frame 28, then
    // narrow, and never mirror.
    const float s = std::min(0.08f * ff, 0.8f);
    const float q = s * std::sin((149.4f - 2.112f * ff) * kDegree);
    for (int d : {1, -1}) {
        // The offset shrinks through zero between frames 28 and 29, so the two wings cross over:
        // 40 apart from the centre at frame 0, and 44 on the opposite side at frame 60.
        const float dx = static_cast<float>(d) * (40.0f - 1.4f * ff);
        CharaEffectSpec wing =
            MoveKit::BodyEffect(record, status, 4, status.x + dx, status.y - 17.0f - (0.4f * ff + 36.0f), status.z + 17.0f);
        wing.life = 1;
        wing.fadeStart = 2;
        wing.scaleX = q;
        wing.scaleY = s;
        wing.pivotX = 62.0f;
        wing.pivotY = 62.0f;
        // Alpha drops from 205 at frame 56 to 5 at frame 60. At 61 it would be negative and wrap
        // to a nearly opaque value, so the caller has to stop at 60.
        if (f >= 56) wing.colour = (static_cast<uint32_t>(255 - 50 * (f - 55)) << 24) | 0x00FFFFFFu;
        MoveKit::AddEffect(wing);
    }
    if (f < 5 || f > 54) return;
    for (int d : {1, -1}) {
        const float dx = static_cast<float>(d) * (40.0f - 1.4f * ff);
        // The other sheet is used for the middle of the hover only, frames 10 to 49; the frames on
        // either side of it use sheet 5.
        CharaEffectSpec feather = MoveKit::BodyEffect(record, status, f >= 10 && f <= 49 ? 6 : 5, status.x + dx,
                                                      status.y - 17.0f - (0.4f * ff + 34.0f), status.z + 17.0f);
        feather.life = 1;
        feather.fadeStart = 2;
        feather.scaleX = q;
        feather.scaleY = s;
        feather.pivotX = 62.5f;
        feather.pivotY = 62.0f;
        feather.angle = static_cast<float>(d) * (ff - 5.0f) * 3.52f * kDegree;
        feather.transformOrder = 1;
        MoveKit::AddEffect(feather);
    }
}

// ---- The weapon swings ----

void OrviscaAction::StateWeaponSwing(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateWeaponSwing(record, newState);
        return;
    }
    // Tested on every frame, not just on entry, so a swing whose weapon is gone returns to
    // standing before anything reads it.
    if (record.heldArms == nullptr) {
        StateStand(record, kStateStand);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        const ArmsDataClass* weapon = record.heldArms;
        // A charged weapon of this kind is used instead of smashed. The branch leaves before the
        // run is taken over or any swing word is written.
        if (weapon->kind == 6) {
            const auto* wand = dynamic_cast<const OharaiClass*>(weapon);
            if (wand != nullptr && wand->charged != 0) {
                CharaGrappleAction::State49(record, kStateUseCharge);
                return;
            }
        }
        // The run is collected before BeginSpecial changes the state it is read from.
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, status, newState, 44);
        SetScratchFloat(10, run.vx);
        // The depth speed sits in word 11, the word that the air swing uses for its fall speed;
        // the two layouts must not be mixed.
        SetScratchFloat(11, run.vz);
        jumpCancel = 1;
        fromRun = run.fromRun ? 1 : 0;
        scratch[kSwingK] = run.k;
        // Strike and blast share the smash id, while the recoil has its own so that it is tracked
        // apart from them.
        scratch[kSmashId] = MoveKit::NewAttackId();
        scratch[kRecoilId] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= 20) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    if (f == 3) fromRun = 0;
    const bool slide = Sliding(status, scratch[kSwingK]);
    if (!SpecialGroundMove(record, status, slide ? ScratchFloat(10) : 0.0f, slide ? ScratchFloat(11) : 0.0f, true))
        return;
    SmashWeapon(record, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void OrviscaAction::StateWeaponSwingAir(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateWeaponSwingAir(record, newState);
        return;
    }
    if (record.heldArms == nullptr) {
        StateStand(record, kStateStand);
        return;
    }
    CharaStatus status;
    if (BeginAirSpecial(record, status, newState, 44)) {
        scratch[kSmashId] = MoveKit::NewAttackId();
        scratch[kRecoilId] = MoveKit::NewAttackId();
        scratch[kSmashBegun] = 0;
    }
    // Frame 20 ends the move only once the smash has begun. A long fall may pass that count
    // without cutting the swing off.
    if (status.stateFrame >= 20 && scratch[kSmashBegun] == 1) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    if (status.airborne != 0) {
        SetScratchFloat(11, GetFallSpeed(scratch[kSwingK] + status.stateFrame, Vy(), scratch[kSwingFallMode]));
        StageMoveQuery query;
        query.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
        if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) {
            // A wall throws the body back at three quarters of its speed, 4 becoming -3, and
            // abandons the swing. The status is stored first because StateFall is handed only the
            // record.
            SetScratchFloat(10, Vx() * -0.75f);
            BumpWall(status, 1, 1, 1);
            record.SetStatus(status);
            StateFall(record, kStateFall);
            return;
        }
        if (CheckGround(query, status)) {
            status.airborne = 0;
            SetVelocity(0.0f, 0.0f, 0.0f);
        }
        AddMove(status, query);
    }
    // The smash starts within 16 units above the floor and never while rising. Landing has just
    // zeroed the speed, so a landed body passes as well.
    if (scratch[kSmashBegun] == 0 && status.y >= -16.0f && Vy() >= 0.0f) {
        StageMoveQuery probe;
        // The long downward probe asks only whether there is ground below. It is never passed to
        // AddMove, so it does not move the body.
        probe.Set(status.x, status.y, status.z, 0.0f, 1000.0f, 0.0f);
        if (CheckGround(probe, status)) {
            scratch[kSmashBegun] = 1;
            // Rewinding to 9, one before the strike window, plays the whole smash however long the
            // fall was. The old count is kept for the fall speed's sum: starting at frame 30
            // stores 30, and frame 10 then gives 40.
            scratch[kSwingK] = status.stateFrame;
            status.stateFrame = 9;
        }
    }
    if (scratch[kSmashBegun] == 1)
        SmashWeapon(record, status);
    else if (status.motionTimer > 9)
        status.motionTimer = 9;
    record.SetStatus(status);
    UpdateAttachments(record);
}

void OrviscaAction::SmashWeapon(CharaData& record, CharaStatus& status)
{
    ArmsDataClass* weapon = record.heldArms;
    if (weapon == nullptr) return;
    const int f = status.stateFrame;
    // This refers into the weapon itself, so it is valid only until DestroyHeldArms is called.
    const ArmsRect& box = weapon->heldBox;
    if (f >= 10 && f <= 13) {
        MoveKit::MoveAttack a;
        a.id = scratch[kSmashId];
        a.rating = kRatingWeapon;
        a.fixedDamage = GetDamageRate(record.param.ratings[kRatingWeapon], status, static_cast<float>(weapon->power)) * 2.2f;
        a.victimDefenceMode = 3;
        // The held box is mirrored to point forward, which is why right and left trade places and
        // x1 stays the smaller. A box from -40 to -10 gives 27 to 69.
        a.x1 = static_cast<float>(-box.right + 17);
        a.x2 = static_cast<float>(-box.left + 29);
        a.y1 = static_cast<float>(box.top);
        a.y2 = static_cast<float>(box.bottom + 15);
        a.effectKind = 0;
        a.knockBackX = 0.6f;
        a.knockBackY = -5.1f;
        AttackData* attack = PostAttack(record, status, a);
        if (weapon->statusTimer != 0) attack->poisonTime = 720;
    }
    if (f == 14) {
        // The flash and smoke stand 63 units ahead, the same centre that the blast uses one frame
        // later.
        const float bx = status.x + MoveKit::Forward(status, 63.0f);
        CharaEffectSpec flash = MoveKit::BodyEffect(record, status, 1, bx, status.y - 52.0f, status.z + 20.0f);
        flash.life = 18;
        flash.fadeStart = 9;
        flash.scaleStepX = 0.05f;
        flash.scaleStepY = 0.05f;
        flash.ay = -0.4f;
        flash.offsetY = -21.0f;
        MoveKit::AddEffect(flash);
        for (int j = 0; j < 3; ++j) {
            const float fj = static_cast<float>(j);
            CharaEffectSpec smoke = MoveKit::BodyEffect(record, status, 0, bx, status.y - 40.0f, status.z + 20.0f);
            // Each later puff starts larger and lasts two frames longer, 13, 15 and 17. All three
            // narrow while they stretch upward.
            smoke.life = static_cast<int16_t>(2 * j + 13);
            smoke.fadeStart = static_cast<int16_t>(2 * j + 5);
            smoke.scaleX = 1.3f + 0.3f * fj;
            smoke.scaleY = 0.3f + 0.1f * fj;
            smoke.scaleStepX = 0.0035f * fj - 0.035f;
            smoke.scaleStepY = 0.013f * fj + 0.095f;
            smoke.colour = 0xFF545454;
            smoke.fadeFromGrey = 84;
            smoke.offsetY = -41.0f;
            MoveKit::AddEffect(smoke);
        }
        MoveKit::PlaySE(35);
    }
    if (f == 15) {
        // The recoil box reaches one unit at most around the wielder's own position, and its
        // opposite facing reverses the push.
        MoveKit::MoveAttack recoil;
        recoil.id = scratch[kRecoilId];
        recoil.fixedDamage = 25.0f;
        recoil.fixedStun = 6.0f;
        recoil.oppositeFacing = true;
        recoil.launch = 1;
        recoil.hitRule = 10;
        recoil.flyingKind = 3;
        recoil.mirror = false;
        recoil.x1 = -1.0f;
        recoil.x2 = 1.0f;
        recoil.y1 = -1.0f;
        recoil.y2 = 0.0f;
        recoil.z1 = -1.0f;
        recoil.z2 = 1.0f;
        recoil.effectKind = 0;
        recoil.knockBackX = 1.7f;
        recoil.knockBackY = -11.3f;
        PostAttack(record, status, recoil);
        // A wider weapon makes a wider blast: a box 50 across gives a half width of 40, so it
        // spans 23 to 103 units ahead.
        const float half = 25.0f + 0.3f * static_cast<float>(box.right - box.left);
        MoveKit::MoveAttack blast;
        blast.id = scratch[kSmashId];
        blast.fixedDamage = 60.0f;
        blast.fixedStun = 6.0f;
        blast.launch = 1;
        blast.flyingKind = 4;
        blast.hitRule = 1;
        blast.victimDefenceMode = 3;
        blast.x1 = 63.0f - half;
        blast.x2 = 63.0f + half;
        blast.y1 = -80.0f;
        blast.y2 = 0.0f;
        blast.z1 = -22.0f;
        blast.z2 = 22.0f;
        blast.effectKind = 0;
        blast.knockBackX = 1.7f;
        blast.knockBackY = -11.4f;
        PostAttack(record, status, blast);
        // This comes last because the box width above is still read from the weapon.
        record.DestroyHeldArms();
    }
}
