// Parameter blocks of the stage objects.
#include "world/StageObject.h"

int StageObject::ParamWordCount(int32_t type)
{
    switch (type) {
    case StageType::Background: return 1;
    case StageType::BoxFloor:
    case StageType::SlowBoxFloor:
    case StageType::WaterBox:
    case StageType::TripBox: return 2;
    case StageType::FlatFloor:
    case StageType::SlowFlatFloor: return 6;
    case StageType::Wall: return 3;
    case StageType::PolygonWall:
    case StageType::QuadFloor:
    case StageType::SlowQuadFloor: return 9;
    default: return 0;
    }
}

void StageObject::InitParams()
{
    params.assign(static_cast<size_t>(ParamWordCount(type)), 0u);
    if (type == StageType::Wall) params[2] = 1;
}
