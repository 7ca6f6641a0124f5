// Race route files: the record parser, then every query the race's runners ask, probed at records.
#include "FuzzSupport.h"
#include "cpu/RaceCPUData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    RaceCPUData* routes = RaceCPUData::GetInstance();
    if (!routes->HasSlots()) routes->Create(1);
    RouteSlot* slot = routes->Slot(0);
    FUZZ_CHECK(slot != nullptr);
    const int32_t counted = RaceCPUData::CountRecords(std::span<const uint8_t>(data, size));
    if (!RaceCPUData::Parse(*slot, std::span<const uint8_t>(data, size))) {
        FUZZ_CHECK(slot->Count() == 0);
        return 0;
    }
    FUZZ_CHECK(slot->Count() == counted);
    FUZZ_CHECK(routes->Count() == counted);
    // Every query walks all records: probing at the first few keeps a run linear in the file.
    for (int32_t i = 0; i < slot->Count() && i < 16; ++i) {
        const RouteRecord* r = routes->Record(i);
        FUZZ_CHECK(r != nullptr);
        RouteProbe p;
        p.x = r->x + 1.0f;
        p.y = r->y;
        p.z = r->z + 1.0f;
        p.height = 60.0f;
        const int32_t area = routes->FindArea(p);
        FUZZ_CHECK(area >= -1 && area < slot->Count());
        (void)routes->FindJumpCommand(p, 3);
        (void)routes->FindValueZone(p);
        (void)routes->FindZone5(p);
        (void)routes->FindZone6(p);
        (void)routes->CollectTargets(r->params.node, r->params.branch);
    }
    FUZZ_CHECK(routes->Record(slot->Count()) == nullptr);
    return 0;
}
