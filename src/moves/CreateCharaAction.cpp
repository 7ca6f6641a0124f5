// The roster: which behaviour each character gets in each event.
#include "chara/CreateCharaAction.h"

#include "chara/CharaGrappleAction.h"
#include "chara/CharaId.h"
#include "chara/CharaRaceAction.h"
#include "chara/CharaTinkonAction.h"
#include "moves/BeroltAction.h"
#include "moves/BexalmAction.h"
#include "moves/BrameAction.h"
#include "moves/BrolAction.h"
#include "moves/CorlapAction.h"
#include "moves/DelvraAction.h"
#include "moves/DentraAction.h"
#include "moves/DolwenAction.h"
#include "moves/DruveskAction.h"
#include "moves/FendAction.h"
#include "moves/GhelvaneAction.h"
#include "moves/GlorvaAction.h"
#include "moves/GoskaAction.h"
#include "moves/GreshAction.h"
#include "moves/HarstAction.h"
#include "moves/HelwyAction.h"
#include "moves/ImbralAction.h"
#include "moves/JastelAction.h"
#include "moves/KessaAction.h"
#include "moves/KessaRaceAction.h"
#include "moves/LisrecAction.h"
#include "moves/LorquentaAction.h"
#include "moves/MorveshAction.h"
#include "moves/NuveneAction.h"
#include "moves/OruAction.h"
#include "moves/OrviscaAction.h"
#include "moves/OrviscaRaceAction.h"
#include "moves/OskelAction.h"
#include "moves/OstravyAction.h"
#include "moves/OstravyRaceAction.h"
#include "moves/PemraAction.h"
#include "moves/PerdoAction.h"
#include "moves/PinlowAction.h"
#include "moves/PirenaAction.h"
#include "moves/PlimetAction.h"
#include "moves/PomeltAction.h"
#include "moves/QelAction.h"
#include "moves/QuantrelAction.h"
#include "moves/QuantrelRaceAction.h"
#include "moves/QyvAction.h"
#include "moves/SelquodeAction.h"
#include "moves/SelquodeRaceAction.h"
#include "moves/TarnwispAction.h"
#include "moves/TavraAction.h"
#include "moves/TriskalenAction.h"
#include "moves/TriskalenRaceAction.h"
#include "moves/TriskalenTinkonAction.h"
#include "moves/UvoAction.h"
#include "moves/VandleAction.h"
#include "moves/VatheAction.h"
#include "moves/WissAction.h"
#include "moves/ZagAction.h"
#include "platform/ErrorReport.h"

