// Character 27's vortex: the run-in, the pull that swells and dies away, catching and carrying the other
// bodies in a rising spiral, the fling they are queued, and the vortex's sounds and sprites.
#include <algorithm>
#include <cmath>

#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "moves/HelwyAction.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

// Drives a special move that drags opponents in, catches those close enough and lifts them in a
// widening spiral. On each frame the state method updates the pull, writes her status back, runs
// the catching and carrying, and then draws; the later steps read the record itself, so this order
// matters. Scratch words hold the move's memory: the attack id in 1, a step counter per body slot
// from 2, the pull strength in 12 and an angle per slot from 13. A counter of 0 means the body is
// still free.
constexpr float kDegree = 0.017453292f;
constexpr int kPullFirst = 40, kPullLast = 279;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

}  // namespace

float HelwyAction::PullStep(float strength, int f)
{
    // Before frame 40 the strength stays at its starting 1. After that the step shrinks with the
    // square of the time: starting at +0.0524, it turns negative at frame 183. Called once per
    // frame, this takes the strength to a peak of about 6.0 and below zero near frame 278.
    if (f < kPullFirst) return strength;
    const float d = static_cast<float>(f - kPullFirst);
    return strength + 0.0524f - d * d * (f < 195 ? 2.58e-6f : 3.16e-6f);
}

void HelwyAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        EnterRunStartSpecial(record, status, 64, 47);
        scratch[1] = MoveKit::NewAttackId();
        SetScratchFloat(12, 1.0f);
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    SetScratchFloat(12, PullStep(ScratchFloat(12), f));
    const float strength = ScratchFloat(12);
    CharaManager* cm = CharaManager::GetInstance();
    // The strength test ends the pull once the value drops below zero; a negative one would push
    // bodies away.
    if (f >= kPullFirst && f <= kPullLast && strength >= 0.0f) {
        for (int i = 0; i < 4; ++i) {
            CharaData* other = cm->GetData(i);
            if (other == nullptr || other == &record || other->param.team == record.param.team) continue;
            // A caught body is moved by CaptureStep, so the pull leaves it alone.
            if (scratch[2 + i] != 0) continue;
            CharaStatus o;
            other->GetStatus(o);
            // Two of these characters in the vortex at once do not pull each other.
            if (other->param.charaId == record.param.charaId && o.state == 64) continue;
            if (o.defenceMode == 4) continue;
            const float dx = status.x - o.x, dz = status.z - o.z;
            // Measured from the z axis, so the sine belongs to x and the cosine to z. The pull in
            // depth is 1.2 times as strong.
            const float a = std::atan2(dx, dz);
            float mx = std::sin(a) * strength, mz = std::cos(a) * strength * 1.2f;
            // The pull never carries a body past the vortex's centre, so one dragged towards her at the
            // stage's edge stays on her side of the walls.
            if (std::fabs(mx) > std::fabs(dx)) mx = dx;
            if (std::fabs(mz) > std::fabs(dz)) mz = dz;
            o.x += mx;
            o.z += mz;
            other->SetStatus(o);
        }
    }
    // The gauge is spent on frame 1, along with the switch to defence mode 1, which lasts until
    // the end at frame 290.
    if (f == 1) {
        status.defenceMode = 1;
        status.gauge = 0;
    }
    // CaptureStep reads record.status, so the copy goes back first and is fetched again
    // afterwards.
    record.SetStatus(status);
    CaptureStep(record);
    record.GetStatus(status);
    if (f >= kVortexEnd) {
        status.defenceMode = 0;
        record.SetStatus(status);
        StateLanding(record, kStateLanding, 0);
        return;
    }
    const bool slide = f < 10 - scratch[0];
    if (!SpecialGroundMove(record, status, slide ? Vx() : 0.0f, slide ? Vy() : 0.0f, true)) return;
    record.SetStatus(status);
    DrawVortex(record);
    UpdateAttachments(record);
}

