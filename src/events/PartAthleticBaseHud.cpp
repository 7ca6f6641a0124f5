// The events' heads-up display: frame, panels, scores, stats and ratings, boost blink, vitality and
// pending-damage bars, results board, time, count-in and start banners, body markers and badges.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chara/CharaActionClass.h"
#include "chara/CharaManager.h"
#include "events/PartAthleticBase.h"
#include "platform/GameSetting.h"
#include "platform/RenderClass.h"
#include "platform/SpriteDesc.h"
#include "platform/TexData.h"
#include "platform/Transform2D.h"

namespace {

// Cells of the gauge sheet.
enum GaugeCell {
    // Each value is an index into the sheet's rect array, which CellOf looks up, so the numbering
    // must follow the order in which the sheet's cells are set.
    kBarTop = 0, kBarFull = 1, kSmallDigit = 2, kMarker = 3, kStatIcon = 4, kBoost = 5, kBadge = 6,
    kBoardColumn = 7, kBoardStrip = 8, kBoardLabel = 9, kBoardBlock = 10, kLargeDigit = 11, kTimeDigit = 12,
    kMultiplierHalf = 13, kTimeLabel = 14, kTimeSeparator = 15
};
// Columns of the small digits.
constexpr int kPlain = 0, kGain = 1, kLoss = 2, kSignRow = 10;
// Cells of the banner sheet.
enum StateCell { kStrip = 0, kWord1 = 1, kWord2 = 2, kBar = 3, kEmblem = 4, kBarEnd = 5 };

constexpr float kDegree = 3.14159265f / 180.0f;
constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

// White with the given alpha in the top byte: 128 gives 0x80FFFFFF. The clamp lets the banners and
// the boost blink pass ramps that overshoot; without it a value above 255 would wrap when shifted.
uint32_t WithAlpha(int a)
{
    return (static_cast<uint32_t>(std::clamp(a, 0, 255)) << 24) | 0xFFFFFF;
}

// Null when the sheet has no cells or the index is out of range. The negative test has to come
// before the unsigned cast. Code that reads the cell must test the result first.
const TexRect* CellOf(const TexData& tex, int cell)
{
    if (!tex.rect || cell < 0 || static_cast<uint32_t>(cell) >= tex.rectCount) return nullptr;
    return &tex.rect[cell];
}

// Draws a source rectangle of a sheet.
void DrawSource(const TexData& tex, float sx, float sy, float sw, float sh, float x, float y, float depth,
                uint32_t colour, uint32_t mode, const Transform2D* tr = nullptr)
{
    // An empty piece is dropped here, so callers may pass a width of zero, as the damage bar does
    // when a row is already full.
    if (!tex.texture || sw <= 0.0f || sh <= 0.0f) return;
    SpriteDesc d;
    d.x = sx;
    d.y = sy;
    d.w = sw;
    d.h = sh;
    d.colour = colour;
    d.texWidth = tex.width;
    d.texHeight = tex.height;
    RenderClass::GetInstance()->DrawSprite(&d, tex.texture, x, y, depth, tr, mode);
}

// The decimal digits of n (0 <= n), `places` of them, most significant first.
std::vector<int> Digits(int n, int places)
{
    std::vector<int> d(static_cast<size_t>(places));
    // Filled from the last place backwards; digits that do not fit are dropped. 407 in five places
    // gives 0 0 4 0 7, while 12345 in three places gives 3 4 5.
    for (int k = places - 1; k >= 0; --k) {
        d[static_cast<size_t>(k)] = n % 10;
        n /= 10;
    }
    return d;
}

// Index of the first digit drawn: leading zeros skipped, the last place always drawn.
int FirstShown(const std::vector<int>& d)
{
    // Stopping one short of the end makes zero show as a single 0: five zeros return 4.
    int k = 0;
    while (k + 1 < static_cast<int>(d.size()) && d[static_cast<size_t>(k)] == 0) ++k;
    return k;
}

}  // namespace

