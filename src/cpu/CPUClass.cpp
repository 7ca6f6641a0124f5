// The computer players of the events.
#include "cpu/CPUClass.h"

namespace {

// Until the events have their own computer players, a computer body stands idle.
class IdleCPU : public CPUClass {
public:
    uint32_t GetInput(int32_t* requestedState, CharaData& /*record*/, CharaData* /*records*/) override
    {
        if (requestedState != nullptr) *requestedState = -1;
        return 0;
    }
    void Reset() override {}
};

}  // namespace

std::unique_ptr<CPUClass> CreateCPU(int /*charaId*/, int /*eventKind*/)
{
    return std::make_unique<IdleCPU>();
}
