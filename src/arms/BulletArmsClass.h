// The base of special-move projectiles: drawn from the maker's effect sheet, flying straight until the stage stops it.
#pragma once
#include "arms/ArmsDataClass.h"

class BulletArmsClass : public ArmsDataClass {
public:
    // Kind numbers the makers give: projectiles, and the larger special objects.
    static constexpr uint16_t kProjectileKind = 50, kSpecialObjectKind = 100;

    BulletArmsClass() { pickable = 0; }

    void Draw(ArmsCamera camera, uint32_t colour) override;
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    bool Move() override;

    // Throws one gauge item out for the owner, drawn from this object's sheet cell.
    void ThrowGaugeItem(int16_t cell);

    const EffectSet* effectSet = nullptr;
    uint32_t colour = 0xFFFFFFFF;
    uint8_t frontLayer = 1;
    int32_t drawBlend = 2;
    int16_t animation = 0;
    int32_t drawMode = 3;
    uint8_t finished = 0;

    // The hit pass many objects use instead of the base one: attacks never deflect, take over or
    // otherwise touch the object (the list walks on to the next object).
    void CheckAttackedPassOn() {}
    // The hit pass of the objects only take-over attacks reach (an anchor, a flower, a glyph): while
    // the object's own attack box is up this pass, the first attack of another team that overlaps it
    // and takes objects over makes it that team's: it turns round (x speed and facing), stops rising
    // or falling and is drawn upright. Every other attack passes it by; the member and id stay.
    void CheckAttackedTakeOverOnly();
    // Whether some record of this pass with the object's attack id hit a body.
    bool OwnAttackHit() const { return World().IsAttackActive(attackId); }
    // The bodies the first record of this pass with the object's id hit (0xFFFF empty); false, with
    // every entry empty, when no record has the id.
    bool FirstRecordHits(uint16_t out[3]) const;
    // An effect with the objects' defaults at a point: the object's sheet, sheet index 0, white,
    // blend 2, draw flags 3, scale 1, no sound, no motion.
    ArmsEffect SheetEffect(float px, float py, float pz) const;
    // A sheet effect that grows from nothing: scale 0, growing by (sx, sy) a frame up to (mx, my) (0: no
    // bound), the growth itself speeding up by (ax, ay).
    ArmsEffect GrowingEffect(float px, float py, float pz, int16_t anim, uint8_t mirror, int16_t life, int16_t fade,
                             float sx, float sy, float mx = 0.0f, float my = 0.0f, float ax = 0.0f,
                             float ay = 0.0f) const;
    // The maker's body, when the owner is one of the four bodies and still there (a maker knocked out
    // or gone is never read through a stale index).
    bool MakerBody(ArmsBody& out) const;
    // A plain take-over: the object turns to the attacker's side and flies back level, unturned.
    void TurnToAttacker(const ArmsAttackView& a);

protected:
    // A record of this object's attack: its damage, the stun given, owner, facing, id and strength,
    // marked as an object's attack; no box.
    ArmsAttack OwnRecord(float stun) const;
    // The same, pushing from the centre and launching, with the body box as it stands (x from
    // x - right to x - left), z +-16, and the poison while the status timer runs.
    ArmsAttack BoxRecord(float stun) const;
    // The special objects' launch on their first frame: 20 ahead and 8 up, cut short by a wall;
    // the object can no longer be picked up.
    void LaunchAhead();
    // The level flight's stage probe of the special objects: the body box's right as radius and
    // bottom as height, the floor offset shrinking with the bounces.
    ArmsQuery LevelQuery() const;

    void DrawFromSheet(ArmsCamera camera);
    // One animation of the sheet at the timer `subFrames`, with the object's blend, colour, transform
    // and mode, at its place (or on the ground line at depth 1 with `onGroundLine`).
    void DrawSheetAnim(ArmsCamera camera, int anim, uint32_t blend, uint32_t spriteColour, bool onGroundLine);
    // The current frame of `animation` in the object's colour at the point (atX, y, z) with the blend and
    // draw mode given.
    void DrawSheetFrame(ArmsCamera camera, float atX, uint32_t blend, uint32_t mode);
    // A cell of the sheet at the object's point (depth z), or on the ground line at depth 1, in a blend
    // mode with linear filtering; blend mode 1 and point filtering after.
    void DrawSheetSprite(ArmsCamera camera, const ArmsCell& cell, const ArmsTransform* t, uint32_t mode,
                         uint32_t blend, uint32_t tint, bool onGroundLine = false);
    // The ground shadow of a sheet cell under the object: flattened to (0.9, 0.35) of its scale, grey
    // fading with the height, drawn subtracted on the ground line at depth 1.
    void DrawSheetShadow(ArmsCamera camera, int cell, uint32_t mode);

private:
    // The draw both of the above make: linear filtering during it, then blend 1 and point filtering.
    void DrawSheetCell(ArmsCamera camera, int anim, uint32_t blend, uint32_t spriteColour, float atX, uint32_t mode,
                       bool onGroundLine);
    // Every sheet draw of the objects: the cell at (atX, y, z) or on the ground line.
    void DrawSheetSpriteAt(ArmsCamera camera, const ArmsCell& cell, const ArmsTransform* t, uint32_t mode,
                           uint32_t blend, uint32_t tint, bool onGroundLine, float atX);
};