void PartAthleticBase::DrawHudCell(TexData& tex, int cell, int column, int row, float x, float y, float depth,
                                   uint32_t colour, uint32_t mode, float width) const
{
    const TexRect* c = CellOf(tex, cell);
    if (!c) return;
    // A negative width means the cell's own width; the vitality bars pass a smaller one to cut the
    // cell off on the right. Column and row still step by the full cell size, and only the cell
    // index is range-checked, not the column or row.
    const float w = width >= 0.0f ? width : c->w;
    DrawSource(tex, c->x + c->w * static_cast<float>(column), c->y + c->h * static_cast<float>(row), w, c->h, x, y,
               depth, colour, mode);
}

void PartAthleticBase::DrawBackground()
{
    if (hudTex) DrawHudCell((*hudTex)[0], 0, 0, 0, 0, 0);
}

void PartAthleticBase::DrawPanels()
{
    if (!memberTex) return;
    for (int i = 0; i < 4; ++i)
        DrawHudCell((*memberTex)[static_cast<size_t>(i)], 0, 0, 0, kPanelX + kPanelStep * static_cast<float>(i), 417);
}

void PartAthleticBase::DrawScores(bool showChanges)
{
    if (!hudTex) return;
    TexData& gauge = (*hudTex)[1];
    for (int i = 0; i < 4; ++i) {
        const float panel = kPanelStep * static_cast<float>(i);
        const int p = HudStatus(i).points;
        // Keeps the last five digits. The places are fixed, so totals stay right-aligned: -42 has
        // its first shown digit at index 3, which puts the sign at 178 and the digits at 184 and
        // 190, plus the panel offset.
        const int n = std::abs(p % 100000);
        const int column = p < 0 ? kLoss : kPlain;
        std::vector<int> d = Digits(n, 5);
        const int first = FirstShown(d);
        // The sign first: each cell is wider than the step, so a later piece covers an earlier one's tail.
        if (p < 0) DrawHudCell(gauge, kSmallDigit, column, kSignRow, 166 + panel + 6.0f * static_cast<float>(first) - 6, 458);
        for (int k = first; k < 5; ++k)
            DrawHudCell(gauge, kSmallDigit, column, d[static_cast<size_t>(k)], 166 + panel + 6.0f * static_cast<float>(k), 458);
    }
    if (!showChanges) return;
    for (int i = 0; i < 4; ++i) {
        const int r = HudStatus(i).chainPoints;
        if (r == 0) continue;
        const float panel = kPanelStep * static_cast<float>(i);
        const int column = r > 0 ? kGain : kLoss;
        DrawHudCell(gauge, kSmallDigit, column, kSignRow, 178 + panel, 448, 0.0f);
        std::vector<int> d = Digits(std::abs(r) % 1000, 3);
        // Here x moves only for digits that are drawn, so a change is left-aligned behind its
        // sign, unlike the total: +25 puts the 2 at 184 and the 5 at 190.
        float x = 184 + panel;
        for (int k = FirstShown(d); k < 3; ++k) {
            DrawHudCell(gauge, kSmallDigit, column, d[static_cast<size_t>(k)], x, 448);
            x += 6;
        }
    }
}

