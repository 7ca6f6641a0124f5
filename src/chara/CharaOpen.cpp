// Character sheets, palettes and portraits from the packs.
#include "chara/CharaOpen.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chara/CharaCells.h"
#include "chara/CharaSheetCache.h"
#include "chara/CharaSheetTable.h"
#include "platform/BmpDecoder.h"
#include "platform/DeviceTexture.h"
#include "platform/ErrorReport.h"
#include "platform/MappedBytes.h"
#include "platform/PackFile.h"
#include "platform/RenderClass.h"
#include "platform/TexData.h"
#include "platform/Utf16.h"

namespace {

// Turns pack members into textures with their cell rectangles: large body sheets in a left and a
// right version, small sheets, and portraits. For sheets, the names and sizes come from the sheet
// table, the bytes are read or mapped, a palette is converted when recolouring is asked for, and
// the finished texture gets its cells. Large sheets go through a shared cache, so the same sheet
// is made once and then shared. Portraits are either decoded and uploaded in two steps or handed
// over undecoded to be made late. When making a texture fails, the target set is released, so
// callers don't keep an old picture by mistake.
constexpr uint32_t kColourKey = 0xFFFF00FF;
constexpr uint32_t kPortraitChunk = 50000;

// A sheet's member: mapped from its pack where its texture is made late (kept until then, no
// copy), else read.
struct SheetBytes {
    std::vector<uint8_t> read;
    std::unique_ptr<MappedBytes> mapped;
    // At most one of the two holders is filled, and a mapping counts as content whatever its
    // length.
    bool empty() const { return !mapped && read.empty(); }
};

bool ReadSheet(const char* pack, const std::string& name, SheetBytes& out)
{
    // Both holders are emptied first, so a reused struct can't offer an earlier sheet's bytes
    // after a failure.
    out.read.clear();
    out.mapped.reset();
    if (name.empty()) return false;
    if (!DeviceTexture::makeLate())
        return PackReadMember(utf16::FromUtf8(pack), utf16::FromUtf8(name), out.read) != 0;
    // Mapping has three outcomes: 0 fails at once, success with a mapping is used as it is, and
    // success without a mapping falls through to an ordinary read.
    if (PackMapMember(utf16::FromUtf8(pack), utf16::FromUtf8(name), out.mapped) == 0) return false;
    return out.mapped || PackReadMember(utf16::FromUtf8(pack), utf16::FromUtf8(name), out.read) != 0;
}

bool ReadMember(const char* pack, const std::string& name, std::vector<uint8_t>& out)
{
    out.clear();
    // An empty name counts as a failed read, and the pack is not asked.
    return !name.empty() && PackReadMember(utf16::FromUtf8(pack), utf16::FromUtf8(name), out) != 0;
}

void SetCells(TexData& tex, const CellRect* cells, int count)
{
    // The set must already have room for count rectangles, so this follows InitRect.
    for (int i = 0; i < count; ++i) tex.SetRect(cells[i].x, cells[i].y, cells[i].w, cells[i].h, static_cast<uint32_t>(i));
}

// Makes a sheet's texture: at the given size with the palette in place of the picture's own
// colours, or at the picture's size with its own colours; the texture may keep the bytes (they are
// taken). The set is left empty on failure.
bool MakeSheet(TexData& tex, SheetBytes& bytes, const std::vector<uint8_t>* palette, uint32_t width,
               uint32_t height, uint32_t cellCount)
{
    tex.Release();
    tex.InitRect(cellCount);
    RenderClass* r = RenderClass::GetInstance();
    bool ok = false;
    // The branches pair two choices: with or without a palette, and mapped or read bytes. Width
    // and height matter only with a palette; otherwise 0, 0 is passed and the picture's own size
    // holds. The bytes are moved away, so the caller can't use them again.
    if (bytes.empty()) {
        ok = false;
    } else if (palette != nullptr && bytes.mapped) {
        ok = r->CreateTexSurfaceMem(width, height, std::move(bytes.mapped), &tex.texture, kColourKey, palette->data());
    } else if (palette != nullptr) {
        ok = r->CreateTexSurfaceMem(width, height, std::move(bytes.read), &tex.texture, kColourKey, palette->data());
    } else if (bytes.mapped) {
        ok = r->TexMemOpen(std::move(bytes.mapped), &tex.texture, kColourKey, 0, 0);
    } else {
        ok = r->TexMemOpen(std::move(bytes.read), &tex.texture, kColourKey, 0, 0);
    }
    // The size is asked for only once a texture exists, and failing to get it counts as a failure
    // of the whole sheet.
    ok = ok && tex.GetSize();
    if (!ok) {
        tex.Release();
        return false;
    }
    return true;
}

}  // namespace

