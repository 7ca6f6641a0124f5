// The stage holder: the current stages, their loading and the collision queries over their objects.
#include "world/StageHolder.h"

#include <algorithm>

#include "platform/RenderClass.h"
#include "platform/SpriteDesc.h"
#include "world/StageOpen.h"

namespace {
// Owns the array of stages, loads an event's stage into entry 0, draws its background and runs
// collision queries over its objects. Create has to come before a load, because the loaders fail
// without an entry to fill. Drawing and queries reach their stage through Current and do nothing
// when it is null. A query hands one StageMoveQuery from object to object in file order, so each
// test sees the velocity as already corrected.
constexpr float kWindowWidth = 836.0f;  // the playfield's width on screen
constexpr float kScreenX = 8.0f, kScreenY = 24.0f;
}  // namespace

bool StageHolder::Create(uint32_t n)
{
    // Existing stages are never replaced here, so Release has to come first.
    if (stages_) return false;
    stages_ = std::make_unique<StageData[]>(n);
    count_ = static_cast<int32_t>(n);
    backgroundAlpha_ = 255;
    current_ = 0;
    return true;
}

void StageHolder::Release()
{
    // The current index and the alpha keep their values until the next Create. Until then GetStage
    // returns null because the array is gone.
    stages_.reset();
    count_ = 0;
}

StageData* StageHolder::GetStage(uint32_t index)
{
    if (!stages_ || index >= static_cast<uint32_t>(count_)) return nullptr;
    return &stages_[index];
}

StageData* StageHolder::Current() { return GetStage(current_); }

bool StageHolder::LoadKakutouStage(uint32_t index, int32_t variant)
{
    StageData* s = GetStage(0);
    if (!s) return false;
    StageOpen open;
    // The picture array must exist before GetKakutouTex, which refuses a null pointer and writes
    // entry 0.
    s->InitTextuer(1);
    bool pictures = open.GetKakutouTex(s->textures.get(), index, variant);
    // The stage is opened first in the expression, so its objects are loaded even when the
    // pictures report failure.
    return open.OpenKakutouStage(*s, index) && pictures;
}

bool StageHolder::LoadTinkonStage(uint32_t variant)
{
    StageData* s = GetStage(0);
    if (!s) return false;
    StageOpen open;
    // GetTinkonTex writes entries 0 to 2, so a smaller array would be overrun.
    s->InitTextuer(3);
    bool pictures = open.GetTinkonTex(s->textures.get(), variant);
    return open.OpenTinkonStage(*s, variant) && pictures;
}

bool StageHolder::LoadRaceStage(int16_t course, uint32_t variant)
{
    StageData* s = GetStage(0);
    if (!s) return false;
    StageOpen open;
    s->InitTextuer(1);
    // Course and variant go unchanged to both calls, as the picture and the objects are picked
    // separately from them.
    bool pictures = open.GetRaceTex(s->textures.get(), course, variant);
    return open.OpenRaceStage(*s, course, variant) && pictures;
}

void StageHolder::DrawWindow(TexData& tex, float sx, float sy, float sh, float x, float y, uint32_t alpha)
{
    if (!tex.texture) return;
    SpriteDesc d;
    d.x = sx;
    d.y = sy;
    d.w = kWindowWidth;
    d.h = sh;
    // The clamp comes before the shift, since 300 << 24 would lose its top bit and leave an alpha
    // of 44.
    d.colour = (std::min<uint32_t>(alpha, 255u) << 24) | 0xFFFFFFu;
    d.texWidth = tex.width;
    d.texHeight = tex.height;
    RenderClass::GetInstance()->DrawSprite(&d, tex.texture, x, y, 0.0f, nullptr, 0);
}

void StageHolder::DrawBackground(float cameraX, float /*cameraY*/)
{
    StageData* s = Current();
    if (!s) return;
    for (const StageObject& o : s->objects) {
        if (o.type != StageType::Background) continue;
        TexData* t = s->Texture(o.TextureIndex());
        int16_t cell = o.CellIndex();
        // The cell index is a signed half word from the file, so the negative case is ruled out
        // before the unsigned comparison.
        if (!t || cell < 0 || static_cast<uint32_t>(cell) >= t->rectCount) continue;
        const TexRect& c = t->rect[cell];
        // The cell gives only the top row and the height; the left edge comes straight from the
        // camera.
        DrawWindow(*t, cameraX, c.y, c.h, kScreenX, kScreenY, backgroundAlpha_);
    }
}

void StageHolder::DrawBackgroundAt(float cameraX, float cameraY, float yOffset)
{
    StageData* s = Current();
    if (!s) return;
    for (const StageObject& o : s->objects) {
        if (o.type != StageType::Background) continue;
        TexData* t = s->Texture(o.TextureIndex());
        if (!t) continue;
        // No cell is consulted here: camera y 60 with yOffset 20 starts the window at row 40 of
        // the picture.
        DrawWindow(*t, cameraX, cameraY - yOffset, 384.0f, kScreenX, kScreenY, backgroundAlpha_);
    }
}