void PartAthleticBase::DrawPanelState()
{
    if (!hudTex) return;
    TexData& gauge = (*hudTex)[1];
    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < 4; ++i) {
        const CharaStatus& s = HudStatus(i);
        // Both conditions are needed: a body that is inactive but has no placement yet keeps its
        // stats on the panel.
        if (s.active == 0 && s.placement != 0) continue;  // settled
        const CharaActionClass* action = cm->GetAction(i);
        // A seat without an action object counts as unboosted.
        const int c = action ? action->levelBoost : 0;
        CharaParam param;
        cm->GetParam(param, i);
        const float panel = kPanelStep * static_cast<float>(i);
        for (int k = 0; k < 4; ++k)
            if (s.stats[k] != 0) DrawHudCell(gauge, kStatIcon, k, i, 46 + panel + 32.0f * static_cast<float>(k), 448);
        for (int k = 0; k < 4; ++k) {
            // Boost and the stat's own change add up, and the sum picks the digit colour: 0 or
            // less plain, 1 the gain column, 2 or more the loss column.
            const int level = c + s.stats[k];
            const int column = level >= 2 ? kLoss : level == 1 ? kGain : kPlain;
            // Each stat shows two neighbouring ratings, 2k and 2k+1. The digit is the distance of
            // the adjusted rating from 6, capped at 6: a rating of 3 with boost 1 and no stat
            // change gives |3 - 1 - 0 - 6| = 4. The result stays within digit rows 0 to 6.
            const int a = std::min(std::abs(param.ratings[2 * k] - c - s.stats[k] - 6), 6);
            const int b = std::min(std::abs(param.ratings[2 * k + 1] - c - s.stats[k] - 6), 6);
            DrawHudCell(gauge, kSmallDigit, column, a, 49 + panel + 32.0f * static_cast<float>(k), 458);
            DrawHudCell(gauge, kSmallDigit, column, b, 62 + panel + 32.0f * static_cast<float>(k), 458);
        }
        // The blink counter advances per draw, not per simulation pass, so it stands still on
        // ticks that draw nothing.
        uint16_t& blink = boostBlink[static_cast<size_t>(i)];
        // Resetting at zero boost makes the next boost fade in from invisible instead of resuming
        // mid-cycle.
        if (c == 0) {
            blink = 0;
            continue;
        }
        const int b = blink;
        // Rises by 3 a draw and reaches 255 at 85, holds until 90, where 5 * (141 - 90) is again
        // 255, then falls to 0 at 141. It stays dark until the counter wraps at 180.
        const int alpha = b < 90 ? std::min(3 * b, 255) : std::max(5 * (141 - b), 0);
        DrawHudCell(gauge, kBoost, c == 1 ? 1 : 0, 0, 43 + panel, 444, kHudDepth, WithAlpha(alpha));
        blink = static_cast<uint16_t>(b + 1 >= 180 ? 0 : b + 1);
    }
}

