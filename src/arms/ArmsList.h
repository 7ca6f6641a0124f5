// The weapon list: owns every loose object of an event, runs their passes, and makes the pick-up weapons.
#pragma once
#include <cstdint>
#include <memory>

#include "arms/ArmsDataClass.h"
#include "platform/Singleton.h"

class ArmsList : public Singleton<ArmsList> {
public:
    // Weapon kinds the factory makes.
    enum Kind : uint16_t {
        kSword = 0,
        kBroom = 1,
        kKnife = 2,
        kBall = 3,
        kStud = 4,
        kDoll = 5,
        kWand = 6,
        kDrink = 7,
        kRedWand = 18,
        kRedWand2 = 19,
        kIceBlock = 20,
    };
    static constexpr int kCellCount = 21;

    // Appends at the end of the chain with the list's texture; the list owns it. Null is ignored.
    void Add(std::unique_ptr<ArmsDataClass> object);
    void Add(ArmsDataClass* object) { Add(std::unique_ptr<ArmsDataClass>(object)); }
    int Count() const;

    void Draw(ArmsCamera camera);
    void DrawFront(ArmsCamera camera);
    void DrawShadow(ArmsCamera camera);

    // The last object in the chain lying within reach of the point; it leaves the chain.
    std::unique_ptr<ArmsDataClass> PickUp(float px, float py, float pz, bool force);
    // n <= 1 gives the first object, else the n-th counting from 1; null when the chain is shorter.
    ArmsDataClass* GetAt(int n) const;
    ArmsDataClass* FindById(int32_t serial) const;
    // x and z inclusive, y exclusive; `skip` matches are passed over.
    ArmsDataClass* FindInRect(const ArmsRect& rect, float zNear, float zFar, uint8_t pickableState,
                              int skip) const;
    // First and next object of the chain, for searches by kind.
    ArmsDataClass* First() const { return head_->next; }

    void Update();
    void CheckOwnHit();
    void CheckAttacked();

    // The factory: null for a kind or a given variant outside the table.
    std::unique_ptr<ArmsDataClass> Create(uint16_t kind, uint8_t useGivenVariant, int16_t variant);
    // The weapon a member carries from one event to the next, made from what a set-up message
    // tells of it: its kind, its variant and its sync value; held, not pickable, not yet stamped
    // (serial 0: the body that takes it stamps it) and taking no serial. Null for a kind or a
    // variant outside the table.
    std::unique_ptr<ArmsDataClass> MakeCarried(uint16_t kind, int16_t variant, uint16_t sync);
    // Wraps the weapon in an ice block; an ice block comes back unchanged.
    std::unique_ptr<ArmsDataClass> Freeze(std::unique_ptr<ArmsDataClass> weapon);
    // The one state value of a held weapon carried by the network set-up message.
    static void GetSyncValue(const ArmsDataClass* weapon, uint16_t& out);
    static void SetSyncValue(ArmsDataClass* weapon, uint16_t value);
    // Whether a held-weapon entry from a peer names a kind and variant the factory makes.
    static bool IsValidWeapon(uint16_t kind, int16_t variant);

    // Loads Item.bmp once (false when it could not) and resets the serial counter.
    bool InitTexture();
    void Clear();

    const ArmsTexture* Texture() const { return texture_.get(); }
    // The Item.bmp cells of the weapons (cells never set have zero size).
    static ArmsCell WeaponCell(int index);
    // The serial counter: the value to stamp, after which it counts on.
    uint16_t TakeSerial() { return counter_++; }
    uint16_t Counter() const { return counter_; }

    // Tests: forget the loaded picture.
    void ReleaseTextureForTest() { texture_.reset(); }

private:
    friend class Singleton<ArmsList>;
    ArmsList();
    ArmsDataClass* Last() const { return tail_; }
    // A node leaves its chain (ArmsDataClass::Unlink): when it was the last one, the one before it is.
    friend class ArmsDataClass;
    void Leaving(const ArmsDataClass* node, ArmsDataClass* before)
    {
        if (node == tail_) tail_ = before != nullptr ? before : head_.get();
    }

    std::unique_ptr<ArmsDataClass> head_;
    ArmsDataClass* tail_ = nullptr;  // the chain's last node (the sentinel when it is empty)
    std::unique_ptr<ArmsTexture> texture_;
    uint16_t counter_ = 0;
};
