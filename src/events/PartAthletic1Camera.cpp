// The race camera with its per-section offsets, limits and climbing or falling rules, and the race's
// small effects: the background call, the time display, the sparkles and the water splash and wake.
// The camera is part of the game: the bodies read it (the course-out rule), so it moves only in
// simulated ticks with the pause menu closed.
#include <algorithm>

#include "chara/CharaManager.h"
#include "chara/CharaRaceAction.h"
#include "events/PartAthletic1.h"
#include "platform/GameRandom.h"
#include "world/CharaEffect.h"
#include "world/EffectManager.h"
#include "world/EffectSet.h"
#include "world/StageHolder.h"

namespace {

// How GetCameraY finds the camera's y: Constant reads it from the table, Ramp follows the leader's
// x, and Climb, Descent and Drop work from the current y and the y of a reference body.
enum class CamRule { Constant, Ramp, Climb, Descent, Drop };

struct CameraRow {
    float offsetStart;  // mode 1: the camera y a section starts with
    float offsetLayers; // mode 0: the background layers' vertical offset
    float limitX;
    CamRule rule;
    // Read by the Constant rule alone; the rows of the other rules hold 0 here.
    float constantY;
};

// The first index is the course (0 plain, 1 variant), the second the section, so a row's place in
// the list is its section number.
constexpr CameraRow kCamera[2][13] = {{
    {0, 0, 748, CamRule::Constant, 0},
    {-96, -96, 748, CamRule::Ramp, 0},
    {32, 32, 748, CamRule::Constant, 32},
    {32, 32, 428, CamRule::Constant, 32},
    {0, 0, 748, CamRule::Constant, 8},
    {0, 0, 748, CamRule::Constant, 8},
    {0, 0, 108, CamRule::Constant, 0},
    {32, 32, 748, CamRule::Constant, 32},
    {0, 0, 748, CamRule::Constant, 0},
    {512, 0, 16, CamRule::Climb, 0},
    {0, 0, 748, CamRule::Constant, 0},
    {0, 0, 108, CamRule::Constant, 32},
    {0, 0, 748, CamRule::Constant, 0},
}, {
    {0, 0, 588, CamRule::Constant, 0},
    {0, 0, 748, CamRule::Constant, 0},
    {0, 0, 0, CamRule::Descent, 0},
    {0, 0, 748, CamRule::Constant, 0},
    {0, 0, 748, CamRule::Constant, 0},
    {0, 0, 748, CamRule::Constant, 0},
    {0, 0, 748, CamRule::Constant, 0},
    {0, 0, 748, CamRule::Constant, 0},
    {0, 0, 748, CamRule::Constant, 0},
    {0, 0, 0, CamRule::Constant, 0},
    {0, 0, 0, CamRule::Constant, 0},
    {0, 0, 748, CamRule::Constant, 0},
    {-272, 0, 748, CamRule::Drop, 0},
}};

const CameraRow& Row(int16_t section, uint32_t variant)
{
    // A section outside 0 to 12 reads the row of section 0 instead of running past the table.
    const int s = section >= 0 && section < 13 ? section : 0;
    return kCamera[variant != 0 ? 1 : 0][s];
}

}  // namespace

// Mode 1 gives the starting camera y and any other mode the background offset. They differ only in
// plain section 9 (512 against 0) and variant section 12 (-272 against 0).
float PartAthletic1::GetSectionOffsetY(int32_t mode) const
{
    const CameraRow& r = Row(section, variant_);
    return mode == 1 ? r.offsetStart : r.offsetLayers;
}

float PartAthletic1::GetCameraLimitX() const { return Row(section, variant_).limitX; }