void HelwyAction::CaptureStep(CharaData& record)
{
    const CharaStatus& own = record.status;
    const int f = own.stateFrame;
    CharaManager* cm = CharaManager::GetInstance();
    if (f >= kPullFirst && f <= kPullLast) {
        for (int i = 0; i < 4; ++i) {
            CharaData* other = cm->GetData(i);
            if (other == nullptr || other == &record || other->param.team == record.param.team) continue;
            if (scratch[2 + i] != 0) continue;
            CharaStatus o;
            other->GetStatus(o);
            if (o.defenceMode == 1) continue;
            const float dx = own.x - o.x, dz = own.z - o.z;
            // The catch zone is 55 wide and 24 deep to each side, the same radii at which the
            // spiral starts.
            if (std::fabs(dx) > 55.0f || std::fabs(dz) > 24.0f) continue;
            // The counter starts at 1, so the loop below already carries the body on this frame.
            scratch[2 + i] = 1;
            const float a = std::atan2(dx, dz);
            SetScratchFloat(13 + i, a);
            // Turns the body towards her: a positive sine means she is to its right.
            o.facing = std::sin(a) > 0.0f ? 1 : 0;
            o.noCount = 0;      // its armour count
            o.superArmour = 0;  // and the flag after its counter-hit flag
            other->SetStatus(o);
        }
    }
    // This loop is not bound to the pull frames, so bodies caught late are still carried until the
    // move ends.
    for (int i = 0; i < 4; ++i) {
        const int n = scratch[2 + i];
        if (n < 1) continue;
        CharaData* other = cm->GetData(i);
        if (other == nullptr) continue;
        CharaStatus o;
        other->GetStatus(o);
        const float fn = static_cast<float>(n);
        // The climb speeds up from 6.49 at step 1. From height 0 these steps add up to about 381
        // by step 45; step 46 adds 33.5 and runs into the cap of 390.
        o.y -= 0.09f * fn + 6.4f;
        if (n >= 46) o.y -= 0.5f * fn;
        if (o.y < -390.0f) o.y = -390.0f;
        if (n <= 49) {
            // 24 degrees a step makes a full turn in 15 steps, with the direction set by the
            // facing given at the catch.
            float a = ScratchFloat(13 + i) + (o.facing != 0 ? 24.0f : -24.0f) * kDegree;
            SetScratchFloat(13 + i, a);
            // The circle widens from 55 to 175 across by step 49. Its depth grows to about 57.6 at
            // step 41 and then drops to 32.8 at step 42.
            const float c = n <= 41 ? 0.02f : 0.005f;
            const float ox = -std::sin(a) * (0.05f * fn * fn + 55.0f);
            const float oz = -std::cos(a) * (c * fn * fn + 24.0f);
            StageMoveQuery q;
            q.Set(own.x, own.y, own.z, ox, 0.0f, oz);
            CharaWorld::Get().HitWalls(q);
            // If a wall cut the sideways offset short on the last step, the body is left at half
            // the remaining distance.
            const float scale = (n == 49 && q.vx != ox) ? 0.5f : 1.0f;
            o.x = own.x + q.vx * scale;
            o.z = own.z + q.vz * scale;
        }
        // Each caught body gets the fling once, at its own third step. It is queued on the copy,
        // so it must come before SetStatus.
        if (n == 3) {
            auto* fling = new AttackData;
            fling->damage = 0.0f;
            fling->noImmediateDamage = 1;
            fling->knockBackZ = 80.0f;
            fling->attackFacing = own.facing;
            fling->launch = 1;
            fling->flyingKind = 4;
            fling->ownerTeam = static_cast<uint16_t>(record.param.team);
            fling->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
            fling->bounceSpeed = -6.0f;
            fling->attackId = static_cast<uint16_t>(scratch[1]);
            fling->hitRule = 12;
            QueueAttack(o, fling);
        }
        other->SetStatus(o);
        scratch[2 + i] = n + 1;
    }
}

