// The stage loader: parses stage files and names the stage files and pictures of each event.
#pragma once
#include <cstdint>
#include <span>
#include <string>

class StageData;
class TexData;

// One stage picture: where it lives, its colour key and the cell that drawing reads.
struct StagePicture {
    const char16_t* pack = u"data\\sgra.npf";
    std::string name;
    uint32_t colourKey = 0;  // 0 = no key
    int32_t width = 0, height = 0;
};

class StageOpen {
public:
    static constexpr const char16_t* kStagePack = u"data\\stage.npf";
    static constexpr uint32_t kKeyBlack = 0xFF000000u;
    static constexpr uint32_t kKeyMagenta = 0xFFFF00FFu;

    // Reads the objects of a stage file image into the stage. A count or record that runs past the
    // end of the image rejects the whole file: the stage is left without objects and false returned.
    bool ParseStage(StageData& stage, std::span<const uint8_t> image);

    bool OpenKakutouStage(StageData& stage, uint32_t index);
    bool OpenTinkonStage(StageData& stage, uint32_t variant);
    bool OpenRaceStage(StageData& stage, int16_t course, uint32_t variant);

    // Load the event's pictures into the array (one for the melee and the race, three for Tinkon),
    // each with its colour key and one cell. A null array is reported and false returned.
    bool GetKakutouTex(TexData* pictures, uint32_t index, int32_t variant);
    bool GetTinkonTex(TexData* pictures, uint32_t variant);
    bool GetRaceTex(TexData* pictures, int16_t course, uint32_t variant);
    // One picture: read, made into a texture, its cell set; false when any step failed.
    static bool LoadPicture(TexData& tex, const StagePicture& picture);

    // File and picture tables of the three events.
    static std::string KakutouStageName(uint32_t index);
    static StagePicture KakutouPicture(uint32_t index, int32_t variant);
    static std::string TinkonStageName(uint32_t variant);
    // Picture k (0 background, 1 front, 2 last stretch) of the Tinkon stage.
    static StagePicture TinkonPicture(uint32_t variant, int k);
    static std::string RaceStageName(int16_t course, uint32_t variant);
    static StagePicture RacePicture(int16_t course, uint32_t variant);

private:
    bool OpenNamed(StageData& stage, const std::string& name);
};
