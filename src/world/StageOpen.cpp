// Stage files: the record parser and the per-event file and picture tables.
#include "world/StageOpen.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/ErrorReport.h"
#include "platform/PackFile.h"
#include "platform/RenderClass.h"
#include "platform/TexData.h"
#include "platform/Utf16.h"
#include "world/StageData.h"

namespace {

// Turns event numbers into member names, reads those members from a pack and fills a StageData or
// its pictures. The open methods go through OpenNamed to ParseStage, and the picture methods
// through LoadPicture. ParseStage walks the image twice, first checking every record and then
// storing it, so both walks must step over the same layout. The picture methods write into an
// array the caller has already sized.
constexpr size_t kCountBytes = 4;

std::string TwoDigits(const char* prefix, int n, const char* suffix)
{
    char buf[32];
    // The width of 2 pads but does not cut: 3 gives "03" and 13 gives "13".
    std::snprintf(buf, sizeof buf, "%s%02d%s", prefix, n, suffix);
    return buf;
}

// Picture sizes of the race sections: plain course, then the variant course.
struct RaceCell {
    int32_t w, h;
};
constexpr RaceCell kRacePlain[13] = {{1600, 480}, {1600, 480}, {1600, 384}, {1600, 384}, {1600, 416},
                                     {1600, 416}, {960, 384},  {1600, 384}, {1600, 384}, {852, 896},
                                     {1600, 384}, {960, 416},  {1600, 384}};
constexpr RaceCell kRaceVariant[13] = {{1440, 384}, {1600, 384}, {1600, 384}, {1600, 384}, {1600, 384},
                                       {1600, 384}, {1600, 384}, {1600, 384}, {1600, 384}, {852, 384},
                                       {852, 384},  {1600, 384}, {1600, 384}};

// Both size tables have 13 entries, so a course must pass this before it is used as an index.
bool IsRaceCourse(int16_t course) { return course >= 0 && course <= 12; }

}  // namespace

bool StageOpen::ParseStage(StageData& stage, std::span<const uint8_t> image)
{
    uint32_t count = 0;
    for (size_t i = 0; i < kCountBytes && i < image.size(); ++i) {
        uint8_t c = image[i];
        // The first byte that is not a digit ends the number, so "12" followed by a space counts
        // 12 records. Four digits limit the count to 9999.
        if (c < '0' || c > '9') break;
        count = count * 10 + static_cast<uint32_t>(c - '0');
    }
    // Check every record against the image before anything is kept: it must be there whole, and
    // every number in it finite (one NaN floor would spread to every body that lands on it).
    bool whole = image.size() >= kCountBytes;
    ByteReader r(image);
    r.Skip(kCountBytes);
    // The walk ends at the first bad record, so a count larger than the file holds does not run on
    // to its full number.
    for (uint32_t i = 0; whole && i < count; ++i) {
        const int32_t type = r.I32();
        bool finite = true;
        // The read stands before the && so that it happens even after a bad number; otherwise the
        // reader would fall behind the layout.
        for (int k = 0; k < 3; ++k) finite = std::isfinite(r.F32()) && finite;
        r.Skip(4);  // the head ends with a word we do not read
        // A Wall record takes 4 + 12 + 4 + 3 * 4 = 32 bytes: type, position, skipped word and
        // parameters.
        const int words = StageObject::ParamWordCount(type);
        for (int k = 0; k < words; ++k) {
            const float f = r.F32();
            // Integer words are read too, to move the reader on, but their bits may look like a
            // NaN and are not judged.
            if (StageObject::ParamIsFloat(type, k)) finite = std::isfinite(f) && finite;
        }
        whole = r.ok() && finite;
    }
    if (!whole) {
        // Empties the stage, so that a failed load leaves no objects from an earlier one behind.
        stage.InitStageData(0);
        ErrorReport::Show(u"ステージ読み込み失敗。", "StageOpen::ParseStage", 1);
        return false;
    }
    stage.InitStageData(count);
    // The checking walk has used up the reader, so the storing walk starts again with a new one.
    r = ByteReader(image);
    r.Skip(kCountBytes);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t type = r.I32();
        StageObject& o = stage.objects[i];
        o.x = r.F32();
        o.y = r.F32();
        o.z = r.F32();
        r.Skip(4);
        // Has to come before the loop below, because it gives o.params its length: 6 words for a
        // FlatFloor, none for a Marker.
        stage.InitObjectParams(i, type);
        // Words are stored as raw bits and replace the defaults; ParamF turns them into floats
        // when asked.
        for (uint32_t& w : o.params) w = r.U32();
    }
    return true;
}

bool StageOpen::OpenNamed(StageData& stage, const std::string& name)
{
    std::vector<uint8_t> image;
    // A result of 0 returns before parsing, so the stage's objects stay as they were.
    if (PackReadMember(kStagePack, utf16::FromUtf8(name), image) == 0) return false;
    return ParseStage(stage, image);
}

bool StageOpen::OpenKakutouStage(StageData& stage, uint32_t index)
{
    return OpenNamed(stage, KakutouStageName(index));
}

