// Drawing the race: the frame's draw order, the race badges, the section curtains, the goal and start
// lines, the runner rings with the shading and sunk feet, and the course pieces of every section.
// Nothing here changes the game, except plain section 10's drawn-frame counter, which only drawing reads.
#include <algorithm>
#include <cmath>

#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/CharaManager.h"
#include "events/PartAthletic1.h"
#include "platform/RenderClass.h"
#include "platform/SpriteDesc.h"
#include "platform/TexData.h"
#include "platform/Transform2D.h"
#include "scenes/PauseMenu.h"
#include "world/EffectManager.h"
#include "world/EffectSet.h"
#include "world/StageData.h"
#include "world/StageHolder.h"

namespace {

constexpr float kDegree = 0.0174532925f;
// Anchors for x, y: mode 0 uses the piece's top left corner, 1 the middle of its top edge, 3 its
// centre, 4 its bottom left corner and 5 the middle of its bottom edge.
constexpr uint32_t kMode0 = 0, kMode1 = RenderClass::kCentreX, kMode3 = RenderClass::kCentreX | RenderClass::kCentreY,
                   kMode4 = RenderClass::kBottom, kMode5 = RenderClass::kCentreX | RenderClass::kBottom;

// The clamp lets callers pass a running fade without checking it: 255 - 8 * 40 is -65 and becomes
// 0 instead of spilling into the colour bits.
uint32_t White(int alpha) { return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0xFFFFFFu; }

// Rows sy .. sy + sh of cell `cell` (sy relative to the cell), its columns from sx on.
void DrawPart(const TexData* tex, int cell, float sx, float sy, float sw, float sh, float x, float y, float depth,
              uint32_t colour, uint32_t mode, const Transform2D* tr = nullptr)
{
    // Empty sizes are dropped quietly, and the scrolling pieces below count on it: at scroll 0 one
    // of their two halves has no height. A sheet that isn't loaded draws nothing either.
    if (!tex || !tex->texture || cell < 0 || static_cast<uint32_t>(cell) >= tex->rectCount || sw <= 0 || sh <= 0)
        return;
    const TexRect& c = tex->rect[cell];
    SpriteDesc d;
    // The part isn't clipped to its cell; a caller whose offset plus size passes the cell's edge
    // would show the neighbouring cell.
    d.x = c.x + sx;
    d.y = c.y + sy;
    d.w = sw;
    d.h = sh;
    d.colour = colour;
    d.texWidth = tex->width;
    d.texHeight = tex->height;
    RenderClass::GetInstance()->DrawSprite(&d, tex->texture, x, y, depth, tr, mode);
}

void DrawWhole(const TexData* tex, int cell, float x, float y, float depth, uint32_t colour, uint32_t mode,
               const Transform2D* tr = nullptr)
{
    // Needed besides the check in DrawPart, because the cell's size is read here first.
    if (!tex || cell < 0 || static_cast<uint32_t>(cell) >= tex->rectCount) return;
    DrawPart(tex, cell, 0, 0, tex->rect[cell].w, tex->rect[cell].h, x, y, depth, colour, mode, tr);
}

// A goal line's alpha in plain section 10, from the course timer.
int FadingLineAlpha(uint16_t c) { return c < 50 ? std::max(128 - 21 * c, 0) : std::min(c - 50, 128); }

// World position of a line: d is its depth and also moves it down the screen, h is its height
// upwards from the foot at y + d. With drawn false, DrawGoalLines skips the entry and its numbers
// have no effect.
struct GoalLine {
    float x, y, d, h;
    bool drawn;
};

constexpr GoalLine kPlainLines[13] = {{1280, 0, 384, 384, true},   {1296, 0, 384, 384, true}, {1296, 32, 384, 384, true},
                                      {976, 32, 384, 384, true},   {1264, -138, 392, 246, true},
                                      {1280, -80, 368, 280, true}, {656, 0, 240, 240, true},  {1296, 0, 272, 240, true},
                                      {1296, 0, 352, 352, true},   {436, -448, 672, 160, true},
                                      {1296, 0, 352, 352, true},   {656, 0, 368, 336, true},  {1296, 0, 384, 384, true}};
constexpr GoalLine kVariantLines[13] = {{1360, -16, 320, 384, false}, {1296, 0, 384, 384, false},
                                        {420, 767, 1, 128, true},     {1280, -64, 352, 384, true},
                                        {1280, 0, 256, 384, true},    {1280, 0, 288, 384, true},
                                        {1280, 0, 288, 384, true},    {1280, 16, 304, 384, true},
                                        {1280, 0, 272, 384, true},    {0, -128, 304, 384, true},
                                        {788, -160, 272, 384, true},  {1280, 0, 368, 336, false},
                                        {1280, 0, 656, 384, true}};

}  // namespace

