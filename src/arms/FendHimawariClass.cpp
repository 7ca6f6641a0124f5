// The flower: its seed flight and planting, the three strikes, the seed it sends out, its drawing.
#include "arms/FendHimawariClass.h"

#include "arms/ArmsList.h"

// Flies a seed to the ground and opens it there into a flower that strikes three times. Move sets
// planted, which starts the bloomTimer count in Behave; CheckOwnHit remembers whether a strike
// landed and, once the bloom is far enough on, lets SendSeed add one smaller seed to the object
// list. That seed goes through the same flight and bloom with its own attack id.
FendHimawariClass::FendHimawariClass()
{
    kind = kSpecialObjectKind;
    strength = 2;
}

bool FendHimawariClass::Move()
{
    ArmsWorld& w = World();
    if (flightFrames == 0 && launchPending == 1) {
        // The launch: 20 ahead and 8 up, or turned back by a wall close ahead.
        const float push = facing ? 20.0f : -20.0f;
        ArmsQuery q{x, y, z, push, -8.0f, 0.0f, 16.0f, 16.0f, 1, 0.0f};
        // The wall counts only if it changed the sideways push; a change in the upward part alone
        // still takes the full launch.
        if (w.HitWalls(q) && q.vx != push) {
            x += q.vx;
            y += q.vy;
            z += q.vz;
            vx = -vx;
            facing = facing ? 0 : 1;
        } else {
            x += push;
            y -= 8.0f;
        }
        transform.angle = -0.43633196f;
        // The seed turns about the middle of its cell.
        transform.pivotX = 7.0f;
        transform.pivotY = 8.5f;
        launchPending = 0;
        pickable = 0;
    } else if (flightFrames == 0 && launchPending == 0 && planted == 1) {
        // A flower planted by the maker: its one sideways jump, which a wall or a gap ends.
        ArmsQuery q{x, y, z, vx, vy, vz, 7.0f, 7.0f, 1, 0.0f};
        if (w.HitWalls(q) && q.vx != vx) return false;
        x += vx;
        y += vy;
        z += vz;
        // Cleared before the common flight code below, which would otherwise make the jump a
        // second time.
        vx = vy = vz = 0.0f;
        ArmsQuery ground{x + 1.0f, y - 20.0f, z, 0.0f, 1000.0f, 0.0f, 0.0f, 0.0f, 1, 0.0f};
        // Looks for ground from 20 above, 1 to the right and then 1 to the left. Both must miss
        // before the flower goes, so one standing at an edge stays.
        if (w.MissesFloor(ground)) {
            ground = ArmsQuery{x - 1.0f, y - 20.0f, z, 0.0f, 1000.0f, 0.0f, 0.0f, 0.0f, 1, 0.0f};
            if (w.MissesFloor(ground)) return false;
        }
    }
    ArmsQuery q{x, y, z, vx, vy, vz, 16.0f, 32.0f, 1, 0.0f};
    if (w.HitWalls(q) && q.vx != vx) {
        vx = -vx;
        facing = facing ? 0 : 1;
    }
    if (!w.MissesFloor(q)) {
        vx = vy = vz = 0.0f;
        planted = 1;
    }
    if (planted == 0) {
        // The step in q was probed before this, so the added fall speed counts from the next
        // frame. The seed turns 4 degrees a frame.
        vy += 0.12f;
        transform.angle += facing ? 0.06981312f : -0.06981312f;
    } else {
        transform.angle = 0.0f;
    }
    x += q.vx;
    y += q.vy;
    z += q.vz;
    flightFrames++;
    return true;
}

void FendHimawariClass::Strike(bool last)
{
    ArmsAttack a = BaseAttack();
    a.stun = 6.0f;
    a.strength = 2;
    a.poisonTime = 0;
    a.launch = 1;
    a.pushFromCentre = 1;
    a.hitRule = 1;
    a.victimDefence = 3;
    a.effectKind = 1;
    a.knockX = 0.0f;
    a.knockY = last ? -11.0f : -7.6f;
    if (last) a.blowKind = 3;
    // A small flower strikes 36 wide and 94 high, a full one 52 wide and 130 high.
    const float half = small != 0 ? 18.0f : 26.0f, height = small != 0 ? 94.0f : 130.0f;
    a.x1 = x - half;
    a.x2 = x + half;
    a.y1 = y - height;
    a.y2 = y;
    a.z1 = z - 18.0f;
    a.z2 = z + 17.0f;
    World().PostAttack(a);
}

