// The melee move set of character 2, a puppeteer: a doll on strings carries her weapon, fetches a
// weapon lying on the stage (special 64), swings the held one out in front of her (45, 46) and
// launches a doll-kind weapon (special 58); jumps, landings and hits pull the doll back.
#pragma once
#include <cstdint>

#include "moves/MoveSetAction.h"
#include "chara/MotionFrame.h"

class ArmsDataClass;

class PemraAction : public MoveSetAction {
public:
    void CheckOwnHit(CharaData& record) override;
    bool DrawBody(CharaData& record, CharaCamera camera) override;
    bool DrawShadow(CharaData& record, CharaCamera camera) override;
    void StateLanding(CharaData& record, int newState, int extraFrames) override;
    void StateJumpStart(CharaData& record, int newState) override;
    void StateWeaponSwing(CharaData& record, int newState) override;
    void StateWeaponSwingAir(CharaData& record, int newState) override;
    void StateWeaponThrow(CharaData& record, int newState) override;
    void StateWeaponThrowAir(CharaData& record, int newState) override;
    void StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void UpdateAttachments(CharaData& record) override;
    void DropWeapon(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateSpecial64(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;

    // The weapon grip of a doll pose (3..11) written into a motion frame; poses 3 to 6 also
    // squash a held sword, broom or wand.
    void SetDollPose(MotionFrame& frame, int pose, ArmsDataClass* weapon) const;
    // One fade step of the doll after a hit.
    void FadeDoll();
    // A weapon special 64 may fetch: lying free and not an ice block.
    static bool Fetchable(const ArmsDataClass* weapon);
    // The random choice of a fetchable weapon: one draw, drawn again while unsuitable. The list
    // must hold a fetchable weapon.
    static ArmsDataClass* DrawFetchable();

    uint8_t dollOut = 0;  // the doll is away from the body (and carries the held weapon)
    float dollX = 0.0f, dollY = 0.0f, dollZ = 0.0f;
    uint8_t dollFacing = 0;
    uint16_t dollTimer = 0;   // steps of the pull-back and fade
    uint16_t dollPose = 0;    // cell 0..11 of the doll row
    uint16_t poseVariant = 0; // 0 or 1
    uint16_t dollAlpha = 0;
    uint8_t fetchFlag = 0;    // special 64 is under way
    // The weapon special 64 chose, by serial: it may be picked up, smashed or removed meanwhile,
    // so it is found again in the list every frame (-1 none).
    int32_t targetSerial = -1;
    float dollReturnSpeed = 0.0f;  // the x speed of the doll's return after a hit

private:
    // The doll pulled back by a jump or a landing.
    void PullBack(CharaData& record);
    // The doll swing of states 45 and 46.
    void DollSwing(CharaData& record, int newState, bool air);
    // A ground frame of the doll moves: the run's slide and the wall crash; false when left.
    bool DollGroundMove(CharaData& record, CharaStatus& status);
    // The three strikes and the sweep effect of a fetch frame.
    void FetchStrikes(const CharaData& record, const CharaStatus& status, int f);
    bool DrawDollCell(const CharaData& record, CharaCamera camera, bool shadow) const;
};
