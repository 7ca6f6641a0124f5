// The ice block's look (drawn as effects), its slide and landings, strikes, shattering and release.
#include "arms/IceBlockArmsClass.h"

#include <cmath>
#include <cstdlib>

#include "arms/ArmsList.h"
#include "arms/OharaiClass.h"
#include "platform/GameRandom.h"
#include "world/TruncToInt.h"

// Carries a frozen weapon inside a block that slides, bounces and breaks. The block owns the
// weapon until Shatter hands it to the weapon list. Move, CheckAttacked and Damage all take from
// the shared life; Move shatters the block once it is below 1. Attacks push the block by changing
// vx, and Move turns that speed into sliding, turning and the attacking flag. Animate adds the ice
// and its shadow as effects and stores the position at which Draw then paints the weapon.
IceBlockArmsClass::IceBlockArmsClass()
{
    heavy = 1;
    attackId = 0;
}

IceBlockArmsClass::~IceBlockArmsClass() = default;

// Usually the weapon's kind is its cell; the two special cases pick other cells. Draw and
// DrawShadow both ask here, so picture and shadow match.
int IceBlockArmsClass::FrozenCell(const ArmsDataClass& w)
{
    if (w.kind == ArmsList::kWand && w.power == 11) return 15;
    if (w.kind == ArmsList::kDrink && (w.variant == 1 || w.variant == 2)) return w.variant == 1 ? 9 : 10;
    return w.kind;
}

bool IceBlockArmsClass::GroundBelow(float& fall) const
{
    ArmsWorld& w = World();
    ArmsQuery q{x + 6.0f, y, z, 0.0f, 1000.0f, 0.0f, 0.0f, 0.0f, 1, 0.0f};
    bool found = !w.MissesFloor(q);
    // The second probe starts with the q.vy left by the first, so fall ends as the nearer floor:
    // 100 below on the right and 60 on the left gives 60. One side over ground is enough to count
    // as found.
    q.x = x - 6.0f;
    if (!w.MissesFloor(q)) found = true;
    fall = q.vy;
    return found;
}

void IceBlockArmsClass::Animate()
{
    // DrawSprite uses this stored position instead of x, y and z, so the weapon is painted where
    // the ice effect was added.
    drawX = x;
    drawY = y;
    drawZ = z;
    ArmsWorld& w = World();
    ArmsEffect e;
    e.mirror = facing;
    e.animation = 17;
    // The ice lives for a single frame and is added anew on each call, which keeps it on the
    // moving block.
    e.life = 1;
    e.fadeStart = 2;
    e.x = x;
    e.y = y;
    e.z = z;
    e.transform.scaleX = 0.47f;
    e.transform.scaleY = 0.47f;
    e.transform.angle = angle;
    e.transform.pivotX = 126.0f;
    e.transform.pivotY = 126.0f;
    e.colour = 0xA0A0A0A0;
    w.AddEffect(e);

    float d = 0.0f;
    // With no floor within reach the block starts falling, and both the shadow and the base class
    // animation are skipped.
    if (!GroundBelow(d)) {
        airborne = 1;
        return;
    }
    ArmsEffect s;
    s.mirror = facing;
    s.topLayer = 1;
    s.animation = 17;
    s.life = 1;
    s.fadeStart = 2;
    s.x = x;
    s.y = y + d + 12.0f - 17.0f;
    s.z = z + 17.0f;
    s.transform.scaleX = 0.4f;
    s.transform.scaleY = 0.125f;
    s.transform.angle = angle;
    s.transform.pivotX = 126.0f;
    s.transform.pivotY = 126.0f;
    s.transform.order = 1;
    s.drawFlags = 5;
    s.blendMode = 4;
    s.colour = 0x98989898;
    w.AddEffect(s);
    ArmsDataClass::Animate();
}

