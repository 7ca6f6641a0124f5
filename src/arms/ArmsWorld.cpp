// The installed world of the weapons, and the world they see before the game links its own.
#include "arms/ArmsWorld.h"

namespace {

// No stage, no bodies, nothing drawn: what the weapons see until the game installs its world.
class UnlinkedWorld : public ArmsWorld {
public:
    bool HitWalls(ArmsQuery&) override { return false; }
    bool MissesFloor(ArmsQuery&) override { return true; }
    bool LandOnTriangle(ArmsQuery&, uint16_t*) override { return false; }
    bool HitType10Box(ArmsQuery&) override { return false; }
    void PostAttack(const ArmsAttack&) override {}
    void ForEachAttack(const std::function<bool(ArmsAttackView&)>&) override {}
    bool IsAttackActive(uint16_t) override { return false; }
    uint16_t NextAttackId() override
    {
        counter_ = static_cast<uint16_t>(counter_ >= 30000 ? 1 : counter_ + 1);
        return counter_;
    }
    void SetEffect(uint32_t, float, float, float, uint8_t, int32_t, int32_t, int32_t) override {}
    void AddEffect(const ArmsEffect&) override {}
    const EffectSet* CommonSheets() override { return nullptr; }
    void PlaySE(int) override {}
    ArmsBody GetBody(int) override { return ArmsBody{}; }
    void SetBody(int, const ArmsBody&) override {}
    bool MakeTexture(const std::vector<uint8_t>&, uint32_t, ArmsTexture&) override { return false; }
    bool SheetAnimCell(const EffectSet*, int, int, ArmsCell&) override { return false; }
    bool SheetCell(const EffectSet*, int, ArmsCell&) override { return false; }
    void DrawSprite(const ArmsSprite&) override {}
    void SetBlendMode(uint32_t) override {}
    void SetTexFilter(uint32_t) override {}
    void SetColourOp(uint32_t) override {}

private:
    uint16_t counter_ = 0;
};

ArmsWorld* g_installed = nullptr;

}  // namespace

bool ArmsAttackView::Overlaps(const ArmsRect& r, float z) const
{
    if (!(z1 <= z && z <= z2)) return false;
    return static_cast<int32_t>(x1) <= r.right && static_cast<int32_t>(x2) >= r.left &&
           static_cast<int32_t>(y1) <= r.bottom && static_cast<int32_t>(y2) >= r.top;
}

ArmsWorld& ArmsWorld::Get()
{
    static UnlinkedWorld unlinked;
    return g_installed ? *g_installed : unlinked;
}

void ArmsWorld::Install(ArmsWorld* world) { g_installed = world; }
