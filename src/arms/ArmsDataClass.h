// The base of every loose object of an event: pick-up weapons and the objects special moves make.
#pragma once
#include <cstdint>

#include "arms/ArmsWorld.h"

class ArmsList;

// Camera pair handed to every draw: camera x, camera y.
using ArmsCamera = const float*;

class ArmsDataClass {
public:
    ArmsDataClass();
    virtual ~ArmsDataClass();
    ArmsDataClass(const ArmsDataClass&) = delete;
    ArmsDataClass& operator=(const ArmsDataClass&) = delete;

    // Per-frame template run by the weapon list; false = remove the object. Never overridden.
    bool Update();

    // Per-frame timers before moving (poison countdown and sparkles).
    virtual void Animate();
    // The three draw passes; each draws this object only (the list walks the chain).
    virtual void Draw(ArmsCamera camera, uint32_t colour);
    virtual void DrawFront(ArmsCamera camera, uint32_t colour);
    virtual void DrawShadow(ArmsCamera camera, uint32_t colour);
    // Reaction after the pass's attacks were resolved: did this object's own attack connect?
    virtual void CheckOwnHit();
    // The holder's heavy swing with this weapon connected.
    virtual void Damage();
    // Tests the pass's attacks against this object (the list calls the objects in reverse chain order).
    virtual void CheckAttacked();
    // Special behaviour after the attack is made; false = remove.
    virtual bool Behave();
    virtual void ResetTimer();
    // Movement of a moving object; false = remove.
    virtual bool Move();
    // Builds this frame's attack from the body box and posts it.
    virtual void MakeAttack();
    // One cell with the poison tint.
    virtual void DrawSprite(ArmsCamera camera, float lift, const ArmsSprite& sprite, const ArmsTransform& transform,
                            uint32_t mode, uint32_t colour);

    // The pulsing poison tint of a colour (0xFFFFFFFF = none) at a poison timer.
    static uint32_t PoisonTint(uint32_t colour, int16_t timer);

    // Chain links (the list's sentinel is the first node); held objects are unlinked.
    void Unlink();
    bool IsLinked() const { return prev != nullptr || next != nullptr; }

    // Fields, in record order.
    uint16_t kind = 0;
    uint16_t subKind = 0;
    uint16_t serial = 0;
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    uint8_t heavy = 0;
    uint8_t broken = 0;
    uint8_t facing = 0;
    uint8_t inFront = 0;
    uint8_t pushFromCentre = 0;
    int16_t power = 0;
    int16_t throwClass = 0;
    int16_t swingLead = 0;
    int16_t throwLead = 0;
    int16_t swingRecovery = 0;
    int16_t throwRecovery = 0;
    ArmsRect heldBox;
    ArmsRect bodyBox;
    uint8_t attackBoxValid = 0;
    ArmsRect attackBox;
    int16_t gripX = 0;
    int16_t gripY = 0;
    float angle = 0;
    uint16_t strength = 0;
    uint8_t airThrow = 0;
    uint8_t runThrow = 0;
    int16_t throwRating = 0;
    uint16_t flightFrames = 0;
    uint16_t subFrames = 0;
    uint8_t pickable = 1;
    uint8_t held = 0;
    uint8_t dead = 0;
    uint8_t moving = 0;
    uint8_t falling = 0;
    uint8_t attacking = 0;
    float damage = 0;
    uint16_t owner = 0xFFFF;
    uint16_t owner2 = 0xFFFF;
    uint16_t attackId = 0xFFFF;
    int16_t bounces = 0;
    uint8_t launchPending = 0;
    uint8_t hidden = 0;
    uint32_t blendMode = 0;
    int16_t variant = 0;
    uint8_t specialThrow = 0;
    int16_t statusTimer = 0;
    uint8_t warping = 0;
    int16_t warpTarget = -1;
    const EffectSet* warpTexture = nullptr;
    float warpPoint[3] = {0, 0, 0};
    ArmsTransform transform;
    ArmsDataClass* next = nullptr;
    ArmsDataClass* prev = nullptr;
    const ArmsTexture* texture = nullptr;

protected:
    friend class ArmsList;