namespace {

using Maker = std::unique_ptr<CharaActionClass> (*)();

template <class T>
std::unique_ptr<CharaActionClass> Make()
{
    return std::make_unique<T>();
}

// The melee behaviour of each character: its own move set, or the common one until that is written.
// One entry a line, so that each move set replaces its own line.
constexpr Maker kMelee[kCharaCount] = {
    Make<TavraAction>,  // 0 Tavra
    Make<DolwenAction>,  // 1 Dolwen
    Make<PemraAction>,  // 2 Pemra
    Make<BrameAction>,  // 3 Brame
    Make<GlorvaAction>,  // 4 Glorva
    Make<OstravyAction>,  // 5 Ostravy
    Make<OrviscaAction>,  // 6 Orvisca
    Make<PirenaAction>,  // 7 Pirena
    Make<LorquentaAction>,  // 8 Lorquenta
    Make<JastelAction>,  // 9 Jastel
    Make<ImbralAction>,  // 10 Imbral
    Make<PomeltAction>,  // 11 Pomelt
    Make<KessaAction>,  // 12 Kessa
    Make<QyvAction>,  // 13 Qyv
    Make<WissAction>,  // 14 Wiss
    Make<DelvraAction>,  // 15 Delvra
    Make<GoskaAction>,  // 16 Goska
    Make<LisrecAction>,  // 17 Lisrec
    Make<BrolAction>,  // 18 Brol
    Make<QuantrelAction>,  // 19 Quantrel
    Make<TarnwispAction>,  // 20 Tarnwisp
    Make<DruveskAction>,  // 21 Druvesk
    Make<FendAction>,  // 22 Fend
    Make<VatheAction>,  // 23 Vathe
    Make<CorlapAction>,  // 24 Corlap
    Make<BeroltAction>,  // 25 Berolt
    Make<DentraAction>,  // 26 Dentra
    Make<HelwyAction>,  // 27 Helwy
    Make<OruAction>,  // 28 Oru
    Make<BexalmAction>,  // 29 Bexalm
    Make<NuveneAction>,  // 30 Nuvene
    Make<VandleAction>,  // 31 Vandle
    Make<QelAction>,  // 32 Qel
    Make<PerdoAction>,  // 33 Perdo
    Make<HarstAction>,  // 34 Harst
    Make<SelquodeAction>,  // 35 Selquode
    Make<GhelvaneAction>,  // 36 Ghelvane
    Make<PinlowAction>,  // 37 Pinlow
    Make<MorveshAction>,  // 38 Morvesh
    Make<PlimetAction>,  // 39 Plimet
    Make<GreshAction>,  // 40 Gresh
    Make<OskelAction>,  // 41 Oskel
    Make<TriskalenAction>,  // 42 Triskalen
    Make<UvoAction>,  // 43 Uvo
    Make<ZagAction>,  // 44 Zag
};

// The race behaviour: the characters with a race variant of their own (5, 6, 12, 19, 35, 42) name it
// here; every other character runs the common race behaviour.
constexpr Maker kRace[kCharaCount] = {
    Make<CharaRaceAction>,  // 0 Tavra
    Make<CharaRaceAction>,  // 1 Dolwen
    Make<CharaRaceAction>,  // 2 Pemra
    Make<CharaRaceAction>,  // 3 Brame
    Make<CharaRaceAction>,  // 4 Glorva
    Make<OstravyRaceAction>,  // 5 Ostravy
    Make<OrviscaRaceAction>,  // 6 Orvisca
    Make<CharaRaceAction>,  // 7 Pirena
    Make<CharaRaceAction>,  // 8 Lorquenta
    Make<CharaRaceAction>,  // 9 Jastel
    Make<CharaRaceAction>,  // 10 Imbral
    Make<CharaRaceAction>,  // 11 Pomelt
    Make<KessaRaceAction>,  // 12 Kessa
    Make<CharaRaceAction>,  // 13 Qyv
    Make<CharaRaceAction>,  // 14 Wiss
    Make<CharaRaceAction>,  // 15 Delvra
    Make<CharaRaceAction>,  // 16 Goska
    Make<CharaRaceAction>,  // 17 Lisrec
    Make<CharaRaceAction>,  // 18 Brol
    Make<QuantrelRaceAction>,  // 19 Quantrel
    Make<CharaRaceAction>,  // 20 Tarnwisp
    Make<CharaRaceAction>,  // 21 Druvesk
    Make<CharaRaceAction>,  // 22 Fend
    Make<CharaRaceAction>,  // 23 Vathe
    Make<CharaRaceAction>,  // 24 Corlap
    Make<CharaRaceAction>,  // 25 Berolt
    Make<CharaRaceAction>,  // 26 Dentra
    Make<CharaRaceAction>,  // 27 Helwy
    Make<CharaRaceAction>,  // 28 Oru
    Make<CharaRaceAction>,  // 29 Bexalm
    Make<CharaRaceAction>,  // 30 Nuvene
    Make<CharaRaceAction>,  // 31 Vandle
    Make<CharaRaceAction>,  // 32 Qel
    Make<CharaRaceAction>,  // 33 Perdo
    Make<CharaRaceAction>,  // 34 Harst
    Make<SelquodeRaceAction>,  // 35 Selquode
    Make<CharaRaceAction>,  // 36 Ghelvane
    Make<CharaRaceAction>,  // 37 Pinlow
    Make<CharaRaceAction>,  // 38 Morvesh
    Make<CharaRaceAction>,  // 39 Plimet
    Make<CharaRaceAction>,  // 40 Gresh
    Make<CharaRaceAction>,  // 41 Oskel
    Make<TriskalenRaceAction>,  // 42 Triskalen
    Make<CharaRaceAction>,  // 43 Uvo
    Make<CharaRaceAction>,  // 44 Zag
};

// The Tinkon behaviour: the common one, but for the trio's own variant (42) once it is written.
constexpr Maker kTinkon[kCharaCount] = {
    Make<CharaTinkonAction>,  // 0 Tavra
    Make<CharaTinkonAction>,  // 1 Dolwen
    Make<CharaTinkonAction>,  // 2 Pemra
    Make<CharaTinkonAction>,  // 3 Brame
    Make<CharaTinkonAction>,  // 4 Glorva
    Make<CharaTinkonAction>,  // 5 Ostravy
    Make<CharaTinkonAction>,  // 6 Orvisca
    Make<CharaTinkonAction>,  // 7 Pirena
    Make<CharaTinkonAction>,  // 8 Lorquenta
    Make<CharaTinkonAction>,  // 9 Jastel
    Make<CharaTinkonAction>,  // 10 Imbral
    Make<CharaTinkonAction>,  // 11 Pomelt
    Make<CharaTinkonAction>,  // 12 Kessa
    Make<CharaTinkonAction>,  // 13 Qyv
    Make<CharaTinkonAction>,  // 14 Wiss
    Make<CharaTinkonAction>,  // 15 Delvra
    Make<CharaTinkonAction>,  // 16 Goska
    Make<CharaTinkonAction>,  // 17 Lisrec
    Make<CharaTinkonAction>,  // 18 Brol
    Make<CharaTinkonAction>,  // 19 Quantrel
    Make<CharaTinkonAction>,  // 20 Tarnwisp
    Make<CharaTinkonAction>,  // 21 Druvesk
    Make<CharaTinkonAction>,  // 22 Fend
    Make<CharaTinkonAction>,  // 23 Vathe
    Make<CharaTinkonAction>,  // 24 Corlap
    Make<CharaTinkonAction>,  // 25 Berolt
    Make<CharaTinkonAction>,  // 26 Dentra
    Make<CharaTinkonAction>,  // 27 Helwy
    Make<CharaTinkonAction>,  // 28 Oru
    Make<CharaTinkonAction>,  // 29 Bexalm
    Make<CharaTinkonAction>,  // 30 Nuvene
    Make<CharaTinkonAction>,  // 31 Vandle
    Make<CharaTinkonAction>,  // 32 Qel
    Make<CharaTinkonAction>,  // 33 Perdo
    Make<CharaTinkonAction>,  // 34 Harst
    Make<CharaTinkonAction>,  // 35 Selquode
    Make<CharaTinkonAction>,  // 36 Ghelvane
    Make<CharaTinkonAction>,  // 37 Pinlow
    Make<CharaTinkonAction>,  // 38 Morvesh
    Make<CharaTinkonAction>,  // 39 Plimet
    Make<CharaTinkonAction>,  // 40 Gresh
    Make<CharaTinkonAction>,  // 41 Oskel
    Make<TriskalenTinkonAction>,  // 42 Triskalen
    Make<CharaTinkonAction>,  // 43 Uvo
    Make<CharaTinkonAction>,  // 44 Zag
};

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
        slot = kRace[charaId]();
    else if (eventKind == kEventTinkon)
        slot = kTinkon[charaId]();
    else
        slot = kMelee[charaId]();
}