bool CharaOpen::ConvertPalette(const std::vector<uint8_t>& member, std::vector<uint8_t>& out)
{
    out.clear();
    // The 256 colours take four bytes each. A shorter member is refused with out left empty, and
    // bytes past 1024 are ignored.
    if (member.size() < 1024) return false;
    out.resize(1024);
    for (size_t i = 0; i < 256; ++i) {
        // The first and third byte of each colour change places. The bytes 10 20 30 40 (hex) form
        // v = 40302010 and are written as 30 20 10 40, so the second and fourth stay where they
        // were.
        const uint32_t v = static_cast<uint32_t>(member[i * 4]) | (static_cast<uint32_t>(member[i * 4 + 1]) << 8) |
                           (static_cast<uint32_t>(member[i * 4 + 2]) << 16) |
                           (static_cast<uint32_t>(member[i * 4 + 3]) << 24);
        out[i * 4] = static_cast<uint8_t>(v >> 16);
        out[i * 4 + 1] = static_cast<uint8_t>(v >> 8);
        out[i * 4 + 2] = static_cast<uint8_t>(v);
        out[i * 4 + 3] = static_cast<uint8_t>(v >> 24);
    }
    return true;
}

namespace {
// The sheet cache's keys of a character's two large sheets (left and right); false for an unknown
// character.
bool LargeSheetKeys(int charaId, int palette, uint8_t recolour, int member, int eventScene, std::string (&keys)[2])
{
    const CharaSheetInfo* info = FindCharaSheetInfo(charaId);
    if (info == nullptr) return false;
    const char* pack = LargeSheetPack(charaId, eventScene);
    const std::string paletteName = PaletteName(charaId, member, palette);
    const uint32_t w = static_cast<uint32_t>(kLargeSheetSize + info->extraWidth);
    const uint32_t h = static_cast<uint32_t>(kLargeSheetSize + info->extraHeight);
    for (int s = 0; s < 2; ++s) {
        const std::string name = LargeSheetName(charaId, member, eventScene, s == 1);
        // With recolouring, the palette and size are part of what the texture is, so they are in
        // the key. Without it the sheet keeps its own colours and size, and all palettes of a
        // member share one entry.
        keys[s] = recolour != 0 ? CharaSheetCache::Key(pack, name, paletteName, w, h)
                                : CharaSheetCache::Key(pack, name, "", 0, 0);
    }
    return true;
}
}  // namespace

// Tells whether GetTex with the same arguments would find both sheets in the cache and so read
// nothing from the packs. One sheet alone is not enough, because GetTex reads the members as soon
// as either is missing.
bool CharaOpen::SheetsHeld(int charaId, int palette, uint8_t recolour, int member, int eventScene)
{
    std::string keys[2];
    if (!LargeSheetKeys(charaId, palette, recolour, member, eventScene, keys)) return false;
    CharaSheetCache* cache = CharaSheetCache::GetInstance();
    return cache->Find(keys[0]) != nullptr && cache->Find(keys[1]) != nullptr;
}