// ---------------------------------------------------------------- the frame

void PartAthletic1::DrawRace()
{
    // Order matters here: shadows and effects go in with depth writes off, so that they don't
    // block what is drawn after them, while the background, the bodies and the arms write depth.
    RenderClass* r = RenderClass::GetInstance();
    CharaManager* cm = CharaManager::GetInstance();
    ArmsList* arms = ArmsList::GetInstance();
    ItemList* items = ItemList::GetInstance();
    EffectManager* effects = EffectManager::GetInstance();
    const int state = subState;
    BeginDraw();
    r->SetBlendMode(1);
    r->SetZWriteEnable(true);
    DrawScrollBackground();
    DrawCourse(0);
    r->SetZWriteEnable(false);
    cm->DrawAll(cam, 1);
    arms->DrawShadow(cam);
    effects->DrawFrom(cam[0], cam[1]);
    r->SetZWriteEnable(true);
    arms->Draw(cam);
    items->Draw(cam);
    cm->DrawAll(cam, 0);
    r->SetZWriteEnable(false);
    cm->DrawAll(cam, 2);
    items->DrawShadow(cam);
    arms->DrawFront(cam);
    // While the race runs the marks lie under the effects, in the other states over them.
    // DrawRunnerMarks leaves depth writes on, which is why they are switched off again before the
    // effects in this branch; in the other branch they are still off.
    if (state == kRaceRun) {
        DrawRunnerMarks();
        r->SetZWriteEnable(false);
        effects->Draw(cam[0], cam[1]);
        r->SetZWriteEnable(true);
        DrawGoalLines();
    } else {
        effects->Draw(cam[0], cam[1]);
        DrawRunnerMarks();
        DrawGoalLines();
    }
    DrawCourse(1);
    DrawBanners();
    DrawBackground();
    DrawTime();
    DrawPanels();
    DrawScores(true);
    DrawPanelState();
    DrawPanelParts();
    DrawRaceHud();
    if (state == kChangeSection) DrawSectionClear();
    if (state == kResume) DrawSectionStart();
    // The board's frame is negative during the first 120 frames of the finish and reaches 0 at
    // frame 120.
    if (state == kFinish) DrawResultBoard(static_cast<int32_t>(stateFrame) - 120);
    const float nameX[4] = {91, 274, 577, 760};
    for (int seat = 0; seat < 4; ++seat) DrawMemberNames(seat, nameX[seat], 4);
    // The count-in opens from full white: 255 at frame 0, 7 at frame 31, and nothing from frame 32
    // on.
    if (state == kRaceReady) DrawWhite(255 - 8 * introFrame);
    if (pauseMenu && pauseMenu->open) pauseMenu->Draw(false);
    // The count-in is left out because it has its own white above.
    if (state != kRaceReady && fadeLevel != 0) {
        // Capped before the shift, which would drop the higher bits: a level of 300 would
        // otherwise turn into an alpha of 44.
        const uint32_t a = std::min<uint32_t>(fadeLevel, 255);
        if (state == kFinish) r->DrawRect(0, 0, 852, 480, a << 24, kHudDepth);
        DrawWhite(static_cast<int>(a));
    }
    EndDraw();
}

