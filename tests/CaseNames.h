// Names for the cases of table tests, so that a failing row reads by what it tests.
#pragma once
#include <iterator>
#include <string>

// A character's name (the id itself outside 0..44): "Tavra", "Dolwen", ...
inline std::string CharaCaseName(int id)
{
    static const char* const kNames[] = {
        "Tavra",    "Dolwen",   "Pemra",   "Brame",  "Glorva", "Ostravy",   "Orvisca", "Pirena",   "Lorquenta",
        "Jastel",   "Imbral",   "Pomelt",  "Kessa",  "Qyv",    "Wiss",      "Delvra",  "Goska",    "Lisrec",
        "Brol",     "Quantrel", "Tarnwisp", "Druvesk", "Fend", "Vathe",     "Corlap",  "Berolt",   "Dentra",
        "Helwy",    "Oru",      "Bexalm",  "Nuvene", "Vandle", "Qel",       "Perdo",   "Harst",    "Selquode",
        "Ghelvane", "Pinlow",   "Morvesh", "Plimet", "Gresh",  "Oskel",     "Triskalen", "Uvo",    "Zag",
    };
    static_assert(std::size(kNames) == 45);
    if (id >= 0 && id < static_cast<int>(std::size(kNames))) return kNames[id];
    return "chara" + std::to_string(id);
}
