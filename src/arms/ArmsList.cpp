// The weapon list's chain and passes, the Item.bmp picture, the weapon factory, freezing and the sync values.
#include "arms/ArmsList.h"

#include <vector>

#include "arms/ArmsWorld.h"
#include "arms/BroomClass.h"
#include "arms/DollClass.h"
#include "arms/DrinkClass.h"
#include "arms/IceBlockArmsClass.h"
#include "arms/KnifeClass.h"
#include "arms/OharaiClass.h"
#include "arms/PANBallClass.h"
#include "arms/QuakestudClass.h"
#include "arms/RedOharaiClass.h"
#include "arms/WSwordClass.h"
#include "platform/ErrorReport.h"
#include "platform/GameRandom.h"
#include "platform/PackFile.h"
#include "platform/WeaponKinds.h"

namespace {

// Keeps loose weapons in a doubly linked chain behind a sentinel node and builds new ones from a
// constant table. Create finds a kind's row, makes the matching class and copies the row into it;
// Add links an object at the tail, and the draw, update and hit passes then walk the chain. Nodes
// are owned through raw pointers until PickUp hands one back or Update or Clear deletes it.
// InitTexture has to run before weapons are made or added, because Create and Add copy the picture
// pointer as it stands at that moment.
struct KindRow {
    uint16_t kind;
    int16_t gripX;
    int16_t swingLead, swingRecovery;
    int16_t throwLead, throwRecovery;
    int16_t throwClass;
    uint16_t strength;
    ArmsRect heldBox;
    ArmsRect bodyBox;
    int variants;  // drawn with rand() mod this; 0 = variant 0 without a draw
    // Indexed by the chosen variant, so a row can hold at most four; slots past the row's variant
    // count stay 0.
    int16_t power[4];
};

constexpr KindRow kKindRows[] = {
    {0, -15, 8, 0, 0, 0, 0, 1, {-60, -45, -20, -30}, {-10, -10, 10, 10}, 3, {13, 15, 17, 0}},
    {1, -25, 10, 2, 2, 2, 0, 2, {-75, -50, -25, -30}, {-15, -15, 15, 15}, 3, {11, 13, 15, 0}},
    {2, -8, 6, 0, 0, 0, 1, 1, {-45, -40, -15, -25}, {-10, -3, 10, 3}, 3, {10, 11, 12, 0}},
    {3, 0, 8, 0, 0, 0, 0, 2, {-40, -40, -10, -25}, {-6, -6, 6, 6}, 2, {14, 16, 0, 0}},
    {4, -8, 9, 5, 1, 5, -1, 2, {-53, -45, -15, -20}, {-12, -8, 8, 8}, 2, {19, 23, 0, 0}},
    {5, 0, 8, 0, 0, 0, 0, 2, {-40, -40, -10, -20}, {-6, -6, 6, 6}, 4, {10, 12, 14, 16}},
    {6, -15, 8, 0, 0, 0, 0, 1, {-60, -45, -20, -30}, {-10, -10, 10, 10}, 2, {11, 15, 0, 0}},
    {7, 0, 8, 0, 0, 0, 0, 1, {-40, -40, -10, -20}, {-10, -10, 10, 10}, 3, {12, 10, 8, 0}},
    {18, -15, 8, 0, 0, 0, 0, 1, {-60, -45, -20, -30}, {-10, -10, 10, 10}, 0, {0, 0, 0, 0}},
    {19, -15, 8, 0, 0, 0, 0, 1, {-60, -45, -20, -30}, {-10, -10, 10, 10}, 0, {0, 0, 0, 0}},
};

// Indexed by the drink's variant, so it needs as many entries as the kind 7 row has variants.
constexpr uint16_t kDrinkAmount[3] = {128, 96, 64};

const KindRow* FindRow(uint16_t kind)
{
    for (const KindRow& r : kKindRows)
        if (r.kind == kind) return &r;
    return nullptr;
}

// A row with 0 variants still has the one variant 0, so kinds 18 and 19 count as 1 here.
constexpr int VariantCount(const KindRow& r) { return r.variants == 0 ? 1 : r.variants; }

// The kinds a peer's set-up may name are exactly the rows, with their variant counts.
constexpr bool RowsAreTheWeaponKinds()
{
    if (std::size(kKindRows) != std::size(kWeaponKinds)) return false;
    // Compares the tables index by index, so they must agree in order as well as in content.
    for (size_t i = 0; i < std::size(kKindRows); ++i) {
        const KindRow& r = kKindRows[i];
        if (r.kind != kWeaponKinds[i].kind || VariantCount(r) != kWeaponKinds[i].variants)
            return false;
    }
    return true;
}
static_assert(RowsAreTheWeaponKinds(), "the weapon rows and the kinds of the set-up differ");

// A kind added to kKindRows needs a case here too: Create uses the result without a null test once
// the row is found. Kinds 18 and 19 share a class and are told apart by the kind field alone.
std::unique_ptr<ArmsDataClass> MakeKind(uint16_t kind)
{
    switch (kind) {
    case 0: return std::make_unique<WSwordClass>();
    case 1: return std::make_unique<BroomClass>();
    case 2: return std::make_unique<KnifeClass>();
    case 3: return std::make_unique<PANBallClass>();
    case 4: return std::make_unique<QuakestudClass>();
    case 5: return std::make_unique<DollClass>();
    case 6: return std::make_unique<OharaiClass>();
    case 7: return std::make_unique<DrinkClass>();
    case 18:
    case 19: return std::make_unique<RedOharaiClass>();
    default: return nullptr;
    }
}

// The Item.bmp cells the weapons draw (cells 11 and 20 are never set).
struct CellRow {
    int index;
    ArmsCell cell;
};
constexpr CellRow kWeaponCells[] = {
    {0, {0, 18, 42, 8}},    {1, {0, 26, 62, 22}},   {2, {42, 14, 22, 12}},  {3, {0, 0, 18, 18}},
    {4, {0, 78, 36, 34}},   {5, {84, 50, 20, 20}},  {6, {42, 50, 42, 8}},   {7, {173, 28, 14, 40}},
    {8, {154, 72, 20, 32}}, {9, {154, 28, 14, 40}}, {10, {116, 28, 12, 28}}, {12, {64, 0, 50, 50}},
    {13, {36, 78, 36, 34}}, {14, {72, 78, 36, 34}}, {15, {0, 50, 42, 10}},  {16, {0, 60, 30, 14}},
    {17, {30, 60, 14, 8}},  {18, {42, 114, 42, 8}}, {19, {0, 114, 42, 10}},
};

}  // namespace

