// Character 22: the forward attack with its flower scatter, and the flower planting (62).
#include "moves/FendAction.h"

#include <memory>

#include "arms/ArmsList.h"
#include "arms/FendHimawariClass.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "platform/SoundManager.h"

namespace {

// CheckOwnHit reads words 1 and 2 as well, so their meaning must match there.
constexpr int kRunStopFrames = 0, kIdA = 1, kIdB = 2;  // the forward attack
constexpr int kPlantIds = 0;                          // 62: words 0, 1, 2

}  // namespace

// Builds a flower at the character's position with the settings common to scatter and planting.
// The caller owns it, adjusts it and then moves it into ArmsList. The sheet follows the flower's
// own facing, which can differ from the character's.
std::unique_ptr<FendHimawariClass> FendAction::NewFlower(const CharaData& record, uint8_t facing, float damage,
                                                         int32_t id) const
{
    auto f = std::make_unique<FendHimawariClass>();
    f->kind = FendHimawariClass::kSpecialObjectKind;
    f->strength = 2;
    f->gripX = 0;
    f->bodyBox = ArmsRect{};
    f->facing = facing;
    f->x = record.status.x;
    f->y = record.status.y;
    f->z = record.status.z;
    f->moving = 1;
    f->attacking = 1;
    f->owner = static_cast<uint16_t>(record.param.team);
    f->owner2 = static_cast<uint16_t>(record.param.subBody);
    f->throwRating = static_cast<int16_t>(record.param.ratings[kRatingThrow]);
    f->damage = damage;
    f->attackId = static_cast<uint16_t>(id);
    f->spriteSheet = facing != 0 ? record.GetSpriteSet2() : record.GetSpriteSet();
    return f;
}

// ---- The forward attack ----

void FendAction::StateAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        MoveSetAction::StateAttackA(record, newState);
        return;
    }
    if (newState != -1) {
        // The choice is made on entry and kept, so releasing the direction midway does not switch
        // attacks. The ordinary attack clears flowerPending because it can run in the same state:
        // a leftover flag would make CheckOwnHit read scratch words that are not this attack's
        // ids.
        forwardAttack = (record.inputHistory[0] & ForwardBit(record.status)) != 0 ? 1 : 0;
        if (forwardAttack == 0) flowerPending = 0;
    }
    if (forwardAttack != 0) {
        ForwardAttack(record, newState);
    } else {
        MoveSetAction::StateAttackA(record, newState);
    }
}

void FendAction::ForwardAttack(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const RunStart run = TakeRunStart(record);
        const bool forward = (record.inputHistory[0] & ForwardBit(record.status)) != 0;
        BeginSpecial(record, status, run.vx != 0.0f ? kStateRunAttackA : kStateAttackA, 44);
        // The run's depth speed goes into the second slot, so Vy() below means depth, not height.
        SetVelocity(run.vx, run.vz, 0.0f);
        scratch[kRunStopFrames] = run.k;
        scratch[kIdA] = MoveKit::NewAttackId();
        scratch[kIdB] = MoveKit::NewAttackId();
        scratch[3] = 0;
        record.SetStatus(status);
        noPickUp = FindStunnedTarget(record, 0, 0.0f, 0.0f, 0.0f) && forward ? 1 : 0;
        flowerPending = 1;
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= 33) {
        StateStand(record, kStateStand);
        return;
    }
    const bool sliding = Sliding(status, scratch[kRunStopFrames]);
    if (!SpecialGroundMove(record, status, sliding ? Vx() : 0.0f, sliding ? Vy() : 0.0f, true)) return;
    // A running start enters as kStateRunAttackA, but CheckOwnHit scatters flowers in
    // kStateAttackA alone. The change at frame 3 comes well before the first box at frame 9.
    if (f == 3) {
        status.state = kStateAttackA;
        fromRun = 0;
    }
    if (f >= 9 && f <= 19) {
        // Reaches weapons only: they mark it when they meet it.
        MoveKit::MoveAttack b;
        // This box has its own id so that CheckOwnHit can look it up and see whether a weapon
        // marked it. It is out from frame 9 to 19, around the strike's 13 to 17.
        b.id = scratch[kIdB];
        b.fixedDamage = 0.0f;
        b.hitRule = 11;
        b.x1 = -20.0f;
        b.x2 = 80.0f;
        b.y1 = -56.0f;
        b.y2 = 0.0f;
        b.effectKind = 0;
        AttackData* a = MoveKit::MakeAttack(*this, record, status, b);
        a->breaksObject = 1;
        a->strength = 2;
        AttackList::GetInstance()->Add(a);
    }
    if (f == 13) SoundManager::GetInstance()->PlaySE(4, 0);
    if (f >= 13 && f <= 17) {
        MoveKit::MoveAttack a;
        a.id = scratch[kIdA];
        a.rating = kRatingAttack;
        // A nonzero Vx, set by a running start, raises the factor from 1.8 to 2.16.
        a.factor = Vx() != 0.0f ? 1.8f * 1.2f : 1.8f;
        a.x1 = -16.0f;
        a.x2 = 72.0f;
        a.y1 = -38.0f;
        a.y2 = -10.0f;
        a.launch = 1;
        a.flyingKind = 3;
        a.victimDefenceMode = 3;
        a.effectKind = 0;
        a.knockBackX = 1.4f;
        a.knockBackY = -6.1f;
        PostAttack(record, status, a);
    }
    record.SetStatus(status);
}

