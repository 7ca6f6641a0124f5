// The body table: set-up of the bodies for each round, the per-frame passes and the accessors.
#include "chara/CharaManager.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsList.h"
#include "chara/AttackList.h"
#include "chara/CharaArmsWorld.h"
#include "chara/CharaEffectWorld.h"
#include "chara/CharaId.h"
#include "chara/CharaMotion.h"
#include "chara/CharaOpen.h"
#include "chara/CharaWorld.h"
#include "chara/CreateCharaAction.h"
#include "chara/MissingSheet.h"
#include "platform/ErrorReport.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "world/CharaEffectSheet.h"

namespace {

// SetupEvent compares the scene number from the event order with these. Anything other than 7 or 8
// is set up with the race kind, including the 0 used when the slot lies past the end of the list.
constexpr int kRaceScene = 6;
constexpr int kTinkonScene = 7;
constexpr int kMeleeScene = 8;

// x runs across, z is depth and y is height, growing downwards. On screen z and y are added
// together, so a body at a larger z stands lower in the picture.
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

// Call this before a status is overwritten as a whole: queuedAttacks is a raw owning pointer, and
// assigning a fresh CharaStatus over it would leak the queue. Nulling it afterwards makes a second
// call harmless.
void FreeStatusChains(CharaData& rec)
{
    delete rec.status.queuedAttacks;
    rec.status.queuedAttacks = nullptr;
    rec.ClearDamageGauge();
}

}  // namespace

CharaManager::CharaManager()
{
    Setup();
    // Effects that follow a body find it through the effect list's own window, and the weapons
    // reach the game through theirs.
    EffectWorld::SetGameWorld(&CharaEffectWorld::Instance());
    ArmsWorld::SetGameWorld(&CharaArmsWorld::Instance());
}

// Puts the whole table back to empty. Records, behaviours and team entries are all replaced, so
// pointers taken earlier from GetData or GetAction are dead afterwards.
void CharaManager::Setup()
{
    // The extra groups must exist before AllocData runs, because it stops after the main table
    // when extra_ is null and the groups would stay without records.
    extra_ = std::make_unique<std::array<ExtraGroup, kGroups>>();
    AllocData();
    for (auto& a : mainActions_) a.reset();
    for (ExtraGroup& g : *extra_)
        for (auto& a : g.actions) a.reset();
    for (TeamRecord& t : teams) {
        // A weapon still carried by a member entry goes with it; the new record's entries
        // are empty (id 0xFFFF), its points zero.
        for (CharaParam& m : t.members) delete m.carriedArms;
        // Weapons already handed to a body are not deleted here a second time: CreateChara empties
        // the entry's carriedArms when the body takes over.
        t = TeamRecord{};
    }
}

// Replaces all records with new ones, which frees the old. Behaviours of the extra groups are
// dropped as well, but mainActions_ is left alone; Setup clears that itself.
void CharaManager::AllocData()
{
    main_ = std::make_unique<CharaData[]>(kBodies);
    if (extra_ == nullptr) return;
    for (ExtraGroup& g : *extra_) {
        g.records = std::make_unique<CharaData[]>(kBodies);
        for (auto& a : g.actions) a.reset();
    }
}

// Gives up the pictures while keeping the records and their sheet arrays, so each cell is released
// in place. Sheets, effect sets and tables that were never made are skipped.
void CharaManager::ReleasePictures()
{
    auto release = [](CharaData& rec) {
        for (TexData* set : {rec.spritesLeft.get(), rec.spritesRight.get()})
            if (set != nullptr)
                for (int k = 0; k < kSpriteSetSize; ++k) set[k].Release();
        for (auto& effects : rec.effectSets)
            if (effects != nullptr) effects->Release();
    };
    if (main_ != nullptr)
        for (int i = 0; i < kBodies; ++i) release(main_[i]);
    if (extra_ != nullptr)
        for (ExtraGroup& g : *extra_)
            if (g.records != nullptr)
                for (int i = 0; i < kBodies; ++i) release(g.records[i]);
}

