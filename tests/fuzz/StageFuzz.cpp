// Stage files: the record parser, then every floor and wall test of each object it kept, probed from
// beside the object's origin.
#include <cmath>

#include "FuzzSupport.h"
#include "world/StageData.h"
#include "world/StageOpen.h"

// Turns arbitrary bytes into a stage and holds the parser to two promises: a refused file leaves
// no objects behind, and a kept object has only finite coordinates and float parameters. Each
// object then goes through the box, slope, triangle, polygon and wall tests, with queries built
// from its own origin. What those tests answer is not checked, so they only have to return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    StageData stage;
    if (!StageOpen().ParseStage(stage, std::span<const uint8_t>(data, size))) {
        FUZZ_CHECK(stage.ObjectCount() == 0);
        return 0;
    }
    for (const StageObject& o : stage.objects) {
        FUZZ_CHECK(std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z));
        for (size_t k = 0; k < o.params.size(); ++k)
            if (StageObject::ParamIsFloat(o.type, static_cast<int>(k))) FUZZ_CHECK(std::isfinite(o.ParamF(k)));
        StageMoveQuery q;
        q.Set(o.x + 3.0f, o.y - 20.0f, o.z + 3.0f, 4.0f, 30.0f, -2.0f);
        StageData::HitBoxFloor(q, o);
        // Built again from the same numbers, so the slope test does not depend on what the box
        // test left in the query.
        q.Set(o.x + 3.0f, o.y - 20.0f, o.z + 3.0f, 4.0f, 30.0f, -2.0f);
        StageData::HitSlopeFloor(q, o);
        q.SetDownRay(o.x + 1.0f, o.y - 1.0f, o.z + 1.0f);
        StageData::HitTriangleFloor(q, o);
        q.Set(o.x - 5.0f, o.y - 10.0f, o.z - 5.0f, 12.0f, 0.0f, 12.0f);
        q.fullHeight = 1;
        StageData::HitPolygonWall(q, o);
        q.Set(o.x - 5.0f, o.y - 10.0f, o.z - 5.0f, 12.0f, 0.0f, 12.0f);
        StageData::HitWall(q, o, 0);
        StageData::HitWall(q, o, 1);
        (void)StageData::SlopeFlags(o);
    }
    return 0;
}
