// Character ids: the index 0..44 that orders every per-character table, with a name for each.
#pragma once
#include <cstdint>

using CharaId = uint16_t;

constexpr int kCharaCount = 45;
constexpr CharaId kNoChara = 0xFFFF;

inline bool IsValidCharaId(int id) { return id >= 0 && id < kCharaCount; }

// Named ids, for the places that single out one character.
namespace CharaName {
enum : CharaId {
    Tavra = 0, Dolwen, Pemra, Brame, Glorva, Ostravy, Orvisca, Pirena, Lorquenta, Jastel,
    Imbral = 10, Pomelt, Kessa, Qyv, Wiss, Delvra, Goska, Lisrec, Brol, Quantrel,
    Tarnwisp = 20, Druvesk, Fend, Vathe, Corlap, Berolt, Dentra, Helwy, Oru, Bexalm,
    Nuvene = 30, Vandle, Qel, Perdo, Harst, Selquode, Ghelvane, Pinlow, Morvesh, Plimet,
    Gresh = 40, Oskel, Triskalen, Uvo, Zag,
};
}  // namespace CharaName
