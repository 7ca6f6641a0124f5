// The weapons' and items' window on the rest of the game: stage queries, attacks, effects, sounds, bodies, drawing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class EffectSet;  // a sheet texture with its animation table, owned by a body, an event or the effect manager
class TexData;    // a picture with its cell table: a body's sprite sheet

// A stage probe: the stage tests cut the velocity at the contact.
struct ArmsQuery {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    float radius = 0, height = 0;
    uint8_t wallTest = 1;
    float floorOffset = 0;
};

// The draw transform of a sprite quad.
struct ArmsTransform {
    float scaleX = 1.0f, scaleY = 1.0f;
    float angle = 0.0f;  // radians
    float pivotX = 0.0f, pivotY = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    uint32_t order = 0;       // 1 = rotate before scaling
    uint32_t pivotFlags = 0;  // 1 centre x, 2 centre y, 4 bottom
    float tilt = 0.0f;
};

struct ArmsRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct ArmsCell {
    float x = 0, y = 0, w = 0, h = 0;
};

// A picture with its cell table (Item.bmp); the native texture belongs to the renderer.
struct ArmsTexture {
    uint32_t width = 0, height = 0;
    std::vector<ArmsCell> cells;
    std::shared_ptr<void> native;
    const ArmsCell* Cell(int i) const
    {
        return i >= 0 && static_cast<size_t>(i) < cells.size() ? &cells[static_cast<size_t>(i)] : nullptr;
    }
};

// The fields of an attack record that the weapons fill in.
struct ArmsAttack {
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    uint16_t ownerTeam = 0xFFFF, ownerSub = 0xFFFF;
    uint16_t attackId = 0;
    float damage = 0, stun = 0;
    uint16_t strength = 0;
    uint8_t launch = 0;
    uint32_t blowKind = 0;
    uint32_t hitRule = 0;
    uint16_t victimDefence = 0;
    float knockX = 0, knockY = 0;
    uint8_t facing = 0;
    uint16_t effectKind = 0xFFFF;
    int16_t hitSound = -1;
    uint8_t objectFlag = 0;
    uint8_t pushFromCentre = 0;
    uint16_t poisonTime = 0;
    uint16_t downFrames = 0;  // hit rule 7: a lying victim's down timer restarts this much short
    uint16_t linkedId = 0xFFFF;  // the first attack this one follows up (0xFFFF none)
    uint8_t noCounter = 0;       // a hit is never a counter hit
    uint16_t vulnerableTime = 0;  // the victim counts every hit as a counter hit for this long
    uint8_t boostVictim = 0;   // the victim's boost count rises by 1
    uint8_t heavyStun = 0;     // the victim takes the stronger light stun whatever its count
    float bounceSpeed = 0;     // a victim knocked flying bounces once with this vertical speed
};

// One attack of the current pass as a weapon sees it; `deflected` is written back to the record.
struct ArmsAttackView {
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    uint16_t ownerTeam = 0xFFFF;
    uint16_t attackId = 0;
    uint16_t strength = 0;
    float knockX = 0;
    uint8_t facing = 0;
    uint8_t takeOver = 0;
    uint8_t breakFlag = 0;
    uint8_t pushFromCentre = 0;
    uint8_t deflected = 0;
    uint16_t bodiesHit[3] = {0xFFFF, 0xFFFF, 0xFFFF};  // the bodies the record hit in this pass
    // The record's box, truncated, touches the rectangle at depth z (edges count).
    bool Overlaps(const ArmsRect& r, float z) const;
};

// A one-off sprite effect given to the effect manager.
struct ArmsEffect {
    const EffectSet* sheet = nullptr;  // null: the effect manager's common sheets
    int16_t sheetIndex = 0;
    int16_t animation = 0;
    uint8_t mirror = 0;
    int16_t animTime = -1;
    uint32_t drawFlags = 3;
    uint32_t blendMode = 2;
    int16_t life = 0;
    int16_t fadeStart = 0;
    uint8_t topLayer = 0;
    int16_t delay = 0;
    uint16_t soundSlot = 0;
    int16_t soundFrame = -1;
    float scaleSpeedX = 0, scaleSpeedY = 0;
    float spin = 0;
    float x = 0, y = 0, z = 0;
    ArmsTransform transform;
    uint32_t colour = 0xFFFFFFFF;
    uint32_t alpha = 255;
    float vx = 0, vy = 0, vz = 0;
    float ax = 0, ay = 0, az = 0;
    float scaleMaxX = 0, scaleMaxY = 0;      // growth stops here (0 = no bound)
    float scaleAccelX = 0, scaleAccelY = 0;  // growth speeds up by this per frame of age
    uint32_t fadeLevel = 0;                  // not 0: the fade-out starts from this level
    uint16_t fadeIn = 0;                     // frames of the fade-in (0 none)
    uint32_t fadeInLevel = 0;                // level the fade-in reaches (0 = 255)
};

