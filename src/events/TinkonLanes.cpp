// The Tinkon lanes: the per-pass target update with its explosion sequence, the target hits and the
// lane strips. Every rand() draw here belongs to the lockstep simulation: one statement per draw, in
// the order the comments give.
#include "events/TinkonLanes.h"

#include <algorithm>
#include <string>

#include "arms/ItemDataClass.h"
#include "arms/ItemList.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/HitRect.h"
#include "platform/GameRandom.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"
#include "platform/SpriteDesc.h"
#include "platform/Utf16.h"
#include "world/CharaEffect.h"
#include "world/EffectManager.h"
#include "world/EffectSet.h"
#include "world/SmokeEffect.h"

namespace {

// Degrees to radians, pi / 180: a drawn angle of 90 becomes about 1.5708.
constexpr float kDegree = 0.01745328f;
// Layout 0 sets the lanes in two pairs with a gap of 400 between lanes 1 and 2; layout 1 spaces
// all four evenly, 172 apart.
constexpr float kHomeX[2][TinkonLanes::kLanes] = {{96.0f, 224.0f, 624.0f, 752.0f}, {168.0f, 340.0f, 512.0f, 684.0f}};
constexpr float kHomeY[2] = {82.0f, 188.0f};
// The bob range: layout 0 bobs below its home, layout 1 above it.
constexpr float kBobTop[2] = {82.0f, 178.0f};
constexpr float kBobBottom[2] = {92.0f, 188.0f};
// Both bob ranges are 10 high, so a target needs about 200 passes from one end to the other.
constexpr float kBobStep = 0.05f;
// Equals the height of the strip cells. Update wraps the scroll by it and Draw sets the second
// copy this far above the first, so a different cell height would leave gaps or overlaps.
constexpr float kStripHeight = 480.0f;
constexpr uint16_t kHeld = 1000;
constexpr int kTargetHalf = 6;  // the target box reaches 6 each way from its position

// Sets of the lane effects and their members.
constexpr int kSetLane = 0, kSetBlast = 1;
// Set 0 cells: 0 shadow, 1 smoke, 2 base strip, 3..6 the coloured strips of lanes 0..3.
constexpr TexRect kLaneCells[] = {{355, 2, 48, 48},  {407, 2, 48, 48},  {256, 0, 96, 480}, {1, 0, 62, 480},
                                  {65, 0, 62, 480},  {129, 0, 62, 480}, {193, 0, 62, 480}};
// Set 1 cells: 0..3 the fireballs of lanes 0..3, 4 the shock ring, 5 the flash.
constexpr TexRect kBlastCells[] = {{2, 2, 252, 252},   {258, 2, 252, 252},   {514, 2, 252, 252},
                                   {770, 2, 252, 252}, {770, 258, 252, 252}, {0, 256, 417, 192}};
// The animation numbers double as cell numbers, because LoadEffects gives animation k the single
// cell k. The two strip constants are cells only: Draw uses them directly, and no animation exists
// for them.
constexpr int kShadowAnim = 0, kSmokeAnim = 1, kBaseStripCell = 2, kLaneStripCell = 3;
constexpr int kRingAnim = 4, kFlashAnim = 5;

// Life loss of the heavy hits, levels 1..10. Level 1 has no entry of its own in the table the game
// was tuned with; it continues the table's 5-per-level steps below level 2.
constexpr int16_t kHeavyLoss[] = {55, 60, 65, 70, 75, 90, 100, 105, 110, 115};
// Must match the number of entries in kHeavyLoss, since LifeLoss uses it as the upper limit of its
// index.
constexpr uint16_t kTopLevel = 10;

// Folds a nonzero layout to 1, so the two-row tables are never read out of range.
int Layout(int layout) { return layout == 0 ? 0 : 1; }

// A lane effect from one of the scene's two sets: sheet index 0, draw flags 3, scale 1, white, still.
std::unique_ptr<CharaEffect> LaneEffect(const EffectSet* sets, int set, int anim, float x, float y, float z)
{
    auto e = std::make_unique<CharaEffect>();
    // Points into the scene's array without copying the set, so the array has to outlive the
    // effect. The effect sees a table of one set, which is why its index is 0 whichever set was
    // chosen.
    e->setTable = sets != nullptr ? &sets[set] : nullptr;
    e->setTableCount = 1;
    e->setIndex = 0;
    e->animIndex = static_cast<int16_t>(anim);
    e->pos[0] = x;
    e->pos[1] = y;
    e->pos[2] = z;
    return e;
}

void SetScale(CharaEffect& e, float s)
{
    e.Xform().scaleX = s;
    e.Xform().scaleY = s;
}

}  // namespace

