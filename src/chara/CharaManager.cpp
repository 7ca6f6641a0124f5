// The body table: set-up of the bodies for each round, the per-frame passes and the accessors.
#include "chara/CharaManager.h"

#include "arms/ArmsList.h"
#include "chara/AttackList.h"
#include "chara/CharaId.h"
#include "chara/CharaMotion.h"
#include "chara/CreateCharaAction.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"

namespace {

constexpr int kRaceScene = 6;
constexpr int kTinkonScene = 7;
constexpr int kMeleeScene = 8;

struct Spot {
    float x, y, z;
};

// Melee start points: main body, group 0, group 1, per index.
constexpr Spot kMeleeSpots[4][3] = {
    {{256, 0, 233}, {232, 0, 241}, {280, 0, 225}},
    {{286, 0, 163}, {262, 0, 171}, {310, 0, 155}},
    {{596, 0, 233}, {620, 0, 241}, {572, 0, 225}},
    {{566, 0, 163}, {590, 0, 171}, {542, 0, 155}},
};
// Tinkon start x: main body, group 0, group 1; bodies 2 and 3 face left.
constexpr float kTinkonX[4][3] = {{112, 88, 136}, {320, 296, 344}, {530, 554, 506}, {736, 760, 712}};
// Race start depth on the usual and the variant course.
constexpr float kRaceZ[4][2] = {{224, 240}, {264, 272}, {304, 304}, {344, 336}};

void FreeStatusChains(CharaData& rec)
{
    delete rec.status.queuedAttacks;
    rec.status.queuedAttacks = nullptr;
    rec.ClearDamageGauge();
}

}  // namespace

CharaManager::CharaManager() { Setup(); }

void CharaManager::Setup()
{
    extra_ = std::make_unique<std::array<ExtraGroup, kGroups>>();
    AllocData();
    for (auto& a : mainActions_) a.reset();
    for (ExtraGroup& g : *extra_)
        for (auto& a : g.actions) a.reset();
    for (TeamRecord& t : teams) {
        // A weapon still carried by a member entry goes with it; the new record's entries
        // are empty (id 0xFFFF), its points zero.
        for (CharaParam& m : t.members) delete m.carriedArms;
        t = TeamRecord{};
    }
}

void CharaManager::AllocData()
{
    main_ = std::make_unique<CharaData[]>(kBodies);
    if (extra_ == nullptr) return;
    for (ExtraGroup& g : *extra_) {
        g.records = std::make_unique<CharaData[]>(kBodies);
        for (auto& a : g.actions) a.reset();
    }
}

void CharaManager::SetupEvent()
{
    GameSetting* gs = GameSetting::GetInstance();
    const uint16_t slot = gs->progress.eventIndex;
    const int e = slot < gs->rules.eventOrder.size() ? gs->rules.eventOrder[slot] : 0;
    const int kind = e == kTinkonScene ? kEventTinkon : e == kMeleeScene ? kEventMelee : kEventRace;
    eventScene_ = e;
    const uint8_t spriteOption = gs->rules.allowDuplicates;
    ArmsList::GetInstance();

    for (int i = 0; i < kBodies; ++i) main_[i].DestroyHeldArms();

    // The extra groups take no part unless the trio plays: their bodies lose their
    // behaviours, weapons and computer players along with their status.
    for (ExtraGroup& g : *extra_) {
        for (int i = 0; i < kBodies; ++i) {
            CharaData& rec = g.records[i];
            rec.DestroyHeldArms();
            FreeStatusChains(rec);
            rec.status = CharaStatus{};
            rec.cpuPlayer.reset();
            g.actions[i].reset();
        }
    }

    for (int t = 0; t < kBodies; ++t) {
        CreateChara(t, kind, spriteOption, -1);
        if (teams[t].InPlay().charaId == CharaName::Triskalen && e != kRaceScene) {
            CreateChara(t, kind, spriteOption, 0);
            CreateChara(t, kind, spriteOption, 1);
        }
    }

    for (int i = 0; i < kBodies; ++i) main_[i].ClearInput();

    for (int t = 0; t < kBodies; ++t) {
        const CharaId id = teams[t].InPlay().charaId;
        main_[t].cpuPlayer.reset();
        for (ExtraGroup& g : *extra_) g.records[t].cpuPlayer.reset();
        if (!IsValidCharaId(id)) continue;
        if (id == CharaName::Triskalen && e != kRaceScene) {
            for (ExtraGroup& g : *extra_) g.records[t].cpuPlayer = CreateCPU(id, kind);
        }
        if (t >= gs->humanPlayers) main_[t].cpuPlayer = CreateCPU(id, kind);
    }
}

