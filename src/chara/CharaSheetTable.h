// Where each character's pictures live: file stems, packs, cell sizes and sheet sizes.
#pragma once
#include <cstdint>
#include <string>

struct CharaSheetInfo {
    const char* stem;       // sheets and palettes
    const char* portrait;   // portrait picture
    bool secondPack;        // large sheets in data\image01.npf instead of data\image.npf
    int cellWidth;          // grid pitch of the large sheets
    int cellHeight;
    int extraWidth;         // added to the 1024 x 1024 texture of the large sheets
    int extraHeight;
};

constexpr int kLargeSheetSize = 1024;
constexpr int kSmallSheetWidth = 128;
constexpr int kSmallSheetHeight = 512;
constexpr int kPortraitWidth = 640;
constexpr int kPortraitHeight = 480;
constexpr int kPortraitWindowHeight = 408;  // the team select's window of the portrait

// Null for ids outside 0..44.
const CharaSheetInfo* FindCharaSheetInfo(int charaId);

// The stem of a body's sheets and palettes: the trio has one per member (-1 the leader).
// Empty for ids outside 0..44.
std::string CharaSheetStem(int charaId, int member);

// Large sheet member names ("tavra00l.bmp") and their pack; the melee of Perdo uses its
// second pair of sheets. eventScene is the scene id of the event (8 melee), 0 outside events.
std::string LargeSheetName(int charaId, int member, int eventScene, bool right);
const char* LargeSheetPack(int charaId, int eventScene);

// "<stem>_cc.bmp"; "<stem>_color0<n>".
std::string SmallSheetName(int charaId, int member);
std::string PaletteName(int charaId, int member, int palette);

// "<portrait>.bmp"; id 45 the camouflage picture, any other id the empty portrait.
std::string PortraitName(int id);

// The stems of every sheet the game may ask for: 44 characters and the three trio members.
constexpr int kSheetStemCount = 47;
const char* SheetStemAt(int index);

constexpr const char* kImagePack = "data\\image.npf";
constexpr const char* kImagePack2 = "data\\image01.npf";
constexpr const char* kColourPack = "data\\color.npf";
constexpr const char* kPortraitPack = "data\\cgraphic.npf";
