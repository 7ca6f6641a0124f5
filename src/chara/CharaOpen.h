// Loading of a character's pictures: the two large sheets of a body, the small sheet of the
// menus and panels, and the portrait, recoloured by the team palettes where asked.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/DecodedImage.h"

class TexData;

class CharaOpen {
public:
    // Fills the first texture of the left-facing and the right-facing set with the sheets of
    // the character (the trio's member: -1 the leader, 0, 1), recoloured by palette 0..3 when
    // recolour is set, and lays the cell grid. eventScene 8 (the melee) takes Perdo's second
    // pair. False, with the sets left empty, when anything could not be read or made.
    static bool GetTex(int charaId, int palette, TexData* left, TexData* right, uint8_t recolour, int member,
                       int eventScene);
    // The small sheet: five cells (the face, four poses).
    // Whether GetTex with these arguments would share both sheets with sets that hold them now
    // (the sheet cache finds them), so that it reads and makes nothing.
    static bool SheetsHeld(int charaId, int palette, uint8_t recolour, int member, int eventScene);
    static bool GetCcTex(int charaId, int palette, TexData* out, bool recolour, int member);
    // The portrait of an id (45 the camouflage picture, others outside 0..45 the empty one):
    // mode 0 the 640 x 408 window, mode 1 the whole 640 x 480 picture; any other mode reads
    // the member and makes nothing. Drawing thread.
    static bool GetPortraitTex(int id, int mode, TexData* out);
    // The first half of GetPortraitTex for the portrait loader's own thread: reads the member
    // (mode 0 in pieces with pauses) and decodes it. The texture is then made on the drawing
    // thread with MakePortraitTex.
    static bool ReadPortrait(int id, int mode, DecodedImage& out);
    static bool MakePortraitTex(const DecodedImage& image, int mode, TexData* out);
    // GetPortraitTex's mode 1 where textures are made late: the member is kept, decoded when the
    // portrait is first drawn.
    static bool MakePortraitLate(int id, TexData* out);

    // A palette member (256 entries blue, green, red, reserved) in the renderer's order (red,
    // green, blue, fourth byte). False when the member is shorter than 256 entries.
    static bool ConvertPalette(const std::vector<uint8_t>& member, std::vector<uint8_t>& out);
};
