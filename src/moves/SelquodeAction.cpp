// Character 35's moves: the dash punch, the launcher and its four dashing strikes with after-images
// and trails, the rise, hang and dive, and the aerial display with its pulses, columns and beams.
#include "moves/SelquodeAction.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "moves/SheetEffect.h"
#include "platform/GameSetting.h"

namespace {

// Plays a dash punch that turns into a launcher and four dashing strikes when it hits, and an air
// attack that rises, hangs, dives and turns into an aerial display when the dive hits. CheckOwnHit
// makes both links: it finds the attack by the id in scratch[kId], then sets dashHit for special
// 58 or moves the air attack to its next phase. scratch[kPhase] picks the part of a move that
// runs, and the frame count starts again at each part. During the display StepPulses runs before
// DisplaySprites, which reads the values it left.
constexpr float kDashAngle = 0.13962623f;   // 8 degrees above the horizontal
constexpr float kTrailAngle = 3.0019638538f;  // 172 degrees
constexpr float kQuarter = 1.570795f;

// The dashing steps of the follow-up: frame, speed (0 a stop), facing reversed, motion, after-image.
struct DashStep {
    int16_t frame;
    float speed;
    bool reverse;
    int16_t motion;
    uint16_t images;
};
// Starts and stops alternate, and a row's speed holds until the next row. A reversed row turns her
// before its speed is applied, so the dashes cross back and forth, climbing at 8 degrees.
constexpr DashStep kSteps[] = {
    {6, 7.0f, false, 46, 1},  {30, 0.0f, false, 47, 0}, {36, 10.0f, true, 46, 1}, {54, 0.0f, false, 47, 0},
    {57, 20.0f, true, 46, 2}, {66, 0.0f, false, 47, 0}, {68, 45.0f, true, 46, 2}, {72, 0.0f, false, 47, 0},
};
constexpr int16_t kStrikeFrames[] = {33, 56, 67, 73};


// Needs b from 0 to 255, or the bytes would carry into each other and the alpha; callers cap it
// with min. 42 gives 0xFF2A2A2A.
uint32_t Grey(int b) { return 0xFF000000u + static_cast<uint32_t>(b) * 0x010101u; }

// One frame's sprite: drawn once, gone the next frame.
void OneFrame(CharaEffectSpec& e, int16_t life = 1)
{
    e.life = life;
    e.fadeStart = 1;
}

}  // namespace

void SelquodeAction::KeepDrink(CharaData& record)
{
    ArmsDataClass* held = record.heldArms;
    if (held == nullptr || held->kind != ArmsList::kDrink) return;
    auto* drink = dynamic_cast<DrinkClass*>(held);
    if (drink != nullptr && drink->variant != 2) drink->amount = 0;
}

void SelquodeAction::StatePickUp(CharaData& record, int newState)
{
    if (newState != -1) KeepDrink(record);
    CharaGrappleAction::StatePickUp(record, newState);
}

void SelquodeAction::StateAir10(CharaData& record, int newState) { AirRecovery(record, newState, 59, 47); }

void SelquodeAction::StateAttackA(CharaData& record, int newState)
{
    const CharaStatus& s = record.status;
    // Taking over needs four things: the state being entered, the main body, a run or run stop,
    // and forward held. Anything else gets the ordinary attack.
    if (newState != -1 && MoveKit::IsMainBody(s) && (s.state == kStateRun || s.state == kStateRunStop) &&
        (record.inputHistory[0] & ForwardBit(s)) != 0) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    CharaGrappleAction::StateAttackA(record, newState);
}

