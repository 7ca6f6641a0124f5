// Parameter blocks of the stage objects.
#include "world/StageObject.h"

// Fixes how many words follow each record's head and which are floats. The stage parser steps by
// these counts, so a wrong one shifts every later record. Types not listed, such as Marker, carry
// none.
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

bool StageObject::ParamIsFloat(int32_t type, int i)
{
    if (i < 0 || i >= ParamWordCount(type)) return false;
    if (type == StageType::Background) return false;
    // Words 0 and 1 are the wall's end and top; word 2 is an integer.
    if (type == StageType::Wall) return i < 2;
    return true;
}

void StageObject::InitParams()
{
    params.assign(static_cast<size_t>(ParamWordCount(type)), 0u);
    if (type == StageType::Wall) params[2] = 1;
}