void HelwyAction::DrawVortex(CharaData& record)
{
    const CharaStatus& s = record.status;
    const int f = s.stateFrame;
    if (f == 2) PlaySE(3);
    if (f == 42) PlaySE(59);
    CharaWorld& w = CharaWorld::Get();
    const float turn = s.facing != 0 ? 1.0f : -1.0f;  // angles are negated facing left
    auto sprite = [&](int16_t anim, float x, float z, int16_t life, int16_t fade) {
        CharaEffectSpec e;
        e.sheets = record.effectSets[0].get();
        e.sheetCount = 1;
        e.animIndex = anim;
        e.mirror = s.facing;
        e.x = x;
        e.y = s.y;  // the floor she stands on
        e.z = z;
        e.life = life;
        e.fadeStart = fade;
        e.pivotX = 64.0f;
        e.pivotY = 64.0f;
        e.transformOrder = 1;
        e.latePass = 1;
        return e;
    };
    const float ff = static_cast<float>(f);
    if (f <= 14) {
        const float r = std::min(8.0f * ff, 76.0f);
        const float sc = std::min(0.08f * ff + 0.2f, 0.85f);
        // Five rings, 72 degrees apart, move outwards from her until the radius stops at 76 on
        // frame 10. The factor 0.32 flattens the circle onto the floor.
        for (int b = 0; b < 360; b += 72) {
            const float rb = static_cast<float>(b) * kDegree;
            CharaEffectSpec e = sprite(1, s.x + r * std::sin(rb), s.z - (0.32f * r * std::cos(rb) + 6.0f), 1, 1);
            e.scaleX = sc;
            e.scaleY = 0.32f * sc;
            w.AddEffect(e);
        }
    } else if (f <= 39) {
        // The radius picks up at 76 on frame 15 and closes to about 3 by frame 39 while the five
        // rings circle by 8 degrees a frame.
        const float r = std::max(0.0f, 76.0f - 3.04f * (ff - 15.0f));
        const float sc = std::min(0.04f * (ff - 15.0f) + 0.85f, 1.6f);
        // Cross-fades the two cells: a goes from 255 at frame 15 to 0 at frame 32, and cell 0 gets
        // 255 - a. The overall alpha g falls from 255 to 52.
        const uint32_t a = static_cast<uint32_t>(std::max(0, 15 * (32 - f)));
        const uint32_t g = static_cast<uint32_t>(std::max(52, 390 - 9 * f));
        for (int j = 0; j <= 36; j += 9) {
            const float b = static_cast<float>((f + j) * 8 - 120) * kDegree;
            const float x = s.x + turn * r * std::sin(b);
            const float z = s.z - (0.32f * r * std::cos(b) + 6.0f);
            for (int16_t anim = 1; anim >= 0; --anim) {
                CharaEffectSpec e = sprite(anim, x, z, 1, 1);
                e.angle = (ff - 15.0f) * 2.88f * kDegree * turn;
                e.scaleX = sc;
                e.scaleY = 0.32f * sc;
                const uint32_t c = anim == 1 ? a : 255u - a;
                e.colour = g << 24 | c << 16 | c << 8 | c;
                w.AddEffect(e);
            }
        }
    }
    if (f >= kPullFirst && f <= kPullLast) {
        CharaEffectSpec whirl = sprite(0, s.x, s.z - 6.0f, 1, 1);
        whirl.angle = (ff - 40.0f) * 5.76f * kDegree * turn;
        whirl.scaleX = 1.6f;
        whirl.scaleY = 0.576f;
        w.AddEffect(whirl);
        // On four frames out of eight a large faint ring is added that shrinks onto the whirl.
        if ((f - 40) % 8 >= 4) {
            const float st = std::min(0.04f * ScratchFloat(12), 0.15f);
            CharaEffectSpec e = sprite(0, s.x, s.z - 6.0f, 16, 16);
            e.angle = (ff - 24.0f) * 5.76f * kDegree * turn;
            // 136 is the sum of 1 to 16, so shrinking by st more each frame brings the scale back
            // to 1 over 16 frames. Strength 1 gives st 0.04 and a starting scale of 6.44; from
            // strength 3.75 on it is held at 21.4. The angle above is the one the whirl will have
            // 16 frames later.
            e.scaleX = 136.0f * st + 1.0f;
            e.scaleY = 0.32f * (136.0f * st + 1.0f);
            e.colour = 0x0EFFFFFFu;
            e.fadeIn = 16;
            e.fadeInPeak = 14;
            e.scaleAccelX = -st;
            e.scaleAccelY = -0.32f * st;
            w.AddEffect(e);
        }
    } else if (f >= 280 && f <= 289) {
        // The whirl collapses in ten frames, from 0.9 of its size at frame 280 to nothing at 289.
        const float q = std::max(0.0f, 1.0f - 0.1f * (ff - 279.0f));
        CharaEffectSpec e = sprite(0, s.x, s.z - 6.0f, 1, 1);
        e.angle = (ff - 40.0f) * 5.76f * kDegree * turn;
        e.scaleX = 1.6f * q;
        e.scaleY = 0.576f * q;
        const uint32_t g = static_cast<uint32_t>(std::clamp(534 - f, 0, 255));
        e.colour = 0xFF000000u | g * 0x010101u;
        w.AddEffect(e);
    }
    // Two frames out of three send up a puff. Odd and even frames use different cells and turn in
    // opposite directions.
    if (f >= kPullFirst && f <= kPullLast && f % 3 != 0) {
        // The four draws come from a shared generator, so changing their number alters what later
        // callers get.
        const int r1 = GameRandom::Next() % 16;
        const int r2 = GameRandom::Next() % 16;
        const int r3 = GameRandom::Next() % 16;
        const int r4 = GameRandom::Next() % 16;
        const float even = f % 2 == 0 ? -1.0f : 1.0f;
        CharaEffectSpec e = sprite(static_cast<int16_t>(6 + f % 2), s.x, s.z + 17.0f, 28, 21);
        e.y = s.y - 19.0f;
        e.latePass = 0;
        e.transformOrder = 1;
        e.angle = ff * 14.4f * kDegree * even;
        e.spin = 8.0f * kDegree * even;
        e.scaleX = 1.0f + 0.012f * static_cast<float>(r1 - 8);
        e.scaleY = 0.5f + 0.028f * static_cast<float>(r2 - 8);
        e.pivotX = 64.0f + static_cast<float>(r3 - 8);
        e.pivotY = 64.0f + static_cast<float>(r4 - 8);
        e.colour = 0xFF606060u;
        e.fadeFromGrey = 96;
        e.drawFlags = 3;
        e.vy = -10.5f;
        e.scaleAccelX = 0.0092f;
        e.scaleAccelY = 0.002944f;
        w.AddEffect(e);
    }
}