void StageHolder::DrawLayer(float cameraX, float /*cameraY*/, int32_t index, float x, float y, uint32_t alpha)
{
    StageData* s = Current();
    if (!s) return;
    TexData* t = s->Texture(index);
    // Cell 0 supplies the rows below, so a picture without cells has to be turned away first.
    if (!t || t->rectCount == 0) return;
    DrawWindow(*t, cameraX, t->rect[0].y, t->rect[0].h, x + kScreenX, y + kScreenY, alpha);
}

bool StageHolder::HitWalls(StageMoveQuery& q)
{
    StageData* s = Current();
    if (!s) return false;
    bool hit = false;
    // One walk meets the polygon walls and sorts the straight ones, in file order, into those that
    // block z (the first pass) and those that block x (the second). A pass that starts without a
    // move in x or z meets no straight wall (and changes nothing), so it is left out.
    constexpr size_t kKept = 64;
    // The entries are left uninitialised; only the first count[pass] of each row may be read.
    const StageObject* walls[2][kKept];
    size_t count[2] = {0, 0};
    bool kept = true;
    for (const StageObject& o : s->objects) {
        // This comes before the check of kept, so polygon walls are still met after the lists have
        // overflowed.
        if (o.type == StageType::PolygonWall && StageData::HitPolygonWall(q, o)) hit = true;
        if (o.type != StageType::Wall || !kept) continue;
        const size_t pass = o.WallOrientation() != 0 ? 1 : 0;
        // A 65th wall in one direction gives up both lists, and the passes below then walk all the
        // objects again, so no wall is dropped.
        if (count[pass] == kKept)
            kept = false;
        else
            walls[pass][count[pass]++] = &o;
    }
    for (uint8_t pass : {uint8_t{1}, uint8_t{0}}) {
        // Asked again for each pass, because the polygon walls and the z pass may have changed the
        // velocity.
        if (q.vx == 0.0f && q.vz == 0.0f) continue;
        if (!kept) {
            for (const StageObject& o : s->objects) {
                if (o.type == StageType::Wall && StageData::HitWall(q, o, pass)) hit = true;
            }
            continue;
        }
        for (size_t i = 0; i < count[pass]; ++i) {
            if (StageData::HitWall(q, *walls[pass][i], pass)) hit = true;
        }
    }
    return hit;
}

bool StageHolder::LandOnFloor(StageMoveQuery& q)
{
    StageData* s = Current();
    if (!s) return false;
    bool landed = false;
    for (const StageObject& o : s->objects) {
        // Both floor tests let a rising move pass untouched, and no later floor can change that.
        if (q.vy < 0.0f) break;
        // The walk goes on after a hit, so the highest floor in the way wins. With feet at 0 and
        // vy 30, floors at 20 and 10 leave vy at 10 in either order.
        if (o.type == StageType::BoxFloor && StageData::HitBoxFloor(q, o)) landed = true;
        if (o.type == StageType::FlatFloor && StageData::HitSlopeFloor(q, o)) landed = true;
    }
    return landed;
}

// The query's velocity is still corrected as in LandOnFloor, and without a stage the answer is
// true.
bool StageHolder::IsOnFloor(StageMoveQuery& q) { return !LandOnFloor(q); }

bool StageHolder::LandOnTriangle(StageMoveQuery& q, uint16_t* slopeFlags)
{
    StageData* s = Current();
    if (!s) return false;
    for (const StageObject& o : s->objects) {
        if (o.type != StageType::QuadFloor || !StageData::HitTriangleFloor(q, o)) continue;
        // Written only on a hit, so a caller that reads the flags after a miss finds its own
        // earlier value.
        if (slopeFlags) *slopeFlags = StageData::SlopeFlags(o);
        return true;
    }
    return false;
}

bool StageHolder::HitSecondFloorSet(StageMoveQuery& q)
{
    StageData* s = Current();
    if (!s) return false;
    for (const StageObject& o : s->objects) {
        // The type selects a single test, so an object corrects the move at most once, and the
        // first hit ends the walk.
        bool hit = (o.type == StageType::SlowBoxFloor && StageData::HitBoxFloor(q, o)) ||
                   (o.type == StageType::SlowFlatFloor && StageData::HitSlopeFloor(q, o)) ||
                   (o.type == StageType::SlowQuadFloor && StageData::HitTriangleFloor(q, o));
        if (hit) return true;
    }
    return false;
}

bool StageHolder::FirstBox(StageMoveQuery& q, int32_t type)
{
    StageData* s = Current();
    if (!s) return false;
    for (const StageObject& o : s->objects) {
        // The first box in file order wins, even if a later one is nearer.
        if (o.type == type && StageData::HitBoxFloor(q, o)) return true;
    }
    return false;
}

bool StageHolder::HitType10Box(StageMoveQuery& q) { return FirstBox(q, StageType::WaterBox); }

bool StageHolder::HitType11Box(StageMoveQuery& q) { return FirstBox(q, StageType::TripBox); }