void FendAction::CheckOwnHit(CharaData& record)
{
    if (record.status.state == kStateAttackA && flowerPending != 0) {
        const AttackData* touch = MoveKit::FindOwnAttack(scratch[kIdB]);
        // Either the strike hitting or the weapon box being marked releases the flowers. The state
        // and flowerPending are tested first, because the planting keeps other ids in the same
        // scratch words.
        if (MoveKit::OwnAttackHit(scratch[kIdA]) || (touch != nullptr && touch->struckMark != 0)) {
            for (int i = 0; i < 2; ++i) {
                auto flower = NewFlower(record, record.status.facing, 8.0f, scratch[kIdA]);
                flower->y = record.status.y - 21.0f;
                // The two flowers leave at 2.6 and 5.2 forward from 21 above the character's
                // position, both under the strike's id.
                flower->vx = MoveKit::Forward(record.status, static_cast<float>(i + 1) * 2.6f);
                flower->vy = -0.5f;
                flower->launchPending = 1;
                flower->small = 1;
                ArmsList::GetInstance()->Add(std::move(flower));
            }
            // Cleared after the first contact, so one attack scatters a single pair even if it
            // goes on hitting.
            flowerPending = 0;
        }
    }
    MoveSetAction::CheckOwnHit(record);
}

// ---- The planting ----

void FendAction::StateSpecial62(CharaData& record, int newState)
{
    CharaStatus status;
    if (BeginSpecial(record, status, newState, 45)) {
        // One id for each flower: word 0 for the large one, words 1 and 2 for the side ones.
        for (int k = 0; k < 3; ++k) scratch[kPlantIds + k] = MoveKit::NewAttackId();
    }
    const int f = status.stateFrame;
    if (f >= 51) {
        StateStand(record, kStateStand);
        return;
    }
    ArmsList* list = ArmsList::GetInstance();
    if (f == 5) {
        auto big = NewFlower(record, status.facing, 13.0f, scratch[kPlantIds]);
        big->pickable = 0;
        big->planted = 1;
        big->canSeed = 0;
        list->Add(std::move(big));
    }
    if (f == 8) {
        for (int k = 0; k < 2; ++k) {
            // The pair faces opposite ways whatever the character's facing, so the two use
            // different sprite sheets and move apart at -47 and 47.
            const uint8_t facing = k == 0 ? 0 : 1;
            auto side = NewFlower(record, facing, 13.0f, scratch[kPlantIds + 1 + k]);
            side->pickable = 0;
            side->planted = 1;
            side->small = 1;
            side->vx = k == 0 ? -47.0f : 47.0f;
            side->linkedIds[0] = static_cast<uint16_t>(scratch[kPlantIds]);
            // Each side flower names the other two: the first has the id of word 1 and links words
            // 0 and 2, the second has word 2 and links words 0 and 1.
            side->linkedIds[1] = static_cast<uint16_t>(scratch[kPlantIds + (k == 0 ? 2 : 1)]);
            list->Add(std::move(side));
        }
    }
    record.SetStatus(status);
}