bool CharaOpen::GetTex(int charaId, int palette, TexData* left, TexData* right, uint8_t recolour, int member,
                       int eventScene)
{
    // A missing target is reported with 0 for the left and 1 for the right, and the other set is
    // not touched.
    if (left == nullptr) {
        ErrorReport::Show(u"テクスチャ読み込み失敗。", "CharaOpen::GetTex", 0);
        return false;
    }
    if (right == nullptr) {
        ErrorReport::Show(u"テクスチャ読み込み失敗。", "CharaOpen::GetTex", 1);
        return false;
    }
    const CharaSheetInfo* info = FindCharaSheetInfo(charaId);
    if (info == nullptr) {
        left->Release();
        right->Release();
        return false;
    }
    const char* pack = LargeSheetPack(charaId, eventScene);
    const std::string names[2] = {LargeSheetName(charaId, member, eventScene, false),
                                  LargeSheetName(charaId, member, eventScene, true)};
    const std::string paletteName = PaletteName(charaId, member, palette);
    const uint32_t w = static_cast<uint32_t>(kLargeSheetSize + info->extraWidth);
    const uint32_t h = static_cast<uint32_t>(kLargeSheetSize + info->extraHeight);
    CellRect cells[kLargeSheetCells];
    LayLargeSheetGrid(cells, kLargeSheetCells, info->cellWidth, info->cellHeight);
    TexData* sets[2] = {left, right};

    // A sheet made earlier in the tournament from the same member, palette and size is drawn from
    // the same texture: the members are read and the sheets made only when one of them is missing.
    CharaSheetCache* cache = CharaSheetCache::GetInstance();
    std::string keys[2];
    // The result needs no test: it is false only for an unknown character, and that case has
    // returned above.
    LargeSheetKeys(charaId, palette, recolour, member, eventScene, keys);
    std::shared_ptr<DeviceTexture> made[2];
    // Both lookups come before any set is released. The shared pointers held here keep the
    // textures alive even if a set being released was another of their owners.
    for (int s = 0; s < 2; ++s) made[s] = cache->Find(keys[s]);
    bool ok = true;
    SheetBytes bytes[2];
    std::vector<uint8_t> paletteBytes, rgba;
    if (made[0] == nullptr || made[1] == nullptr) {
        ok = ReadSheet(pack, names[0], bytes[0]);
        // The second sheet is read even when the first has failed, since the call stands before
        // the test of ok.
        ok = ReadSheet(pack, names[1], bytes[1]) && ok;
        // The palette is read even when the sheets keep their own colours.
        const bool havePalette = ReadMember(kColourPack, paletteName, paletteBytes) && ConvertPalette(paletteBytes, rgba);
        // A missing or short palette is an error only when recolouring. With own colours the
        // sheets are made regardless.
        if (recolour != 0 && !havePalette) ok = false;
    }
    // If both sheets came from the cache, rgba is empty here, but then MakeSheet is not reached
    // and the pointer goes unused.
    const std::vector<uint8_t>* pal = recolour != 0 ? &rgba : nullptr;
    for (int s = 0; s < 2; ++s) {
        if (ok && made[s] != nullptr) {
            sets[s]->Release();
            sets[s]->InitRect(kLargeSheetCells);
            sets[s]->Share(made[s]);
            ok = sets[s]->GetSize();
        } else if (ok && MakeSheet(*sets[s], bytes[s], pal, w, h, kLargeSheetCells)) {
            // The new texture is stored as soon as its own side is done. If the right sheet then
            // fails, the sets are released but this function does not take the left one out of the
            // cache.
            cache->Keep(keys[s], sets[s]->MakeShared());
        } else {
            ok = false;
        }
        // Only the grid's cells are laid, although the set has room for kLargeSheetCells.
        // InitCharaMotion applies the character's own cell changes later.
        if (ok) SetCells(*sets[s], cells, kGridCells);
    }
    // Both sheets succeed or neither is kept, so a body does not end up with a picture for one
    // facing only.
    if (!ok) {
        left->Release();
        right->Release();
    }
    return ok;
}

// Makes one small sheet, reading and building it anew on each call because the cache is not used
// here. As in GetTex, the palette is read in any case but decides the result only when
// recolouring.
bool CharaOpen::GetCcTex(int charaId, int palette, TexData* out, bool recolour, int member)
{
    if (out == nullptr) {
        ErrorReport::Show(u"テクスチャ読み込み失敗。", "CharaOpen::GetTex", 1);
        return false;
    }
    if (FindCharaSheetInfo(charaId) == nullptr) {
        out->Release();
        return false;
    }
    SheetBytes bytes;
    std::vector<uint8_t> paletteBytes, rgba;
    bool ok = ReadSheet(kImagePack, SmallSheetName(charaId, member), bytes);
    const bool havePalette = ReadMember(kColourPack, PaletteName(charaId, member, palette), paletteBytes) &&
                             ConvertPalette(paletteBytes, rgba);
    if (recolour && !havePalette) ok = false;
    ok = ok && MakeSheet(*out, bytes, recolour ? &rgba : nullptr, kSmallSheetWidth, kSmallSheetHeight,
                         kSmallSheetCells);
    if (!ok) {
        out->Release();
        return false;
    }
    CellRect cells[kSmallSheetCells];
    // The cells depend on the character and are set last, because MakeSheet starts the rectangle
    // list afresh.
    LaySmallSheetCells(cells, kSmallSheetCells, charaId);
    SetCells(*out, cells, kSmallSheetCells);
    return true;
}

