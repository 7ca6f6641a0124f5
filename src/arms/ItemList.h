// The item list: owns the dropped items of an event, runs and draws them from Item.bmp.
#pragma once
#include <memory>

#include "arms/ItemDataClass.h"
#include "platform/Singleton.h"

class ItemList : public Singleton<ItemList> {
public:
    // Appends at the end of the chain; the list owns it. Null is ignored.
    void Add(std::unique_ptr<ItemDataClass> item);
    void Add(ItemDataClass* item) { Add(std::unique_ptr<ItemDataClass>(item)); }
    void Update(int16_t* wait, int32_t bodiesInPlay);
    void Draw(ItemCamera camera);
    void DrawShadow(ItemCamera camera);
    // Loads Item.bmp once; false when it could not.
    bool InitTexture();
    void Clear();
    int Count() const;
    ItemDataClass* First() const { return head_->next; }
    const ArmsTexture* Texture() const { return texture_.get(); }
    // The Item.bmp cells of the three item kinds.
    static ArmsCell ItemCell(int kind);
    static constexpr int kCellCount = 3;

private:
    friend class Singleton<ItemList>;
    ItemList();

    std::unique_ptr<ItemDataClass> head_;
    std::unique_ptr<ArmsTexture> texture_;
};
