// The stems, packs and grid sizes of the character pictures.
#include "chara/CharaSheetTable.h"

#include <cstdio>

#include "chara/CharaId.h"

namespace {

// Turns a character id, trio member and event scene into the file names and packs of that
// character's pictures. The stem is settled first, and the sheet and palette names are built on
// it, so an id without a stem yields an empty name. Rows are found by position: the index is the
// character id, so a row moved or inserted shifts every later character's pictures. A large
// sheet's name and its pack are chosen by separate functions, which must agree on the same scene
// exception.
constexpr CharaSheetInfo kSheets[kCharaCount] = {
    {"tavra", "tavra", true, 108, 86, 0, 0},
    {"dolwen", "dolwen", false, 108, 86, 0, 0},
    {"pemra", "pemra", true, 108, 86, 0, 0},
    {"brame", "brame", false, 108, 86, 0, 0},
    {"glorva", "glorva", false, 108, 86, 0, 0},
    {"ostravy", "ostravy", false, 108, 86, 0, 0},
    {"orvisca", "orvisca", false, 108, 86, 0, 0},
    {"pirena", "pirena", false, 108, 86, 0, 0},
    {"lorquenta", "lorquenta", false, 108, 86, 0, 0},
    {"jastel", "jastel", false, 108, 86, 0, 0},
    {"imbral", "imbral", false, 108, 86, 0, 0},
    {"pomelt", "pomelt", true, 108, 86, 0, 0},
    {"kessa", "kessa", false, 108, 86, 0, 0},
    {"qyv", "qyv", false, 108, 86, 0, 0},
    {"wiss", "wiss", false, 108, 86, 0, 0},
    {"delvra", "delvra", false, 108, 86, 0, 0},
    {"goska", "goska", false, 108, 86, 0, 0},
    {"lisrec", "lisrec", true, 108, 86, 0, 0},
    {"brol", "brol", false, 108, 86, 0, 0},
    {"quantrel", "quantrel", false, 108, 86, 0, 0},
    {"tarnwisp", "tarnwisp", false, 108, 86, 0, 0},
    {"druvesk", "druvesk", false, 108, 86, 0, 0},
    {"fend", "fend", false, 108, 86, 0, 0},
    {"vathe", "vathe", false, 108, 86, 0, 0},
    {"corlap", "corlap", true, 108, 86, 0, 0},
    {"berolt", "berolt", true, 116, 90, 20, 0},
    {"dentra", "dentra", true, 108, 86, 0, 0},
    {"helwy", "helwy", false, 108, 86, 0, 0},
    {"oru", "oru", true, 108, 86, 0, 0},
    {"bexalm", "bexalm", true, 108, 86, 0, 0},
    {"nuvene", "nuvene", true, 108, 86, 0, 0},
    {"vandle", "vandl", false, 108, 86, 0, 0},
    {"qel", "qel", true, 108, 86, 0, 8},
    {"perdo", "perdo", false, 108, 86, 0, 0},
    {"harst", "harst", false, 108, 86, 0, 0},
    {"selquode", "selquode", true, 108, 86, 0, 0},
    {"ghelvane", "ghelvane", true, 108, 86, 0, 0},
    {"pinlow", "pinlow", false, 108, 86, 0, 0},
    {"morvesh", "morvesh", false, 108, 86, 0, 0},
    {"plim", "plim", false, 108, 86, 0, 0},
    {"gresh", "gresh", false, 108, 86, 0, 0},
    {"oskel", "oskel", false, 108, 86, 0, 0},
    {"fosky", "triskalen", false, 108, 86, 0, 0},
    {"uvo", "uvo", true, 108, 86, 0, 0},
    {"zag", "zag", false, 108, 86, 0, 0},
};

constexpr int kMeleeScene = 8;

}  // namespace

const CharaSheetInfo* FindCharaSheetInfo(int charaId)
{
    return IsValidCharaId(charaId) ? &kSheets[charaId] : nullptr;
}

// Only the trio looks at `member`: -1 and 0 have their own stems, and every other value falls to
// the third. For the rest, `member` has no effect and the row's stem is returned.
std::string CharaSheetStem(int charaId, int member)
{
    if (!IsValidCharaId(charaId)) return {};
    if (charaId == CharaName::Triskalen) {
        if (member == -1) return "fosky";
        if (member == 0) return "druma";
        return "vorn";
    }
    return kSheets[charaId].stem;
}

std::string LargeSheetName(int charaId, int member, int eventScene, bool right)
{
    std::string stem = CharaSheetStem(charaId, member);
    if (stem.empty()) return {};
    // Scene 8 turns "perdo00l.bmp" into "perdo01l.bmp"; the digits stay "00" for every other
    // character and scene.
    const bool second = charaId == CharaName::Perdo && eventScene == kMeleeScene;
    return stem + (second ? "01" : "00") + (right ? "r.bmp" : "l.bmp");
}

const char* LargeSheetPack(int charaId, int eventScene)
{
    // Tested before the table, because Perdo's row has `secondPack` false and would send the "01"
    // sheets to the first pack. An invalid id still gets a pack name, never null.
    if (charaId == CharaName::Perdo && eventScene == kMeleeScene) return kImagePack2;
    const CharaSheetInfo* info = FindCharaSheetInfo(charaId);
    return info != nullptr && info->secondPack ? kImagePack2 : kImagePack;
}

std::string SmallSheetName(int charaId, int member)
{
    std::string stem = CharaSheetStem(charaId, member);
    return stem.empty() ? stem : stem + "_cc.bmp";
}

std::string PaletteName(int charaId, int member, int palette)
{
    std::string stem = CharaSheetStem(charaId, member);
    if (stem.empty()) return stem;
    char buf[96];
    // The 0 is literal, not padding: palette 3 of "tavra" gives "tavra_color03", while 10 would
    // give "tavra_color010". No extension is added.
    std::snprintf(buf, sizeof buf, "%s0%d", (stem + "_color").c_str(), palette);
    return buf;
}

std::string PortraitName(int id)
{
    // Uses the portrait column, not the stem, so the trio shares one picture whichever member is
    // meant.
    if (IsValidCharaId(id)) return std::string(kSheets[id].portrait) + ".bmp";
    if (id == kCharaCount) return "camouflage.bmp";
    return "NoEntry.bmp";
}

// Lets a caller walk all sheet stems from 0 until null. Indices 45 and 46 are the trio's other two
// members here, whereas `PortraitName` reads 45 as the camouflage picture.
const char* SheetStemAt(int index)
{
    if (index >= 0 && index < kCharaCount) {
        return index == CharaName::Triskalen ? "fosky" : kSheets[index].stem;
    }
    if (index == kCharaCount) return "druma";
    if (index == kCharaCount + 1) return "vorn";
    return nullptr;
}