void PartAthleticBase::DrawPanelParts()
{
    if (!hudTex) return;
    TexData& gauge = (*hudTex)[1];
    const TexRect* top = CellOf(gauge, kBarTop);
    // The damage pieces below read this cell through the pointer, so nothing is drawn without it.
    if (!top) return;
    RenderClass* r = RenderClass::GetInstance();
    constexpr float kRowWidth = 149.0f;
    constexpr int kLastRow = 3;
    for (int i = 0; i < 4; ++i) {
        const CharaStatus& s = HudStatus(i);
        if (s.active == 0) continue;
        const float panel = kPanelStep * static_cast<float>(i);
        const float v = s.vitality;
        int row = 0;
        float end = 0.0f;  // where the last row's bar ends, in texels from its start
        for (int k = 0; k <= kLastRow; ++k) {
            // A row stands for 64 vitality and 149 texels. The comparison is strict, so 128
            // vitality makes row 0 full and row 1 the last one, also 149 wide, with no empty third
            // row. At 100, row 1 is trunc(36 * 149 / 64) = 83 wide. The minimum of 1 leaves a
            // sliver at zero vitality, and above 256 all four rows are full.
            const bool full = static_cast<float>(k + 1) < v / 64.0f;
            const float width = full ? kRowWidth : std::trunc(std::max((v - 64.0f * static_cast<float>(k)) * kRowWidth / 64.0f, 1.0f));
            // Each further row sits 3 pixels right and down, so the rows overlap like a stack.
            const float dx = 3.0f * static_cast<float>(k);
            r->DrawRect(47 + panel + dx, 420 + dx, width + 2, 13, 0x62000000, kHudDepth);
            DrawHudCell(gauge, full ? kBarFull : kBarTop, 0, k, 49 + panel + dx, 422 + dx, kHudDepth, kWhite, 0, width);
            row = k;
            end = width;
            if (!full) break;
        }
        // Pending damage, newest entry first, laid out after the bar.
        std::vector<const DamageGaugeSegment*> entries;
        // The list can only be followed forwards, so its entries are gathered first and then
        // walked from the tail. The pointers are borrowed for this draw only.
        for (const DamageGaugeSegment* g = s.damageGauge; g != nullptr; g = g->next) entries.push_back(g);
        float pos = end;
        for (auto it = entries.rbegin(); it != entries.rend() && row <= kLastRow; ++it) {
            const uint32_t colour = (*it)->parity ? 0xC0808080u : 0xC0505050u;
            float amount = (*it)->amount;
            for (;;) {
                const float w = std::trunc(amount * kRowWidth / 64.0f);
                // Amounts below about 0.43 truncate to no width; the entry is skipped and the next
                // one starts at the same place.
                if (w <= 0.0f) break;
                auto draw = [&](float at, float width) {
                    // Source and screen are offset by the same amount, so a damage piece continues
                    // the bar's picture at that spot, tinted by the entry's parity.
                    const float dx = 3.0f * static_cast<float>(row);
                    DrawSource(gauge, top->x + at, top->y + top->h * static_cast<float>(row), width, top->h,
                               49 + panel + dx + at, 422 + dx, kHudDepth, colour, 0);
                };
                if (pos + w <= kRowWidth) {
                    draw(pos, w);
                    pos += w;
                    break;
                }
                // The entry crosses the end of the row: fill what is left, then carry the rest to
                // the next row. From position 100 an amount of 32 is 74 wide: 49 go here and 25
                // start the next row, where the following entry continues at 25.
                draw(pos, kRowWidth - pos);
                const float rest = w - (kRowWidth - pos);
                ++row;
                pos = 0.0f;
                if (row > kLastRow) break;  // no source rows beyond the fourth
                if (rest > kRowWidth) {
                    amount -= 64.0f;
                    continue;
                }
                draw(0.0f, rest);
                pos = rest;
                break;
            }
        }
    }
}

// Looks up the seat's placement in the event's five-entry table; a placement of 5 or more earns 0
// rather than reading past the end.
int PartAthleticBase::BoardPlacePoints(int seat, const int* table) const
{
    const uint16_t placement = HudStatus(seat).placement;
    return placement < 5 ? table[placement] : 0;
}