// Prepares all bodies for the current event. The order matters: old weapons and extra bodies go
// first, then CreateChara fills the records, and only then are the computer players handed out.
void CharaManager::SetupEvent()
{
    GameSetting* gs = GameSetting::GetInstance();
    const uint16_t slot = gs->progress.eventIndex;
    const int e = slot < gs->rules.eventOrder.size() ? gs->rules.eventOrder[slot] : 0;
    const int kind = e == kTinkonScene ? kEventTinkon : e == kMeleeScene ? kEventMelee : kEventRace;
    // Store this before the CreateChara calls below: they pass it on to the sprite loader.
    // DrawOrder reads it later to choose its sorting.
    eventScene_ = e;
    const uint8_t spriteOption = gs->rules.allowDuplicates;
    ArmsList::GetInstance();

    // Weapons from the previous round must go before CreateChara, which may give the body a new
    // one and does not itself clear what a body already holds.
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
            // Dropping the behaviour is what takes the body out of play: the records always stay
            // allocated, and both ForEachBody and DrawOrder pass over a body without a behaviour.
            g.actions[i].reset();
        }
    }

    for (int t = 0; t < kBodies; ++t) {
        // The main body comes first on purpose. All three bodies are built from the same team
        // entry, and the first call empties its carriedArms, so a carried weapon goes to the main
        // body and not to an extra one.
        CreateChara(t, kind, spriteOption, -1);
        if (teams[t].InPlay().charaId == CharaName::Triskalen && e != kRaceScene) {
            CreateChara(t, kind, spriteOption, 0);
            CreateChara(t, kind, spriteOption, 1);
        }
    }

    for (int i = 0; i < kBodies; ++i) main_[i].ClearInput();

    for (int t = 0; t < kBodies; ++t) {
        const CharaId id = teams[t].InPlay().charaId;
        // Old computer players are dropped before the id check, so a team without a character
        // keeps none from the last round.
        main_[t].cpuPlayer.reset();
        for (ExtraGroup& g : *extra_) g.records[t].cpuPlayer.reset();
        if (!IsValidCharaId(id)) continue;
        // The two extra bodies are computer-driven even when a person plays the main one, since a
        // body without a computer player would read the same pad as its main body.
        if (id == CharaName::Triskalen && e != kRaceScene) {
            for (ExtraGroup& g : *extra_) g.records[t].cpuPlayer = CreateCharaController(id, kind);
        }
        // Human players take the lowest indexes. With humanPlayers at 1, body 0 reads a pad and
        // bodies 1 and up get a computer player.
        if (t >= gs->humanPlayers) main_[t].cpuPlayer = CreateCharaController(id, kind);
    }
}