// Returns the new y without storing it; UpdateCamera writes it to cam[1]. A larger y shows a lower
// part of the course, since drawing subtracts the camera from world positions.
float PartAthletic1::GetCameraY(float leaderX, float refY) const
{
    const CameraRow& r = Row(section, variant_);
    const float c = cam[1];
    switch (r.rule) {
    case CamRule::Constant: return r.constantY;
    case CamRule::Ramp:
        if (leaderX <= 192.0f) return -96.0f;
        if (leaderX >= 960.0f) return 0.0f;
        // Linear from -96 at x 192 to 0 at x 960: a leader at 576 gives -48. The max with the
        // current y keeps the camera from going back when the leader does, as long as he stays
        // past 192.
        return std::max(c, -96.0f * (1.0f - (leaderX - 192.0f) / 768.0f));
    // refY, the highest body's y, picks the target height in steps: the higher the body, the
    // smaller the target.
    case CamRule::Climb: {
        float t;
        if (refY <= -448.0f)
            t = 64.0f;
        else if (refY <= -384.0f)
            t = 128.0f;
        else if (refY <= -256.0f)
            t = 256.0f;
        else if (refY <= -128.0f)
            t = 384.0f;
        else
            return std::min(512.0f, c);
        // Moves at most 4 a call towards the target and never back down. From 512 with refY -200
        // the target is 384, so the result is 508; a camera already at 256 stays there, because
        // the min prefers it.
        return std::min(c, std::max(t, c - 4.0f));
    }
    case CamRule::Descent: {
        float t;
        if (refY >= 616.0f)
            t = 416.0f;
        else if (refY >= 456.0f)
            t = 256.0f;
        else if (refY >= 296.0f)
            t = 96.0f;
        else
            return std::max(0.0f, c);
        // The mirror of Climb, with a y that only grows: from 0 with refY 300 the target is 96 and
        // the result 4, so the target is reached after 24 calls.
        return std::max(c, std::min(t, c + 4.0f));
    }
    case CamRule::Drop:
        if (refY < -336.0f) return std::max(0.0f, c);
        // Also 4 a call and never back, ending at 272.
        return std::max(c, std::min(272.0f, c + 4.0f));
    }
    return c;
}

// The scroll is taken from the leader first, then the height, and the section's limit comes last
// so that it overrides the scroll.
void PartAthletic1::UpdateCamera(const std::array<CharaStatus, kStatuses>& st)
{
    cameraStatus = st;
    float leaderX = st[0].active != 0 ? st[0].x : 0.0f;
    size_t leader = 0;
    for (size_t i = 1; i < st.size(); ++i) {
        if (st[i].active != 0 && st[i].x > leaderX) {
            leaderX = st[i].x;
            leader = i;
        }
    }
    // The leader is held at 600 from the left edge: x 900 scrolls to 300, and below 600 the wanted
    // scroll is 0. The max with the old value means the race never scrolls back.
    cam[0] = std::max(cam[0], std::max(0.0f, leaderX - 600.0f));

    // These are the sections with the Descent and Drop rules, which follow the lowest body
    // (largest y); elsewhere the highest body counts.
    const bool lowest = variant_ != 0 && (section == 2 || section == 12);
    float refY = 0.0f;
    // Starts from a real body of the main group, so that the 0 default doesn't win the comparison
    // below. With none of the four in play, 0 does take part in it.
    for (size_t i = 0; i < 4; ++i) {
        if (st[i].active != 0) {
            refY = st[i].y;
            break;
        }
    }
    for (size_t i = 1; i < st.size(); ++i) {
        if (st[i].active == 0) continue;
        refY = lowest ? std::max(refY, st[i].y) : std::min(refY, st[i].y);
    }
    // The leader status's x (0 stands in when nobody is in play, as for the scroll).
    const float x = st[leader].active != 0 ? st[leader].x : leaderX;
    cam[1] = GetCameraY(x, refY);
    cam[0] = std::min(cam[0], GetCameraLimitX());
}

void PartAthletic1::DrawScrollBackground()
{
    StageHolder::GetInstance()->DrawBackgroundAt(cam[0], cam[1], GetSectionOffsetY(0));
}

void PartAthletic1::DrawTime() { DrawTimeLimit(timeLeft); }

// Two cells lie on the same spot and turn against each other by 0.0349066 radians, which is 2
// degrees; the scale of 1 by 0.32 flattens them.
void PartAthletic1::AddSparkle(float x, float y, float z)
{
    for (int k = 0; k < 2; ++k) {
        auto* e = new CharaEffect();
        // A plain pointer into the set this object owns, so courseSet has to outlive the effect.
        // The same holds for the water effects below.
        e->setTable = courseSet.get();
        e->setTableCount = 1;
        e->setIndex = 0;
        e->animIndex = static_cast<int16_t>(k == 0 ? 5 : 6);
        e->mirror = 0;
        e->drawFlags = 3;
        e->blend = 2;
        e->life = 30000;
        e->fadeStart = 30000;
        e->color = 0xFF808080;
        Transform2D& t = e->Xform();
        t.scaleX = 1.0f;
        t.scaleY = 0.32f;
        t.pivotX = 63.0f;
        t.pivotY = 63.0f;
        t.orderFlags = 1;
        e->seSlot = 0;
        e->seFrame = -1;
        e->spin = k == 0 ? 0.0349066f : -0.0349066f;
        e->pos[0] = x;
        e->pos[1] = y;
        e->pos[2] = z;
        EffectManager::GetInstance()->Add(e);
    }
}

