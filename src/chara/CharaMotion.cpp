// The motion tables: frames, hurt boxes and held-weapon points of every motion.
#include "chara/CharaMotion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "chara/CharaCells.h"
#include "chara/CharaData.h"
#include "chara/CharaId.h"
#include "platform/ErrorReport.h"

namespace {

// Fills a body's motion table with frames that carry a cell, a duration, a hurt box and a
// held-weapon point. InitCommonMotion leads: it makes sure a table exists, empties it, parses the
// shared text rows through Build, then has InitCharaMotion add the character's own motions, from
// text where a row exists and otherwise as a plain walk through cells. InitCharaMotion also edits
// the cell rectangles of the record's sheets, so those must be loaded beforehand for the edits to
// land. CheckMotionTable finally reads the finished table back for mistakes.
constexpr uint16_t kHold = 1000;

// A motion written as text: frames "cell:duration" ("h" holds), boxes "l,t,r,b" (one for
// all frames or one per frame, split by '/'), weapon points "x,y,angle" per frame with a
// trailing "b" when the weapon is drawn behind, or empty for none.
struct MotionText {
    // Used directly as the index into the motion table, so it has to stay below kMotionCount.
    int motion;
    const char* frames;
    // Index, from 0, of the frame where the repeating part begins. Motion 41 has 2, so its
    // repeating part is the third frame alone, "68:h", and the two frames before it are a lead-in.
    int loop;
    const char* boxes;
    const char* weapons;
};

// The rows are placed by their motion number, not by their position. The numbers 0 to 43 must all
// be present: a missing one leaves an empty entry, which CheckMotionTable reports.
constexpr MotionText kCommon[] = {
    {0, "0:h", 0, "-16,-65,18,0", "-16,-35,-70"},
    {1, "6:12 7:9 8:12 7:9", 0, "-16,-65,18,0", "-16,-34,-70/-16,-35,-70/-16,-34,-70/-16,-35,-70"},
    {2, "24:6 25:9 26:6 27:6 28:9 29:6", 0, "-16,-65,18,0",
     "-13,-30,-40/-16,-32,-60/-11,-29,-20/7,-25,0b/12,-28,20b/4,-26,-10b"},
    {3, "1:h", 0, "-16,-50,18,0", "-17,-23,-70"},
    {4, "2:h", 0, "-16,-65,18,-16", "-15,-37,-70"},
    {5, "3:h", 0, "-16,-35,18,0", "-19,-12,-30"},
    {6, "12:3 13:3 14:h", 0, "-16,-65,18,0", ""},
    {7, "15:3 16:3 17:h", 0, "-16,-65,18,0", "-8,-31,20/-11,-37,120b/-23,-24,190b"},
    {8, "18:3 19:3 20:h", 0, "-2,-65,32,0", ""},
    {9, "21:2 22:3 23:h", 0, "-16,-65,18,0/-2,-65,32,0/-2,-65,32,0", ""},
    {10, "9:8 10:3 11:h", 0, "-32,-65,2,0/-16,-65,18,0/-16,-65,18,0", ""},
    {11, "12:3 13:3 14:9 2:h", 0, "-16,-65,18,-16", ""},
    {12, "18:3 19:3 20:8 2:h", 0, "-2,-65,32,-16/-2,-65,32,-16/-2,-65,32,-16/-16,-65,18,-16", ""},
    {13, "5:h", 0, "-16,-65,18,-20", ""},
    {14, "33:h", 0, "-16,-65,18,0", "-11,-36,-110"},
    {15, "39:h", 0, "-16,-65,18,0", "-17,-31,-40"},
    {16, "47:h", 0, "-16,-65,18,0", ""},
    {17, "34:h", 0, "-16,-65,18,-16", ""},
    {18, "40:h", 0, "-16,-65,18,-16", ""},
    {19, "35:h 34:h", 0, "-27,-20,27,0", ""},
    {20, "41:h 40:h", 0, "-27,-20,27,0", ""},
    {21, "3:3 1:h", 0, "-27,-20,27,0", ""},
    {22, "3:3 1:h", 0, "-16,-50,18,0", "-19,-8,-10/-17,-23,-40"},
    {23, "36:h", 0, "-16,-65,18,0", "0,-70,0"},
    {24, "53:12 52:9 51:12 52:9", 0, "-16,-65,18,0", "0,-69,0/0,-70,0/0,-71,0/0,-70,0"},
    {25, "48:9 49:6 50:9 49:6", 0, "-16,-65,18,0", "0,-72,0/0,-70,0/0,-72,0/0,-70,0"},
    {26, "48:h", 0, "-16,-65,18,-16", "0,-70,0"},
    {27, "37:4 38:h", 0, "-16,-65,18,0", "0,-66,0/0,-62,0"},
    {28, "43:4 44:h", 0, "-16,-65,18,-16", "0,-66,0/0,-62,0"},
    {29, "30:4 31:4 32:h", 0, "-16,-65,18,0", "-11,-67,-120b/-30,-50,-70/-30,-30,-35"},
    {30, "30:4 31:4 32:h", 0, "-16,-65,18,-16", "-11,-67,-120b/-30,-50,-70/-30,-30,-35"},
    {31, "30:4 37:4 38:h", 0, "-16,-65,18,0", "-11,-67,-120b/-29,-38,-70/-29,-38,-70"},
    {32, "30:4 43:4 44:h", 0, "-16,-65,18,-16", "-11,-67,-120b/-29,-38,-70/-29,-38,-70"},
    {33, "3:2 36:h", 0, "-16,-65,18,0", ""},
    {34, "30:3 31:h", 0, "-16,-65,18,0", "-11,-67,-120b/-30,-50,-70"},
    {35, "37:4 32:h", 0, "-16,-65,18,0", "-12,-57,0/-21,-38,0"},
    {36, "43:4 32:h", 0, "-16,-65,18,-16", "-12,-57,0/-21,-38,0"},
    {37, "1:2 3:5 44:h", 0, "-16,-65,18,-16", ""},
    {38, "26:3 22:6 23:h", 0, "-16,-65,18,-16", ""},
    {39, "3:2 30:2 31:2 32:4 44:h", 0, "-16,-65,18,-16",
     "-19,-12,-30/-11,-67,-120b/-30,-50,-70/-30,-30,-35/-4,-23,225"},
    {40, "3:2 30:4 43:4 44:h", 0, "-16,-65,18,-16", "-19,-12,-30/-11,-67,-120b/-29,-38,-70/-29,-38,-70"},
    {41, "1:5 2:3 68:h", 2, "-16,-50,18,0/-16,-65,18,-16/-16,-65,18,0", "-17,-23,-70/-15,-37,-70/-15,-37,-70"},
    {42, "67:9 66:9", 0, "-16,-50,18,0", "-28,-58,-188/-25,-61,-196"},
    {43, "69:8 70:8 71:8 70:8", 0, "-16,-50,18,0", "-25,-59,-196/-28,-56,-188/-25,-59,-196/-28,-56,-188"},
};

// Each character's run of own motions from 44: frame counts, with loop frames.
struct OwnMotion {
    // Used only where kOwnTexts has no row for the motion. A row there brings its own frame list
    // and loop, so when both exist their counts should be kept in step by hand.
    int frames;
    int loop;
};
// Position k in the list is motion 44 + k, so inserting an entry in the middle renumbers the
// motions after it, and the rows of kOwnTexts that name them no longer fit.
struct OwnRun {
    std::vector<OwnMotion> motions;
};

// Gives the run for an id, or an empty run for an id that is not valid, so callers can take the
// size without checking first. The reference stays good for the whole program because both results
// are statics, built on the first call.
const OwnRun& RunOf(int charaId)
{
    // The row position is the character id, so the order of the rows must follow the ids and a
    // character without own motions still needs its empty row, as Triskalen has.
    static const std::vector<OwnRun> runs = {
        {{{3, 0}, {1, 0}}},                                                   // Tavra
        {{{2, 0}, {3, 0}, {5, 0}}},                                           // Dolwen
        {{{3, 0}, {6, 0}, {5, 0}, {4, 0}}},                                   // Pemra
        {{{2, 0}, {2, 0}, {4, 1}, {5, 0}}},                                   // Brame
        {{{7, 0}, {9, 0}, {5, 0}, {1, 0}}},                                   // Glorva
        {{{17, 0}}},                                                          // Ostravy
        {{{5, 0}, {4, 0}, {6, 2}}},                                           // Orvisca
        {{{4, 0}, {5, 0}, {2, 0}, {4, 0}, {5, 0}, {9, 0}, {2, 0}}},           // Pirena
        {{{2, 1}, {7, 0}}},                                                   // Lorquenta
        {{{3, 0}}},                                                           // Jastel
        {{{9, 0}, {8, 0}}},                                                   // Imbral
        {{{5, 0}, {2, 0}, {3, 0}}},                                           // Pomelt
        {{{4, 0}, {1, 0}, {5, 0}, {3, 0}}},                                   // Kessa
        {{{1, 0}}},                                                           // Qyv
        {{{2, 0}}},                                                           // Wiss
        {{{6, 0}, {9, 6}, {2, 0}, {8, 0}, {9, 6}, {7, 4}, {3, 0}}},           // Delvra
        {{{7, 0}, {4, 0}}},                                                   // Goska
        {{{2, 0}, {5, 0}, {6, 0}}},                                           // Lisrec
        {{{3, 0}, {4, 0}, {1, 0}, {2, 0}, {6, 0}, {5, 0}, {4, 0}, {4, 0}}},   // Brol
        {{{7, 0}, {3, 0}, {7, 0}}},                                           // Quantrel
        {{{3, 0}, {4, 2}, {12, 0}}},                                          // Tarnwisp
        {{{2, 0}, {4, 0}, {8, 0}}},                                           // Druvesk
        {{{8, 0}, {4, 0}}},                                                   // Fend
        {{{8, 0}, {8, 0}}},                                                   // Vathe
        {{{6, 2}, {3, 0}, {3, 0}, {3, 0}, {3, 0}}},                           // Corlap
        {{{6, 3}, {2, 0}, {3, 0}, {2, 0}, {2, 0}, {1, 0}, {3, 0}, {2, 0}, {6, 3}, {2, 0}}},  // Berolt
        {{{5, 0}, {7, 0}}},                                                   // Dentra
        {{{6, 0}, {2, 0}, {5, 0}, {7, 5}}},                                   // Helwy
        {{{10, 0}, {6, 0}}},                                                  // Oru
        {{{10, 0}, {10, 0}}},                                                 // Bexalm
        {{{9, 0}, {7, 0}, {6, 0}}},                                           // Nuvene
        {{{1, 0}, {1, 0}, {3, 0}, {3, 0}}},                                   // Vandle
        {{{5, 0}, {4, 0}, {5, 0}, {8, 2}, {4, 0}}},                           // Qel
        {{{6, 0}, {6, 0}, {18, 0}, {9, 0}}},                                  // Perdo
        {{{5, 0}, {18, 0}}},                                                  // Harst
        {{{3, 0}, {3, 0}, {1, 0}, {1, 0}, {4, 0}, {7, 0}}},                   // Selquode
        {{{6, 0}, {5, 0}, {6, 0}, {5, 0}}},                                   // Ghelvane
        {{{16, 0}}},                                                          // Pinlow
        {{{8, 0}}},                                                           // Morvesh
        {{{7, 0}, {4, 0}}},                                                   // Plimet
        {{{3, 0}, {3, 0}, {5, 2}, {1, 0}, {4, 0}, {5, 0}}},                   // Gresh
        {{{7, 0}, {9, 0}}},                                                   // Oskel
        {{}},                                                                 // Triskalen
        {{{2, 0}, {7, 0}, {2, 0}}},                                           // Uvo
        {{{5, 0}, {4, 0}}},                                                   // Zag
    };
    static const OwnRun none;
    return IsValidCharaId(charaId) ? runs[charaId] : none;
}

// The character motions the tables give in full.
struct OwnText {
    int charaId;
    MotionText text;
};

// Own motions written out in full. A row takes effect only if the character's run in RunOf is long
// enough to reach its motion number: Berolt's 52 is used because that run has ten entries, 44 to
// 53.
constexpr OwnText kOwnTexts[] = {
    {CharaName::Tavra, {44, "54:7 55:7 56:h", 0, "-16,-65,18,-16", ""}},
    {CharaName::Dolwen,
     {46, "54:6 55:6 56:6 57:6 58:h", 0, "-16,-50,18,0", "-9,-73,90/0,-75,90/15,-77,90b/3,-73,90b/-9,-73,90b"}},
    {CharaName::Glorva, {44, "72:4 75:4 78:4 81:4 84:4 87:12 90:h", 0, "-6,-65,28,0", ""}},
    {CharaName::Pirena,
     {47, "58:3 59:3 93:3 94:h", 0, "-16,-65,18,0", "-16,-35,70/-16,-35,70/-16,-35,70/-31,-47,-10"}},
    {CharaName::Delvra, {45, "60:3 61:3 62:3 63:3 64:3 65:3 96:6 97:6 98:6", 6, "-16,-65,18,0", ""}},
    {CharaName::Berolt,
     {52, "76:3 79:6 82:12 85:3 88:3 91:3", 3,
      "-16,-50,18,0/-27,-65,7,0/-27,-65,7,0/-5,-65,29,0/-5,-65,29,0/-5,-65,29,0", ""}},
    {CharaName::Qel, {48, "100:10 101:3 102:8 103:h", 0, "-16,-65,18,0", ""}},
    // Quantrel's hop (44) and lunge (46) show cells 54 to 59, which turn its companion's poses;
    // cells 60 to 62 stay free for the companion's row at y 880.
    {CharaName::Quantrel, {44, "54:4 55:4 56:4 57:6 58:8 59:10 57:h", 0, "-16,-65,18,0", "-16,-35,-70/-16,-35,-70/-16,-35,-70/-16,-35,-70/-16,-35,-70/-16,-35,-70/-16,-35,-70"}},
    {CharaName::Quantrel, {45, "63:6 64:6 65:h", 0, "-16,-65,18,0", "-16,-35,-70/-16,-35,-70/-16,-35,-70"}},
    {CharaName::Quantrel, {46, "54:3 55:3 56:4 57:4 58:6 59:8 57:h", 0, "-16,-65,18,0", "-16,-35,-70/-16,-35,-70/-16,-35,-70/-16,-35,-70/-16,-35,-70/-16,-35,-70/-16,-35,-70"}},
};

// Cuts a text at a separator and drops empty parts, so an empty text gives an empty list and
// doubled separators count as one. A frame therefore can't be skipped by leaving its place blank
// between two slashes: the later entries would move up by one frame.
std::vector<std::string> Split(const char* text, char sep)
{
    std::vector<std::string> parts;
    std::string cur;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == sep) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Reads a comma list of whole numbers. Text that is not a number becomes 0 rather than an error,
// so callers test only how many values came back.
std::vector<int> Numbers(const std::string& text)
{
    std::vector<int> v;
    for (const std::string& s : Split(text.c_str(), ',')) v.push_back(std::atoi(s.c_str()));
    return v;
}

void SetBox(MotionFrame& f, const std::vector<int>& b)
{
    // A list that does not hold exactly four numbers is ignored, and the frame keeps the box it
    // had.
    if (b.size() != 4) return;
    f.boxLeft = b[0], f.boxTop = b[1], f.boxRight = b[2], f.boxBottom = b[3];
}

// Builds one motion from its text, in the order the builders use: frames, weapon data,
// the motion's box on every frame, then each frame's own box.
void Build(MotionEntry& entry, const MotionText& t)
{
    // Clearing first lets a motion be built over an earlier one without its old frames staying in
    // front of the new ones.
    entry.Clear();
    entry.loopFrame = static_cast<int16_t>(t.loop);
    for (const std::string& token : Split(t.frames, ' ')) {
        MotionFrame f;
        // Each token needs its colon. Without one, find gives npos, npos + 1 wraps to 0, and the
        // whole token would be read both as the cell and as the duration.
        size_t colon = token.find(':');
        f.textureSet = 0;
        f.cell = static_cast<int16_t>(std::atoi(token.substr(0, colon).c_str()));
        std::string d = token.substr(colon + 1);
        // A hold is an ordinary, long duration and not a separate flag: "1:5 2:3 68:h" gives 5, 3
        // and 1000. CheckMotionTable adds it up like any other.
        f.duration = d == "h" ? kHold : static_cast<uint16_t>(std::atoi(d.c_str()));
        entry.frames.push_back(f);
    }
    std::vector<std::string> weapons = Split(t.weapons, '/');
    // Weapon points go to frames by position. Extra points are dropped, and frames past the end of
    // the list keep the values a new MotionFrame starts with.
    for (size_t i = 0; i < weapons.size() && i < entry.frames.size(); ++i) {
        std::string w = weapons[i];
        MotionFrame& f = entry.frames[i];
        // The trailing letter is taken off before the numbers are read. In motion 2 the fourth
        // entry, "7,-25,0b", sets weaponBehind to 1 and then gives the hand point 7, -25 and the
        // angle 0.
        f.weaponBehind = !w.empty() && w.back() == 'b' ? 1 : 0;
        if (f.weaponBehind) w.pop_back();
        std::vector<int> v = Numbers(w);
        if (v.size() == 3) {
            f.handX = static_cast<int16_t>(v[0]);
            f.handY = static_cast<int16_t>(v[1]);
            f.weaponAngle = static_cast<float>(v[2]);
        }
    }
    std::vector<std::string> boxes = Split(t.boxes, '/');
    if (!boxes.empty()) {
        // The first box goes on every frame before the single boxes are laid over it, so a list
        // shorter than the frames leaves the rest with the first box. Motion 9 lists three: frame
        // 0 keeps -16 to 18, while frames 1 and 2 change to -2 to 32.
        for (MotionFrame& f : entry.frames) SetBox(f, Numbers(boxes[0]));
        if (boxes.size() > 1)
            for (size_t i = 0; i < boxes.size() && i < entry.frames.size(); ++i) SetBox(entry.frames[i], Numbers(boxes[i]));
    }
}

// Own motions without a full table entry: a walk through the character's cells past the
// common ones, with the standing box and hold point, so that a placeholder sheet shows them.
void BuildPlain(MotionEntry& entry, int frames, int loop, int& nextCell)
{
    // The caller's nextCell is carried from one plain motion to the next, so motions built one
    // after another show successive cells instead of all starting at the same one.
    entry.Clear();
    entry.loopFrame = static_cast<int16_t>(loop);
    for (int i = 0; i < frames; ++i) {
        MotionFrame f;
        f.cell = static_cast<int16_t>(nextCell);
        // After the last grid cell the walk returns to 54, the first cell past the common ones, so
        // it never leaves the grid, whose cells CellDefined accepts for any character.
        nextCell = nextCell >= kGridCells - 1 ? 54 : nextCell + 1;
        f.duration = 6;
        f.boxLeft = -16, f.boxTop = -65, f.boxRight = 18, f.boxBottom = 0;
        f.handX = -16, f.handY = -35, f.weaponAngle = -70.0f;
        entry.frames.push_back(f);
    }
}

// Whether a cell exists on the character's sheets once its cell changes are made.
bool CellDefined(int charaId, int cell)
{
    // Grid cells need no further test. Only a cell between the grid's end and the large sheet's
    // end depends on the character.
    if (cell >= 0 && cell < kGridCells) return true;
    if (cell < 0 || cell >= kLargeSheetCells) return false;
    CellRect cells[kLargeSheetCells];
    // The changes are tried on a local array, so the answer does not depend on whether the body's
    // sheets are loaded.
    ApplyCellChanges(charaId, cells, kLargeSheetCells);
    return cells[cell].w > 0.0f && cells[cell].h > 0.0f;
}

}  // namespace