// Builds one body from its team's entry in play; group -1 is the main body, 0 and 1 are the extra
// ones. It resets the status, loads pictures, makes the behaviour, hands over the weapon and
// finally places the body. An invalid index or group does nothing.
void CharaManager::CreateChara(int index, int eventKind, uint8_t spriteOption, int group)
{
    if (!ValidBody(index, group)) return;
    CharaData* rec = GetData(index, group);
    std::unique_ptr<CharaActionClass>* slot = ActionSlot(index, group);
    if (rec == nullptr || slot == nullptr) return;

    // The entry is held by reference so that its weapon pointer can be cleared below, while team
    // and subBody are written only to the copy that this body keeps.
    CharaParam& entry = teams[index].InPlay();
    CharaParam param = entry;
    // The body index is the team: attacks tell friend from foe by it.
    param.team = static_cast<int16_t>(index);
    param.subBody = static_cast<int16_t>(group);

    FreeStatusChains(*rec);
    CharaStatus status{};
    status.vitality = param.carriedVitality;
    status.active = 1;
    // Bodies 0 and 1 start on the left and face right, 2 and 3 the other way round. The race
    // branch below overrides this with 1 for everyone.
    status.facing = index >= 2 ? 0 : 1;
    status.carried = -1;
    status.colour = 0xFFFFFFFF;
    status.spriteOwner = -1;
    status.recoverCount = -1;
    // No attack has hit the fresh body yet.
    status.lastAttackerTeam = 0xFFFF;
    status.lockKey = 0xFFFF;
    // Stored before the id check, so an entry without a character also loses the status of the
    // record's previous user.
    rec->SetStatus(status);

    if (!IsValidCharaId(param.charaId)) {
        // An entry without a character makes no body: no behaviour, nothing to draw.
        slot->reset();
        for (auto& set : rec->effectSets) set.reset();
        rec->status.active = 0;
        return;
    }

    CharaOpen::GetTex(param.charaId, index, &rec->spritesLeft[0], &rec->spritesRight[0], spriteOption, group,
                      eventScene_);
    // The body's effect sheets are made afresh: a character without a sheet has none, not the sheet
    // of whoever used the record before.
    for (int sheet = 0; sheet < 2; ++sheet)
        rec->effectSets[sheet].reset(LoadCharaEffect(param.charaId, static_cast<uint32_t>(index), nullptr, sheet,
                                                     static_cast<uint32_t>(group)));
    InitCommonMotion(*rec, param.charaId, group);

    // The carried weapon changes hands: the body's record is its one owner from now on.
    ArmsDataClass* carried = param.carriedArms;
    entry.carriedArms = nullptr;
    // The copy is cleared too, before SetParam stores it; otherwise the record's param would keep
    // a second pointer to a weapon that heldArms already owns.
    param.carriedArms = nullptr;
    rec->SetParam(param);

    CreateCharaAction(*slot, param.charaId, eventKind);

    if (carried != nullptr) {
        rec->HoldArms(carried);
        // In the melee this character starts without a weapon. It is held first and then destroyed
        // through the record, as the team entry has already let go of it.
        if (eventKind == kEventMelee && param.charaId == CharaName::Perdo) rec->DestroyHeldArms();
    }

    // Place the body.
    rec->GetStatus(status);
    // Turns group -1, 0, 1 into column 0, 1, 2 of the start tables. Body 2 of group 0, for
    // example, starts the melee at kMeleeSpots[2][1], which is x 620, z 241.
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
        // Both the slot and the round are checked against the table; outside it the usual course
        // is taken.
        if (slotIndex < gs->rules.roundVariant.size() && round < gs->rules.roundVariant[slotIndex].size())
            variant = gs->rules.roundVariant[slotIndex][round] != 0;
        status.x = -48.0f;
        status.y = variant ? -48.0f : 0.0f;
        // Extra bodies stand 8 to either side of the main depth. For index 1 on the variant course
        // that gives 272 for the main body, 280 for group 0 and 264 for group 1.
        status.z = kRaceZ[index][variant ? 1 : 0] + (group == 0 ? 8.0f : group == 1 ? -8.0f : 0.0f);
        status.facing = 1;
    }
    rec->SetStatus(status);
}

// Visits index by index, the main body before its extra ones, and only bodies that have both a
// record and a behaviour. Inactive bodies are included, so a callback that must skip them has to
// test status.active itself.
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

// One frame of input and behaviour for each body. The word comes from the computer player, the
// network or the pad, in that order of preference. Behaviours receive the main table, whichever
// group the body belongs to.
void CharaManager::UpdateActions(uint8_t readInput, void* eventArg, const uint16_t* networkWords)
{
    uint16_t word = 0;
    CharaData* records = main_.get();
    ForEachBody([&](int index, int /*group*/, CharaData& rec, CharaActionClass& action) {
        // Stays -1 unless a computer player writes a request through the pointer. With readInput
        // at 0 the word stays 0 as well, and this neutral input is still pushed.
        int32_t requested = -1;
        if (readInput != 0) {
            if (rec.cpuPlayer != nullptr)
                word = static_cast<uint16_t>(rec.cpuPlayer->GetInput(&requested, rec, records) & 0xFFFF);
            else if (inputMode == 1 && networkWords != nullptr)
                word = networkWords[index];
            else
                word = GetPadBits(&GameSetting::GetInstance()->GetPlayerKeys()[index]);
        }
        // Pushed before ReadCommand, so the command is worked out from a record that already holds
        // this frame's word.
        rec.PushInput(word, requested);
        // An inactive body reads no command, but its Action still runs, with -1.
        const int next = rec.status.active != 0 ? action.ReadCommand(rec) : -1;
        action.Action(rec, records, next, eventArg);
    });
}