void CharaManager::CreateChara(int index, int eventKind, uint8_t /*spriteOption*/, int group)
{
    if (!ValidBody(index, group)) return;
    CharaData* rec = GetData(index, group);
    std::unique_ptr<CharaActionClass>* slot = ActionSlot(index, group);
    if (rec == nullptr || slot == nullptr) return;

    CharaParam& entry = teams[index].InPlay();
    CharaParam param = entry;
    param.subBody = static_cast<int16_t>(group);

    FreeStatusChains(*rec);
    CharaStatus status{};
    status.vitality = param.carriedVitality;
    status.active = 1;
    status.facing = index >= 2 ? 0 : 1;
    status.carried = -1;
    status.colour = 0xFFFFFFFF;
    status.spriteOwner = -1;
    status.recoverCount = -1;
    // No attack has hit the fresh body yet.
    status.lastAttackerTeam = 0xFFFF;
    status.lockKey = 0xFFFF;
    rec->SetStatus(status);

    if (!IsValidCharaId(param.charaId)) {
        // An entry without a character makes no body: no behaviour, nothing to draw.
        slot->reset();
        rec->status.active = 0;
        return;
    }

    // Sheets and effect sheets are loaded here once the pictures are joined up.
    InitCommonMotion(*rec, param.charaId, group);

    // The carried weapon changes hands: the body's record is its one owner from now on.
    ArmsDataClass* carried = param.carriedArms;
    entry.carriedArms = nullptr;
    param.carriedArms = nullptr;
    rec->SetParam(param);

    CreateCharaAction(*slot, param.charaId, eventKind);

    if (carried != nullptr) {
        rec->HoldArms(carried);
        if (eventKind == kEventMelee && param.charaId == CharaName::Perdo) rec->DestroyHeldArms();
    }

    // Place the body.
    rec->GetStatus(status);
    const int g = group + 1;
    if (eventKind == kEventMelee) {
        status.x = kMeleeSpots[index][g].x;
        status.y = kMeleeSpots[index][g].y;
        status.z = kMeleeSpots[index][g].z;
    } else if (eventKind == kEventTinkon) {
        status.x = kTinkonX[index][g];
        status.y = 375.0f;
        status.z = 1.0f;
        status.facing = index >= 2 ? 0 : 1;
    } else {
        GameSetting* gs = GameSetting::GetInstance();
        const uint16_t slotIndex = gs->progress.eventIndex;
        const uint16_t round = gs->progress.round;
        bool variant = false;
        if (slotIndex < gs->rules.roundVariant.size() && round < gs->rules.roundVariant[slotIndex].size())
            variant = gs->rules.roundVariant[slotIndex][round] != 0;
        status.x = -48.0f;
        status.y = variant ? -48.0f : 0.0f;
        status.z = kRaceZ[index][variant ? 1 : 0] + (group == 0 ? 8.0f : group == 1 ? -8.0f : 0.0f);
        status.facing = 1;
    }
    rec->SetStatus(status);
}

template <class F>
void CharaManager::ForEachBody(F&& f)
{
    for (int i = 0; i < kBodies; ++i) {
        for (int group = -1; group < kGroups; ++group) {
            CharaActionClass* action = GetAction(i, group);
            CharaData* rec = GetData(i, group);
            if (action != nullptr && rec != nullptr) f(i, group, *rec, *action);
        }
    }
}

void CharaManager::UpdateActions(uint8_t readInput, void* eventArg, const uint16_t* networkWords)
{
    uint16_t word = 0;
    CharaData* records = main_.get();
    ForEachBody([&](int index, int /*group*/, CharaData& rec, CharaActionClass& action) {
        int32_t requested = -1;
        if (readInput != 0) {
            if (rec.cpuPlayer != nullptr)
                word = static_cast<uint16_t>(rec.cpuPlayer->GetInput(&requested, rec, records) & 0xFFFF);
            else if (inputMode == 1 && networkWords != nullptr)
                word = networkWords[index];
            else
                word = GetPadBits(&GameSetting::GetInstance()->GetPlayerKeys()[index]);
        }
        rec.PushInput(word, requested);
        const int next = rec.status.active != 0 ? action.ReadCommand(rec) : -1;
        action.Action(rec, records, next, eventArg);
    });
}

