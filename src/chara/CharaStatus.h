// The changing state of one body: copied out whole, changed, and stored back whole.
#pragma once
#include <cstdint>

class AttackData;

// One segment of the pending damage drawn behind the vitality gauge.
struct DamageGaugeSegment {
    float amount = 0.0f;
    int16_t delay = 0;    // frames before it starts to drain
    uint8_t active = 0;   // draining may begin
    uint8_t parity = 0;   // alternating colour of neighbouring segments
    DamageGaugeSegment* next = nullptr;
};

// Plain record: every field starts at zero; the record's owner sets the few other defaults.
// The two pointers are not owned by a copy: the body record frees them.
struct CharaStatus {
    uint16_t placement = 0;        // finishing place in the round (0 none)
    uint8_t sectionEntered = 0;    // race: set at each course section entry, cleared by two move sets
    uint8_t active = 0;            // the body takes part (commands, after-action, own-hit checks)
    uint8_t fallsAsAttack = 0;     // the next blow-away turns the flying body into an attack
    uint16_t sectionEntryTimer = 0;  // race: frames of protection after a section entry
    uint8_t out = 0;               // out of the round (race: arrived at the section goal)
    uint8_t goalLeft = 0;          // race: the goal was crossed leftwards
    uint8_t courseOut = 0;         // race: the body left the course
    uint8_t struck = 0;            // race: the time-up lightning struck the body
    float vitality = 0.0f;
    int32_t state = 0;             // action state number
    uint8_t facing = 0;            // 1 faces +x, 0 faces -x
    uint8_t airborne = 0;
    int16_t stateFrame = 0;        // frames in the state; negative: not drawn
    uint16_t motionTimer = 0;      // frames into the motion
    int16_t recoverCount = 0;      // recovery progress, -1 idle
    uint16_t downHold = 0;         // frames that hold a downed body
    int16_t motion = 0;
    int16_t stun = 0;
    uint16_t stunClearTimer = 0;
    uint16_t defenceMode = 0;      // 0 open, 1 evading, 2 down, 3 locked, 4 immune
    uint8_t shotGuard = 0;         // object attacks do not touch the body
    int16_t hitsTaken = 0;
    int16_t downHits = 0;
    uint8_t recoveryLock = 0;      // mashing no longer shortens the recovery
    int16_t carried = 0;           // main body carried, -1 none
    int16_t points = 0;
    int16_t pendingPoints = 0;
    int16_t chainPoints = 0;
    uint16_t chainTimer = 0;
    uint16_t stats[4] = {0, 0, 0, 0};  // power-up levels
    float x = 0.0f;
    float y = 0.0f;                // negative is up
    float z = 0.0f;                // depth, larger is nearer
    AttackData* queuedAttacks = nullptr;  // attacks addressed to this body alone
    uint8_t attacking = 0;
    uint8_t superArmour = 0;
    uint32_t colour = 0;           // ARGB sprite colour
    uint32_t tintColour = 0;
    uint32_t colourOp = 0;         // texture colour operation, 0 default
    uint16_t tintTimer = 0;
    int16_t attackLock = 0;        // attack commands refused while positive
    uint16_t lastAttackerTeam = 0; // owner team of the last hit, 0xFFFF none
    uint8_t lastHitFacing = 0;
    uint8_t hitTeamFlags[4] = {0, 0, 0, 0};       // this body's attacks hit that team
    uint8_t guardHitTeamFlags[4] = {0, 0, 0, 0};  // the same for object attacks
    float lastDamage = 0.0f;
    float lastLoss = 0.0f;
    uint8_t damaged = 0;
    uint16_t lockKey = 0;          // id of the last attack that hit, 0xFFFF none
    uint16_t gaugeRaised = 0;      // a gauge item was taken this frame
    uint8_t bumpArmed = 0;         // the next wall bump costs vitality
    uint8_t liftBlock = 0;         // the lift search skips the body
    int16_t noCount = 0;           // armour: hits absorbed while positive
    uint8_t burstPending = 0;
    uint16_t burstPoints = 0;
    uint16_t burstDecay = 0;
    int16_t downExtra = 0;
    int8_t spriteOwner = 0;        // -1 own sheets, n main body n, n <= -2 main body -2-n
    int16_t waterDepth = 0;        // race: sink depth
    uint16_t onWaterSurface = 0;   // race: box probe depth
    int16_t gauge = 0;             // special-move gauge 0..32
    uint16_t specialMode = 0;      // move-set mode word
    uint16_t specialWord = 0;      // move-set word
    DamageGaugeSegment* damageGauge = nullptr;
};