// The mask wraps the lane into 0..3, so lane 5 reads lane 1's home.
float TinkonLanes::HomeX(int layout, int lane) { return kHomeX[Layout(layout)][lane & 3]; }
float TinkonLanes::HomeY(int layout) { return kHomeY[Layout(layout)]; }
float TinkonLanes::BobTop(int layout) { return kBobTop[Layout(layout)]; }
float TinkonLanes::BobBottom(int layout) { return kBobBottom[Layout(layout)]; }

// Level 0 is the light hit. Heavy levels index the table from 1, so level 3 takes 65, and levels
// above 10 take the last entry, 115.
int16_t TinkonLanes::LifeLoss(uint16_t level)
{
    if (level == 0) return 15;
    return kHeavyLoss[std::min(level, kTopLevel) - 1];
}

// Resets the state of all four lanes, so it can also start a new round on a used object. The
// layout has to be stored first because the homes depend on it.
void TinkonLanes::Init(int newLayout)
{
    layout = Layout(newLayout);
    for (int i = 0; i < kLanes; ++i) {
        targetPos[i][0] = HomeX(layout, i);
        targetPos[i][1] = HomeY(layout);
        targetPos[i][2] = 1.0f;
        targetVel[i][0] = targetVel[i][1] = targetVel[i][2] = 0.0f;
        laneDone[i] = 0;
        targetLife[i] = kStartLife;
        hitCooldown[i] = 0;
        // Set means y is growing. Layout 0 starts at its top, 82, and moves toward 92. Layout 1
        // starts at its bottom, 188, so the first pass reaches the limit and turns it around
        // toward 178.
        bobUp[i] = 1;
        blastStep[i] = 0;
        smokeCounter[i] = 0;
        // Staggers the lanes by a quarter of a strip so they do not scroll in step: lane 1 starts
        // at 120 and 360, lane 3 at 360 and 120.
        scrollA[i] = 120.0f * static_cast<float>(i);
        scrollB[i] = 480.0f - 120.0f * static_cast<float>(i);
    }
}

// A set playSE callback replaces the sound manager entirely; the two are never both used for one
// sound.
void TinkonLanes::Sound(int slot) const
{
    if (playSE) {
        playSE(slot);
    } else {
        SoundManager::GetInstance()->PlaySE(slot, 0);
    }
}

