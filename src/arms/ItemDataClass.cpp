// An item's bounces, homing flight, taking (points or a stat) and drawing.
#include "arms/ItemDataClass.h"

#include <cmath>

#include "world/TruncToInt.h"

#include "platform/GameRandom.h"

namespace {

// Below the cap, the difference taken in 16 bits as the record keeps it.
bool Below(uint16_t stat, int32_t cap) { return static_cast<int16_t>(static_cast<uint16_t>(cap) - stat) > 0; }

// Indexed by the stat number that StatUp draws, so the order must match that of the body's stats.
constexpr uint32_t kStatFlash[4] = {0xC80000, 0x7D7D00, 0x0000C8, 0x00C800};

}  // namespace

// Before age 60 the item falls and bounces. From then on it homes without wall or floor tests, and
// one without a target simply drops through the floor until Update ends it.
void ItemDataClass::Fly(const ArmsBody& body)
{
    if (age < 60 || !HasTarget()) {
        vy += 0.2f;
    } else {
        float dx = body.x - x;
        // Aims 25 above the body's own y.
        float dy = body.y - 25.0f - y;
        float dz = body.z - z;
        float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        // On the aim point itself there is no direction: the item keeps its velocity for that frame.
        if (len > 0.0001f) {
            // Scaling by the length gives a constant speed of 15 from any distance: an offset of
            // 30, 40, 0 has length 50 and gives 9, 12, 0.
            vx = dx * 15.0f / len;
            vy = dy * 15.0f / len;
            vz = dz * 15.0f / len;
        }
    }
    if (age < 60) {
        ArmsWorld& w = World();
        ArmsQuery q{x, y, z, vx, vy, vz, 2.0f, 2.0f, 1, 0.0f};
        if (w.HitWalls(q)) {
            // The axis on which q was changed is the one that hit. It turns back with 5 percent
            // lost.
            if (q.vx != vx) vx *= -0.95f;
            if (q.vz != vz) vz *= -0.95f;
        }
        // The first query was altered by HitWalls and holds the old speed, so the floor test needs
        // a fresh one with the turned velocity.
        q = ArmsQuery{x, y, z, vx, vy, vz, 2.0f, 2.0f, 1, 0.0f};
        if (!w.MissesFloor(q) || w.LandOnTriangle(q, nullptr)) {
            // A fall of 5 becomes a rise of 4. Sideways speed loses a tenth at each bounce, depth
            // speed none.
            vy *= -0.8f;
            vx *= 0.9f;
        }
    }
    x += vx;
    y += vy;
    z += vz;
}

// The limits are half widths around the body's position and exclude the end values. The age test
// keeps an item from being taken while it still bounces.
bool ItemDataClass::Reaches(const ArmsBody& body) const
{
    return HasTarget() && age >= 60 && std::fabs(body.x - x) < 20.0f && std::fabs(body.y - y) < 40.0f &&
           std::fabs(body.z - z) < 20.0f;
}

bool ItemDataClass::Update(int16_t* wait, int32_t bodiesInPlay)
{
    // Age passes 1 on a single frame, so an item shortens the wait once and not on every update. A
    // wait of 0 is left alone, but a short one can go negative: 20 less 60 gives -40.
    if (wait && age == 1 && *wait != 0) {
        int cut = bodiesInPlay == 4 ? 10 : (bodiesInPlay == 3 ? 30 : 60);
        *wait = static_cast<int16_t>(*wait - cut);
    }
    ArmsBody body;
    // Without a target the body stays at its defaults. That does no harm, as Fly and Reaches both
    // check HasTarget before reading it.
    if (HasTarget()) body = World().GetBody(target);
    Fly(body);
    if (Reaches(body)) {
        if (kind == kFivePoints) {
            body.pendingPoints = static_cast<int16_t>(body.pendingPoints + 5);
        } else if (kind == kOnePoint) {
            body.pendingPoints = static_cast<int16_t>(body.pendingPoints + 1);
        } else {
            // Any kind other than the two point kinds ends up here.
            StatUp(body);
        }
        // The changes above were made to a local copy and count only once it is written back.
        World().SetBody(target, body);
        return false;
    }
    // An untaken item that starts at age 0 gets 180 updates and is removed on the next.
    if (age < 180) {
        age++;
        return true;
    }
    return false;
}