// Follows RunOf, so an id that is not valid gives 0, as does Triskalen.
int CharaMotionCount(int charaId) { return static_cast<int>(RunOf(charaId).motions.size()); }

bool CreateMotionTable(CharaData& record, int count)
{
    // A table already in the record is kept as it is, and a count other than kMotionCount makes
    // nothing. False therefore does not mean that the record lacks a table.
    if (record.motionTable != nullptr || count != kMotionCount) return false;
    record.motionTable = std::make_unique<MotionTable>();
    return true;
}

void InitCommonMotion(CharaData& record, int charaId, int group)
{
    // The result can be ignored: whether the table was just made or was there before, the record
    // holds one afterwards, which the next line needs.
    CreateMotionTable(record, kMotionCount);
    MotionTable& table = *record.motionTable;
    // All entries are emptied, not just those about to be built. Otherwise a character with a
    // short run would keep the later own motions of the one that used the record before.
    for (MotionEntry& e : table) e.Clear();  // frames of an earlier event are freed here
    for (const MotionText& t : kCommon) Build(table[t.motion], t);
    // Has to come after the common motions, because the character's exceptions can change them:
    // for Oskel it edits the last frame of motion 41, which must exist by then.
    InitCharaMotion(table, record, charaId, group);

    const std::string problems = CheckMotionTable(table, charaId);
    if (!problems.empty()) {
        // The flag is shared by all bodies and characters, so only the first bad table in a run of
        // the program is shown. The problem text itself is not passed on, and the table stays in
        // use either way.
        static bool reported = false;
        if (!reported) ErrorReport::Show(u"モーションデータ異常。", "InitCharaMotion", charaId);
        reported = true;
    }
}