// Runs in fixed stages: time-out, count of bodies out, life and movement of all lanes, then smoke
// and explosions. A target found without life in the third stage begins exploding in the same
// pass. Draws happen only in the last stage, in lane order.
void TinkonLanes::Update(int32_t timeLeft)
{
    CharaManager* cm = CharaManager::GetInstance();
    // Starts the explosions without marking the bodies out. Blast later reads that flag to tell a
    // time-out from a destroyed target.
    if (timeLeft == 0) {
        for (int i = 0; i < kLanes; ++i)
            if (blastStep[i] == 0) blastStep[i] = 1;  // time-out: every standing target explodes
    }
    // Placements count the bodies out before this pass, so targets destroyed together share one.
    int placed = 0;
    // With one body already out, two targets destroyed in this pass both get placement 4 - 1 = 3.
    // Counting inside the loop below would rank them by lane number instead.
    for (int i = 0; i < kLanes; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        if (s.out != 0) ++placed;
    }

    // Wear stops at 9: a life of 10 still loses one, a life of 9 does not. Wear alone can
    // therefore never destroy a target, only a hit can.
    for (int i = 0; i < kLanes; ++i) {
        if (laneDone[i] != 0) continue;
        // The last minute wears every target down, 1 life per 15 frames (every pass at 0 left).
        if (timeLeft >= 0 && timeLeft <= 3600 && timeLeft % 15 == 0 && targetLife[i] >= 10) --targetLife[i];
        if (targetLife[i] > 0) {
            float* p = targetPos[i];
            if (bobUp[i] != 0) {
                p[1] += kBobStep;
                if (p[1] >= BobBottom(layout)) bobUp[i] = 0;
            } else {
                p[1] -= kBobStep;
                if (p[1] <= BobTop(layout)) bobUp[i] = 1;
            }
            // A damped spring toward the home x. From home with speed 6 the target moves 6, the
            // pull is 0.12 and the speed becomes (6 - 0.12) * 0.98, about 5.76. At speed 0 the
            // spring is not run, so a target that was never hit stays put.
            float& vx = targetVel[i][0];
            if (vx != 0.0f) {
                p[0] += vx;
                const float pull = 0.02f * (p[0] - HomeX(layout, i));
                vx = (vx - pull) * 0.98f;
            }
            // Keeps the scroll within one strip: 0 goes to -0.3 and wraps to 479.7. Draw relies on
            // this range to fill the lane with two copies.
            scrollA[i] -= 0.3f;
            if (scrollA[i] < 0.0f) scrollA[i] += kStripHeight;
            scrollB[i] -= 0.6f;
            if (scrollB[i] < 0.0f) scrollB[i] += kStripHeight;
            // Runs only while life is left. The hit that destroys a target leaves its cooldown
            // above 0 for good, so HitTargets passes over it during the explosion.
            if (hitCooldown[i] > 0) --hitCooldown[i];
        } else if (blastStep[i] == 0) {
            // Works on a copy, so the changes count only once SetStatus writes it back.
            CharaStatus s;
            cm->GetStatus(s, i);
            s.out = 1;
            s.placement = static_cast<uint16_t>(4 - placed);
            cm->SetStatus(s, i);
            // Besides starting the sequence, this keeps the branch from running again and giving
            // the body a second placement.
            blastStep[i] = 1;
        }
    }

    // A separate loop, so all lanes have moved and all placements are written before an effect is
    // made or a number is drawn.
    for (int i = 0; i < kLanes; ++i) {
        if (laneDone[i] != 0) continue;
        Smoke(i);
        if (blastStep[i] == 0) continue;
        Explode(i);
        // Raised after Explode, so each step number from 1 on is seen exactly once, until the last
        // step marks the lane done.
        ++blastStep[i];
    }
}

// Adds a shadow on each call and, in turn, a drifting smoke puff or a darker one. The even calls
// draw three random numbers and the odd ones none, so the counter is part of what keeps the
// simulation in step.
void TinkonLanes::Smoke(int i)
{
    EffectManager* em = EffectManager::GetInstance();
    const float x = targetPos[i][0], y = targetPos[i][1], z = targetPos[i][2];
    const EffectSet* set = effects != nullptr ? &effects[kSetLane] : nullptr;

    em->Add(new SmokeEffect(set, kShadowAnim, x, y, z, 4, 0.7f, 0xFF202020u, 32));

    if (smokeCounter[i] % 2 == 0) {
        auto* smoke = new SmokeEffect(set, kSmokeAnim, x, y, z, 35, 0.7f, 0xFF303030u, 48);
        // Two statements because C++ leaves the order of two calls inside one subtraction open.
        // The difference lies in -29..29, which gives a sideways speed of up to 0.435 either way.
        const int a = GameRandom::Next() % 30;  // the minuend is drawn first
        const int b = GameRandom::Next() % 30;
        smoke->vel[0] = static_cast<float>(a - b) * 0.015f;
        smoke->vel[1] = -2.1f;
        smoke->scaleAccel[0] = smoke->scaleAccel[1] = -0.0012f;
        const int angle = GameRandom::Next() % 360;
        Transform2D& t = smoke->Xform();
        t.angle = static_cast<float>(angle) * kDegree;
        t.pivotX = 25.0f;
        t.pivotY = 25.0f;
        em->Add(smoke);
    } else {
        auto* smoke = new SmokeEffect(set, kShadowAnim, x, y, z, 30, 0.7f, 0xFF0C0C0Cu, 12);
        smoke->vel[1] = -2.1f;
        smoke->scaleAccel[0] = smoke->scaleAccel[1] = -0.0012f;
        em->Add(smoke);
    }
    ++smokeCounter[i];
    // 6001 becomes 1. The amount taken off is even, so odd and even calls keep alternating across
    // the wrap.
    if (smokeCounter[i] > 6000) smokeCounter[i] = static_cast<uint16_t>(smokeCounter[i] - 6000);
}