bool CharaOpen::ReadPortrait(int id, int mode, DecodedImage& out)
{
    out = DecodedImage{};
    std::vector<uint8_t> bytes;
    const std::u16string pack = utf16::FromUtf8(kPortraitPack);
    const std::u16string name = utf16::FromUtf8(PortraitName(id));
    // Mode 0 reads the member in pieces of kPortraitChunk, any other mode in one go. A count of 0
    // means failure in both cases.
    const uint32_t n = mode == 0 ? PackReadMemberChunked(pack, name, bytes, kPortraitChunk)
                                 : PackReadMember(pack, name, bytes);
    if (n == 0) return false;
    if (mode != 0 && mode != 1) return true;  // read, and nothing made
    // The mode also sets the height decoded, so MakePortraitTex must be given the same mode or its
    // rectangle won't match the picture.
    const uint32_t height = mode == 0 ? kPortraitWindowHeight : kPortraitHeight;
    return RenderClass::DecodeTex(bytes.data(), n, kColourKey, kPortraitWidth, height, out);
}

bool CharaOpen::MakePortraitTex(const DecodedImage& image, int mode, TexData* out)
{
    if (out == nullptr) return false;
    // Modes other than 0 and 1 succeed without touching the set, in line with ReadPortrait, which
    // decodes nothing for them.
    if (mode != 0 && mode != 1) return true;
    out->Release();
    out->InitRect(1);
    if (!RenderClass::GetInstance()->UploadTex(image, &out->texture) || !out->GetSize()) {
        out->Release();
        return false;
    }
    out->SetRect(0, 0, static_cast<float>(kPortraitWidth),
                 static_cast<float>(mode == 0 ? kPortraitWindowHeight : kPortraitHeight), 0);
    return true;
}

bool CharaOpen::MakePortraitLate(int id, TexData* out)
{
    // The same texture as MakePortraitTex makes of ReadPortrait's picture, made when first drawn;
    // a picture that does not decode fails as quietly as there.
    std::vector<uint8_t> bytes;
    // This function does not test out for null; GetPortraitTex does so before calling it.
    if (PackReadMember(utf16::FromUtf8(kPortraitPack), utf16::FromUtf8(PortraitName(id)), bytes) == 0) {
        out->Release();
        return false;
    }
    BmpDecoder::Picture picture;
    // The picture is opened here only to find a bad one while failure can still be returned; the
    // result is not used further. It has to happen before the bytes are moved into TexMemOpen.
    if (BmpDecoder::Open(bytes, kColourKey, kPortraitWidth, kPortraitHeight, picture) != BmpDecoder::Error::None) {
        out->Release();
        return false;
    }
    out->Release();
    out->InitRect(1);
    if (!RenderClass::GetInstance()->TexMemOpen(std::move(bytes), &out->texture, kColourKey, kPortraitWidth,
                                                kPortraitHeight) ||
        !out->GetSize()) {
        out->Release();
        return false;
    }
    out->SetRect(0, 0, static_cast<float>(kPortraitWidth), static_cast<float>(kPortraitHeight), 0);
    return true;
}

bool CharaOpen::GetPortraitTex(int id, int mode, TexData* out)
{
    if (out == nullptr) {
        ErrorReport::Show(u"テクスチャ読み込み失敗。", "CharaOpen::GetTex", 1);
        return false;
    }
    // Only full portraits can be made late. Mode 0 takes the decode and upload path below even
    // when late making is on.
    if (mode == 1 && DeviceTexture::makeLate()) return MakePortraitLate(id, out);
    DecodedImage image;
    if (!ReadPortrait(id, mode, image)) {
        // A failed read clears the set only for the modes that would have filled it, so other
        // modes leave the caller's picture alone.
        if (mode == 0 || mode == 1) out->Release();
        return false;
    }
    if (mode != 0 && mode != 1) return true;  // the set is left as it was
    return MakePortraitTex(image, mode, out);
}