// The parts of a body's status and parameters that items and weapons read and change.
struct ArmsBody {
    bool present = false;
    uint8_t inPlay = 0;
    float x = 0, y = 0, z = 0;
    int16_t pendingPoints = 0;
    uint16_t stats[4] = {0, 0, 0, 0};
    uint32_t flashColour = 0;
    int16_t flashTimer = 0;
    int16_t gauge = 0;
    uint16_t gaugeRaised = 0;
    int16_t team = 0;
    uint16_t charaId = 0;
    int32_t ratings[9] = {};
};

// One sprite quad.
struct ArmsSprite {
    const ArmsTexture* texture = nullptr;  // our own picture, or
    const EffectSet* sheet = nullptr;      // the first entry of a sheet set, or
    const TexData* picture = nullptr;      // a body's sprite sheet
    ArmsCell source;
    uint32_t colour = 0xFFFFFFFF;
    float screenX = 0, screenY = 0, depth = 0;
    const ArmsTransform* transform = nullptr;
    uint32_t mode = 3;
};

class ArmsWorld {
public:
    virtual ~ArmsWorld() = default;

    // Stage tests of the current stage.
    virtual bool HitWalls(ArmsQuery& q) = 0;
    // True when the move meets no box-top floor or slope.
    virtual bool MissesFloor(ArmsQuery& q) = 0;
    virtual bool LandOnTriangle(ArmsQuery& q, uint16_t* edgeFlags) = 0;
    virtual bool HitType10Box(ArmsQuery& q) = 0;

    // The attack list of the current pass.
    virtual void PostAttack(const ArmsAttack& a) = 0;
    // Walks the list in order; the visitor returns false to stop.
    virtual void ForEachAttack(const std::function<bool(ArmsAttackView&)>& visit) = 0;
    // A round of the weapons' hit checks, one weapon after another with nothing else between them
    // (the attacks' boxes stand still; the checks may only append attacks).
    virtual void BeginAttackChecks() {}
    virtual void EndAttackChecks() {}
    // As ForEachAttack for a visitor that passes over every attack whose box does not reach the
    // columns of r (at any depth) without doing anything: in a round of checks, the world may skip
    // those attacks; the others are visited in list order.
    virtual void ForEachAttackNear(const ArmsRect& r, const std::function<bool(ArmsAttackView&)>& visit)
    {
        (void)r;
        ForEachAttack(visit);
    }
    virtual bool IsAttackActive(uint16_t id) = 0;
    virtual uint16_t NextAttackId() = 0;

    // Effects and sounds.
    virtual void SetEffect(uint32_t type, float x, float y, float z, uint8_t facing, int32_t colour, int32_t variant,
                           int32_t last) = 0;
    virtual void AddEffect(const ArmsEffect& e) = 0;
    virtual const EffectSet* CommonSheets() = 0;
    virtual void PlaySE(int slot) = 0;
    // The stage variant of the current round of the current event (0 the plain stage).
    virtual int StageVariant() { return 0; }

    // A summoned object of the body's move set hit: lights that entry of the move set's treasures
    // (nothing for a body whose move set keeps none).
    virtual void LightOwnerTreasure(uint16_t ownerBody, int entry) = 0;

    // Bodies 0..3: copy out, change, write back.
    virtual ArmsBody GetBody(int index) = 0;
    virtual void SetBody(int index, const ArmsBody& body) = 0;

    // Drawing.
    virtual bool MakeTexture(const std::vector<uint8_t>& bmp, uint32_t colourKey, ArmsTexture& out) = 0;
    // The cell shown by an animation of a sheet at a timer, or false when the sheet lacks it.
    virtual bool SheetAnimCell(const EffectSet* sheet, int animation, int timer, ArmsCell& out) = 0;
    virtual bool SheetCell(const EffectSet* sheet, int cell, ArmsCell& out) = 0;
    virtual void DrawSprite(const ArmsSprite& s) = 0;
    virtual void SetBlendMode(uint32_t mode) = 0;
    virtual void SetTexFilter(uint32_t filter) = 0;
    // Texture stage 0 colour operation: 4 modulate, 7 add.
    virtual void SetColourOp(uint32_t op) = 0;

    // The installed world, else the game's, else a world without a game; never null.
    static ArmsWorld& Get();
    // The game's world (the body table sets it up when it is made).
    static void SetGameWorld(ArmsWorld* world);
    // Installs a world (a test's) over the game's; null restores the game's.
    static void Install(ArmsWorld* world);
};
