// Which behaviour each character gets in each event.
#include "chara/CreateCharaAction.h"

#include "chara/CharaGrappleAction.h"
#include "chara/CharaId.h"
#include "chara/CharaRaceAction.h"
#include "chara/CharaTinkonAction.h"
#include "platform/ErrorReport.h"

namespace {

using Maker = std::unique_ptr<CharaActionClass> (*)();

template <class T>
std::unique_ptr<CharaActionClass> Make()
{
    return std::make_unique<T>();
}

// The melee behaviour of each character; each becomes the character's own class when its
// move set is written.
constexpr Maker kMelee[kCharaCount] = {
    Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>,
    Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>,
    Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>,
    Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>,
    Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>,
    Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>,
    Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>,
    Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>,
    Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>,
    Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>,
    Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>, Make<CharaGrappleAction>,
    Make<CharaGrappleAction>,
};

// The characters with a race behaviour of their own (5, 6, 12, 19, 35, 42) and the trio with
// its own Tinkon behaviour take the common ones until theirs are written.
constexpr Maker kRace = Make<CharaRaceAction>;
constexpr Maker kTinkon = Make<CharaTinkonAction>;

}  // namespace

void CreateCharaAction(std::unique_ptr<CharaActionClass>& slot, int charaId, int eventKind)
{
    slot.reset();
    if (!IsValidCharaId(charaId)) {
        // The id can come from a peer's team select: refuse it, say so, and index nothing with it.
        ErrorReport::Show(u"キャラクター番号が範囲外です。", "CreateCharaAction", charaId);
        return;
    }
    if (eventKind == kEventRace)
        slot = kRace();
    else if (eventKind == kEventTinkon)
        slot = kTinkon();
    else
        slot = kMelee[charaId]();
}
