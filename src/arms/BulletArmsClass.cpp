// Projectile drawing from an effect sheet, straight flight, and the gauge items thrown for the maker.
#include "arms/BulletArmsClass.h"

#include <cmath>

#include "arms/ItemList.h"
#include "arms/ShinkouItemClass.h"
#include "platform/GameRandom.h"
#include "world/TruncToInt.h"

// Probes the frame's movement and gives up before changing the position if it meets a floor or
// loses x speed to a wall, so the object ends where it last stood. A wall contact that keeps the x
// speed lets it fly on with whatever velocity the probe left.
bool BulletArmsClass::Move()
{
    if (finished == 1) return false;
    ArmsWorld& w = World();
    ArmsQuery q{x, y, z, vx, vy, vz, static_cast<float>(bodyBox.right), static_cast<float>(bodyBox.bottom), 1, 0.0f};
    if (vx != 0.0f && w.HitWalls(q) && q.vx != vx) return false;
    if (!w.MissesFloor(q)) return false;
    if (w.LandOnTriangle(q, nullptr)) return false;
    x += q.vx;
    y += q.vy;
    z += q.vz;
    angle = 0.0f;
    transform.angle = 0.0f;
    // The ratio itself serves as the angle in radians: vx = 1 and vy = -4 give 0.25. Level flight
    // keeps angle 0, which also avoids dividing by zero.
    if (vy != 0.0f) transform.angle = -vx / vy;
    flightFrames++;
    return true;
}

void BulletArmsClass::DrawSheetAnim(ArmsCamera camera, int anim, uint32_t blend, uint32_t spriteColour,
                                    bool onGroundLine)
{
    DrawSheetCell(camera, anim, blend, spriteColour, x, static_cast<uint32_t>(drawMode), onGroundLine);
}

void BulletArmsClass::DrawSheetFrame(ArmsCamera camera, float atX, uint32_t blend, uint32_t mode)
{
    DrawSheetCell(camera, animation, blend, colour, atX, mode, false);
}

// DrawSheetAnim and DrawSheetFrame both end here. The subframe timer picks the cell, and nothing
// is drawn when the sheet lacks the animation.
void BulletArmsClass::DrawSheetCell(ArmsCamera camera, int anim, uint32_t blend, uint32_t spriteColour, float atX,
                                    uint32_t mode, bool onGroundLine)
{
    ArmsCell cell;
    if (!World().SheetAnimCell(effectSet, anim, subFrames, cell)) return;
    ArmsTransform t = transform;
    DrawSheetSpriteAt(camera, cell, &t, mode, blend, spriteColour, onGroundLine, atX);
}

void BulletArmsClass::DrawSheetSprite(ArmsCamera camera, const ArmsCell& cell, const ArmsTransform* t, uint32_t mode,
                                      uint32_t blend, uint32_t tint, bool onGroundLine)
{
    DrawSheetSpriteAt(camera, cell, t, mode, blend, tint, onGroundLine, x);
}

void BulletArmsClass::DrawSheetSpriteAt(ArmsCamera camera, const ArmsCell& cell, const ArmsTransform* t, uint32_t mode,
                                        uint32_t blend, uint32_t tint, bool onGroundLine, float atX)
{
    ArmsWorld& w = World();
    ArmsSprite s;
    s.sheet = effectSet;
    s.source = cell;
    s.colour = tint;
    s.screenX = atX - camera[0] + 8.0f;
    // On the ground line the height is left out and the depth is fixed at 1. With y = -50, z = 100
    // and the camera at 0, a flying sprite lands at 74 and a ground one at 124.
    s.screenY = onGroundLine ? z - camera[1] + 24.0f : y + z - camera[1] + 24.0f;
    s.depth = onGroundLine ? 1.0f : z;
    s.transform = t;
    s.mode = mode;
    w.SetBlendMode(blend);
    w.SetTexFilter(2);
    w.DrawSprite(s);
    // Blend mode and filter go back to 1 so that the settings of this sprite do not leak into the
    // next draw.
    w.SetBlendMode(1);
    w.SetTexFilter(1);
}