void SelquodeAction::StateSpecial58(CharaData& record, int newState, CharaData*)
{
    CharaStatus status;
    if (BeginSpecial(record, status, newState, 44)) {
        // Cleared on entry, since a hit left from an earlier punch would send this one straight
        // into special 59.
        dashHit = 0;
        dashVictim = 0xFFFF;
        const uint16_t input = record.inputHistory[0];
        // Up wins when both are held. The choice is stored, so changing the input later in the
        // punch does not bend its path.
        scratch[kDepth] = (input & kInputUp) != 0 ? 1 : ((input & kInputDown) != 0 ? 2 : 0);
        scratch[kId] = MoveKit::NewAttackId();
    }
    const int f = status.stateFrame;
    if (f >= 28) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    // Set by CheckOwnHit once the punch has struck. The copy is stored first because special 59
    // begins from the record.
    if (dashHit != 0) {
        record.SetStatus(status);
        StateSpecial59(record, 59, nullptr);
        return;
    }
    float vx = 0.0f, vz = 0.0f;
    if (f <= 9) {
        vx = MoveKit::Forward(status, 1.6f * GetRunSpeed(record, record.param.ratings[4], status, 0));
        vz = scratch[kDepth] == 1 ? -1.0f : (scratch[kDepth] == 2 ? 1.0f : 0.0f);
        if (f >= 8) {
            // Frame 8 moves at 1/3 of the step and frame 9 at 2/3; from frame 10 there is no
            // movement.
            const float k = static_cast<float>(f - 7) / 3.0f;
            vx *= k;
            vz *= k;
        }
    }
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, vx, 0.0f, vz);
    // A wall that changes the x move cancels it whole, while the depth move the query left still
    // counts.
    if (CharaWorld::Get().HitWalls(query) && query.vx != vx) query.vx = 0.0f;
    if (CheckFallOff(record, query, status)) return;
    AddMove(status, query);
    if (f >= 7 && f <= 10) {
        MoveKit::MoveAttack spec;
        spec.id = scratch[kId];
        spec.factor = 1.2f;
        spec.flyingKind = 3;
        spec.victimDefenceMode = 3;
        spec.x1 = 20.0f;
        spec.x2 = 40.0f;
        spec.y1 = -40.0f;
        spec.y2 = -30.0f;
        spec.effectKind = 0;
        spec.knockBackX = 0.5f;
        spec.knockBackY = -4.0f;
        PostAttack(record, status, spec);
        if (f == 7) MoveKit::PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void SelquodeAction::StateSpecial59(CharaData& record, int newState, CharaData*)
{
    CharaStatus status;
    // Read before BeginSpecial and before kId gets the new id, since the launcher must carry the
    // punch's id. On later frames this value goes unused.
    const int32_t dashId = scratch[kId];
    if (BeginSpecial(record, status, newState, 45)) {
        SetVelocity(0.0f, 0.0f, 0.0f);
        fromRun = 1;
        noJump = 1;
        status.defenceMode = 1;
        scratch[kHandOver] = dashId;
        scratch[kId] = MoveKit::NewAttackId();
        scratch[kPhase] = 0;
        // Serves here as the after-image number of the current dash: 0 draws none.
        comboCount = 0;
    }
    const float d = status.facing != 0 ? 1.0f : -1.0f;
    if (scratch[kPhase] == 0) {
        // She stands still, but the still move still meets the walls and the floor's edge.
        StageMoveQuery query;
        query.Set(status.x, status.y, status.z, 0.0f, 0.0f, 0.0f);
        CharaWorld::Get().HitWalls(query);
        if (CheckFallOff(record, query, status)) return;
        AddMove(status, query);
        if (status.stateFrame == 1) {
            MoveKit::MoveAttack spec;
            spec.id = scratch[kId];
            spec.fixedDamage = 1.0f;
            spec.fixedStun = 6.0f;
            spec.flyingKind = 3;
            spec.launch = 1;
            spec.hitRule = 2;
            spec.victimDefenceMode = 3;
            spec.x1 = -60.0f;
            spec.x2 = 60.0f;
            spec.y1 = -80.0f;
            spec.y2 = 0.0f;
            spec.knockBackX = -1.7f;
            spec.knockBackY = -12.8f;
            // Built with MakeAttack and added by hand, so the lock key and the air knock-back are
            // set before the list gets it.
            AttackData* a = MoveKit::MakeAttack(*this, record, status, spec);
            a->lockKeys[0] = static_cast<uint16_t>(scratch[kHandOver]);
            a->knockBackYAir = -10.2f;
            AttackList::GetInstance()->Add(a);
            MoveKit::PlaySE(63);
        }
        const int16_t anim = status.motionTimer < 6 ? 0 : (status.motionTimer < 12 ? 1 : 2);
        Overlay(record, status, 0.0f, -1.0f, anim);
        // The turn ends the launcher. Frame 0 starts the count that kSteps and kStrikeFrames are
        // written against, and the return below leaves the dashing part to the next frame.
        if (status.stateFrame >= 34) {
            status.motion = 3;
            SetFacing(status, status.facing != 0 ? 0 : 1);
            scratch[kPhase] = 1;
            status.stateFrame = 0;
            status.motionTimer = 0;
        }
        record.SetStatus(status);
        UpdateAttachments(record);
        return;
    }
    const int f = status.stateFrame;
    if (f >= 75) {
        // Gives the air state a forward drift of 2.4, since the last row of kSteps left her speed
        // at zero.
        SetVelocity(MoveKit::Forward(status, 2.4f), 0.0f, 0.0f);
        scratch[kHandOver] = 1;
        record.SetStatus(status);
        StateAir10(record, kStateAir);
        return;
    }
    for (const DashStep& step : kSteps) {
        if (step.frame != f) continue;
        if (step.reverse) SetFacing(status, status.facing != 0 ? 0 : 1);
        if (f == 6) status.airborne = 1;
        const float dd = status.facing != 0 ? 1.0f : -1.0f;
        // Worked out after any turn, so it uses the new facing. Frame 36, speed 10: vx is 9.90
        // towards the new facing and vy -1.39, upwards.
        SetScratchFloat(10, dd * step.speed * std::cos(kDashAngle));
        SetScratchFloat(11, -step.speed * std::sin(kDashAngle));
        status.motion = step.motion;
        comboCount = step.images;
    }
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, Vx(), Vy(), 0.0f);
    // A wall stops the x move and keeps the climb. The stored speed stays, so the next frame tries
    // the wall again.
    if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) {
        query.vx = 0.0f;
        query.vz = 0.0f;
    }
    AddMove(status, query);
    const float dn = status.facing != 0 ? 1.0f : -1.0f;
    (void)d;
    if (comboCount != 0) {
        // With duplicates allowed, each team has its own two pictures: images 1 and 2 give 19 and
        // 20 for team 0, 21 and 22 for team 1. Otherwise they are 4 and 5.
        const bool dup = GameSetting::GetInstance()->rules.allowDuplicates != 0;
        CharaEffectSpec streak = MoveKit::SheetEffect(record, status.x, status.y, status.z);
        streak.mirror = status.facing != 0 ? 0 : 1;
        streak.angle = -kDashAngle * dn;
        streak.pivotX = 56.0f;
        streak.pivotY = 96.0f;
        OneFrame(streak);
        streak.drawFlags = 5;
        // Copied before blend and animIndex are set, so the figure keeps the shared place and
        // angle without the streak's blend.
        CharaEffectSpec figure = streak;
        streak.blend = 1;
        streak.animIndex = static_cast<int16_t>(dup ? comboCount + 18 + 2 * record.param.team : comboCount + 3);
        figure.animIndex = 3;
        CharaWorld::Get().AddEffect(streak);
        CharaWorld::Get().AddEffect(figure);
    }
    for (int16_t strike : kStrikeFrames) {
        if (strike != f) continue;
        MoveKit::MoveAttack spec;
        spec.id = scratch[kId];
        spec.factor = 0.7f;
        spec.fixedStun = 6.0f;
        spec.flyingKind = 3;
        spec.launch = 1;
        spec.hitRule = 1;
        spec.victimDefenceMode = 3;
        // Strikes come one to three frames after a stop and reach 210 behind her, over the path
        // just dashed.
        spec.x1 = -210.0f;
        spec.x2 = 0.0f;
        spec.y1 = -60.0f;
        spec.y2 = -5.0f;
        spec.effectKind = 1;
        spec.knockBackX = 0.0f;
        spec.knockBackY = -5.0f;
        PostAttack(record, status, spec);
        MoveKit::PlaySE(64);
        for (int i = 0; i < 13; ++i) {
            const float fi = static_cast<float>(i);
            // Trail pieces step 13.84 back along 172 degrees: the cosine is negative, so x runs
            // behind her, and the sine positive, so y sinks. The last, i 12, lies about 164 behind
            // and 23 lower.
            const float px = status.x + dn * 13.84f * std::cos(kTrailAngle) * fi;
            const float py = status.y - 31.0f + 13.84f * std::sin(kTrailAngle) * fi;
            CharaEffectSpec longer = MoveKit::SheetEffect(record, px, py, status.z - 1.0f);
            longer.animIndex = static_cast<int16_t>(18 - i);
            longer.mirror = status.facing;
            longer.life = 70;
            longer.fadeStart = 30;
            longer.fadeIn = 6;
            CharaEffectSpec shorter = longer;
            shorter.life = 16;
            shorter.fadeStart = 5;
            shorter.fadeIn = 3;
            shorter.scaleY = 0.8f;
            shorter.scaleStepY = 0.1f;
            shorter.pivotX = 7.0f;
            shorter.pivotY = 14.0f;
            CharaWorld::Get().AddEffect(longer);
            CharaWorld::Get().AddEffect(shorter);
        }
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void SelquodeAction::Overlay(const CharaData& record, const CharaStatus& status, float dx, float dy,
                             int16_t anim) const
{
    // dx is added as it stands, without regard to facing; callers that want it behind her multiply
    // by the facing sign first.
    CharaEffectSpec e = MoveKit::SheetEffect(record, status.x + dx, status.y + dy, status.z - 1.0f);
    e.animIndex = anim;
    e.mirror = status.facing;
    OneFrame(e);
    e.drawFlags = 5;
    CharaWorld::Get().AddEffect(e);
}

void SelquodeAction::Streak(const CharaData& record, const CharaStatus& status, float y, bool both)
{
    const float d = status.facing != 0 ? 1.0f : -1.0f;
    CharaEffectSpec first = MoveKit::SheetEffect(record, status.x + 9.0f * d, y, status.z + 1.0f);
    first.angle = d * kQuarter;
    first.pivotX = 7.0f;
    first.pivotY = 14.0f;
    // The counter runs 0 to 12, so successive streaks take pictures 18 down to 6 and start over.
    // It moves on even if just the short streak is drawn.
    first.animIndex = static_cast<int16_t>(18 - scratch[kStreak]);
    first.mirror = status.facing;
    CharaEffectSpec second = first;
    first.life = 26;
    first.fadeStart = 6;
    first.fadeIn = 6;
    second.life = 12;
    second.fadeStart = 4;
    second.fadeIn = 2;
    second.scaleY = 0.8f;
    second.scaleStepY = 0.1f;
    if (both) CharaWorld::Get().AddEffect(first);
    CharaWorld::Get().AddEffect(second);
    scratch[kStreak] = scratch[kStreak] >= 12 ? 0 : scratch[kStreak] + 1;
}

void SelquodeAction::StateAirAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateAirAttackA(record, newState);
        return;
    }
    CharaStatus status;
    if (BeginSpecial(record, status, newState, 48)) {
        SetVelocity(0.0f, -15.0f, 0.0f);
        scratch[kPhase] = 0;
        scratch[kStreak] = 0;
        scratch[kId] = MoveKit::NewAttackId();
    }
    const float d = status.facing != 0 ? 1.0f : -1.0f;
    const int f = status.stateFrame;
    if (scratch[kPhase] == 0) {
        float vy = Vy();
        if (f <= 10) {
            // Braked rise: -15 becomes -12, then -9.6, and so on to frame 10. She hangs to frame
            // 20 and dives at 9 from frame 21, when the attack starts.
            vy *= 0.8f;
        } else if (f <= 20) {
            vy = 0.0f;
        } else {
            vy = 9.0f;
        }
        SetVelocity(0.0f, vy, 0.0f);
        if (!SpecialAirMove(record, status, 14)) return;
        if (f >= 21) {
            MoveKit::MoveAttack spec;
            spec.id = scratch[kId];
            spec.factor = 1.05f;
            spec.launch = 1;
            spec.x1 = -20.0f;
            spec.x2 = 20.0f;
            spec.y1 = -10.0f;
            spec.y2 = 10.0f;
            spec.effectKind = 0;
            spec.knockBackX = 0.0f;
            spec.knockBackY = 10.0f;
            AttackData* a = MoveKit::MakeAttack(*this, record, status, spec);
            a->holdTime = 180;
            a->bounceSpeed = -2.0f;
            AttackList::GetInstance()->Add(a);
            Streak(record, status, status.y - 6.0f, true);
        }
        if (f <= 19) {
            const int16_t anim = status.motionTimer < 3 ? 0 : (status.motionTimer < 6 ? 1 : 2);
            Overlay(record, status, -8.0f * d, -2.0f, anim);
        }
        record.SetStatus(status);
        return;
    }
    if (scratch[kPhase] == 1) {
        // The aerial display: she hangs on the spot, moved only by her own vertical speed.
        float vy = Vy();
        bool decay = false;
        if (f == 3) {
            vy = -4.0f;
            // A new id parts the burst from the dive, whose attack already has a body in its hit
            // list.
            scratch[kId] = MoveKit::NewAttackId();
        }
        if (f >= 7 && f <= 30) {
            vy *= 0.7f;
            decay = true;
        }
        if (f == 160) vy = -3.0f;
        if (f >= 161) {
            vy *= 0.95f;
            decay = true;
        }
        // Ends a decay that would otherwise just approach zero: 0.7 a frame takes -4.0 inside 0.1
        // at frame 17, and 0.95 takes -3.0 there at frame 227.
        if (decay && vy >= -0.1f) vy = 0.0f;
        SetScratchFloat(11, vy);
        status.y += vy;
        if (f <= 14) Streak(record, status, status.y - static_cast<float>(5 * f + 10), false);
        StepPulses(f);
        DisplaySprites(record, status, f);
        if (f >= 166 && f <= 189) {
            // Two attacks share the box and id on frames 166 to 189, with different damage, launch
            // and hit rule. The box reaches 300 below her, since she hangs in the air.
            for (int k = 0; k < 2; ++k) {
                MoveKit::MoveAttack spec;
                spec.id = scratch[kId];
                spec.fixedDamage = k == 0 ? 62.0f : 28.0f;
                spec.fixedStun = 6.0f;
                spec.launch = k == 0 ? 1 : 0;
                spec.hitRule = k == 0 ? 0 : 7;
                spec.x1 = -110.0f;
                spec.x2 = 110.0f;
                spec.y1 = -60.0f;
                spec.y2 = 300.0f;
                spec.z1 = -26.0f;
                spec.z2 = 25.0f;
                spec.effectKind = 0;
                spec.knockBackX = 0.7f;
                spec.knockBackY = 14.0f;
                AttackData* a = MoveKit::MakeAttack(*this, record, status, spec);
                a->bounceSpeed = -11.2f;
                a->counterProof = 1;
                a->pushFromCentre = 1;
                AttackList::GetInstance()->Add(a);
            }
        }
        if (f >= 75) {
            const int16_t anim = status.motionTimer < 78 ? 0 : (status.motionTimer < 90 ? 1 : 2);
            Overlay(record, status, -8.0f * d, -2.0f, anim);
        }
        if (f == 15 || f == 35 || f == 86) MoveKit::PlaySE(72);
        if (f == 160) MoveKit::PlaySE(73);
        if (f == 240) {
            // Hands over to the closing fall with a downward 2.0; the frame and motion counts
            // restart, and DisplaySprites has already added its lingering last sprites above.
            SetScratchFloat(11, 2.0f);
            scratch[kPhase] = 2;
            status.stateFrame = 0;
            status.motionTimer = 0;
            status.motion = 47;
            status.attacking = 0;
        }
        record.SetStatus(status);
        return;
    }
    ApplyFall();
    // Cleared after ApplyFall on each frame of the fall, so she comes down straight.
    SetScratchFloat(10, 0.0f);
    SetScratchFloat(12, 0.0f);
    if (!SpecialAirMove(record, status, 0)) return;
    record.SetStatus(status);
}