// tail_ is set from head_, which works because the class declares head_ first and members are
// initialised in declaration order.
ArmsList::ArmsList() : head_(std::make_unique<ArmsDataClass>()), tail_(head_.get()) {}

void ArmsList::Add(std::unique_ptr<ArmsDataClass> object)
{
    if (!object) return;
    ArmsDataClass* o = object.release();
    // A node still in a chain would corrupt it: take it out first.
    if (o->IsLinked()) o->Unlink();
    // Read only after the unlink above: if the object was itself the tail, an earlier read would
    // link it to itself. An empty chain gives the sentinel, so there is no null case.
    ArmsDataClass* last = Last();
    last->next = o;
    o->prev = last;
    o->next = nullptr;
    tail_ = o;
    o->texture = texture_.get();
    o->bounces = 0;
    o->flightFrames = 0;
    o->subFrames = 0;
    o->hidden = 0;
    o->broken = 0;
    o->held = 0;
}

int ArmsList::Count() const
{
    int n = 0;
    for (ArmsDataClass* o = head_->next; o; o = o->next) n++;
    return n;
}

void ArmsList::Draw(ArmsCamera camera)
{
    for (ArmsDataClass* o = head_->next; o; o = o->next) o->Draw(camera, 0xFFFFFFFF);
}

void ArmsList::DrawFront(ArmsCamera camera)
{
    for (ArmsDataClass* o = head_->next; o; o = o->next) o->DrawFront(camera, 0xFFFFFFFF);
}

void ArmsList::DrawShadow(ArmsCamera camera)
{
    for (ArmsDataClass* o = head_->next; o; o = o->next) o->DrawShadow(camera, 0xFFFFFFFF);
}

std::unique_ptr<ArmsDataClass> ArmsList::PickUp(float px, float py, float pz, bool force)
{
    // Walks back from the tail, so of several objects in reach the one added last is taken. With
    // py = 100 an object's y may lie from 64 to 110.
    for (ArmsDataClass* o = Last(); o != head_.get(); o = o->prev) {
        if (!(o->pickable == 1 || force)) continue;
        if (px - 32.0f <= o->x && o->x <= px + 32.0f && pz - 16.0f <= o->z && o->z <= pz + 16.0f &&
            py - 36.0f <= o->y && o->y <= py + 10.0f) {
            // The node must leave the chain before the unique_ptr takes it, or the list would
            // still reach an object the caller owns.
            o->Unlink();
            o->vx = o->vy = o->vz = 0.0f;
            o->flightFrames = 0;
            o->subFrames = 0;
            o->airThrow = 0;
            o->runThrow = 0;
            o->pickable = 0;
            return std::unique_ptr<ArmsDataClass>(o);
        }
    }
    return nullptr;
}