void PartAthletic1::UpdateWaterEffect(int i)
{
    CharaManager* cm = CharaManager::GetInstance();
    auto* race = dynamic_cast<CharaRaceAction*>(cm->GetAction(i));
    if (race == nullptr) return;
    CharaStatus s;
    cm->GetStatus(s, i);
    if (race->inWater == 0) return;
    EffectManager* effects = EffectManager::GetInstance();
    if (race->waterSplash != 0) {
        auto* ring = new CharaEffect();
        ring->setTable = courseSet.get();
        ring->animIndex = 0;
        ring->drawFlags = 3;
        ring->blend = 2;
        ring->pos[0] = s.x;
        ring->pos[1] = 4.0f;
        ring->pos[2] = s.z + 4.0f;
        ring->life = 25;
        ring->fadeStart = 0;
        ring->fadeDepth = 128;
        ring->color = 0x80FFFFFF;
        Transform2D& rt = ring->Xform();
        rt.scaleX = 2.5f;
        rt.scaleY = 0.01f;
        rt.offsetY = -54.0f;
        // Over its life of 25 the ring narrows from 2.5 to 0 while its height grows from 0.01 to
        // about 2.
        ring->scaleStep[0] = -0.1f;
        ring->scaleStep[1] = 0.08f;
        effects->Add(ring);
        // One splash takes 98 numbers from GameRandom, so changing the drop count or the draws
        // shifts what later callers get.
        for (int d = 0; d < 14; ++d) {
            // Seven draws a drop, in this order.
            const int rx = GameRandom::Next() % 28;
            const int rz = GameRandom::Next() % 8;
            const int rvx = GameRandom::Next() % 40;
            const int rvy = GameRandom::Next() % 60;
            const int rlife = GameRandom::Next() % 40;
            const int rscale = GameRandom::Next() % 5;
            const int rangle = GameRandom::Next() % 360;
            auto* e = new CharaEffect();
            e->setTable = courseSet.get();
            e->pos[0] = s.x + static_cast<float>(rx - 14);
            e->pos[1] = 8.0f;
            e->pos[2] = s.z + static_cast<float>(rz - 4);
            e->vel[0] = static_cast<float>(rvx) * 0.1f - 2.0f;
            e->animIndex = 2;
            e->vel[1] = -2.0f - static_cast<float>(rvy) * 0.1f;
            // A twenty-fifth of the launch speed, reversed: a drop leaving at -5 gets 0.2, so fast
            // and slow drops alike lose their rise after 25 steps.
            e->accel[1] = -0.04f * e->vel[1];
            e->color = 0x34FFFFFF;
            e->fadeDepth = 52;
            e->drawFlags = 3;
            e->life = static_cast<int16_t>(10 + rlife);
            e->fadeStart = 0;
            const float sc = 0.3f + 0.1f * static_cast<float>(1 + rscale);
            Transform2D& t = e->Xform();
            t.scaleX = sc;
            t.scaleY = sc;
            e->scaleStep[0] = 0.001f;
            e->scaleStep[1] = 0.001f;
            t.pivotX = 56.0f;
            t.pivotY = 55.0f;
            t.angle = static_cast<float>(rangle) * 0.0174532925f;
            e->blend = 3;
            effects->Add(e);
        }
        // The request is used up here; left set, it would make a new splash on every call.
        race->waterSplash = 0;
    }
    // Ripples start only while the body isn't airborne; in the air the timer keeps its value.
    if (s.airborne == 0) {
        if (race->rippleTimer == 0) {
            auto* w = new CharaEffect();
            w->setTable = courseSet.get();
            w->animIndex = 1;
            w->pos[0] = s.x;
            w->pos[1] = s.y - 34.0f;
            w->pos[2] = s.z + 1.0f;
            w->life = 60;
            w->fadeStart = 10;
            w->fadeDepth = 128;
            w->color = 0x80FFFFFF;
            w->drawFlags = 3;
            w->blend = 2;
            Transform2D& t = w->Xform();
            t.scaleX = 0.4f;
            t.scaleY = 0.1f;
            t.pivotX = 62.0f;
            t.pivotY = 62.0f;
            t.orderFlags = 1;
            t.tilt = -0.83298f;
            // Both steps have the 4 to 1 ratio of the starting scale, so the ripple keeps its
            // shape as it spreads.
            w->scaleStep[0] = 0.005f;
            w->scaleStep[1] = 0.00125f;
            effects->Add(w);
        }
        race->rippleTimer = static_cast<uint16_t>(race->rippleTimer + 1);
        // The timer runs 0 to 19, giving one ripple every 20 calls; with a life of 60, about three
        // overlap.
        if (race->rippleTimer >= 20) race->rippleTimer = 0;
    }
}