void SelquodeAction::StepPulses(int f)
{
    struct Pulse {
        int word, dirWord, from;
        float bound, step, firstDirection;
    };
    const Pulse pulses[] = {
        {kPulse2, kDir2, 35, 0.025f, 0.001f, 1.0f},
        {kPulse1, kDir1, 55, 0.025f, 0.001f, -1.0f},
        {kPulse3, kDir3, 75, 5.0f, 0.2f, -1.0f},
    };
    for (const Pulse& p : pulses) {
        // A pulse starts when the sprite it moves is fully grown: frame 35 for sprite 27, 55 for
        // 28 and 29, 75 for the orbs.
        if (f < p.from) continue;
        const float dir = scratch[p.dirWord] == 0 ? p.firstDirection : -p.firstDirection;
        float v = ScratchFloat(p.word) + dir * p.step;
        // Clamping and turning at the bound makes a back-and-forth swing: 0.025 in steps of 0.001
        // takes about 25 frames to the first bound and 50 between bounds.
        if (v > p.bound || v < -p.bound) {
            v = v > p.bound ? p.bound : -p.bound;
            scratch[p.dirWord] = scratch[p.dirWord] == 0 ? 1 : 0;
        }
        SetScratchFloat(p.word, v);
    }
}

void SelquodeAction::DisplaySprites(const CharaData& record, const CharaStatus& status, int f)
{
    CharaWorld& world = CharaWorld::Get();
    const float d = status.facing != 0 ? 1.0f : -1.0f;
    const float x = status.x, y = status.y, z = status.z;
    // Frame 240 is the display's last, so its sprites get 20 frames to fade; before that they are
    // added anew each frame.
    const int16_t stageLife = f == 240 ? 20 : 1;
    auto sprite = [&](int16_t anim, float px, float py, float pz) {
        CharaEffectSpec e = MoveKit::SheetEffect(record, px, py, pz);
        e.animIndex = anim;
        e.mirror = status.facing;
        OneFrame(e);
        return e;
    };
    const float p1 = ScratchFloat(kPulse1), p2 = ScratchFloat(kPulse2), p3 = ScratchFloat(kPulse3);
    if (f >= 35) {
        // Grows from 0 to full width in 20 frames; brightness climbs faster, 42 a frame, to the
        // cap at frame 42 (42 x 7 = 294, cut to 255).
        const float s = std::min(0.05f * static_cast<float>(f - 35), 1.0f);
        const int a = std::min(42 * (f - 35), 255);
        for (int16_t anim : {int16_t{28}, int16_t{29}}) {
            CharaEffectSpec e = sprite(anim, x, y - 38.0f, z - 1.0f);
            e.scaleX = s + p1;
            e.scaleY = 1.0f;
            e.pivotX = 134.0f;
            e.pivotY = 79.0f;
            e.colour = Grey(a);
            e.life = stageLife;
            world.AddEffect(e);
        }
    }
    if (f >= 15) {
        const float s = std::min(0.5f + 0.025f * static_cast<float>(f - 15), 1.0f);
        // Starts a quarter turn over and at half size, reaching upright and full size together at
        // frame 35: 90 - 4.5 x 20 = 0.
        const float g = std::max(90.0f - 4.5f * static_cast<float>(f - 15), 0.0f);
        const int a = std::min(42 * (f - 15), 255);
        CharaEffectSpec e = sprite(27, x, y - 38.0f, z - 1.0f);
        e.angle = d * g * MoveKit::kDegree;
        e.scaleX = e.scaleY = s + p2;
        e.pivotX = 134.0f;
        e.pivotY = 79.0f;
        e.colour = Grey(a);
        e.life = stageLife;
        world.AddEffect(e);
    }
    if (f >= 55) {
        const float s = std::min(0.05f * static_cast<float>(f - 55), 1.0f);
        const float t = f < 65 ? 0.0f : std::min(0.25f * static_cast<float>(f - 65), 5.0f);
        struct Orb {
            int16_t anim;
            float dx, dy;
            float turn;  // of p3, by the facing
            float pivot;
        };
        // An orb and its core share a place: the core, picture 34, does not turn and sinks by t,
        // up to 5 by frame 85, while the left and right orbs turn opposite ways.
        const Orb orbs[8] = {
            {30, 78.0f, -1.0f, 1.0f, 31.0f},  {34, 77.0f, -2.0f + t, 0.0f, 15.0f},
            {31, -78.0f, -1.0f, -1.0f, 31.0f}, {34, -77.0f, -2.0f + t, 0.0f, 15.0f},
            {32, 42.0f, -88.0f, 1.0f, 31.0f},  {34, 41.0f, -89.0f + t, 0.0f, 15.0f},
            {33, -42.0f, -88.0f, -1.0f, 31.0f}, {34, -41.0f, -89.0f + t, 0.0f, 15.0f},
        };
        for (const Orb& o : orbs) {
            CharaEffectSpec e = sprite(o.anim, x + o.dx * d, y + o.dy, z - 1.0f);
            e.scaleX = e.scaleY = s;
            e.blend = 1;
            e.angle = o.turn * d * p3 * MoveKit::kDegree;
            e.pivotX = e.pivotY = o.pivot;
            // Three frames of life let the last copies overlap; frame 240 needs its own override,
            // since this call has just set the life.
            OneFrame(e, 3);
            if (f == 240) e.life = 20;
            world.AddEffect(e);
        }
    }
    // Full width through frame 190, half at 200, nothing at 210, when drawing stops.
    const float h = f <= 190 ? 1.0f : 1.0f - 0.05f * static_cast<float>(f - 190);
    if (f >= 80 && h > 0.0f) {
        // Beam width: 0.1 as a thin line up to frame 159, 0.1 to 1.0 over frames 160 to 169, full
        // to 190, and from there the shrinking h.
        float u = h;
        if (f < 160) {
            u = 0.1f;
        } else if (f <= 169) {
            u = 0.1f * static_cast<float>(f - 159);
        } else if (f <= 190) {
            u = 1.0f;
        }
        const uint32_t b = Grey(std::min(64 * (f - 80), 255));
        const float points[4][2] = {{78.0f * d, 0.0f}, {-78.0f * d, 0.0f}, {42.0f * d, -88.0f}, {-42.0f * d, -88.0f}};
        for (const auto& p : points) {
            CharaEffectSpec e = sprite(36, x + p[0], y + p[1] + 42.0f, z + 1.0f);
            // Sprites are made anew each frame, so their own clock would start over; taking it
            // from the state frame keeps the animation running.
            e.animClock = static_cast<int16_t>(status.stateFrame);
            e.scaleX = h;
            e.scaleY = 1.0f;
            e.pivotX = 63.0f;
            e.pivotY = 79.0f;
            e.colour = b;
            world.AddEffect(e);
        }
        for (const auto& p : points) {
            const float px = x + p[0], py = y + p[1];
            CharaEffectSpec e = sprite(37, px, py, z + 1.0f);
            e.animClock = static_cast<int16_t>(status.stateFrame);
            e.scaleX = u;
            e.scaleY = 1.0f;
            e.colour = b;
            e.drawFlags = 1;
            StageMoveQuery probe;
            probe.Set(px, py, z + 1.0f, 0.0f, 300.0f, 0.0f);
            const bool floor = world.LandOnFloor(probe);
            if (floor) {
                e.drawWidth = 126.0f;
                // The floor is taken at height 0, so a beam starting at y -120 is 120 tall. With
                // no floor within 300 a fixed long beam is drawn instead.
                e.drawHeight = -py;
            } else {
                e.scaleY = 4.0f;
                e.y = py - 104.0f;
                e.drawWidth = 126.0f;
                e.drawHeight = 208.0f;
            }
            world.AddEffect(e);
            if (floor && f >= 160) {
                CharaEffectSpec flash = sprite(35, px, 0.0f, z - 4.0f);
                flash.life = 6;
                flash.fadeStart = 6;
                flash.scaleX = 0.945f * u;
                flash.scaleY = 0.345f * u;
                flash.colour = 0x20FFFFFFu;
                flash.latePass = 1;
                flash.drawFlags = 3;
                flash.angle = 28.0f * static_cast<float>(f) * MoveKit::kDegree;
                flash.pivotFlags = 3;
                flash.transformOrder = 1;
                world.AddEffect(flash);
            }
        }
    }
}

void SelquodeAction::CheckOwnHit(CharaData& record)
{
    const CharaStatus& s = record.status;
    if (s.state == 58) {
        const AttackData* a = MoveKit::FindOwnAttack(scratch[kId]);
        if (a != nullptr && a->bodiesHit[0] != kNoEntry) {
            dashHit = 1;
            dashVictim = a->bodiesHit[0];
        }
    } else if (s.state == kStateAirAttackA && MoveKit::IsMainBody(s) && scratch[kPhase] == 0) {
        const AttackData* a = MoveKit::FindOwnAttack(scratch[kId]);
        if (a != nullptr && a->bodiesHit[0] != kNoEntry) {
            CharaStatus status = s;
            // Puts the air attack into its display phase from frame 0 with the dive's speed
            // cleared. The phase test above keeps later calls from starting it again.
            status.stateFrame = 0;
            SetScratchFloat(11, 0.0f);
            status.motion = 49;
            scratch[kPhase] = 1;
            status.motionTimer = 0;
            noJump = 1;
            record.SetStatus(status);
        }
    }
    CharaGrappleAction::CheckOwnHit(record);
}
