// The stage holder: the current stages, their loading and the collision queries over their objects.
#include "world/StageHolder.h"

#include "world/StageOpen.h"

bool StageHolder::Create(uint32_t n)
{
    if (stages_) return false;
    stages_ = std::make_unique<StageData[]>(n);
    count_ = static_cast<int32_t>(n);
    backgroundAlpha_ = 255;
    current_ = 0;
    return true;
}

void StageHolder::Release()
{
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
    (void)variant;
    return StageOpen().OpenKakutouStage(*s, index);
}

bool StageHolder::LoadTinkonStage(uint32_t variant)
{
    StageData* s = GetStage(0);
    if (!s) return false;
    return StageOpen().OpenTinkonStage(*s, variant);
}

bool StageHolder::LoadRaceStage(int16_t course, uint32_t variant)
{
    StageData* s = GetStage(0);
    if (!s) return false;
    return StageOpen().OpenRaceStage(*s, course, variant);
}

bool StageHolder::HitWalls(StageMoveQuery& q)
{
    StageData* s = Current();
    if (!s) return false;
    bool hit = false;
    for (const StageObject& o : s->objects) {
        if (o.type == StageType::PolygonWall && StageData::HitPolygonWall(q, o)) hit = true;
    }
    for (uint8_t pass : {uint8_t{1}, uint8_t{0}}) {
        for (const StageObject& o : s->objects) {
            if (o.type == StageType::Wall && StageData::HitWall(q, o, pass)) hit = true;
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
        if (o.type == StageType::BoxFloor && StageData::HitBoxFloor(q, o)) landed = true;
        if (o.type == StageType::FlatFloor && StageData::HitSlopeFloor(q, o)) landed = true;
    }
    return landed;
}

bool StageHolder::IsOnFloor(StageMoveQuery& q) { return !LandOnFloor(q); }

bool StageHolder::LandOnTriangle(StageMoveQuery& q, uint16_t* slopeFlags)
{
    StageData* s = Current();
    if (!s) return false;
    for (const StageObject& o : s->objects) {
        if (o.type != StageType::QuadFloor || !StageData::HitTriangleFloor(q, o)) continue;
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
        if (o.type == type && StageData::HitBoxFloor(q, o)) return true;
    }
    return false;
}

bool StageHolder::HitType10Box(StageMoveQuery& q) { return FirstBox(q, StageType::WaterBox); }

bool StageHolder::HitType11Box(StageMoveQuery& q) { return FirstBox(q, StageType::TripBox); }