void PartAthletic1::DrawBanners()
{
    if (subState == kRaceReady) DrawCountInBanner(introFrame);
    // introFrame serves both banners; in the race the start banner shows for its values below 60,
    // and only with showGo set.
    if (subState == kRaceRun && showGo && introFrame < 60) DrawStartBanner(introFrame);
}

// ---------------------------------------------------------------- heads-up display

void PartAthletic1::DrawRaceHud()
{
    if (!hudTex) return;
    TexData& gauge = (*hudTex)[1];
    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < 4; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        const float base = kPanelStep * static_cast<float>(i);
        // One badge a seat, the first match winning: not in play, then struck, then course-out,
        // then the place. A place outside 1 to 4 draws no badge.
        if (s.active == 0) {
            DrawHudCell(gauge, 19, 0, 0, 46 + base, 412);
            continue;
        }
        const int p = s.placement;
        // The last section shows places only, so a struck or course-out body that is still in play
        // keeps its place badge here.
        if (section == 12) {
            if (p >= 1 && p <= 4) DrawHudCell(gauge, 20, 0, p - 1, 46 + base, 412);
            continue;
        }
        if (s.struck != 0)
            DrawHudCell(gauge, 18, 0, 0, 45 + base, 415);
        else if (s.courseOut != 0)
            DrawHudCell(gauge, 17, 0, 0, 45 + base, 415);
        else if (p >= 1 && p <= 4)
            DrawHudCell(gauge, 16, 0, p - 1, 45 + base, 415);
    }
}

namespace {

// A black curtain moving left by 53.25 a frame, with a soft edge 426 wide. The edge enters at x
// 852 on frame 0 and has left the screen on frame 24, where x0 is -426. Closing puts the solid
// part to the right of the edge, so frame 24 is all black; opening puts it to the left, so frame 0
// is all black.
void Curtain(float f, bool closing)
{
    RenderClass* r = RenderClass::GetInstance();
    const float x0 = 852.0f - 53.25f * f;
    // Corners run top left, top right, bottom right, bottom left, and the colours follow the same
    // order. The height of 408 leaves the bottom of the screen, with the panels, uncovered.
    const float pts[12] = {x0, 0, 1000, x0 + 426, 0, 1000, x0 + 426, 408, 1000, x0, 408, 1000};
    const uint32_t clear = 0x00000000, black = 0xFF000000;
    const uint32_t cols[4] = {closing ? clear : black, closing ? black : clear, closing ? black : clear,
                              closing ? clear : black};
    r->DrawPolygon(pts, cols, 4);
    r->DrawRect(closing ? x0 + 426.0f : x0 - 1052.0f, 0, 1052, 408, black, 1000);
}

}  // namespace

void PartAthletic1::DrawSectionClear() { Curtain(static_cast<float>(stateFrame), true); }

void PartAthletic1::DrawSectionStart() { Curtain(static_cast<float>(stateFrame), false); }

