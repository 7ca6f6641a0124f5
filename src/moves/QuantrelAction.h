// Quantrel's melee move set: the poisonous body with its companion, the poison back on whoever
// strikes it, the poisoned lift, the poison lunge (59) and the poison hop (64) with their clouds.
#pragma once
#include "moves/MoveSetAction.h"
#include "moves/QuantrelCompanion.h"

class QuantrelAction : public MoveSetAction, public QuantrelCompanion {
public:
    QuantrelAction() = default;

    bool DrawBody(CharaData& record, CharaCamera camera) override;
    bool DrawShadow(CharaData& record, CharaCamera camera) override;
    void StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void PostAction(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateAttackA2(CharaData& record, int newState) override;
    void StateLift(CharaData& record, int newState) override;
    void StateSpecial64(CharaData& record, int newState) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;

    // Scratch words of both specials: the run-stop frames of the dash-in, the attack id.
    static constexpr int kWordRunStop = 0, kWordId = 1;
    // The poison a struck attacker takes back, by the reaction it caused.
    static constexpr float kBackHitStun = 1.0f, kBackHitStun2 = 2.0f, kBackBlownAway = 4.0f;
    static constexpr int16_t kLiftPoison = 720;

    // The three poison boxes of one frame and the poison cloud (seven draws a puff, twenty puffs;
    // the puffs' scale from the last draw of each, `scaleDraw` wide around `scaleMid`, at `scaleBase`).
    void PoisonAttacks(const CharaData& record, const CharaStatus& status) const;
    struct CloudScale {
        int modulus;
        int middle;
        float base;
    };
    static void PoisonCloud(const CharaData& record, const CharaStatus& status, CloudScale scale);

private:
    // The poison back of a hit reaction: the striker of an ordinary attack loses `loss`.
    void PoisonBack(const CharaData& record, CharaData* records, const AttackData* attack, float loss) const;
};
