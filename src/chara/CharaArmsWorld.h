// The weapons' window on the running game: the current stage, the attack list, the effects, the sounds,
// the body table and the renderer.
#pragma once
#include "arms/ArmsWorld.h"
#include "chara/AttackColumns.h"

class CharaArmsWorld : public ArmsWorld {
public:
    bool HitWalls(ArmsQuery& q) override;
    bool MissesFloor(ArmsQuery& q) override;
    bool LandOnTriangle(ArmsQuery& q, uint16_t* flags) override;
    bool HitType10Box(ArmsQuery& q) override;
    void PostAttack(const ArmsAttack& a) override;
    void ForEachAttack(const std::function<bool(ArmsAttackView&)>& visit) override;
    void BeginAttackChecks() override;
    void EndAttackChecks() override;
    void ForEachAttackNear(const ArmsRect& r, const std::function<bool(ArmsAttackView&)>& visit) override;
    bool IsAttackActive(uint16_t id) override;
    uint16_t NextAttackId() override;
    void SetEffect(uint32_t type, float x, float y, float z, uint8_t facing, int32_t colour, int32_t variant,
                   int32_t last) override;
    void AddEffect(const ArmsEffect& e) override;
    const EffectSet* CommonSheets() override;
    void PlaySE(int slot) override;
    void LightOwnerTreasure(uint16_t ownerBody, int entry) override;
    int StageVariant() override;
    ArmsBody GetBody(int index) override;
    void SetBody(int index, const ArmsBody& body) override;
    bool MakeTexture(const std::vector<uint8_t>& bmp, uint32_t colourKey, ArmsTexture& out) override;
    bool SheetAnimCell(const EffectSet* sheet, int animation, int timer, ArmsCell& out) override;
    bool SheetCell(const EffectSet* sheet, int cell, ArmsCell& out) override;
    void DrawSprite(const ArmsSprite& s) override;
    void SetBlendMode(uint32_t mode) override;
    void SetTexFilter(uint32_t filter) override;
    void SetColourOp(uint32_t op) override;

    // The one game world; the body table sets it up when it is made.
    static CharaArmsWorld& Instance();

private:
    AttackColumns columns_;  // built at a round's first check
    bool inChecks_ = false;
};