void InitCharaMotion(MotionTable& table, CharaData& record, int charaId, int /*group*/)
{
    // Leaving here also skips the cell changes on the sheets at the end, so such a body keeps its
    // common motions and the rectangles its sheets already have.
    if (!IsValidCharaId(charaId) || charaId == CharaName::Triskalen) return;
    const OwnRun& run = RunOf(charaId);
    // Only plain motions advance this counter. Tavra's 44 comes from text with cells 54 to 56, so
    // the plain motion 45 still starts at cell 54.
    int nextCell = 54;
    // The bound keeps the table's last entry free. With 55 entries, k stops at 9, which is motion
    // 53, and a longer run would be cut there.
    for (size_t k = 0; k < run.motions.size() && kCommonMotionCount + k < kMotionCount - 1; ++k) {
        const int motion = kCommonMotionCount + static_cast<int>(k);
        const MotionText* full = nullptr;
        // The search runs through to the end, so if two rows named the same character and motion,
        // the later one would win.
        for (const OwnText& o : kOwnTexts)
            if (o.charaId == charaId && o.text.motion == motion) full = &o.text;
        if (full != nullptr)
            Build(table[motion], *full);
        else
            BuildPlain(table[motion], run.motions[k].frames, run.motions[k].loop, nextCell);
    }

    // Frames the table gives beyond cells and boxes.
    switch (charaId) {
    case CharaName::Glorva:
        for (MotionFrame& f : table[44].frames) f.spriteOffsetX = -54.0f;
        break;
    case CharaName::Pirena:
        for (int i = 0; i < 3; ++i) table[47].frames[i].weaponHidden = 1;
        table[47].frames[3].weaponFlipped = 1;
        break;
    case CharaName::Berolt:
        // Only the lead-in is shifted. Motion 52 loops from frame 3, so its repeating frames keep
        // the offset they were built with.
        for (int i = 0; i < 3; ++i) table[52].frames[i].spriteOffsetX = 58.0f;
        break;
    case CharaName::Qel:
        // Frames 0 and 1 are moved by -54 and frames 2 and 3 by 54.
        for (int i = 0; i < 4; ++i) table[48].frames[i].spriteOffsetX = i < 2 ? -54.0f : 54.0f;
        break;
    case CharaName::Oskel:
        // The last frame of common motion 41 shows cell 68 for other characters. Only the cell
        // changes here; its duration, box and weapon point stay.
        table[41].frames.back().cell = 77;
        break;
    default: break;
    }
    // The same cell changes on the left-facing and the right-facing sheet.
    for (TexData* pair : {record.spritesLeft.get(), record.spritesRight.get()}) {
        // A body whose sheet is not loaded is passed over. Loading sheets through
        // CharaOpen::GetTex lays the plain grid again, so these changes have to be applied anew
        // after such a load.
        if (pair == nullptr || pair[0].rect == nullptr) continue;
        TexData& tex = pair[0];
        std::vector<CellRect> cells(tex.rectCount);
        // ApplyCellChanges works on CellRect, so the rectangles are copied out, changed and
        // written back under the same indices. Those it does not touch return with their old
        // values.
        for (uint32_t i = 0; i < tex.rectCount; ++i)
            cells[i] = CellRect{tex.rect[i].x, tex.rect[i].y, tex.rect[i].w, tex.rect[i].h};
        ApplyCellChanges(charaId, cells.data(), static_cast<int>(cells.size()));
        for (uint32_t i = 0; i < tex.rectCount; ++i) tex.SetRect(cells[i].x, cells[i].y, cells[i].w, cells[i].h, i);
    }
}

