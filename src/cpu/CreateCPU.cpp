// The computer-player factory: the player of a character in an event.
#include <new>

#include "chara/CharaId.h"
#include "chara/CreateCharaAction.h"
#include "cpu/CPUClass.h"
#include "cpu/MeleeTacticCPU.h"
#include "cpu/RaceCPUClass.h"
#include "cpu/TinkonCPUClass.h"
#include "platform/ErrorReport.h"

// Chooses the player by event kind, and by character only in the melee; the id is still checked
// first for every event. Callers must test for null. CreateCharaController passes the same object
// on under its controller base.
std::unique_ptr<CPUClass> CreateCPU(int charaId, int eventKind)
{
    if (!IsValidCharaId(charaId)) {
        ErrorReport::Show(u"キャラクター番号が範囲外です。", "CreateCPU", charaId);
        return nullptr;
    }
    switch (eventKind) {
    case kEventRace: return std::unique_ptr<CPUClass>(new (std::nothrow) RaceCPUClass);
    case kEventTinkon: return std::unique_ptr<CPUClass>(new (std::nothrow) TinkonCPUClass);
    default: return std::unique_ptr<CPUClass>(NewMeleeTacticCPU(charaId));
    }
}

std::unique_ptr<CharaController> CreateCharaController(int charaId, int eventKind)
{
    // Ownership moves to the caller as a base pointer, so deleting the player relies on
    // CharaController having a virtual destructor.
    return CreateCPU(charaId, eventKind);
}
