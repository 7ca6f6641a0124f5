// A field-by-field hash of the simulation state: bodies, behaviours, attacks, weapons, items,
// effects and the random generator. Used by the determinism check and by per-pass event hashes.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

class ArmsDataClass;
class AttackData;
class CharaActionClass;
class CharaData;
class CharaManager;
class CPUClass;
class EffectData;
class ItemDataClass;
struct ArmsRect;
struct ArmsTransform;
struct CharaParam;
struct CharaStatus;
struct TeamRecord;
struct Transform2D;

class StateHash {
public:
    // 64-bit FNV-1a over the values in the order they are given; floats by their bit pattern.
    // With a name, the value also goes to the dump (when one is set).
    template <class T>
    void Value(T v, const char* name = nullptr)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        if (dump_ != nullptr) DumpValue(name, v);
        if constexpr (std::is_same_v<T, float>) {
            Word(std::bit_cast<uint32_t>(v), 4);
        } else if constexpr (std::is_same_v<T, double>) {
            Word(std::bit_cast<uint64_t>(v), 8);
        } else if constexpr (std::is_same_v<T, bool>) {
            Word(v ? 1u : 0u, 1);
        } else {
            Word(static_cast<uint64_t>(v), sizeof(T));
        }
    }
    template <class T, size_t N>
    void Values(const T (&a)[N], const char* name = nullptr)
    {
        for (const T& v : a) Value(v, name);
    }
    // A marker between parts, so that a value moving from one part to the next is seen.
    void Tag(uint32_t tag) { Value(tag, "tag"); }

    // Every value hashed from now on also as a line "name value" (integers in decimal, floats
    // with their bit pattern), for finding the first field two machines disagree on; the hash
    // is the same with or without. nullptr stops it.
    void SetDump(std::string* out) { dump_ = out; }
    // A line of the dump alone (where the values that follow come from); not hashed.
    void Label(const std::string& text);

    // ---- One record at a time. ----
    void Status(const CharaStatus& s);
    void Param(const CharaParam& p);
    void Team(const TeamRecord& t);
    // Status (with its queued attacks and pending damage), member entry, hit ring, both input
    // histories, the weapon in hand, the computer player, the motion table's presence and the draw
    // transform.
    void Body(const CharaData& record);
    // The base behaviour's words and the fields of the melee, race and Tinkon behaviours.
    void Action(const CharaActionClass* action);
    // A computer player's own fields (the base's and the melee player's).
    void Cpu(const CPUClass& c);
    void Attack(const AttackData& a);
    void Arms(const ArmsDataClass& a);
    void Item(const ItemDataClass& i);
    void Effect(const EffectData& e);
    void Transform(const Transform2D& t);
    void Rect(const ArmsRect& r);
    void Transform(const ArmsTransform& t);

    // ---- Whole lists. ----
    // The attack list with its id counter.
    void Attacks();
    // The weapon list in chain order with its serial counter.
    void ArmsObjects();
    void Items();
    void Effects();
    void Random();
    // Every body of the table (main group and both extra groups) with its behaviour, the teams,
    // and the lists above: the whole simulation state of an event.
    void World(CharaManager& cm);

    uint64_t Get() const { return h_; }

private:
    void Word(uint64_t v, size_t bytes)
    {
        for (size_t i = 0; i < bytes; ++i) {
            h_ ^= static_cast<uint8_t>(v >> (8 * i));
            h_ *= 0x100000001B3ull;
        }
    }
    template <class T>
    void DumpValue(const char* name, T v)
    {
        if constexpr (std::is_same_v<T, float>) {
            DumpLine(name, std::to_string(v) + " #" + std::to_string(std::bit_cast<uint32_t>(v)));
        } else if constexpr (std::is_same_v<T, double>) {
            DumpLine(name, std::to_string(v) + " #" + std::to_string(std::bit_cast<uint64_t>(v)));
        } else if constexpr (std::is_enum_v<T>) {
            DumpLine(name, std::to_string(static_cast<long long>(v)));
        } else if constexpr (std::is_same_v<T, bool>) {
            DumpLine(name, v ? "1" : "0");
        } else {
            DumpLine(name, std::to_string(v));
        }
    }
    void DumpLine(const char* name, const std::string& value);

    uint64_t h_ = 0xCBF29CE484222325ull;
    std::string* dump_ = nullptr;
};