// Runs one behaviour with a chosen state outside the frame pass. Nothing is pushed as input, the
// event argument is null, and status.active is not checked; a missing body is ignored.
void CharaManager::RunAction(int newState, int index, int group)
{
    CharaActionClass* action = GetAction(index, group);
    CharaData* rec = GetData(index, group);
    if (action != nullptr && rec != nullptr) action->Action(*rec, main_.get(), newState, nullptr);
}

// Unlike UpdateActions, this pass leaves inactive bodies out.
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
        // One pointer in the receiver, so that it fits inside the std::function (no heap per body).
        struct Turn {
            CharaActionClass* action;
            CharaData* rec;
            decltype(main_.get()) table;
        } const turn{&action, &rec, main_.get()};
        // The callback points at turn, which lives on this stack frame, so it may be used only
        // while ResolveFor is running and must not be stored.
        list->ResolveFor(rec, [t = &turn](AttackData& attack, const HitRect& hurt) {
            t->action->ReceiveAttack(*t->rec, t->table, attack, hurt);
        });
    });
}

// Only main bodies are checked; the extra groups are left out.
void CharaManager::CheckOwnHits()
{
    for (int i = 0; i < kBodies; ++i) {
        CharaActionClass* action = GetAction(i, -1);
        if (action != nullptr && main_[i].status.active != 0) action->CheckOwnHit(main_[i]);
    }
}

// Records input for the main bodies without running any behaviour. UpdateActions pushes a word of
// its own, so calling both in one frame adds two entries per body. Computer-driven bodies are
// skipped.
void CharaManager::ReadPads(const uint16_t* networkWords)
{
    for (int i = 0; i < kBodies; ++i) {
        if (main_[i].cpuPlayer != nullptr) continue;
        // Every machine of a network game must push the same word: never its own keyboard's.
        const uint16_t word = inputMode == 1 ? (networkWords != nullptr ? networkWords[i] : 0)
                                             : GetPadBits(&GameSetting::GetInstance()->GetPlayerKeys()[i]);
        main_[i].PushInput(word, -1);
    }
}

// Resets the computer players in place; SetupEvent is what creates and drops them.
void CharaManager::ResetCPU()
{
    for (int i = 0; i < kBodies; ++i) {
        for (int group = -1; group < kGroups; ++group) {
            CharaData* rec = GetData(i, group);
            if (rec != nullptr && rec->cpuPlayer != nullptr) rec->cpuPlayer->Reset();
        }
    }
}

// Moves a main body by a step after testing it against the walls. It works on a copy of the
// status, which is written back only if the body does not fall off.
void CharaManager::MoveBody(int index, float vx, float vy, float vz)
{
    CharaActionClass* action = GetAction(index, -1);
    CharaData* rec = GetData(index, -1);
    if (action == nullptr || rec == nullptr) return;
    CharaStatus status;
    rec->GetStatus(status);
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, vy, vz);
    CharaWorld::Get().HitWalls(q);
    if (action->CheckFallOff(*rec, q, status)) return;  // the fall state has stored the body
    // The step is taken from the query and not from the arguments, so a step changed by the wall
    // test is the one that counts.
    status.x += q.vx;
    status.y += q.vy;
    status.z += q.vz;
    rec->SetStatus(status);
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

// Layer 0 draws the bodies, 1 their shadows and 2 what belongs on top; any other value draws
// nothing. The order is worked out anew on each call, so it follows the current depths.
void CharaManager::DrawAll(CharaCamera camera, int layer)
{
    for (const BodyRef& b : DrawOrder()) {
        CharaData* rec = GetData(b.index, b.group);
        CharaActionClass* action = GetAction(b.index, b.group);
        if (rec == nullptr || action == nullptr) continue;
        if (layer == 0)
            DrawChara(*rec, *action, camera, b.index, b.group);
        else if (layer == 1)
            DrawCharaShadow(*rec, *action, camera, b.index, b.group);
        else if (layer == 2)
            action->DrawTopLayer(*rec, camera);
    }
}