void PartAthleticBase::DrawResultBoard(int32_t f)
{
    if (f < 0 || !hudTex) return;
    TexData& gauge = (*hudTex)[1];
    const GameSetting* gs = GameSetting::GetInstance();
    // The boards slide in over 30 passes, the left two from the left and the right two from the
    // right: the offset is 426 at f = 0, 213 at 15 and 0 from 30 on.
    const int s = f < 30 ? 426 - f * 426 / 30 : 0;
    const float xs[4] = {static_cast<float>(23 - s), static_cast<float>(232 - s), static_cast<float>(441 + s),
                         static_cast<float>(650 + s)};
    const uint16_t slot = gs->progress.eventIndex;
    // A slot outside the event order gives 0, which falls through to the melee table below.
    const int event = slot < RuleBlock::kSlots ? gs->rules.eventOrder[slot] : 0;
    // The race table falls with rising placement, while the other two rise, so placement 4 is the
    // best there and the worst here.
    static constexpr int kRaceTable[5] = {200, 100, 50, 30, 10};
    static constexpr int kTinkonTable[5] = {0, 5, 25, 50, 100};
    static constexpr int kMeleeTable[5] = {0, 10, 50, 100, 200};
    const int* table = event == kRaceScene ? kRaceTable : event == kTinkonScene ? kTinkonTable : kMeleeTable;
    const float mult = gs->progress.multiplier;

    // Draws n right-aligned in a fixed number of places, 13 pixels apart. Negative values show as
    // 0 and digits beyond the places are cut: 50 in three places at x leaves the first place blank
    // and draws 5 at x + 13 and 0 at x + 26.
    auto number = [&](int n, int places, float x, float y) {
        int mod = 1;
        for (int k = 0; k < places; ++k) mod *= 10;
        std::vector<int> d = Digits(std::max(n, 0) % mod, places);
        for (int k = FirstShown(d); k < places; ++k)
            DrawHudCell(gauge, kLargeDigit, 0, d[static_cast<size_t>(k)], x + 13.0f * static_cast<float>(k), y);
    };

    for (int i = 0; i < 4; ++i) {
        const float x = xs[i];
        DrawHudCell(gauge, kBoardColumn, 0, 0, x, 24);
        DrawHudCell(gauge, kBoardStrip, 0, resultReady[static_cast<size_t>(i)] ? i + 1 : 0, x, 360);
        DrawHudCell(gauge, kBoardBlock, 0, 0, x, 283);
        static constexpr float kLabelY[5] = {120, 160, 200, 260, 300};
        for (int k = 0; k < 5; ++k) DrawHudCell(gauge, kBoardLabel, 0, k, x, kLabelY[k]);

        const CharaStatus& st = HudStatus(i);
        const int P = BoardPlacePoints(i, table);
        const int p = st.points;
        number(P, 3, x + 81, 120);
        // In the race the second line is the round points less the placement share, and the total
        // is the body's points as they stand. The other events work the total out here.
        if (event == kRaceScene) {
            number(std::max(roundPoints[static_cast<size_t>(i)] - P, 0), 4, x + 68, 160);
            number(std::max(p, 0), 4, x + 59, 300);
        } else {
            number(std::max(p, 0), 4, x + 68, 160);
            // With 50 placement points, 33 points and a multiplier of 1.5 this is trunc(124.5) =
            // 124. A NaN would pass through std::min below and reach the int conversion, hence the
            // finite test; the cap at 9999 fits the four places.
            const float total = std::isfinite(mult) ? std::trunc(static_cast<float>(std::max(P + p, 0)) * mult) : 0.0f;
            number(static_cast<int>(std::min(total, 9999.0f)), 4, x + 59, 300);
        }
        // These three values are exact in a float, so comparing with == works. Any other
        // multiplier leaves the line without a figure.
        if (mult == 1.0f)
            DrawHudCell(gauge, kLargeDigit, 0, 1, x + 107, 200);
        else if (mult == 1.5f)
            DrawHudCell(gauge, kMultiplierHalf, 0, 0, x + 103, 200);
        else if (mult == 2.0f)
            DrawHudCell(gauge, kLargeDigit, 0, 2, x + 107, 200);
    }
}

void PartAthleticBase::DrawTimeLimit(int32_t t)
{
    if (t < 0 || !hudTex) return;
    TexData& gauge = (*hudTex)[1];
    // The time counts 60 to the second, and seconds are rounded down, so red starts just as the
    // display drops from 0:10 (600) to 0:09 (599).
    const uint32_t colour = t < 600 ? kRed : kWhite;
    // One minute digit: a longer time shows as 9:59 until it comes within range.
    const int32_t shown = std::min<int32_t>(t, 10 * 3600 - 1);
    // 5025 gives 1 minute and 83 % 60 = 23 seconds, shown as 1:23.
    const int m = shown / 3600;
    const int s = (shown / 60) % 60;
    DrawHudCell(gauge, kTimeLabel, 0, 0, 370, 0, kHudDepth, colour);
    DrawHudCell(gauge, kTimeDigit, 0, m, 425, 0, kHudDepth, colour);
    DrawHudCell(gauge, kTimeDigit, 0, s / 10, 447, 0, kHudDepth, colour);
    DrawHudCell(gauge, kTimeDigit, 0, s % 10, 461, 0, kHudDepth, colour);
    DrawHudCell(gauge, kTimeSeparator, 0, 0, 440, 1, kHudDepth, colour);
}

