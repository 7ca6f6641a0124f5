// The weapons' window on the game: the installed world, the game's, or none.
#include "arms/ArmsWorld.h"

#include "world/TruncToInt.h"

namespace {

// Before the body table exists there is no game: no stage, no attacks, no bodies, nothing drawn.
class NoGame : public ArmsWorld {
public:
    bool HitWalls(ArmsQuery&) override { return false; }
    // True means no contact here, the opposite sense to the other stage tests; callers treat false
    // as a landing, so a false from this stub would end flying objects in an empty world.
    bool MissesFloor(ArmsQuery&) override { return true; }
    bool LandOnTriangle(ArmsQuery&, uint16_t*) override { return false; }
    bool HitType10Box(ArmsQuery&) override { return false; }
    void PostAttack(const ArmsAttack&) override {}
    // The visitor is never called, so searches such as FirstRecordHits report nothing found; the
    // inherited ForEachAttackNear ends here too.
    void ForEachAttack(const std::function<bool(ArmsAttackView&)>&) override {}
    bool IsAttackActive(uint16_t) override { return false; }
    uint16_t NextAttackId() override { return 0; }
    void SetEffect(uint32_t, float, float, float, uint8_t, int32_t, int32_t, int32_t) override {}
    void AddEffect(const ArmsEffect&) override {}
    const EffectSet* CommonSheets() override { return nullptr; }
    void PlaySE(int) override {}
    void LightOwnerTreasure(uint16_t, int) override {}
    ArmsBody GetBody(int) override { return ArmsBody{}; }
    void SetBody(int, const ArmsBody&) override {}
    bool MakeTexture(const std::vector<uint8_t>&, uint32_t, ArmsTexture&) override { return false; }
    bool SheetAnimCell(const EffectSet*, int, int, ArmsCell&) override { return false; }
    bool SheetCell(const EffectSet*, int, ArmsCell&) override { return false; }
    void DrawSprite(const ArmsSprite&) override {}
    void SetBlendMode(uint32_t) override {}
    void SetTexFilter(uint32_t) override {}
    void SetColourOp(uint32_t) override {}
};

// Both pointers are borrowed: nothing here deletes a world, so one must outlive its registration
// or be replaced first.
ArmsWorld* g_game = nullptr;
ArmsWorld* g_installed = nullptr;

}  // namespace

bool ArmsAttackView::Overlaps(const ArmsRect& r, float z) const
{
    if (!(z1 <= z && z <= z2)) return false;
    // Cutting fractions makes the box edges whole numbers before an inclusive compare: x2 = 9.9
    // becomes 9 and misses left = 10, while x1 = 20.9 becomes 20 and touches right = 20.
    return TruncToInt(x1) <= r.right && TruncToInt(x2) >= r.left && TruncToInt(y1) <= r.bottom &&
           TruncToInt(y2) >= r.top;
}

ArmsWorld& ArmsWorld::Get()
{
    // Built on the first call and shared afterwards, which is harmless because it holds no state.
    static NoGame none;
    if (g_installed) return *g_installed;
    return g_game ? *g_game : none;
}

void ArmsWorld::SetGameWorld(ArmsWorld* world) { g_game = world; }
void ArmsWorld::Install(ArmsWorld* world) { g_installed = world; }