namespace {

// Stands in for a null camera: x and y scroll of zero, so drawing happens at plain world
// coordinates.
const float kNoCamera[2] = {0.0f, 0.0f};

// The floor a shadow falls on: a ray from just above the feet meets a triangle floor, or a box
// floor, slope or type-10 box lies 6 to the right or the left. The first that answers gives y.
bool FloorUnder(const CharaStatus& s, float& floorY)
{
    CharaWorld& stage = CharaWorld::Get();
    StageMoveQuery q;
    // Starting 1 above the feet lets a body standing exactly on the floor still meet it.
    q.SetDownRay(s.x, s.y - 1.0f, s.z);
    if (stage.LandOnTriangle(q, nullptr)) {
        floorY = q.y + q.vy;
        return true;
    }
    for (float dx : {6.0f, -6.0f}) {
        q.SetDownRay(s.x + dx, s.y - 1.0f, s.z);
        // Here false is the answer that counts as a floor met, and the end of the ray, q.y + q.vy,
        // is its height.
        if (!stage.IsOnFloor(q)) {
            floorY = q.y + q.vy;
            return true;
        }
        // The ray is set again because the test before it works on the same query.
        q.SetDownRay(s.x + dx, s.y - 1.0f, s.z);
        if (stage.HitType10Box(q)) {
            floorY = q.y + q.vy;
            return true;
        }
    }
    return false;
}

// The body's current cell in the sheet pair it is drawn with, and the cell's x offset as
// drawn for its facing. False when the pair is missing (reported once).
bool CurrentCell(const CharaData& rec, SpriteDesc& desc, DeviceTexture*& texture, float& offsetX, float& offsetY)
{
    const TexData* pair = rec.status.facing == 1 ? rec.GetSpriteSet2() : rec.GetSpriteSet();
    if (pair == nullptr) {
        MissingSheet::Report(rec.param.charaId, rec.status.facing == 1 ? 1 : 0);
        return false;
    }
    MotionFrame frame;
    GetMotionFrame(frame, rec.status, rec.motionTable.get());
    desc = GetSpriteCell(frame, pair);
    // A frame naming a sheet outside the set falls back to sheet 0 instead of reading past the
    // array.
    const int set = frame.textureSet >= 0 && frame.textureSet < kSpriteSetSize ? frame.textureSet : 0;
    texture = pair[set].texture;
    // The offset is mirrored with the body: an offset of 5 is applied as -5 when facing is 1.
    offsetX = rec.status.facing == 1 ? -frame.spriteOffsetX : frame.spriteOffsetX;
    offsetY = frame.spriteOffsetY;
    // A sheet that could not be loaded is left empty: nothing to draw.
    return texture != nullptr && desc.w > 0.0f && desc.h > 0.0f;
}

void DrawHeldArms(ArmsDataClass* arms, CharaCamera camera) { arms->Draw(camera, 0xFFFFFFFF); }

}  // namespace

// Draws the current cell with its bottom centre at the body's feet, shifted by dx and dy. Returns
// false when there is nothing to draw. Behaviours may pass their own colour and transform.
bool CharaManager::DrawBodySprite(const CharaData& rec, CharaCamera camera, uint32_t colour,
                                  const Transform2D* transform, float dx, float dy, float depthShift)
{
    if (camera == nullptr) camera = kNoCamera;
    SpriteDesc desc;
    DeviceTexture* texture = nullptr;
    float ox = 0.0f, oy = 0.0f;
    if (!CurrentCell(rec, desc, texture, ox, oy)) return false;
    RenderClass* r = RenderClass::GetInstance();
    desc.colour = colour;
    const CharaStatus& s = rec.status;
    if (s.colourOp != 0) r->SetColorOp(0, s.colourOp);
    // The filter follows the record's transform, not the transform argument. Like the colour
    // operation, it is put back after the draw so that later sprites are not affected.
    if (rec.transform != nullptr) r->SetTexFilter(0, RenderClass::kFilterLinear);
    // With no scroll, cell offset or shift, a body at x 256, y 0, z 233 is drawn at 264, 257 with
    // sort depth 233. depthShift changes the sorting only, not the place on screen.
    r->DrawSprite(&desc, texture, s.x - camera[0] + ox + dx + 8.0f, s.z + s.y - camera[1] + oy + dy + 24.0f,
                  s.z + depthShift, transform, RenderClass::kCentreX | RenderClass::kBottom);
    if (s.colourOp != 0) r->SetColorOp(0, RenderClass::kOpModulate);
    if (rec.transform != nullptr) r->SetTexFilter(0, RenderClass::kFilterPoint);
    return true;
}