void PartAthleticBase::DrawBodyMarkers()
{
    if (!hudTex) return;
    TexData& gauge = (*hudTex)[1];
    const int humans = GameSetting::GetInstance()->humanPlayers;
    for (int i = 0; i < 4; ++i) {
        const CharaStatus& s = HudStatus(i);
        // Seats below the human player count have a row each; the remaining seats share row 4.
        const int row = i < humans ? i : 4;
        // World position less camera gives the screen point. The depth is the body's own z, not
        // the HUD depth used by the panels.
        DrawHudCell(gauge, kMarker, 0, row, s.x - cam[0] + 8, s.y + s.z - cam[1] + 24 - 70, s.z, kWhite,
                    RenderClass::kCentreX | RenderClass::kBottom);
    }
}

void PartAthleticBase::DrawBadge(int seat, int row)
{
    if (!hudTex || row < 0 || row > 4) return;
    DrawHudCell((*hudTex)[1], kBadge, 0, row, 45 + kPanelStep * static_cast<float>(seat), 412);
}

void PartAthleticBase::DrawCountInBanner(int f)
{
    if (f < 60 || !statePartsTex) return;
    TexData& parts = *statePartsTex;
    const TexRect* emblem = CellOf(parts, kEmblem);
    const TexRect* strip = CellOf(parts, kStrip);
    // The early returns come before the filter is changed, so the restore at the end is reached
    // whenever the linear filter was set.
    if (!emblem || !strip) return;
    RenderClass* r = RenderClass::GetInstance();
    const uint32_t filter = r->texFilter();
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    constexpr uint32_t kCentred = RenderClass::kCentreX | RenderClass::kCentreY;

    const uint32_t emblemColour = WithAlpha(std::min(3 * f - 180, 255));
    Transform2D tr;
    tr.pivotFlags = 3;
    // The emblem's two layers, stacked in the sheet, turn against each other from 120 degrees at f
    // = 60 and line up upright at f = 180.
    tr.angle = static_cast<float>(180 - f) * kDegree;
    DrawSource(parts, emblem->x, emblem->y, emblem->w, emblem->h, 426, 204, kHudDepth, emblemColour, kCentred, &tr);
    tr.angle = -static_cast<float>(180 - f) * kDegree;
    DrawSource(parts, emblem->x, emblem->y + emblem->h, emblem->w, emblem->h, 426, 204, kHudDepth, emblemColour,
               kCentred, &tr);

    // Fades in from 60 to full at 124, holds to 170, then drops by 25 a step and is gone at 181.
    const int stripAlpha = f <= 170 ? std::min(4 * f - 240, 255) : std::max(4505 - 25 * f, 0);
    for (int k = 0; k < 4; ++k) {
        // Even strips drift in from 396 and odd ones from 456; both meet at 426 when f reaches
        // 120, and min and max hold them there.
        const float half = static_cast<float>(f - 60) / 2.0f;
        float x = 0.0f;
        if (k % 2 == 0)
            x = std::min(426.0f, 426.0f - std::trunc(30.0f - half));
        else
            x = std::max(426.0f, 426.0f - std::trunc(half - 30.0f));
        DrawSource(parts, strip->x, strip->y + 192.0f * static_cast<float>(k), strip->w, strip->h, x,
                   79.0f + 90.0f * static_cast<float>(k), kHudDepth, WithAlpha(stripAlpha), kCentred);
    }

    // Offset of the two bars from the middle: fast from 480 to 20 by f = 80, slowly on to -20 by
    // 160, then fast again. The pieces agree at 80 and 160, so there is no jump. The left bar uses
    // -p and the right +p, so they pass each other in opposite directions.
    float p = 0.0f;
    if (f <= 80)
        p = 480.0f - 23.0f * static_cast<float>(f - 60);
    else if (f <= 160)
        p = 20.0f - static_cast<float>(f - 80) / 2.0f;
    else
        p = -20.0f - 23.0f * static_cast<float>(f - 160);
    const TexRect* bar = CellOf(parts, kBar);
    const TexRect* barEnd = CellOf(parts, kBarEnd);
    if (bar) {
        DrawSource(parts, bar->x, bar->y, bar->w, bar->h, 346, 204 - p, kHudDepth, kWhite, kCentred);
        DrawSource(parts, bar->x, bar->y, bar->w, bar->h, 506, 204 + p, kHudDepth, kWhite, kCentred);
    }
    if (barEnd) {
        DrawSource(parts, barEnd->x, barEnd->y, barEnd->w, barEnd->h, 346, 204 - p, kHudDepth, kWhite, kCentred);
        Transform2D turn;
        turn.pivotFlags = 3;
        // The right-hand end is the same picture turned by half a circle.
        turn.angle = 3.14159265f;
        DrawSource(parts, barEnd->x, barEnd->y, barEnd->w, barEnd->h, 506, 204 + p, kHudDepth, kWhite, kCentred, &turn);
    }
    r->SetTexFilter(0, filter);
}