ArmsDataClass* ArmsList::GetAt(int n) const
{
    ArmsDataClass* o = head_->next;
    for (int i = 1; o && i < n; i++) o = o->next;
    return o;
}

ArmsDataClass* ArmsList::FindById(int32_t serial) const
{
    // Serials are compared whole, so numbers past 32767 are found too.
    for (ArmsDataClass* o = head_->next; o; o = o->next)
        if (static_cast<int32_t>(o->serial) == serial || static_cast<int16_t>(o->serial) == serial) return o;
    return nullptr;
}

ArmsDataClass* ArmsList::FindInRect(const ArmsRect& r, float zNear, float zFar, uint8_t pickableState,
                                    int skip) const
{
    for (ArmsDataClass* o = head_->next; o; o = o->next) {
        if (o->pickable != pickableState) continue;
        if (!(zNear <= o->z && o->z <= zFar)) continue;
        if (!(static_cast<float>(r.left) <= o->x && o->x <= static_cast<float>(r.right))) continue;
        if (!(static_cast<float>(r.top) < o->y && o->y < static_cast<float>(r.bottom))) continue;
        // Zero or a negative skip returns the first match; skip = 2 passes over two matches and
        // returns the third.
        if (skip < 1) return o;
        skip--;
    }
    return nullptr;
}

void ArmsList::Update()
{
    ArmsDataClass* o = head_->next;
    while (o) {
        // Saved before the call because a removed object is unlinked and deleted, after which its
        // own next can't be read.
        ArmsDataClass* nextBefore = o->next;
        if (o->Update()) {
            // Reads next afresh, so an object that the last node appended during its Update still
            // runs in this pass.
            o = o->next;
        } else {
            o->Unlink();
            delete o;
            o = nextBefore;
        }
    }
}

void ArmsList::CheckOwnHit()
{
    for (ArmsDataClass* o = head_->next; o; o = o->next) o->CheckOwnHit();
}

void ArmsList::CheckAttacked()
{
    // The last object reacts first: that fixes the order of the sparks' random draws.
    ArmsWorld& world = ArmsWorld::Get();
    world.BeginAttackChecks();
    for (ArmsDataClass* o = Last(); o != head_.get(); o = o->prev) o->CheckAttacked();
    world.EndAttackChecks();
}

bool ArmsList::IsValidWeapon(uint16_t kind, int16_t variant)
{
    return IsWeaponKind(kind, variant);
}

std::unique_ptr<ArmsDataClass> ArmsList::Create(uint16_t kind, uint8_t useGivenVariant, int16_t variant)
{
    // Both refusals come before the random draw and the serial, so a rejected request uses up
    // neither.
    const KindRow* r = FindRow(kind);
    if (!r) return nullptr;
    if (useGivenVariant && !IsValidWeapon(kind, variant)) return nullptr;
    std::unique_ptr<ArmsDataClass> o = MakeKind(kind);
    o->kind = kind;
    o->gripX = r->gripX;
    o->swingLead = r->swingLead;
    o->swingRecovery = r->swingRecovery;
    o->throwLead = r->throwLead;
    o->throwRecovery = r->throwRecovery;
    o->throwClass = r->throwClass;
    o->strength = r->strength;
    o->heldBox = r->heldBox;
    o->bodyBox = r->bodyBox;
    if (useGivenVariant) {
        o->variant = variant;
    } else if (r->variants == 0) {
        o->variant = 0;
    } else {
        // Drawn only when no variant is given and the row has a choice, so other calls leave the
        // random sequence alone. A draw of 7 for the sword gives 7 % 3 = variant 1 and power 15.
        int draw = GameRandom::Next();
        o->variant = static_cast<int16_t>(draw % r->variants);
    }
    o->power = r->power[o->variant];
    // Variant 0 of the doll starts with a fuse of 300, the other variants with 1. The cast relies
    // on MakeKind having built a DollClass for this kind.
    if (kind == kDoll) static_cast<DollClass*>(o.get())->fuse = o->variant == 0 ? 300 : 1;
    if (kind == kDrink) static_cast<DrinkClass*>(o.get())->amount = kDrinkAmount[o->variant];
    // A weapon handed straight to a body is drawn from the list's picture too.
    o->texture = texture_.get();
    o->serial = TakeSerial();
    return o;
}