bool IceBlockArmsClass::Move()
{
    ArmsWorld& w = World();
    if (flightFrames == 0) {
        airborne = 1;
        // The launch offset is applied once, on the first frame; clearing the flag prevents a
        // second shift.
        if (launchPending) {
            LaunchPlace(facing ? 24.0f : -24.0f, -8.0f, static_cast<float>(bodyBox.right));
            launchPending = 0;
        }
    }
    if (falling) {
        airborne = 1;
        moving = 1;
        falling = 0;
    }
    if (!airborne) {
        vx *= 0.97f;
    } else {
        vy += 0.2f;
    }
    // The last query value goes down with the landings: 10 before the first, 5 after one and 0
    // from the second on.
    ArmsQuery q{x,
                y,
                z,
                vx,
                vy,
                vz,
                static_cast<float>(bodyBox.right),
                static_cast<float>(bodyBox.bottom),
                1,
                bounces < 2 ? static_cast<float>(10 - 5 * bounces) : 0.0f};
    // Bounces back with 80% of the speed, so 5 becomes -4. The step of this frame still comes from
    // the query.
    if (w.HitWalls(q) && vx != q.vx) vx *= -0.8f;
    if (airborne) {
        // The block's foot lies 35 below its position.
        q.vy += 35.0f;
        bool contact = MeetsGround(q);
        // Turns the foot's step back into the block's own. With the floor 40 below and vy 10, the
        // test asks for 45, is cut to 40, and the block moves 5.
        q.vy -= 35.0f;
        if (contact) {
            // Only the first landing costs life. The third ends the bouncing and returns early, so
            // the life test is left to the next Move.
            if (bounces == 0) life = static_cast<int16_t>(life - 2);
            bounces++;
            if (bounces >= 3) {
                attacking = 0;
                airborne = 0;
                // The block keeps its own turn; only the drawn transform is reset.
                float turn = angle;
                LieDown(q, UpsideDown(57.29583f) ? -kArmsPi : 0.0f);
                angle = turn;
                return true;
            }
            vx *= 0.6f;
            // A landing at vy 10 rebounds at -3.
            vy *= -0.3f;
            if (vy < -8.0f) vy *= 0.9f;
        }
    }
    if (life < 1) {
        Shatter();
        return false;
    }
    attacking = std::fabs(vx) > 1.0f ? 1 : 0;
    // Two limits: at 0.2 or slower the block counts as at rest, and at 0.1 or slower the leftover
    // speed is dropped too.
    if (!airborne && std::fabs(vx) <= 0.2f) {
        moving = 0;
        if (std::fabs(vx) <= 0.1f) vx = 0.0f;
    }
    x += q.vx;
    y += q.vy;
    z += q.vz;
    float s = std::fabs(vx);
    // The turn grows in steps with the speed: 0.7 turns 3 degrees a frame, and anything above 1.2
    // turns 5.
    float deg = s <= 0.3f ? 1.0f : s <= 0.6f ? 2.0f : s <= 0.9f ? 3.0f : s <= 1.2f ? 4.0f : 5.0f;
    angle += (vx > 0.0f ? deg : -deg) * kArmsDegree;
    flightFrames++;
    return true;
}

void IceBlockArmsClass::Shatter()
{
    ArmsWorld& w = World();
    for (int i = 0; i < 3; i++) {
        ArmsEffect e;
        e.mirror = facing;
        e.x = x;
        e.y = y;
        e.z = z;
        int anim = GameRandom::Next() % 3;
        e.animation = static_cast<int16_t>(18 + anim);
        int r = GameRandom::Next() % 20;
        e.life = static_cast<int16_t>(10 + r);
        // Fading starts at r and life is 10 + r, so a piece spends its last ten frames fading.
        e.fadeStart = static_cast<int16_t>(r);
        int rvx = GameRandom::Next() % 100;
        e.vx = 5.0f - static_cast<float>(rvx) * 0.1f;
        int rvy = GameRandom::Next() % 30;
        e.vy = static_cast<float>(rvy) * 0.1f + 0.5f * static_cast<float>(i) - 4.0f;
        e.ay = 0.05f;
        e.transform.scaleX = 0.2625f * static_cast<float>(i);
        e.transform.scaleY = e.transform.scaleX;
        int ra = GameRandom::Next() % 360;
        e.transform.angle = static_cast<float>(ra);
        int rs = GameRandom::Next() % 15;
        e.spin = static_cast<float>(rs + 15) * kArmsDegree;
        e.transform.pivotX = 62.0f;
        e.transform.pivotY = 62.0f;
        e.colour = 0xFFA0A0A0;
        w.AddEffect(e);
    }
    if (frozenWeapon) {
        // Ownership moves out of the block before the weapon is prepared, and the list takes it
        // over at Add.
        std::unique_ptr<ArmsDataClass> weapon = std::move(frozenWeapon);
        weapon->x = x;
        weapon->y = y - 1.0f;
        weapon->z = z;
        weapon->vx = 0.0f;
        weapon->vy = -2.5f;
        weapon->vz = 0.0f;
        weapon->flightFrames = 0;
        weapon->moving = 1;
        // The weapon is released as a falling one, popping up at -2.5 from the block's place.
        // launchPending is cleared so that no launch offset is applied to it.
        weapon->falling = 1;
        weapon->pickable = 0;
        weapon->launchPending = 0;
        ArmsList::GetInstance()->Add(std::move(weapon));
    }
    w.PlaySE(19);
}