// Acts on the steps named by the constants and does nothing on those between. One call handles one
// step, so the order of the draws follows from the step numbers alone.
void TinkonLanes::Explode(int i)
{
    EffectManager* em = EffectManager::GetInstance();
    const float x = targetPos[i][0], y = targetPos[i][1];
    const int16_t s = blastStep[i];
    if (s == kFlashStep) {
        // Placed at a fixed point instead of at the target. At scale 2 the 417 by 192 cell
        // measures 834 by 384, so the flash spans the lanes whichever target explodes.
        auto flash = LaneEffect(effects, kSetBlast, kFlashAnim, 8.0f, -20.0f, 20.0f);
        flash->drawFlags = 0;
        flash->life = 30;
        flash->fadeStart = 10;
        flash->fadeIn = 8;
        SetScale(*flash, 2.0f);
        em->Add(std::move(flash));
        Sound(kExplosionSE);
    } else if (s == kRingStep) {
        auto ring = LaneEffect(effects, kSetBlast, kRingAnim, x, y - 20.0f, 20.0f);
        ring->life = 40;
        ring->fadeStart = 8;
        SetScale(*ring, 0.02f);
        ring->scaleAccel[0] = ring->scaleAccel[1] = 0.03f;
        // Half of the 252-wide cell, so the ring turns and grows about its own middle. The
        // fireballs use the same pivot for the same reason.
        ring->Xform().pivotX = 126.0f;
        ring->Xform().pivotY = 126.0f;
        const int angle = GameRandom::Next() % 360;
        ring->Xform().angle = static_cast<float>(angle) * kDegree;
        // Two degrees in radians.
        ring->spin = 0.03490656f;
        em->Add(std::move(ring));
    } else if (s == kBlastStep || s == kFireStep2 || s == kLastStep) {
        // The lane number serves as the animation number, because cells 0..3 of this set are the
        // fireballs in lane order.
        auto fire = LaneEffect(effects, kSetBlast, i, x, y - 20.0f, 20.0f);
        fire->life = 25;
        fire->fadeStart = 6;
        SetScale(*fire, 0.05f);
        fire->scaleAccel[0] = fire->scaleAccel[1] = 0.05f;
        fire->Xform().pivotX = 126.0f;
        fire->Xform().pivotY = 126.0f;
        const int angle = GameRandom::Next() % 360;
        fire->Xform().angle = static_cast<float>(angle) * kDegree;
        em->Add(std::move(fire));
        // Three steps show a fireball, but only the first deals damage, so an explosion makes one
        // attack.
        if (s == kBlastStep) Blast(i);
    }
    // From here on Update, HitTargets and Draw all skip the lane. Its target can no longer move,
    // be hit or give off smoke.
    if (s >= kLastStep) laneDone[i] = 1;
}

// Builds one wide attack around the target, in a normal form for a destroyed target and a deadly
// one for the time-out.
void TinkonLanes::Blast(int i)
{
    CharaStatus s;
    CharaManager::GetInstance()->GetStatus(s, i);
    const float x = targetPos[i][0];
    auto* a = new AttackData();
    a->damage = 42.0f;
    a->counterBonus = 6.0f;  // stun
    a->ownerTeam = static_cast<uint16_t>(i);
    a->ownerSubBody = kNoOwner;
    // HitTargets ignores attacks with this rule, so one explosion cannot damage the other targets
    // and set off a chain.
    a->hitRule = kBlastRule;
    a->attackFacing = 0;
    a->launch = 1;
    a->shotFlag = 1;
    a->pushFromCentre = 1;
    a->knockBackX = 3.2f;
    a->knockBackY = -12.0f;
    // The box reaches 850 to each side of the target. The outermost homes are 656 apart, so it
    // covers all lanes even from an edge lane.
    a->x1 = x - 850.0f;
    a->x2 = x + 850.0f;
    a->y1 = -200.0f;
    a->y2 = 1000.0f;
    a->z1 = -100.0f;
    a->z2 = 1000.0f;
    // Update marks the body out before a destroyed target explodes but not at the time-out, so a
    // body still in means the second case.
    if (s.out == 0) {
        // The explosion came from the time-out: a deadly blast that reaches every body.
        a->damage = 255.0f;
        a->ownerTeam = kNoOwner;
    }
    AttackList::GetInstance()->Add(a);
}