// The behaviour may take over: when DrawBody returns true, neither the usual sprite nor the held
// weapon is drawn here.
void CharaManager::DrawChara(CharaData& rec, CharaActionClass& action, CharaCamera camera, int /*index*/,
                             int /*group*/)
{
    if (camera == nullptr) camera = kNoCamera;
    if (action.DrawBody(rec, camera)) return;
    // The holder marks from the motion frame whether its weapon is drawn behind it.
    if (rec.heldArms != nullptr && rec.heldArms->inFront != 0) DrawHeldArms(rec.heldArms, camera);

    DrawBodySprite(rec, camera, rec.status.colour, rec.transform.get(), 0.0f, 0.0f);
    // DrawAfterBody has to stay first in this test, because it must run for bodies without a
    // weapon too. When it returns true the weapon is not drawn.
    if (!action.DrawAfterBody(rec, camera) && rec.heldArms != nullptr && rec.heldArms->inFront == 0)
        DrawHeldArms(rec.heldArms, camera);
}

// Draws the body's own cell again, black and flattened, on the floor below it. The behaviour can
// replace this through DrawShadow, and over a gap with no floor there is no shadow.
void CharaManager::DrawCharaShadow(CharaData& rec, CharaActionClass& action, CharaCamera camera, int /*index*/,
                                   int /*group*/)
{
    if (camera == nullptr) camera = kNoCamera;
    if (action.DrawShadow(rec, camera)) return;
    const CharaStatus& s = rec.status;
    float floorY = 0.0f;
    if (!FloorUnder(s, floorY)) return;

    SpriteDesc desc;
    DeviceTexture* texture = nullptr;
    float ox = 0.0f, oy = 0.0f;
    if (!CurrentCell(rec, desc, texture, ox, oy)) return;
    const int alphaTop = static_cast<int>(std::min<uint32_t>(s.colour >> 24, 200));
    // The shadow loses one step of alpha per unit of height. A solid body is capped at 200, so 60
    // above the floor gives 140, and from 200 upwards the shadow is fully transparent.
    const int alpha = std::max(0, alphaTop - static_cast<int>(std::fabs(floorY - s.y)));
    desc.colour = static_cast<uint32_t>(alpha) << 24;
    Transform2D t;
    const float sx = rec.transform != nullptr ? rec.transform->scaleX : 1.0f;
    const float sy = rec.transform != nullptr ? rec.transform->scaleY : 1.0f;
    // The flattening multiplies the body's own scale: a body at twice its width gets a shadow 1.4
    // times the cell's width.
    t.scaleX = 0.7f * sx;
    t.scaleY = 0.2f * sy;
    t.angle = rec.transform != nullptr ? rec.transform->angle : 0.0f;
    t.pivotX = desc.w * 0.5f;
    t.pivotY = desc.h * 0.5f;
    t.offsetX = -0.7f * sx * ox;
    t.orderFlags = 1;
    // The height comes from floorY and not from the body's y, so the shadow stays on the ground
    // while the body jumps.
    RenderClass::GetInstance()->DrawSprite(&desc, texture, s.x - camera[0] + ox + 8.0f,
                                           floorY + s.z - camera[1] + 24.0f, s.z, &t,
                                           RenderClass::kCentreX | RenderClass::kBottom);
}