void PartAthletic1::DrawGoalLines()
{
    RenderClass* r = RenderClass::GetInstance();
    const TexData* parts = partsSet ? partsSet->tex.get() : nullptr;
    const int s = section >= 0 && section < 13 ? section : 0;
    const GoalLine& g = variant_ != 0 ? kVariantLines[s] : kPlainLines[s];
    // Only this line fades, together with the map piece DrawCourse draws. DrawCourse(0) has
    // already advanced the timer in this frame, so the line is one step ahead: with the piece at
    // step 5 (alpha 23) the line is at step 6 (alpha 2).
    const int alpha = variant_ == 0 && s == 10 ? FadingLineAlpha(courseTimer) : 255;
    r->SetBlendMode(2);
    // The pattern moves 2 rows for each step of courseAnim and repeats after 480. The starting
    // value 24800 gives 49600 % 480 = 160.
    const float m = static_cast<float>((2 * static_cast<int>(courseAnim)) % 480);
    if (g.drawn) {
        const float sx = g.x + 8.0f - cam[0];
        // Top edge of the line, its foot standing at y + d: plain section 0 with the camera at 0
        // gives 24 - 384 + 384 + 0 = 24.
        const float sy = 24.0f - cam[1] - g.h + g.d + g.y;
        const float h1 = std::min(m, g.h);
        // The strip is drawn in two parts to wrap around. With m 100 and a height of 384, rows 380
        // to 479 come first and rows 0 to 283 follow 100 lower; with m 400 the first part, rows 80
        // to 463, fills the whole height.
        DrawPart(parts, 0, 0, 480.0f - m, 64, h1, sx, sy, g.d, White(alpha), kMode0);
        if (m < g.h) DrawPart(parts, 0, 0, 0, 64, g.h - h1, sx, sy + h1, g.d, White(alpha), kMode0);
    }
    // Section 0 has a second line at world x 128, on both courses. It uses another cell during the
    // count-in and scrolls in step with the goal line.
    if (s == 0) {
        const int cell = subState == kRaceReady ? 1 : 0;
        const float sx = 136.0f - cam[0], sy = 24.0f - cam[1];
        const float h1 = std::min(m, 384.0f);
        DrawPart(parts, cell, 0, 480.0f - m, 64, h1, sx, sy, 384, White(255), kMode0);
        if (h1 < 384.0f) DrawPart(parts, cell, 0, 0, 64, 384.0f - h1, sx, sy + h1, 384, White(255), kMode0);
    }
    r->SetBlendMode(1);
}

void PartAthletic1::DrawRunnerMarks()
{
    RenderClass* r = RenderClass::GetInstance();
    CharaManager* cm = CharaManager::GetInstance();
    const TexData* parts = partsSet ? partsSet->tex.get() : nullptr;
    // This method changes the blend mode, the filter and depth writes; all three are put back
    // before the end, because the goal lines and course pieces follow.
    r->SetBlendMode(2);
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    r->SetZWriteEnable(false);
    std::array<CharaStatus, 4> st{};
    for (int i = 0; i < 4; ++i) cm->GetStatus(st[static_cast<size_t>(i)], i);
    for (int i = 0; i < 4; ++i) {
        const CharaStatus& s = st[static_cast<size_t>(i)];
        int alpha = 0;
        float a = 0.0f;
        // A body that is out keeps a steady ring turned by its own state frame. One that has just
        // entered a section has a ring turned by the course counter, which fades over the timer's
        // last steps: 10 or more gives 80, 4 gives 32. The 8 degrees a seat keep the rings out of
        // step.
        if (s.out != 0) {
            alpha = 80;
            a = static_cast<float>(s.stateFrame + 8 * i);
        } else if (s.sectionEntryTimer != 0 && s.active != 0) {
            const int v = static_cast<int16_t>(s.sectionEntryTimer);
            alpha = v >= 10 ? 80 : std::max(8 * v, 0);
            a = static_cast<float>(8 * i - static_cast<int>(courseAnim));
        } else {
            continue;
        }
        const float x = s.x + 8.0f - cam[0], y = s.y + s.z + 24.0f - cam[1] - 38.0f;
        Transform2D t;
        t.pivotX = 64.0f;
        t.pivotY = 64.0f;
        t.angle = a * kDegree;
        // Two cells on the same centre, turned by opposite angles.
        DrawWhole(parts, 2, x, y, s.z, White(alpha), kMode3, &t);
        t.angle = -a * kDegree;
        DrawWhole(parts, 3, x, y, s.z, White(alpha), kMode3, &t);
    }
    r->SetBlendMode(1);
    r->SetTexFilter(0, RenderClass::kFilterPoint);
    // Darkens the 852 by 384 play area of these two plain sections, section 3 more than section 2.
    if (variant_ == 0 && (section == 2 || section == 3)) {
        r->SetZWriteEnable(false);
        r->DrawRect(0, 24, 852, 384, (section == 2 ? 80u : 143u) << 24, 1000);
        r->SetZWriteEnable(true);
    }
    // Feet are hidden by drawing a strip of the stage picture over them again, so without that
    // picture nothing is covered.
    StageData* stage = StageHolder::GetInstance()->GetStage(0);
    TexData* picture = stage ? stage->Texture(0) : nullptr;
    for (const CharaStatus& s : st) {
        const int sink = s.waterDepth;
        if (sink == 0 || picture == nullptr || picture->texture == nullptr) continue;
        // t is the strip's height and a its shift downwards. A depth of 10 gives t 54, which
        // becomes a strip of 32 shifted by 10; a depth of 40 gives a strip of 24 shifted by 32. A
        // negative depth gives 32 with no shift, and from 64 on there is no strip.
        int t = 64 - sink, a = 32;
        if (t > 64) {
            a = 0;
            t = 32;
        } else if (t > 32) {
            a = 64 - t;
            t = 32;
        }
        if (t < 0) t = 0;
        if (t == 0) continue;
        SpriteDesc d;
        // The source is the same world spot the strip is drawn to, so it blends into the
        // background. This needs a picture whose pixels match world units. For a depth of 10 it
        // spans from 21 above the feet to 11 below.
        d.x = s.x - 65.0f;
        d.y = s.y + s.z - static_cast<float>(t) + static_cast<float>(a) + 1.0f;
        d.w = 130.0f;
        d.h = static_cast<float>(t);
        d.texWidth = picture->width;
        d.texHeight = picture->height;
        r->SetZWriteEnable(false);
        r->DrawSprite(&d, picture->texture, s.x + 8.0f - cam[0], s.y + s.z + 24.0f - cam[1] + static_cast<float>(a) + 1.0f,
                      s.z + 0.01f, nullptr, kMode5);
    }
    r->SetZWriteEnable(true);
}