// Compares each target that is ready with the attack list. The cooldown keeps an attack that lasts
// several passes from hitting again in each of them.
void TinkonLanes::HitTargets()
{
    for (int i = 0; i < kLanes; ++i) {
        if (laneDone[i] != 0 || hitCooldown[i] != 0) continue;
        const int tx = TruncToInt(targetPos[i][0]);
        const int ty = TruncToInt(targetPos[i][1]);
        // A box in whole numbers: a target at x 96.4 and y 82.6 gives 90..102 by 76..88.
        const HitRect box{tx - kTargetHalf, ty - kTargetHalf, tx + kTargetHalf, ty + kTargetHalf};
        for (const AttackData* a = AttackList::GetInstance()->Head(); a != nullptr; a = a->next) {
            if (a->hitRule == kBlastRule || !a->Overlaps(box, targetPos[i][2])) continue;
            Hit(i, *a);
            break;  // only the first attack in the list hits this target in a pass
        }
    }
}

// Finds the point for the spark, then applies push, life loss, sound and cooldown, and finally
// drops the items. Life may fall below 0; Update treats that like 0.
void TinkonLanes::Hit(int i, const AttackData& a)
{
    const int tx = TruncToInt(targetPos[i][0]);
    const int ty = TruncToInt(targetPos[i][1]);
    const int x1 = TruncToInt(a.x1), x2 = TruncToInt(a.x2), y1 = TruncToInt(a.y1), y2 = TruncToInt(a.y2);
    // The attack's middle, moved to the nearest point of the target box. For a target at 96 and an
    // attack from 40 to 98 the middle is 69, so the spark appears at the box edge, 90.
    int hx = std::clamp(TruncToInt((a.x1 + a.x2) * 0.5f), tx - kTargetHalf, tx + kTargetHalf);
    int hy = std::clamp(TruncToInt((a.y1 + a.y2) * 0.5f), ty - kTargetHalf, ty + kTargetHalf);
    // An attack reaching past both sides puts the spark on the target's middle. From 50 to 200 the
    // clamp alone would give 102; this makes it 96.
    if (x1 < tx - kTargetHalf && x2 > tx + kTargetHalf) hx = tx;
    if (y1 < ty - kTargetHalf && y2 > ty + kTargetHalf) hy = ty;

    const bool right = a.attackFacing != 0;
    const uint8_t mirror = right ? 0 : 1;
    const bool light = a.level == 0;
    const float push = light ? 6.0f : 8.0f;
    // Added to the present speed, so a hit against the swing slows the target and one along it
    // speeds it up.
    targetVel[i][0] += right ? push : -push;
    targetLife[i] = static_cast<int16_t>(targetLife[i] - LifeLoss(a.level));
    Sound(light ? kLightHitSE : kHeavyHitSE);
    hitCooldown[i] = light ? 16 : 25;
    // The spark type keeps the kind's width: "none" (0xFFFF) plus one is no spark, never type 0.
    const uint32_t spark = light ? uint32_t{a.effectKind} : uint32_t{a.effectKind} + 1u;
    EffectManager::GetInstance()->SetEffect(spark, static_cast<float>(hx), static_cast<float>(hy), 1.0f, mirror, -1,
                                            0, 0);
    if (light) {
        DropItem(i, a, ItemDataClass::kOnePoint);
    } else {
        DropItem(i, a, ItemDataClass::kFivePoints);
        if (a.ownerTeam == i) DropItem(i, a, ItemDataClass::kFivePoints);  // its own target: a second one
    }
}

// Throws one item along the attack's push, with a little spread. Each item costs two draws, so a
// heavy hit on the attacker's own target costs four.
void TinkonLanes::DropItem(int i, const AttackData& a, int16_t kind)
{
    // The items fly to the attacker; an attack of no body makes none (and draws nothing).
    if (a.OwnerIndex() < 0) return;
    auto* item = new ItemDataClass();
    item->kind = kind;
    item->x = targetPos[i][0];
    item->y = targetPos[i][1] - 1.0f;
    item->z = targetPos[i][2] + 1.0f;
    item->target = static_cast<int16_t>(a.ownerTeam);
    // The facing supplies the sign and 1.4 the strength. The draws below scale each axis by 0.8,
    // 0.9, 1.0 or 1.1: a knockBackX of 3 gives 4.2, then between 3.36 and 4.62.
    item->vx = a.knockBackX * (a.attackFacing != 0 ? 1.4f : -1.4f);
    item->vy = a.knockBackY * 1.4f;
    const int kx = GameRandom::Next() % 4;  // x first, then y
    item->vx *= 0.8f + 0.1f * static_cast<float>(kx);
    const int ky = GameRandom::Next() % 4;
    item->vy *= 0.8f + 0.1f * static_cast<float>(ky);
    ItemList::GetInstance()->Add(item);
}