bool StageOpen::OpenTinkonStage(StageData& stage, uint32_t variant)
{
    return OpenNamed(stage, TinkonStageName(variant));
}

bool StageOpen::OpenRaceStage(StageData& stage, int16_t course, uint32_t variant)
{
    return OpenNamed(stage, RaceStageName(course, variant));
}

bool StageOpen::LoadPicture(TexData& tex, const StagePicture& picture)
{
    std::vector<uint8_t> image;
    // The member is read before the old picture is released, so a failed read leaves tex
    // untouched.
    if (PackReadMember(picture.pack, utf16::FromUtf8(picture.name), image) == 0) return false;
    tex.Release();
    tex.InitRect(1);
    if (!RenderClass::GetInstance()->TexMemOpen(std::move(image), &tex.texture, picture.colourKey, 0, 0))
        return false;
    if (!tex.GetSize()) return false;
    // Cell 0 takes its size from the picture tables, not from the loaded texture, and the layer
    // drawing uses its height as the number of rows.
    tex.SetRect(0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height), 0);
    return true;
}

bool StageOpen::GetKakutouTex(TexData* pictures, uint32_t index, int32_t variant)
{
    if (!pictures) {
        ErrorReport::Show(u"テクスチャ読み込み失敗。", "StageOpen::GetKakutouTex", 0);
        return false;
    }
    // The result is not passed on: a picture that fails to load still gives true, and false means
    // only a null array.
    LoadPicture(pictures[0], KakutouPicture(index, variant));
    return true;
}

bool StageOpen::GetTinkonTex(TexData* pictures, uint32_t variant)
{
    if (!pictures) {
        ErrorReport::Show(u"テクスチャ読み込み失敗。", "StageOpen::GetKakutouTex", 0);
        return false;
    }
    // Needs room for three pictures; k is both the array entry and the offset into the numbered
    // files.
    for (int k = 0; k < 3; ++k) LoadPicture(pictures[k], TinkonPicture(variant, k));
    return true;
}

bool StageOpen::GetRaceTex(TexData* pictures, int16_t course, uint32_t variant)
{
    if (!pictures) {
        ErrorReport::Show(u"テクスチャ読み込み失敗。", "StageOpen::GetRaceTex", 0);
        return false;
    }
    LoadPicture(pictures[0], RacePicture(course, variant));
    return true;
}

std::string StageOpen::KakutouStageName(uint32_t index)
{
    // Index 3, and anything past the table, is the first stage again.
    int n = index < 3 ? static_cast<int>(index) : 0;
    return TwoDigits("Kakutou", n, ".stg");
}

StagePicture StageOpen::KakutouPicture(uint32_t index, int32_t variant)
{
    StagePicture p;
    int n = index < 3 ? static_cast<int>(index) : 0;
    // This one pairing names another pack and a file outside the numbered pattern; the other cases
    // keep the default pack.
    if (variant == 1 && index == 2) {
        p.pack = u"data\\sgra2.npf";
        p.name = "KakutouStageObj02-4.bmp";
    } else {
        p.name = TwoDigits("KakutouStage", n, ".bmp");
    }
    p.colourKey = kKeyBlack;
    p.width = 852;
    p.height = 384;
    return p;
}

std::string StageOpen::TinkonStageName(uint32_t variant)
{
    return variant == 1 ? "tinkon01.stg" : "tinkon00.stg";
}

StagePicture StageOpen::TinkonPicture(uint32_t variant, int k)
{
    StagePicture p;
    // Variant 0 uses pictures 0 to 2 and the others 3 to 5. Variant 1 with k 1 gives number 4, the
    // one with the magenta key.
    int n = (variant == 0 ? 0 : 3) + k;
    p.name = TwoDigits("TinkonStage", n, ".bmp");
    p.colourKey = n == 4 ? kKeyMagenta : 0;
    p.width = 852;
    p.height = 384;
    return p;
}

std::string StageOpen::RaceStageName(int16_t course, uint32_t variant)
{
    // A course outside 0 to 12 falls back to the plain first course, whatever the variant.
    if (!IsRaceCourse(course)) return "race01.stg";
    // Courses count from 0 and files from 1: course 0 is "race01.stg", and course 12 with a
    // variant is "kou13.stg".
    return TwoDigits(variant ? "kou" : "race", course + 1, ".stg");
}

StagePicture StageOpen::RacePicture(int16_t course, uint32_t variant)
{
    StagePicture p;
    p.colourKey = kKeyBlack;
    // Returning here also keeps a bad course from indexing the size tables below.
    if (!IsRaceCourse(course)) {
        p.name = "1map01.bmp";
        p.width = 1600;
        p.height = 384;
        return p;
    }
    const RaceCell& cell = variant ? kRaceVariant[course] : kRacePlain[course];
    // Unlike the stage names, the number is not padded: course 0 gives "1map01.bmp", and course 12
    // with a variant "kou13map01.bmp".
    p.name = (variant ? "kou" : "") + std::to_string(course + 1) + "map01.bmp";
    p.width = cell.w;
    p.height = cell.h;
    return p;
}