void BulletArmsClass::DrawFromSheet(ArmsCamera camera)
{
    DrawSheetAnim(camera, animation, static_cast<uint32_t>(drawBlend), colour, false);
}

void BulletArmsClass::CheckAttackedTakeOverOnly()
{
    if (attackBoxValid != 1) return;
    World().ForEachAttackNear(attackBox, [&](ArmsAttackView& a) {
        // Returning true moves on to the next attack. Attacks of the owner's team, those without
        // takeOver and those out of reach are passed over without side effects, as
        // ForEachAttackNear requires of its visitor.
        if (a.ownerTeam == owner || !a.takeOver || !a.Overlaps(attackBox, z)) return true;
        TurnToAttacker(a);
        // Stops at the first match; a second one in the same pass would turn the object round
        // again.
        return false;
    });
}

// Draw and DrawFront split the work by frontLayer, so an object appears in one of the two passes
// and not in both.
void BulletArmsClass::Draw(ArmsCamera camera, uint32_t)
{
    if (effectSet && frontLayer == 0) DrawFromSheet(camera);
}

void BulletArmsClass::DrawFront(ArmsCamera camera, uint32_t)
{
    if (effectSet && frontLayer == 1) DrawFromSheet(camera);
}

// Plain projectiles cast no shadow; a class that needs one overrides this, as Ashspire does.
void BulletArmsClass::DrawShadow(ArmsCamera, uint32_t) {}

void BulletArmsClass::DrawSheetShadow(ArmsCamera camera, int cell, uint32_t mode)
{
    ArmsWorld& w = World();
    ArmsCell c;
    float fall = 0.0f;
    if (!w.SheetCell(effectSet, cell, c) || !ShadowGround(fall)) return;
    ArmsTransform t = transform;
    t.scaleX *= 0.9f;
    t.scaleY *= 0.35f;
    t.angle = 0.0f;
    t.order = 1;
    t.pivotX += c.w * 0.5f;
    t.pivotY += c.h * 0.5f;
    // An untinted object starts from 200, a tinted one from its own alpha, and height is then
    // subtracted: at y = -50, 200 becomes 150. The result is clamped at 0 and repeated in all four
    // bytes, 0x96969696 in this case.
    int a = colour == 0xFFFFFFFF ? 200 : static_cast<int>(colour >> 24);
    a -= TruncToInt(std::fabs(y));
    if (a < 0) a = 0;
    uint32_t v = static_cast<uint32_t>(a);
    DrawSheetSprite(camera, c, &t, mode, 4, v << 24 | v << 16 | v << 8 | v, true);
}

bool BulletArmsClass::FirstRecordHits(uint16_t out[3]) const
{
    // The slots are cleared first so that they read as no body even when no record is found.
    for (int k = 0; k < 3; ++k) out[k] = 0xFFFF;
    bool found = false;
    World().ForEachAttack([&](ArmsAttackView& a) {
        // The search goes by id over the whole list, not by position, and stops at the first
        // record with this id; later records sharing it are not looked at.
        if (a.attackId != attackId) return true;
        for (int k = 0; k < 3; ++k) out[k] = a.bodiesHit[k];
        found = true;
        return false;
    });
    return found;
}

ArmsEffect BulletArmsClass::SheetEffect(float px, float py, float pz) const
{
    ArmsEffect e;
    e.sheet = effectSet;
    e.x = px;
    e.y = py;
    e.z = pz;
    return e;
}

// The effect starts at zero size, so sx and sy must be above 0, or ax and ay must speed them up,
// for it to show. A maximum of 0 means no bound.
ArmsEffect BulletArmsClass::GrowingEffect(float px, float py, float pz, int16_t anim, uint8_t mirror, int16_t life,
                                          int16_t fade, float sx, float sy, float mx, float my, float ax,
                                          float ay) const
{
    ArmsEffect e = SheetEffect(px, py, pz);
    e.animation = anim;
    e.mirror = mirror;
    e.life = life;
    e.fadeStart = fade;
    e.transform.scaleX = 0.0f;
    e.transform.scaleY = 0.0f;
    e.scaleSpeedX = sx;
    e.scaleSpeedY = sy;
    e.scaleMaxX = mx;
    e.scaleMaxY = my;
    e.scaleAccelX = ax;
    e.scaleAccelY = ay;
    return e;
}