// Draws stats at random until one has room to grow. The drawn marks end the loop once all four
// have come up full; the flash and effect of the last draw still show then, but no stat rises.
void ItemDataClass::StatUp(ArmsBody& body)
{
    bool drawn[4] = {false, false, false, false};
    int r = 0;
    bool found = false;
    for (;;) {
        r = GameRandom::Next() % 4;
        drawn[r] = true;
        // Each stat has two ratings side by side, stat 1 using entries 2 and 3. Room under either
        // one is enough.
        if (Below(body.stats[r], body.ratings[2 * r]) || Below(body.stats[r], body.ratings[2 * r + 1])) {
            found = true;
            break;
        }
        if (drawn[0] && drawn[1] && drawn[2] && drawn[3]) break;
    }
    if (found) body.stats[r] = static_cast<uint16_t>(body.stats[r] + 1);
    body.flashColour = kStatFlash[r];
    body.flashTimer = 60;
    World().SetEffect(static_cast<uint32_t>(6 + r), body.x, body.y - 50.0f, body.z, 1, body.team, 0, 0);
}

// A given sheet takes precedence over the texture. On false there is no cell, and the callers draw
// nothing.
bool ItemDataClass::Source(const ArmsTexture* texture, const EffectSet* sheet, ArmsSprite& s) const
{
    if (sheet) {
        s.sheet = sheet;
        return World().SheetCell(sheet, kind, s.source);
    }
    const ArmsCell* c = texture ? texture->Cell(kind) : nullptr;
    if (!c) return false;
    s.texture = texture;
    s.source = *c;
    return true;
}

void ItemDataClass::DrawCell(ItemCamera camera, const ArmsTexture* texture, const EffectSet* sheet)
{
    ArmsWorld& w = World();
    ArmsSprite s;
    if (!Source(texture, sheet, s)) return;
    s.screenX = x - camera[0] + 8.0f;
    s.screenY = y + z - camera[1] + 24.0f;
    s.depth = z;
    s.mode = 3;
    w.DrawSprite(s);
}

void ItemDataClass::DrawCellShadow(ItemCamera camera, const ArmsTexture* texture, const EffectSet* sheet)
{
    ArmsWorld& w = World();
    ArmsQuery q{x + 6.0f, y, z, 0.0f, 1000.0f, 0.0f, 0.0f, 0.0f, 1, 0.0f};
    // Looks up to 1000 down for a floor, first 6 to the right and then 6 to the left, so an item
    // over an edge keeps its shadow while one side still has ground.
    if (w.MissesFloor(q)) {
        q.x = x - 6.0f;
        if (w.MissesFloor(q)) return;
    }
    float d = q.vy;
    // The shadow fades with the drop: 50 above the floor gives alpha 150, and 200 or more gives
    // none.
    int alpha = 200 - TruncToInt(d);
    if (alpha < 0) alpha = 0;
    ArmsTransform t;
    t.scaleX = 0.9f;
    t.scaleY = 0.3f;
    ArmsSprite s;
    if (!Source(texture, sheet, s)) return;
    s.colour = static_cast<uint32_t>(alpha) << 24;
    s.screenX = x - camera[0] + 8.0f;
    s.screenY = y + d + z - camera[1] + 24.0f;
    s.depth = 1.0f;
    s.transform = &t;
    s.mode = 5;
    w.SetTexFilter(2);
    w.DrawSprite(s);
    w.SetTexFilter(1);
}

void ItemDataClass::Draw(ItemCamera camera, const ArmsTexture* texture) { DrawCell(camera, texture, nullptr); }

void ItemDataClass::DrawShadow(ItemCamera camera, const ArmsTexture* texture)
{
    DrawCellShadow(camera, texture, nullptr);
}
