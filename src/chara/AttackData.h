// One attack of the current simulation pass: hit box, owner, id and what a hit does.
#pragma once
#include <cstdint>

#include "chara/HitRect.h"

constexpr uint16_t kNoOwner = 0xFFFF;
constexpr uint16_t kNoEntry = 0xFFFF;

class AttackData {
public:
    // Every field starts at zero except the owner, the lock keys, the effect, the sound and
    // the hit rows, which start empty (0xFFFF, sound -1).
    AttackData();
    // Deletes the rest of the chain as well.
    virtual ~AttackData();
    AttackData(const AttackData&) = delete;
    AttackData& operator=(const AttackData&) = delete;

    // Appends an attack (and owns it) at the end of the chain this attack heads.
    void Append(AttackData* attack);

    // True when z1 <= z <= z2 and the box, truncated toward zero, meets the rectangle
    // (edges count).
    bool Overlaps(const HitRect& rect, float z) const;

    // The owner's body index, -1 when the owner team is not one of the four bodies.
    int OwnerIndex() const { return ownerTeam < 4 ? ownerTeam : -1; }
    // Notes a hit body's team in the first free slot of the row; false when the row is full.
    bool RecordHit(uint16_t team) { return FillRow(bodiesHit, team); }
    bool RecordCounterHit(uint16_t team) { return FillRow(counterHits, team); }
    bool HasHit() const { return bodiesHit[0] != kNoEntry; }

    AttackData* next = nullptr;   // owned rest of the chain
    AttackData* sameBucket = nullptr;  // the attack list's index (not owned, not game state)
    float x1 = 0.0f, y1 = 0.0f, z1 = 0.0f;
    float x2 = 0.0f, y2 = 0.0f, z2 = 0.0f;
    uint16_t ownerTeam = kNoOwner;
    uint16_t ownerSubBody = kNoOwner;
    uint16_t attackId = 0;
    uint16_t lockKeys[10];        // earlier attacks this one follows up
    float damage = 0.0f;
    float counterBonus = 0.0f;    // extra damage of a counter hit
    uint16_t strength = 0;
    float landingDamage = 0.0f;   // taken by a thrown or blown body when it lands
    uint8_t launch = 0;
    uint32_t flyingKind = 0;
    uint32_t hitRule = 0;
    uint16_t victimDefenceMode = 0;
    float knockBackX = 0.0f;
    float knockBackY = 0.0f;      // negative up
    float knockBackZ = 0.0f;      // depth speed of a blown body
    float knockBackYAir = 0.0f;   // knock-back y for a victim in the air, 0 none
    uint8_t attackFacing = 0;
    uint8_t noImmediateDamage = 0;
    uint16_t effectKind = kNoEntry;
    int16_t hitSound = -1;
    uint8_t shotFlag = 0;         // object attack: bodies with shotGuard ignore it
    uint8_t counterProof = 0;
    uint8_t sendsBack = 0;        // a flying weapon struck goes back the way it came
    uint8_t breaksObject = 0;     // a breakable object struck breaks at once
    uint8_t pushFromCentre = 0;
    uint8_t dropsItem = 0;
    uint8_t rawDamage = 0;
    uint8_t heavyStun = 0;
    uint8_t ignoreDefence = 0;
    uint8_t instantRecovery = 0;
    float bounceSpeed = 0.0f;
    uint16_t holdTime = 0;
    uint16_t poisonTime = 0;
    uint8_t boostVictim = 0;
    uint16_t fumbleTime = 0;
    uint16_t burstPoints = 0;
    uint16_t bodiesHit[3];        // teams of the bodies hit, in order
    uint16_t counterHits[3];      // the same for counter hits
    uint8_t struckMark = 0;       // a flying object struck this attack
    uint16_t level = 0;           // 0..9

private:
    static bool FillRow(uint16_t (&row)[3], uint16_t team);
};