std::unique_ptr<ArmsDataClass> ArmsList::Freeze(std::unique_ptr<ArmsDataClass> weapon)
{
    if (!weapon) return nullptr;
    if (weapon->kind == kIceBlock) return weapon;
    // The block's values are set by hand because kIceBlock has no row in kKindRows; Create returns
    // null for it.
    auto ice = std::make_unique<IceBlockArmsClass>();
    ice->kind = kIceBlock;
    ice->gripY = -26;
    ice->swingLead = 2;
    ice->swingRecovery = 6;
    ice->throwLead = 0;
    ice->throwRecovery = 0;
    ice->throwClass = 0;
    ice->pickable = 0;
    ice->moving = 0;
    ice->strength = 2;
    ice->launchPending = 1;
    ice->pushFromCentre = 1;
    ice->falling = 1;
    ice->bodyBox = {-20, -20, 20, 20};
    ice->variant = 0;
    ice->power = 26;
    ice->heldBox = {-45, -90, 5, -40};
    weapon->moving = 0;
    weapon->pickable = 0;
    weapon->falling = 1;
    weapon->launchPending = 1;
    // The block now owns the weapon, which keeps its own serial while the block takes a new one.
    // The weapon's flags have to be set before this move, since the pointer is empty afterwards.
    ice->frozenWeapon = std::move(weapon);
    ice->serial = TakeSerial();
    return ice;
}

void ArmsList::GetSyncValue(const ArmsDataClass* weapon, uint16_t& out)
{
    // For null, or a kind without a sync value, out keeps what the caller put there, so it should
    // be initialised first. Kinds 18 and 19 are among those without one.
    if (!weapon) return;
    switch (weapon->kind) {
    case kDoll: out = static_cast<uint16_t>(static_cast<const DollClass*>(weapon)->fuse); break;
    case kWand: out = static_cast<const OharaiClass*>(weapon)->charged ? 1 : 0; break;
    case kDrink: out = static_cast<const DrinkClass*>(weapon)->amount; break;
    default: break;
    }
}

void ArmsList::SetSyncValue(ArmsDataClass* weapon, uint16_t value)
{
    if (!weapon) return;
    switch (weapon->kind) {
    case kDoll: {
        // A fuse beyond the factory's longest would read back negative; keep it in range.
        static_cast<DollClass*>(weapon)->fuse = static_cast<int16_t>(value > 32767 ? 32767 : value);
        break;
    }
    // Any nonzero value becomes 1, matching the 0 or 1 that GetSyncValue gives.
    case kWand: static_cast<OharaiClass*>(weapon)->charged = value != 0 ? 1 : 0; break;
    case kDrink: static_cast<DrinkClass*>(weapon)->amount = value; break;
    default: break;
    }
}

ArmsCell ArmsList::WeaponCell(int index)
{
    for (const CellRow& c : kWeaponCells)
        if (c.index == index) return c.cell;
    return ArmsCell{};
}

bool ArmsList::InitTexture()
{
    // Reset before the early return, so each call restarts the serials at 0 even when the picture
    // is already loaded or fails to load.
    counter_ = 0;
    if (texture_) return true;
    std::vector<uint8_t> image;
    if (PackReadMember(u"data\\image.npf", u"Item.bmp", image) == 0) return false;
    auto tex = std::make_unique<ArmsTexture>();
    if (!ArmsWorld::Get().MakeTexture(image, 0xFFFF00FF, *tex)) return false;
    // All 21 cells are zeroed first, so unlisted ones have no size; an index in kWeaponCells must
    // stay below kCellCount.
    tex->cells.assign(kCellCount, ArmsCell{});
    for (const CellRow& c : kWeaponCells) tex->cells[static_cast<size_t>(c.index)] = c.cell;
    // Stored only once complete, so after a failure texture_ is still null and a later call tries
    // again.
    texture_ = std::move(tex);
    return true;
}

void ArmsList::Clear()
{
    ArmsDataClass* o = head_->next;
    while (o) {
        // Taken before the node is unlinked and deleted. The sentinel, the picture and the serial
        // counter survive, so the list can be filled again at once.
        ArmsDataClass* n = o->next;
        o->Unlink();
        delete o;
        o = n;
    }
    head_->next = nullptr;
    tail_ = head_.get();
}