void PartAthleticBase::DrawStartBanner(int f)
{
    if (f < 0 || f >= 60 || !statePartsTex) return;
    TexData& parts = *statePartsTex;
    const TexRect* emblem = CellOf(parts, kEmblem);
    const TexRect* word1 = CellOf(parts, kWord1);
    const TexRect* word2 = CellOf(parts, kWord2);
    if (!emblem || !word1 || !word2) return;
    RenderClass* r = RenderClass::GetInstance();
    const uint32_t filter = r->texFilter();
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    constexpr uint32_t kCentred = RenderClass::kCentreX | RenderClass::kCentreY;
    const float ff = static_cast<float>(f);

    Transform2D tr;
    tr.pivotFlags = 3;
    // Grows by a tenth a step, reaching 6.9 times at f = 59, though the emblem's alpha is already
    // 0 from f = 26.
    tr.scaleX = tr.scaleY = 1.0f + 0.1f * ff;
    tr.angle = 5.0f * ff * kDegree;
    const uint32_t emblemColour = WithAlpha(std::max(255 - 10 * f, 0));
    DrawSource(parts, emblem->x, emblem->y, emblem->w, emblem->h, 426, 204, kHudDepth, emblemColour, kCentred, &tr);
    tr.angle = -5.0f * ff * kDegree;
    DrawSource(parts, emblem->x, emblem->y + emblem->h, emblem->w, emblem->h, 426, 204, kHudDepth, emblemColour,
               kCentred, &tr);

    Transform2D w1;
    w1.pivotFlags = 3;
    w1.scaleX = w1.scaleY = 1.0f + 0.1f * ff;
    // Falls from 255 at f = 0 to 0 at 51, so this word outlasts the emblem and the second word.
    DrawSource(parts, word1->x, word1->y, word1->w, word1->h, 426, 194, kHudDepth, WithAlpha(std::max(5 * (51 - f), 0)),
               kCentred, &w1);
    Transform2D w2;
    w2.pivotFlags = 3;
    // Grows twice as fast as the first word and starts at about half alpha, gone by f = 26, which
    // makes it spread out around the first.
    w2.scaleX = w2.scaleY = 1.0f + 0.2f * ff;
    DrawSource(parts, word2->x, word2->y, word2->w, word2->h, 426, 194, kHudDepth, WithAlpha(std::max(128 - 5 * f, 0)),
               kCentred, &w2);
    r->SetTexFilter(0, filter);
}