void CharaManager::RunAction(int newState, int index, int group)
{
    CharaActionClass* action = GetAction(index, group);
    CharaData* rec = GetData(index, group);
    if (action != nullptr && rec != nullptr) action->Action(*rec, main_.get(), newState, nullptr);
}

void CharaManager::AfterActions()
{
    ForEachBody([&](int, int, CharaData& rec, CharaActionClass& action) {
        if (rec.status.active != 0) action.AfterAction(rec, main_.get());
    });
}

void CharaManager::ResolveAttacks()
{
    AttackList* list = AttackList::GetInstance();
    ForEachBody([&](int, int, CharaData& rec, CharaActionClass& action) {
        list->ResolveFor(rec, [&](AttackData& attack, const HitRect& hurt) {
            action.ReceiveAttack(rec, main_.get(), attack, hurt);
        });
    });
}

void CharaManager::CheckOwnHits()
{
    for (int i = 0; i < kBodies; ++i) {
        CharaActionClass* action = GetAction(i, -1);
        if (action != nullptr && main_[i].status.active != 0) action->CheckOwnHit(main_[i]);
    }
}

void CharaManager::ReadPads()
{
    for (int i = 0; i < kBodies; ++i) {
        if (main_[i].cpuPlayer != nullptr) continue;
        main_[i].PushInput(GetPadBits(&GameSetting::GetInstance()->GetPlayerKeys()[i]), -1);
    }
}

void CharaManager::ResetCPU()
{
    for (int i = 0; i < kBodies; ++i) {
        for (int group = -1; group < kGroups; ++group) {
            CharaData* rec = GetData(i, group);
            if (rec != nullptr && rec->cpuPlayer != nullptr) rec->cpuPlayer->Reset();
        }
    }
}

int CharaManager::CountHeldArms() const
{
    int n = 0;
    for (int i = 0; i < kBodies; ++i)
        for (int group = -1; group < kGroups; ++group) {
            const CharaData* rec = GetData(i, group);
            if (rec != nullptr && rec->heldArms != nullptr) ++n;
        }
    return n;
}

int CharaManager::DrawHud(CharaCamera camera, int index)
{
    CharaActionClass* action = GetAction(index, -1);
    return action != nullptr ? action->DrawGauge(main_[index], camera, index) : 0;
}

void CharaManager::GetStatus(CharaStatus& out, int index, int group) const
{
    if (const CharaData* rec = GetData(index, group)) rec->GetStatus(out);
}

void CharaManager::SetStatus(const CharaStatus& in, int index, int group)
{
    if (CharaData* rec = GetData(index, group)) rec->SetStatus(in);
}

void CharaManager::GetParam(CharaParam& out, int index, int group) const
{
    if (const CharaData* rec = GetData(index, group)) rec->GetParam(out);
}

CharaData* CharaManager::GetData(int index, int group)
{
    return const_cast<CharaData*>(static_cast<const CharaManager*>(this)->GetData(index, group));
}

const CharaData* CharaManager::GetData(int index, int group) const
{
    if (!ValidBody(index, group)) return nullptr;
    if (group == -1) return main_ ? &main_[index] : nullptr;
    if (extra_ == nullptr || (*extra_)[group].records == nullptr) return nullptr;
    return &(*extra_)[group].records[index];
}

std::unique_ptr<CharaActionClass>* CharaManager::ActionSlot(int index, int group)
{
    if (!ValidBody(index, group)) return nullptr;
    if (group == -1) return &mainActions_[index];
    if (extra_ == nullptr) return nullptr;
    return &(*extra_)[group].actions[index];
}

CharaActionClass* CharaManager::GetAction(int index, int group)
{
    std::unique_ptr<CharaActionClass>* slot = ActionSlot(index, group);
    return slot != nullptr ? slot->get() : nullptr;
}

bool CharaManager::HasExtraBody(int index, int group) const
{
    if (group < 0 || group >= kGroups || index < 0 || index >= kBodies || extra_ == nullptr) return false;
    return (*extra_)[group].actions[index] != nullptr;
}

void CharaManager::ReplaceAction(int index, int group, std::unique_ptr<CharaActionClass> action)
{
    if (std::unique_ptr<CharaActionClass>* slot = ActionSlot(index, group)) *slot = std::move(action);
}
