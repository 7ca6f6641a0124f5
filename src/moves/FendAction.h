// Character 22's move set: the forward attack that scatters two flowers when it connects with a body
// or a weapon, and the landing special that plants a flower and sends two more out to both sides.
#pragma once
#include "moves/MoveSetAction.h"

class FendHimawariClass;

class FendAction : public MoveSetAction {
public:
    FendAction() = default;

    void CheckOwnHit(CharaData& record) override;
    void StateAttackA(CharaData& record, int newState) override;
    int CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override
    {
        return MoveKit::CheckLandingA(record, status, history);
    }
    void StateSpecial62(CharaData& record, int newState) override;

    uint8_t flowerPending = 0;
    uint8_t forwardAttack = 0;

private:
    void ForwardAttack(CharaData& record, int newState);
    // A flower of the move set with the fields every one of them gets.
    std::unique_ptr<FendHimawariClass> NewFlower(const CharaData& record, uint8_t facing, float damage,
                                                 int32_t id) const;
};