bool BulletArmsClass::MakerBody(ArmsBody& out) const
{
    // The owner number doubles as a body index, so values outside 0 to 3, including 0xFFFF for
    // none, are refused before the lookup and leave out untouched. An absent body also returns
    // false, but out has then been overwritten.
    if (owner >= 4) return false;
    out = World().GetBody(owner);
    return out.present;
}

void BulletArmsClass::TurnToAttacker(const ArmsAttackView& a)
{
    // Records built after this carry the new team, so the object now strikes for the attacker and
    // ignores that team's own attacks. It flies back level, since vy is cleared.
    owner = a.ownerTeam;
    vx = -vx;
    facing = facing ? 0 : 1;
    vy = 0.0f;
    transform.angle = 0.0f;
}

void BulletArmsClass::ThrowGaugeItem(int16_t cell)
{
    auto item = std::make_unique<ShinkouItemClass>();
    item->kind = cell;
    item->target = static_cast<int16_t>(owner);
    item->textureSource = effectSet;
    item->x = x;
    item->y = y;
    item->z = z;
    int rx = GameRandom::Next() % 400;
    // The draws give vx from -2.00 to 1.99, vy from -1.00 to -3.99, which is always upward, and vz
    // from -0.40 to 0.39.
    item->vx = static_cast<float>(rx - 200) * 0.01f;
    int ry = GameRandom::Next() % 300;
    item->vy = static_cast<float>(ry + 100) * -0.01f;
    int rz = GameRandom::Next() % 80;
    item->vz = static_cast<float>(rz - 40) * 0.01f;
    // The list takes ownership, so item must not be used after this call.
    ItemList::GetInstance()->Add(std::move(item));
}

// Fills in everything but the box, which stays at zero; the caller must set it, as BoxRecord does.
ArmsAttack BulletArmsClass::OwnRecord(float stun) const
{
    ArmsAttack a;
    a.damage = damage;
    a.stun = stun;
    a.ownerTeam = owner;
    a.ownerSub = owner2;
    a.facing = facing;
    a.attackId = attackId;
    a.strength = strength;
    a.objectFlag = 1;
    return a;
}

ArmsAttack BulletArmsClass::BoxRecord(float stun) const
{
    ArmsAttack a = OwnRecord(stun);
    a.pushFromCentre = 1;
    a.launch = 1;
    // The box is mirrored whatever the facing, and swapping right and left keeps x1 below x2: left
    // = -10 and right = 30 at x = 100 give 70 to 110.
    a.x1 = x - static_cast<float>(bodyBox.right);
    a.x2 = x - static_cast<float>(bodyBox.left);
    a.y1 = y + static_cast<float>(bodyBox.top);
    a.y2 = y + static_cast<float>(bodyBox.bottom);
    a.z1 = z - 16.0f;
    a.z2 = z + 16.0f;
    if (statusTimer != 0) a.poisonTime = 720;
    return a;
}

void BulletArmsClass::LaunchAhead()
{
    // Puts the object up to 20 ahead and 8 up in a single step, shortened by any wall in the way.
    // The probe has its own velocity, so vx, vy and vz of the object are not changed.
    ArmsQuery q{x, y, z, facing == 1 ? 20.0f : -20.0f, -8.0f, 0.0f, static_cast<float>(bodyBox.right),
                static_cast<float>(bodyBox.bottom), 1, 0.0f};
    World().HitWalls(q);
    x += q.vx;
    y += q.vy;
    z += q.vz;
    // Clearing the flag marks the launch as done, and the object can no longer be picked up.
    launchPending = 0;
    pickable = 0;
}

ArmsQuery BulletArmsClass::LevelQuery() const
{
    // The floor offset shrinks with each bounce: 10 before the first, 5 after one, 0 from the
    // second on. The test keeps it from going negative.
    return ArmsQuery{x, y, z, vx, vy, vz, static_cast<float>(bodyBox.right), static_cast<float>(bodyBox.bottom), 1,
                     bounces < 2 ? static_cast<float>(10 - 5 * bounces) : 0.0f};
}