bool FendHimawariClass::Behave()
{
    if (planted == 0) return true;
    // Strikes fall at 0, 4 and 8; the one at 8 is the last and throws higher.
    if (bloomTimer % 4 == 0 && bloomTimer < 12) Strike(bloomTimer == 8);
    if (bloomTimer == 1) World().PlaySE(57);
    if (bloomTimer == kLastBloomFrame) return false;
    bloomTimer++;
    return true;
}

void FendHimawariClass::CheckOwnHit()
{
    ArmsWorld& w = World();
    // The hit is stored because IsAttackActive covers the current pass alone, while the seed may
    // leave many frames later. A hit by a linked id counts as well.
    if (planted == 1 && hitRegistered == 0) {
        if (w.IsAttackActive(attackId)) {
            hitRegistered = 1;
        } else {
            for (uint16_t id : linkedIds) {
                if (id != kNoLink && w.IsAttackActive(id)) {
                    hitRegistered = 1;
                    break;
                }
            }
        }
    }
    if (bloomTimer >= kSeedFrame && hitRegistered == 1 && canSeed == 1) {
        SendSeed();
        // Cleared at once, since the conditions above stay true for the rest of the bloom and
        // would send a seed each frame.
        canSeed = 0;
    }
}

void FendHimawariClass::SendSeed()
{
    auto seed = std::make_unique<FendHimawariClass>();
    seed->kind = kSpecialObjectKind;
    seed->bodyBox = ArmsRect{};
    seed->strength = 2;
    seed->gripX = 0;
    seed->facing = facing;
    seed->x = x;
    seed->y = y - 75.0f;
    seed->z = z;
    seed->vx = facing ? 0.7f : -0.7f;
    seed->vy = 0.5f;
    seed->vz = 0.0f;
    seed->moving = 1;
    seed->attacking = 1;
    // Makes the seed's first Move run the launch, so it appears 20 ahead of the flower unless a
    // wall is close.
    seed->launchPending = 1;
    seed->owner = owner;
    seed->owner2 = owner2;
    seed->throwRating = throwRating;
    seed->attackId = World().NextAttackId();
    seed->damage = 13.0f;
    seed->small = 1;
    seed->spriteSheet = spriteSheet;
    // The list takes over ownership; seed is empty after this line.
    ArmsList::GetInstance()->Add(std::move(seed));
}

ArmsCell FendHimawariClass::CurrentCell() const
{
    if (planted == 0) return ArmsCell{0, 959, 14, 17};
    // The flower opens and closes through three cells: 648 at 0 and 1, 756 from 2, 864 from 5 to
    // 24, 756 again to 27, then 648 until the end.
    float cx = 648;
    if (bloomTimer >= 2 && bloomTimer <= 4) cx = 756;
    else if (bloomTimer >= 5 && bloomTimer <= 24) cx = 864;
    else if (bloomTimer >= 25 && bloomTimer <= 27) cx = 756;
    return ArmsCell{cx, small == 1 ? 430.0f : 602.0f, 107, 172};
}

void FendHimawariClass::Draw(ArmsCamera camera, uint32_t)
{
    if (!spriteSheet) return;
    ArmsTransform t = transform;
    ArmsSprite s;
    s.picture = spriteSheet;
    s.source = CurrentCell();
    s.colour = 0xFFFFFFFF;
    s.screenX = x - camera[0] + 8.0f;
    // Depth is added to height, so an object nearer the front is drawn lower on the screen.
    s.screenY = y + z - camera[1] + 24.0f;
    s.depth = z;
    s.transform = &t;
    s.mode = facing ? 13 : 5;
    World().DrawSprite(s);
}