std::string CheckMotionTable(const MotionTable& table, int charaId)
{
    std::string out;
    char line[128];
    // One past the character's last own motion: 44 + 2 = 46 for Tavra, so entries from 46 on must
    // be empty.
    const int used = kCommonMotionCount + CharaMotionCount(charaId);
    for (int m = 0; m < kMotionCount; ++m) {
        const MotionEntry& e = table[m];
        const bool expected = m < kCommonMotionCount || (m < used && charaId != CharaName::Triskalen);
        if (expected && e.frames.empty()) {
            std::snprintf(line, sizeof line, "motion %d has no frames\n", m);
            out += line;
        }
        if (!expected && !e.frames.empty()) {
            std::snprintf(line, sizeof line, "motion %d is not the character's\n", m);
            out += line;
        }
        if (e.frames.empty()) continue;
        // A loop frame past the end draws two lines, since no frame is then counted into the cycle
        // below and it stays 0 as well.
        if (e.loopFrame < 0 || e.loopFrame >= e.FrameCount()) {
            std::snprintf(line, sizeof line, "motion %d loops to a missing frame\n", m);
            out += line;
        }
        int cycle = 0;
        for (int i = 0; i < e.FrameCount(); ++i) {
            const MotionFrame& f = e.frames[i];
            // Only the repeating part counts, not the lead-in. Delvra's 45 loops from frame 6 of
            // nine, so its cycle is 6 + 6 + 6 = 18.
            if (i >= e.loopFrame) cycle += f.duration;
            // The builders here use texture set 0 alone, so any other set is reported in the same
            // way as a cell that does not exist.
            if (!CellDefined(charaId, f.cell) || f.textureSet != 0) {
                std::snprintf(line, sizeof line, "motion %d frame %d shows cell %d\n", m, i, f.cell);
                out += line;
            }
        }
        if (cycle == 0) {
            std::snprintf(line, sizeof line, "motion %d cycles without time\n", m);
            out += line;
        }
    }
    return out;
}
