// The item list's chain, passes and picture.
#include "arms/ItemList.h"

#include <vector>

#include "platform/PackFile.h"

namespace {
// Indexed by item kind. The same order is copied into the texture, where ItemDataClass looks up
// its cell by kind.
constexpr ArmsCell kItemCells[3] = {{36, 0, 14, 14}, {18, 0, 18, 18}, {50, 0, 10, 10}};
}

// The head is a dummy that is never drawn or updated. With it, an item in the chain has a
// predecessor, and an empty list needs no special case.
ItemList::ItemList() : head_(std::make_unique<ItemDataClass>()) {}

void ItemList::Add(std::unique_ptr<ItemDataClass> item)
{
    if (!item) return;
    ItemDataClass* last = head_.get();
    while (last->next) last = last->next;
    // From here the chain holds a plain pointer, and Update or Clear must delete the item.
    ItemDataClass* i = item.release();
    last->next = i;
    i->prev = last;
    i->next = nullptr;
}

void ItemList::Update(int16_t* wait, int32_t bodiesInPlay)
{
    ItemDataClass* i = head_->next;
    while (i) {
        // Kept beforehand because a finished item is deleted before the loop moves on.
        ItemDataClass* following = i->next;
        if (i->Update(wait, bodiesInPlay)) {
            i = i->next;
        } else {
            if (i->prev) i->prev->next = i->next;
            if (i->next) i->next->prev = i->prev;
            delete i;
            i = following;
        }
    }
}

void ItemList::Draw(ItemCamera camera)
{
    for (ItemDataClass* i = head_->next; i; i = i->next) i->Draw(camera, texture_.get());
}

void ItemList::DrawShadow(ItemCamera camera)
{
    for (ItemDataClass* i = head_->next; i; i = i->next) i->DrawShadow(camera, texture_.get());
}

// A kind outside 0 to 2 gives a default cell instead of reading past the table.
ArmsCell ItemList::ItemCell(int kind) { return kind >= 0 && kind < kCellCount ? kItemCells[kind] : ArmsCell{}; }

bool ItemList::InitTexture()
{
    if (texture_) return true;
    std::vector<uint8_t> image;
    if (PackReadMember(u"data\\image.npf", u"Item.bmp", image) == 0) return false;
    auto tex = std::make_unique<ArmsTexture>();
    if (!ArmsWorld::Get().MakeTexture(image, 0xFFFF00FF, *tex)) return false;
    tex->cells.assign(kItemCells, kItemCells + 3);
    // Stored only once the picture and its cells are complete. After a failure texture_ stays
    // null, so a later call tries again.
    texture_ = std::move(tex);
    return true;
}

void ItemList::Clear()
{
    ItemDataClass* i = head_->next;
    while (i) {
        ItemDataClass* n = i->next;
        delete i;
        i = n;
    }
    // The head survives with its link cut, so the list can be filled again at once.
    head_->next = nullptr;
}

int ItemList::Count() const
{
    int n = 0;
    for (ItemDataClass* i = head_->next; i; i = i->next) n++;
    return n;
}
