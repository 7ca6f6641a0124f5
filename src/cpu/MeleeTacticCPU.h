// The melee computer players of the 45 characters: the common melee player with each character's
// tactics in its hooks. Most tactics share one shape (hands, depth band, defence, a range, one draw)
// and are rows of a table per hook; the rest are the characters' own code.
#pragma once
#include <cstdint>

#include "chara/CharaId.h"
#include "cpu/GrappleCPUClass.h"

// The melee player of a character: the hooks answer from the character's rows.
class MeleeTacticCPU : public GrappleCPUClass {
public:
    uint32_t Tactic11(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Tactic12(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Tactic13(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Tactic14(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Tactic15(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Tactic16(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Tactic17(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Tactic18(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Tactic19(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Tactic20(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t UseWeapon(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Attack(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t AirAttack(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Struggle(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t PickUpWeapon(int32_t* requestedState, const CharaData& own, const CharaData* records) override;

    CharaId Character() const { return chara_; }

    // The hooks a character may give its own tactic.
    enum Hook : int {
        kT11, kT12, kT13, kT14, kT15, kT16, kT17, kT18, kT19, kT20,
        kUseWeapon, kAttack, kAirAttack, kStruggle, kPickUpWeapon, kHookCount,
    };
    // Whether the character has its own tactic in a hook.
    static bool HasTactic(CharaId id, Hook hook);

    // The common slots, for the tactics that change them only a little.
    uint32_t BaseUseWeapon(int32_t* r, const CharaData& own, const CharaData* records) { return GrappleCPUClass::UseWeapon(r, own, records); }
    uint32_t BaseAttack(int32_t* r, const CharaData& own, const CharaData* records) { return GrappleCPUClass::Attack(r, own, records); }
    uint32_t BaseAirAttack(int32_t* r, const CharaData& own, const CharaData* records) { return GrappleCPUClass::AirAttack(r, own, records); }
    uint32_t BaseStruggle(int32_t* r, const CharaData& own, const CharaData* records) { return GrappleCPUClass::Struggle(r, own, records); }
    uint32_t BasePickUpWeapon(int32_t* r, const CharaData& own, const CharaData* records) { return GrappleCPUClass::PickUpWeapon(r, own, records); }
    // The own status and the target's (the own one when there is no target).
    StatusPair Pair(const CharaData& own, const CharaData* records) const { return Statuses(own, records); }

protected:
    explicit MeleeTacticCPU(CharaId id) : chara_(id) {}

private:
    uint32_t Run(Hook hook, int32_t* requestedState, const CharaData& own, const CharaData* records, bool& has);
    CharaId chara_;
};

// Berolt's player also counts the frames since it last struck.
class BeroltCPU : public MeleeTacticCPU {
public:
    BeroltCPU() : MeleeTacticCPU(CharaName::Berolt) {}
    bool Update(const CharaData& own, const CharaData* records) override;
    int16_t cooldown = 0;  // frames since the body was last in a striking state
};

// The named players of the roster; Berolt's above.
template <CharaId Id>
class CharaTacticCPU : public MeleeTacticCPU {
public:
    CharaTacticCPU() : MeleeTacticCPU(Id) {}
};
using TavraCPU = CharaTacticCPU<CharaName::Tavra>;
using DolwenCPU = CharaTacticCPU<CharaName::Dolwen>;
using PemraCPU = CharaTacticCPU<CharaName::Pemra>;
using BrameCPU = CharaTacticCPU<CharaName::Brame>;
using GlorvaCPU = CharaTacticCPU<CharaName::Glorva>;
using OstravyCPU = CharaTacticCPU<CharaName::Ostravy>;
using OrviscaCPU = CharaTacticCPU<CharaName::Orvisca>;
using PirenaCPU = CharaTacticCPU<CharaName::Pirena>;
using LorquentaCPU = CharaTacticCPU<CharaName::Lorquenta>;
using JastelCPU = CharaTacticCPU<CharaName::Jastel>;
using ImbralCPU = CharaTacticCPU<CharaName::Imbral>;
using PomeltCPU = CharaTacticCPU<CharaName::Pomelt>;
using KessaCPU = CharaTacticCPU<CharaName::Kessa>;
using QyvCPU = CharaTacticCPU<CharaName::Qyv>;
using WissCPU = CharaTacticCPU<CharaName::Wiss>;
using DelvraCPU = CharaTacticCPU<CharaName::Delvra>;
using GoskaCPU = CharaTacticCPU<CharaName::Goska>;
using LisrecCPU = CharaTacticCPU<CharaName::Lisrec>;
using BrolCPU = CharaTacticCPU<CharaName::Brol>;
using QuantrelCPU = CharaTacticCPU<CharaName::Quantrel>;
using TarnwispCPU = CharaTacticCPU<CharaName::Tarnwisp>;
using DruveskCPU = CharaTacticCPU<CharaName::Druvesk>;
using FendCPU = CharaTacticCPU<CharaName::Fend>;
using VatheCPU = CharaTacticCPU<CharaName::Vathe>;
using CorlapCPU = CharaTacticCPU<CharaName::Corlap>;
using DentraCPU = CharaTacticCPU<CharaName::Dentra>;
using HelwyCPU = CharaTacticCPU<CharaName::Helwy>;
using OruCPU = CharaTacticCPU<CharaName::Oru>;
using BexalmCPU = CharaTacticCPU<CharaName::Bexalm>;
using NuveneCPU = CharaTacticCPU<CharaName::Nuvene>;
using VandleCPU = CharaTacticCPU<CharaName::Vandle>;
using QelCPU = CharaTacticCPU<CharaName::Qel>;
using PerdoCPU = CharaTacticCPU<CharaName::Perdo>;
using HarstCPU = CharaTacticCPU<CharaName::Harst>;
using SelquodeCPU = CharaTacticCPU<CharaName::Selquode>;
using GhelvaneCPU = CharaTacticCPU<CharaName::Ghelvane>;
using PinlowCPU = CharaTacticCPU<CharaName::Pinlow>;
using MorveshCPU = CharaTacticCPU<CharaName::Morvesh>;
using PlimetCPU = CharaTacticCPU<CharaName::Plimet>;
using GreshCPU = CharaTacticCPU<CharaName::Gresh>;
using OskelCPU = CharaTacticCPU<CharaName::Oskel>;
using TriskalenCPU = CharaTacticCPU<CharaName::Triskalen>;
using UvoCPU = CharaTacticCPU<CharaName::Uvo>;
using ZagCPU = CharaTacticCPU<CharaName::Zag>;

// The melee player of a character id (0..44; others give null).
GrappleCPUClass* NewMeleeTacticCPU(int charaId);