// ---------------------------------------------------------------- the course pieces

void PartAthletic1::DrawCourse(int layer)
{
    // Called twice a frame: layer 0 before the bodies, layer 1 after the goal lines. Each section
    // must test the layer, or its pieces would be drawn twice.
    RenderClass* r = RenderClass::GetInstance();
    const TexData* course = courseSet ? courseSet->tex.get() : nullptr;
    const TexData* map = sectionMap.get();
    auto at = [this](float x) { return x + 8.0f - cam[0]; };
    // h is y plus depth, as for the bodies. It marks the piece's foot in modes 4 and 5, its centre
    // in mode 3 and its top in mode 0.
    auto ah = [this](float h) { return h + 24.0f - cam[1]; };
    auto piece = [&](const TexData* tex, int cell, float x, float h, float d, uint32_t mode, uint32_t colour = 0xFFFFFFFF,
                     const Transform2D* tr = nullptr) { DrawWhole(tex, cell, at(x), ah(h), d, colour, mode, tr); };

    if (variant_ == 0) {
        switch (section) {
        case 0:
        case 12:
            if (layer == 0) {
                if (section == 0) {
                    piece(course, 3, 416, 208, 208, kMode4);
                    piece(course, 3, 640, 256, 256, kMode4);
                    piece(course, 3, 864, 208, 208, kMode4);
                    piece(course, 3, 864, 304, 304, kMode4);
                } else {
                    piece(course, 3, 416, 208, 208, kMode4);
                    piece(course, 3, 416, 304, 304, kMode4);
                    piece(course, 3, 640, 256, 256, kMode4);
                    piece(course, 3, 864, 208, 208, kMode4);
                }
            } else if (section == 12) {
                piece(map, 0, 0, 384, 1000, kMode4);
            }
            break;
        case 1:
            if (layer == 0) piece(map, 0, 0, 384, 352, kMode4);
            break;
        case 2:
            // The cell count is checked here because the cell's width is read directly below.
            if (layer == 0 && course && course->rectCount > 4) {
                Transform2D t;
                // Leans the pieces back by about 77 degrees; only the first 55 rows of the cell
                // are used.
                t.tilt = -std::atan2(5.0f, 1.15f);
                const TexRect& c = course->rect[4];
                DrawPart(course, 4, 0, 0, c.w, 55, at(434), ah(266), 282, 0xFFFFFFFF, kMode0, &t);
                DrawPart(course, 4, 0, 0, c.w, 55, at(819), ah(139), 155, 0xFFFFFFFF, kMode0, &t);
            }
            break;
        case 5:
            if (layer == 0) piece(map, 0, 256, 372, 340, kMode4);
            break;
        case 6:
            if (layer == 0) {
                piece(map, 0, 192, 304, 272, kMode4);
                piece(map, 1, 584, 384, 304, kMode4);
            }
            break;
        case 7:
            if (layer == 1) piece(map, 0, 0, 416, 1000, kMode4);
            break;
        case 8:
            if (layer == 0) piece(course, 5, 192, 287, 287, kMode4);
            break;
        case 10:
            if (layer == 0) {
                // The alpha falls from 128 to 0 within 7 frames, stays there up to step 50, then
                // rises by 1 a frame to 128 at step 178. The wrap after that makes a cycle of 179
                // frames. Advancing in layer 0 alone keeps it to one step a frame.
                const uint16_t c = courseTimer;
                piece(map, 0, 0, 384, 0, kMode4, White(FadingLineAlpha(c)));
                // Counted per drawn frame: only the drawing reads it.
                courseTimer = static_cast<uint16_t>(c + 1);
                if (courseTimer > 178) courseTimer = 0;
            }
            break;
        case 11:
            if (layer == 1) piece(map, 0, 664, 416, 1000, kMode4);
            break;
        default: break;
        }
        return;
    }

    // The variant course: its moving parts first.
    if (layer == 0 && (section == 3 || section == 6)) {
        const int n = section == 3 ? 5 : 6;
        for (int j = 0; j < n; ++j) {
            // A count below 0 shows the resting cell, the same as a finished run.
            int t = std::max<int>(gimmickCount[static_cast<size_t>(j)], 0);
            // Cells 4, 5, 6, 7, 8, 7, 6, 5 for 6 ticks each, then 4 held.
            static constexpr int kFrames[9] = {4, 5, 6, 7, 8, 7, 6, 5, 4};
            // A count of 20 gives index 3 and cell 7. The bound of 48 keeps the index below 8.
            const int cell = t < 48 ? kFrames[t / 6] : 4;
            const auto& p = gimmickPos[static_cast<size_t>(j)];
            piece(course, cell, p[0], p[1] + p[2] + 16.0f, p[2], kMode5);
        }
    }
    if (layer == 0 && (section == 9 || section == 10)) {
        r->SetZWriteEnable(false);
        const int n = section == 9 ? 5 : 10;
        for (int j = 0; j < n; ++j) {
            const auto& p = objectPos[static_cast<size_t>(j)];
            const float len = objectValue[static_cast<size_t>(j)];
            const int phase = objectState[static_cast<size_t>(j)];
            const float x = p[0], h = p[1] + p[2];
            // These objects are a single 64 by 64 cell scrolling downwards, wrapped in two parts:
            // phase 40 puts rows 44 to 63 on top and rows 0 to 43 below them. The others are a row
            // of tiles scrolling sideways.
            if (objectCount[static_cast<size_t>(j)] == 2) {
                const int o = phase / 2;
                DrawPart(course, 11, 0, static_cast<float>(64 - o), 64, static_cast<float>(o), at(x), ah(h), 0, 0xFFFFFFFF, kMode0);
                DrawPart(course, 11, 0, 0, 64, static_cast<float>(64 - o), at(x), ah(h + static_cast<float>(o)), 0,
                         0xFFFFFFFF, kMode0);
                continue;
            }
            // Tiles start one width early so that the left end is filled. With phase 40 and a
            // length of 100 they begin at -44, 20 and 84, and are cut to 0-20, 20-84 and 84-100;
            // the first shows its columns from 44 on.
            for (int s = static_cast<int>(static_cast<float>(phase) / 2.0f - 64.0f); static_cast<float>(s) <= len; s += 64) {
                const float from = std::max(static_cast<float>(s), 0.0f);
                const float to = std::min(static_cast<float>(s + 64), len);
                // A tile starting at -64 or exactly at the length has nothing left after the cut.
                if (to <= from) continue;
                DrawPart(course, 10, std::max(static_cast<float>(-s), 0.0f), 0, to - from, 64, at(x + from), ah(h), 0,
                         0xFFFFFFFF, kMode0);
            }
        }
        r->SetZWriteEnable(true);
    }
    // One counter drives the whole change: the map piece fades in while the course piece darkens.
    // At 100 the alpha is 132 and the grey 123; from 223 on they stay at 255 and 0.
    if (section == 8) {
        const int c = gimmickCount[0];
        const int a = std::clamp(c + 32, 0, 255);
        if (layer == 0) {
            piece(map, 0, 0, 0, 0, kMode0, White(a));
            const uint32_t grey = static_cast<uint32_t>(255 - a);
            piece(course, 16, 1168, 258, 192, kMode5, 0xFF000000u | (grey << 16) | (grey << 8) | grey);
        } else {
            r->SetZWriteEnable(false);
            r->SetBlendMode(4);
            // Red grows a third as fast as green and blue: 25 against 75 at a count of 100, with
            // the limits of 64 and 192 both reached at 256.
            const uint32_t red = static_cast<uint32_t>(std::clamp(static_cast<int>(0.25f * static_cast<float>(c)), 0, 64));
            const uint32_t gb = static_cast<uint32_t>(std::clamp(static_cast<int>(0.75f * static_cast<float>(c)), 0, 192));
            r->DrawRect(0, 24, 852, 384, 0x80000000u | (red << 16) | (gb << 8) | gb, 1000);
            r->SetBlendMode(1);
            r->SetZWriteEnable(true);
        }
    }

    // Past this point only layer 0 is left, so the switch below needs no layer test.
    if (layer != 0) {
        if (section == 2) piece(map, 0, 0, 0, 1000, kMode0);
        return;
    }
    switch (section) {
    case 0:
        piece(map, 0, 0, 224, 224, kMode4);
        piece(map, 1, 1082, 0, 352, kMode0);
        piece(map, 2, 1349, 0, 320, kMode0);
        break;
    case 1:
        // The h of these pieces is 32 more than their depth, which means they stand at y 32; the
        // two numbers have to be changed together.
        piece(course, 16, 320, 306, 274, kMode5);
        piece(course, 16, 640, 242, 210, kMode5);
        piece(course, 16, 640, 370, 338, kMode5);
        piece(course, 16, 960, 306, 274, kMode5);
        break;
    case 5: piece(map, 0, 1152, 256, 256, kMode0); break;
    case 6:
        piece(map, 0, 674, 0, 256, kMode0);
        piece(map, 0, 955, 0, 256, kMode0);
        break;
    case 7: {
        const float spots[6][3] = {{272, 210, 178}, {432, 274, 242}, {592, 178, 146},
                                   {752, 306, 274}, {912, 210, 178}, {1072, 274, 242}};
        for (const auto& sp : spots) piece(course, 16, sp[0], sp[1], sp[2], kMode5);
        break;
    }
    case 9:
    case 10: {
        const float g = static_cast<float>(courseTimer), q = static_cast<float>(courseCycleA);
        auto gear = [&](float x, float h, float sign) {
            Transform2D t;
            t.pivotX = 32.0f;
            t.pivotY = 32.0f;
            // A tenth of a degree for each step of the timer, so a full turn takes 3600 steps;
            // sign sets the direction.
            t.angle = sign * g / 10.0f * kDegree;
            piece(course, 18, x, h, 0, kMode3, 0xFFFFFFFF, &t);
        };
        // A strip 64 high from a pattern that repeats every 61 rows. With q 10, rows 10 to 60 come
        // first and rows 0 to 12 continue 51 lower. A growing q moves the pattern towards smaller
        // y, and in the next helper towards larger y. q has to stay within 0 to 61.
        auto down = [&](float x, float h) {
            DrawPart(course, 23, 0, q, 10, 61.0f - q, at(x), ah(h), 0, 0xFFFFFFFF, kMode1);
            DrawPart(course, 23, 0, 0, 10, 3.0f + q, at(x), ah(h + 61.0f - q), 0, 0xFFFFFFFF, kMode1);
        };
        auto up = [&](float x, float h) {
            DrawPart(course, 23, 0, 61.0f - q, 10, q, at(x), ah(h), 0, 0xFFFFFFFF, kMode1);
            DrawPart(course, 23, 0, 0, 10, 64.0f - q, at(x), ah(h + q), 0, 0xFFFFFFFF, kMode1);
        };
        if (section == 9) {
            // The lists belong together: each wheel has a strip about 24 to either side and a cell
            // 17 piece starting 32 to its left. Wheels turning by -1 have the first kind of strip
            // on the right, the others on the left. Moving a wheel means moving its entries in all
            // the lists.
            for (float x : {36.0f, 484.0f, 548.0f, 612.0f}) gear(x, 200, -1.0f);
            for (float x : {164.0f, 228.0f, 292.0f, 356.0f}) gear(x, 200, 1.0f);
            for (float x : {60.0f, 140.0f, 204.0f, 268.0f, 332.0f, 508.0f, 570.0f, 636.0f}) down(x, 200);
            for (float x : {12.0f, 188.0f, 252.0f, 316.0f, 380.0f, 460.0f, 524.0f, 588.0f}) up(x, 200);
            for (float x : {4.0f, 132.0f, 196.0f, 260.0f, 324.0f, 452.0f, 516.0f, 580.0f}) piece(course, 17, x, 176, 0, kMode0);
        } else {
            gear(788, 360, -1.0f);
            gear(852, 360, -1.0f);
            const float hubs[8][2] = {{212, 144}, {276, 144}, {340, 144}, {404, 176},
                                      {468, 176}, {532, 176}, {596, 176}, {660, 176}};
            // These eight don't turn. Each shares its x with one strip, which starts 8 higher, and
            // has a cell 17 piece 32 to the left and 24 above the strip's top.
            for (const auto& hb : hubs) piece(course, 19, hb[0], hb[1], 0, kMode3);
            const float ups[10][2] = {{764, 360}, {828, 360}, {212, 136}, {276, 136}, {340, 136},
                                      {404, 168}, {468, 168}, {532, 168}, {596, 168}, {660, 168}};
            for (const auto& u : ups) up(u[0], u[1]);
            down(812, 360);
            const float feet[10][2] = {{756, 336}, {820, 336}, {180, 112}, {244, 112}, {308, 112},
                                       {372, 144}, {436, 144}, {500, 144}, {564, 144}, {628, 144}};
            for (const auto& f : feet) piece(course, 17, f[0], f[1], 0, kMode0);
        }
        break;
    }
    case 11: piece(map, 0, 160, 320, 240, kMode4); break;
    case 12:
        piece(map, 0, 1024, 496, 496, kMode4);
        piece(map, 1, 0, 652, 624, kMode4);
        break;
    default: break;
    }
}