int CharaManager::DrawHud(CharaCamera camera, int index)
{
    CharaActionClass* action = GetAction(index, -1);
    // A behaviour is found only for a valid index, which is what makes the direct use of
    // main_[index] possible. Without one the result is 0.
    return action != nullptr ? action->DrawGauge(main_[index], camera, index) : 0;
}

// When there is no such body, out is left as it was, so callers should fill it beforehand.
// GetParam works the same way.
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
    // Shares the checks of the const version; the cast is allowed because this object is itself
    // not const.
    return const_cast<CharaData*>(static_cast<const CharaManager*>(this)->GetData(index, group));
}

// Returns null for an invalid index or group and for tables not yet allocated. A record is no
// proof of a body in play, since records exist for empty entries too.
const CharaData* CharaManager::GetData(int index, int group) const
{
    if (!ValidBody(index, group)) return nullptr;
    if (group == -1) return main_ ? &main_[index] : nullptr;
    if (extra_ == nullptr || (*extra_)[group].records == nullptr) return nullptr;
    return &(*extra_)[group].records[index];
}

// Gives the place where the behaviour is kept, so that CreateChara and ReplaceAction can fill it.
// A non-null result may still point at an empty slot; GetAction looks inside.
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

// Asks about the extra groups only, so group -1 gives false. The behaviour decides, not the
// record.
bool CharaManager::HasExtraBody(int index, int group) const
{
    if (group < 0 || group >= kGroups || index < 0 || index >= kBodies || extra_ == nullptr) return false;
    return (*extra_)[group].actions[index] != nullptr;
}

// The previous behaviour is destroyed at once, which ends any pointer got from GetAction. If the
// index or group is invalid, the behaviour passed in is destroyed instead.
void CharaManager::ReplaceAction(int index, int group, std::unique_ptr<CharaActionClass> action)
{
    if (std::unique_ptr<CharaActionClass>* slot = ActionSlot(index, group)) *slot = std::move(action);
}

// Lists the bodies to draw from back to front; later ones cover earlier ones.
std::vector<CharaManager::BodyRef> CharaManager::DrawOrder() const
{
    std::array<BodyRef, kBodies * (kGroups + 1)> slots;
    auto drawable = [&](const BodyRef& b) {
        const CharaData* rec = GetData(b.index, b.group);
        if (rec == nullptr) return false;
        if (b.group == -1) return mainActions_[b.index] != nullptr;
        return HasExtraBody(b.index, b.group);
    };
    if (eventScene_ == kTinkonScene) {
        int n = 0;
        // This scene uses a fixed order without depth: group 1 at the back, then the main bodies,
        // then group 0. The groups are spelled out here and below, so a change of kGroups needs
        // both lists changed.
        for (int group : {1, -1, 0})
            for (int i = 0; i < kBodies; ++i) slots[n++] = BodyRef{i, group};
    } else {
        int n = 0;
        for (int group : {-1, 0, 1})
            for (int i = 0; i < kBodies; ++i) slots[n++] = BodyRef{i, group};
        // The smaller z is drawn first. At the melee start body 1 at 163 therefore comes before
        // body 0 at 233, which covers it where they overlap.
        auto key = [&](const BodyRef& b) {
            const CharaData* rec = GetData(b.index, b.group);
            return rec != nullptr ? rec->status.z : 0.0f;
        };
        // Selection by swapping: a slot moves forward only past a strictly deeper key, so
        // bodies at the same depth keep their order.
        for (size_t i = 0; i + 1 < slots.size(); ++i)
            for (size_t j = i + 1; j < slots.size(); ++j)
                if ((slots[j].group == -1 || drawable(slots[j])) && key(slots[j]) < key(slots[i]))
                    std::swap(slots[i], slots[j]);
    }
    std::vector<BodyRef> order;
    for (const BodyRef& b : slots) {
        if (!drawable(b)) continue;
        // A negative stateFrame keeps a body out of every layer, shadow included, though its
        // behaviour still runs.
        if (GetData(b.index, b.group)->status.stateFrame < 0) continue;
        order.push_back(b);
    }
    return order;
}