void IceBlockArmsClass::CheckAttacked()
{
    // A block in the air can't be struck.
    if (airborne != 0) return;
    ArmsRect box;
    // The box sides are mirrored around x, with 12 of padding on all four sides.
    box.left = TruncToInt(x) - bodyBox.right - 12;
    box.right = TruncToInt(x) - bodyBox.left + 12;
    box.top = TruncToInt(y) + bodyBox.top - 12;
    box.bottom = TruncToInt(y) + bodyBox.bottom + 12;
    bool struck = false;
    World().ForEachAttackNear(box, [&](ArmsAttackView& a) {
        // An attack with an id counts once in a row, through lastHitId; id 0 can't be remembered,
        // so it counts every time.
        bool fresh = a.attackId != static_cast<uint16_t>(lastHitId) || a.attackId == 0;
        if (!fresh || a.attackId == attackId || !a.Overlaps(box, z)) return true;
        float f = a.knockX * 2.5f;
        // Attacks pushing from their centre drive the block away from it, others along their
        // facing. Pushes add up: knockX 2 adds 5 to the speed.
        if (a.pushFromCentre) {
            float centre = (a.x1 + a.x2) * 0.5f;
            vx += x <= centre ? -f : f;
        } else {
            vx += a.facing ? f : -f;
        }
        // The block now belongs to whoever struck it last.
        owner = a.ownerTeam;
        attacking = 0;
        moving = 1;
        World().SetEffect(power < 18 ? 0 : 1, x, y, z, facing, -1, 0, 0);
        life = static_cast<int16_t>(life - 1);
        if (a.attackId != 0) lastHitId = static_cast<int16_t>(a.attackId);
        struck = true;
        return true;
    });
    // Renewed after the loop, because the loop compares against the old id to skip the block's own
    // attack. Several strikes in one pass share one new id.
    if (struck) attackId = World().NextAttackId();
}

void IceBlockArmsClass::CheckOwnHit()
{
    // The block loses half its speed for each call in which an attack with its id is active.
    if (World().IsAttackActive(attackId)) vx *= 0.5f;
}

void IceBlockArmsClass::Damage()
{
    life = static_cast<int16_t>(life - 4);
    // Only marks the block as broken; the shattering itself happens in Move, through the life
    // test.
    if (life <= 0) broken = 1;
}

void IceBlockArmsClass::Draw(ArmsCamera camera, uint32_t colour)
{
    if (!frozenWeapon || !frozenWeapon->texture || hidden) return;
    int cell = FrozenCell(*frozenWeapon);
    const ArmsCell* c = frozenWeapon->texture->Cell(cell);
    if (!c) return;
    // A copy, so the centred pivot and the turn don't alter the stored transform.
    ArmsTransform t = transform;
    t.angle = angle;
    t.pivotX = c->w * 0.5f;
    t.pivotY = c->h * 0.5f;
    ArmsSprite s;
    s.texture = frozenWeapon->texture;
    s.source = *c;
    DrawSprite(camera, 0.0f, s, t, facing ? 3 : 11, colour);
}

void IceBlockArmsClass::DrawSprite(ArmsCamera camera, float lift, const ArmsSprite& sprite, const ArmsTransform& tr,
                                   uint32_t mode, uint32_t colour)
{
    uint32_t op = 0;
    colour = TintForPoison(colour, op);
    ArmsWorld& w = World();
    ArmsSprite s = sprite;
    s.colour = colour;
    s.screenX = drawX - camera[0] + 8.0f;
    s.screenY = drawZ + drawY - camera[1] + 24.0f - lift;
    s.depth = drawZ;
    s.transform = &tr;
    s.mode = mode;
    // The colour operation is changed only when the poison tint asks for it and is put back to 4
    // at the end, after the streamer has been drawn with it too.
    if (op != 0) w.SetColourOp(op);
    w.DrawSprite(s);
    const ArmsDataClass* fw = frozenWeapon.get();
    if (fw && (fw->kind == ArmsList::kWand || fw->kind == ArmsList::kRedWand || fw->kind == ArmsList::kRedWand2)) {
        int cell = fw->power == 11 ? 17 : 16;
        const ArmsCell* c = fw->texture ? fw->texture->Cell(cell) : nullptr;
        if (c) {
            OharaiClass::StreamerOffsets o = OharaiClass::OffsetsFor(cell, facing);
            // How far turning about the pivot shifts the streamer's fixing point. With the point
            // 10 to the right of the pivot, angle 0 gives (0, 0) and 90 degrees gives (-10, 10),
            // so the streamer follows the wand.
            float tipX = std::cos(tr.angle) * (o.px - tr.pivotX) - o.px + tr.pivotX;
            float tipY = std::sin(tr.angle) * (o.px - tr.pivotX);
            ArmsTransform st;
            st.angle = angle;
            st.pivotX = o.qx + c->w * 0.5f;
            st.pivotY = c->h * 0.5f - o.dy;
            ArmsSprite ss = s;
            ss.source = *c;
            ss.screenX = drawX + o.dx + tipX - camera[0] + 8.0f;
            ss.screenY = drawY + o.dy + tipY + drawZ - camera[1] + 24.0f - lift;
            ss.transform = &st;
            w.DrawSprite(ss);
        }
    }
    if (op != 0) w.SetColourOp(4);
}

void IceBlockArmsClass::DrawShadow(ArmsCamera camera, uint32_t colour)
{
    if (hidden || !frozenWeapon) return;
    DrawCellShadow(camera, colour, frozenWeapon->texture, FrozenCell(*frozenWeapon), true);
}