    static ArmsWorld& World() { return ArmsWorld::Get(); }

    // The launch offset of a throw: 20 ahead and 8 up (or the given push), cut short by a wall.
    void LaunchPlace(float pushX, float pushY, float radius);
    // The base reaction to a wall that cut the x speed while flying level or falling.
    void WallTurn();
    // A box-top floor, slope or triangle floor under the query's move.
    static bool MeetsGround(ArmsQuery& q);
    // Turned more than a quarter and up to three quarters round (angle in radians, by this factor).
    bool UpsideDown(float degreesPerRadian) const;
    // Comes to rest: lies still where the query's move ends, pickable, drawn at the angle given.
    void LieDown(const ArmsQuery& q, float lyingAngle);
    // The poison tint of a draw and the colour operation it needs (0 none). Drawing changes no state
    // of the weapon: a frame drawn or skipped leaves the game the same.
    uint32_t TintForPoison(uint32_t colour, uint32_t& colourOp) const;
    // Deflection by an attack: turn round, drop, stop attacking, sparks.
    void Deflect(ArmsAttackView& a);
    // A take-over: the object turns to the attacker's side.
    void TakeOver(const ArmsAttackView& a, bool resetAngle);
    // The base hit test against the pass's attacks; a deflection sets `*lightOnDeflect` when given.
    void TestAttacks(bool resetAngleOnTakeOver, uint8_t* lightOnDeflect);
    // Knocked back by its own hit: drop in the facing direction.
    void ReboundForward();
    // The attack record of the base rules, box from `bodyBox` mirrored by facing.
    ArmsAttack BaseAttack() const;
    // Posts the record and keeps its box for the deflection test.
    void PostOwnAttack(const ArmsAttack& a);
    // The ground below for shadows: true with the fall distance from (x, y - 1, z).
    bool ShadowGround(float& fall) const;
    // The base shadow of a cell of a texture: under the object (lifted over type-10 boxes), or, with
    // `onGroundLine`, on the ground line y = 0 at depth 1.
    void DrawCellShadow(ArmsCamera camera, uint32_t colour, const ArmsTexture* tex, int cell, bool onGroundLine);
    // The base draw of a cell of the object's texture.
    void DrawCell(ArmsCamera camera, uint32_t colour, int cell, float lift, float extraAngle);
    // Spin step in degrees, negated facing left.
    void Spin(float degrees);

    // How a thrown weapon flies; the base weapon's rules are the defaults.
    struct FlightRules {
        float backOffset = 0.0f;  // moved back before the launch push
        float pushX = 20.0f, pushY = -8.0f;
        bool radiusFromRight = false;  // query radius bodyBox right instead of |left|
        bool queryAtFeet = true;       // query y is y + bodyBox bottom for the walls
        int offsetBase = 10, offsetStep = 5;
        float gravityFalling = 0.25f;
        float gravityAlways = 0.0f;     // added every frame, falling or not
        float sinkGravity = 0.0f;       // added while level from `sinkFrame` on
        int sinkFrame = 0;
        float firstContactVx = 1.0f;  // vx factor at the first ground contact
        float spinLevel = 30.0f, spinFalling = 10.0f;
        bool doubleFallSpin = true;
        bool plainRest = false;  // come to rest with every angle simply 0
        bool restAtFirstContact = false;
        float lobX = 0.0f, lobY = 0.0f;  // velocity after the launch when not 0
        float firstFrameRadius = 0.0f;   // radius on the first frame when not 0
        uint8_t* lightOnContact = nullptr;
    };
    bool FlyThrown(const FlightRules& rules);

    // Hooks of the warp throw.
    virtual void OnWarpStart() {}
    virtual void OnWarpTarget() {}
    virtual void OnWarpLand() {}
    // Moves by the query's velocity; true when the object spins as it goes.
    virtual bool WarpStep(const ArmsQuery& q);

private:
    void WarpSequence();
    void AddWarpEffect(float px, float py, float pz, int16_t life, float scaleX, float scaleY, float speedX);
};

// Angles in degrees and radians as the objects count them.
constexpr float kArmsDegree = 0.017453292f;
constexpr float kArmsPi = 3.14159265f;