// Lays the base strips of all lanes first and the coloured strips over them in a second loop, so
// the blend mode changes once instead of per lane. Reads state only, without drawing random
// numbers.
void TinkonLanes::Draw() const
{
    if (effects == nullptr) return;
    const EffectSet& set = effects[kSetLane];
    // LoadEffects keeps a set whose sheet failed to open, so the texture has to be tested here as
    // well as the pointer.
    if (!set.tex || !set.tex->texture) return;
    RenderClass* r = RenderClass::GetInstance();
    auto strip = [&](int cell, float x, float y) {
        const SpriteDesc d = SpriteDesc::FromCell(*set.tex, static_cast<uint32_t>(cell));
        r->DrawSprite(&d, set.tex->texture, x, y, 0.0f, nullptr, RenderClass::kCentreX);
    };
    for (int i = 0; i < kLanes; ++i) {
        if (laneDone[i] != 0) continue;
        strip(kBaseStripCell, HomeX(layout, i), scrollA[i]);
        // The second copy fills the space above the first. At scroll 300 the copies start at 300
        // and -180 and together cover 0 to 480 without a gap.
        strip(kBaseStripCell, HomeX(layout, i), scrollA[i] - kStripHeight);
    }
    r->SetBlendMode(2);
    for (int i = 0; i < kLanes; ++i) {
        if (laneDone[i] != 0) continue;
        strip(kLaneStripCell + i, HomeX(layout, i), scrollB[i]);
        strip(kLaneStripCell + i, HomeX(layout, i), scrollB[i] - kStripHeight);
    }
    // Puts mode 1 back so that the blending of the coloured strips does not carry over into later
    // drawing.
    r->SetBlendMode(1);
}

// An unknown set number gives an empty list, which LoadEffects would turn into a set without
// cells.
std::vector<TexRect> TinkonLanes::Cells(int set)
{
    if (set == kSetLane) return {std::begin(kLaneCells), std::end(kLaneCells)};
    if (set == kSetBlast) return {std::begin(kBlastCells), std::end(kBlastCells)};
    return {};
}

// Opens one sheet per set and fills in its cells and animations. Effects point into the returned
// array, so its owner has to keep it while they live.
std::unique_ptr<EffectSet[]> TinkonLanes::LoadEffects()
{
    auto sets = std::make_unique<EffectSet[]>(kEffectSets);
    for (int s = 0; s < kEffectSets; ++s) {
        EffectSet& set = sets[static_cast<size_t>(s)];
        set.tex = std::make_unique<TexData>();
        // A sheet that fails to open is not fatal: the set still gets its cells and animations, so
        // their indices stay valid, and only the texture is missing.
        if (RenderClass::GetInstance()->TexPackOpen(u"data\\image.npf", utf16::FromUtf8(kSheetNames[s]),
                                                    &set.tex->texture, 0, 0, 0)) {
            set.tex->GetSize();
        }
        const std::vector<TexRect> cells = Cells(s);
        const size_t count = cells.size();
        set.tex->InitRect(static_cast<uint32_t>(count));
        for (size_t c = 0; c < count; ++c)
            set.tex->SetRect(cells[c].x, cells[c].y, cells[c].w, cells[c].h, static_cast<uint32_t>(c));
        // Set 0 animates only its shadow and smoke; set 1 shows each of its six cells.
        const int anims = s == kSetLane ? 2 : static_cast<int>(count);
        set.anims.resize(static_cast<size_t>(anims));
        // One frame per animation, showing the cell of the same number. Reordering the cell tables
        // would therefore change which picture each effect shows.
        for (int k = 0; k < anims; ++k) set.anims[static_cast<size_t>(k)].frames = {{static_cast<uint16_t>(k), kHeld}};
    }
    return sets;
}
