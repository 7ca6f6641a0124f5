// Character 19's companion: the trailing step, the poses, the picture and its shadow.
#include "moves/QuantrelCompanion.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsDataClass.h"
#include "chara/CharaData.h"
#include "chara/CharaWorld.h"
#include "chara/MotionEntry.h"
#include "moves/MoveSetKit.h"
#include "platform/RenderClass.h"

namespace {

// Moves a small figure after its body and draws it with a shadow. CompanionStep works out an
// anchor beside the body, closes a tenth of the gap, then picks facing and pose from the result;
// the drawing methods just read what it left, so a step must come before them. Place, bob and turn
// count persist between frames, and the place saved at the end of a step is what the next one
// measures from.
constexpr float kDegree = 0.017453279f;
constexpr float kSide = 34.0f, kRise = 21.0f;
constexpr float kFollow = 0.1f;
// Stands in for a null camera, so the pictures are drawn at unshifted world coordinates instead of
// reading through null.
const float kNoCamera[2] = {0.0f, 0.0f};

// The sheet the companion is drawn from, by its own facing; null (reported once) when missing.
const TexData* CompanionSheet(const CharaData& record, uint8_t facing)
{
    const TexData* pair = facing != 0 ? record.GetSpriteSet2() : record.GetSpriteSet();
    if (pair == nullptr || pair[0].texture == nullptr) {
        MoveKit::ReportMissingSheet(record.param.charaId, facing != 0 ? 1 : 0);
        return nullptr;
    }
    return pair;
}

// The companion's cell of pose `pose` on a sheet, in `colour`.
SpriteDesc CompanionCell(const TexData& sheet, int16_t pose, uint32_t colour)
{
    SpriteDesc desc;
    desc.x = QuantrelCompanion::kCell * static_cast<float>(pose);
    desc.y = QuantrelCompanion::kRowY;
    desc.w = QuantrelCompanion::kCell;
    desc.h = QuantrelCompanion::kCell;
    desc.texWidth = sheet.width;
    desc.texHeight = sheet.height;
    desc.colour = colour;
    return desc;
}

// The pose a cell of the special motions gives, -1 for the other cells.
int PoseOfCell(int cell)
{
    switch (cell) {
    case 54: return 3;
    case 55: return 4;
    case 56: return 5;
    case 57: return 6;
    case 58:
    case 59: return 7;
    default: return -1;
    }
}

}  // namespace

void QuantrelCompanion::CompanionStep(CharaData& record, bool melee, bool placeAgain)
{
    const CharaStatus& b = record.status;
    // The anchor lies 34 behind the body's back and 21 above, with a bob of one unit: for a body
    // at x 100 it is 66 facing right and 134 facing left.
    const float anchor[3] = {b.facing != 0 ? b.x - kSide : b.x + kSide,
                             b.y - kRise + std::sin(companionBob * kDegree), b.z};
    companionBob += 2.0f;
    if (companionBob > 360.0f) companionBob = 0.0f;
    // Setting both places to the anchor makes the follow step below add nothing on this frame.
    if (companionPos[2] == kUnplaced || placeAgain) {
        for (int k = 0; k < 3; ++k) companionPos[k] = companionPrev[k] = anchor[k];
    }
    for (int k = 0; k < 3; ++k) companionPos[k] += kFollow * (anchor[k] - companionPrev[k]);

    companionFacing = companionPrev[0] < companionPos[0] ? 1 : 0;
    const float apart = std::fabs(anchor[0] - companionPrev[0]);
    if (apart < 8.0f) companionFacing = b.facing != 0 ? 1 : 0;
    // Under 8 the facing has just been matched to the body's, so a turn starts between 8 and 12
    // apart. While that holds the count is reset to 1 and leaves as 2; afterwards it runs up to 7
    // and clears.
    if (apart < 12.0f && companionFacing != (b.facing != 0 ? 1 : 0)) companionTurn = 1;
    if (companionTurn != 0) {
        ++companionTurn;
        if (companionTurn > 7) companionTurn = 0;
    }

    companionPose = 0;
    // Later tests override earlier ones: turning, or a z more than 1 greater than the body's,
    // gives pose 1; states 28 to 34 give 2; a listed cell of motion 44 or 46 wins over both.
    if (b.z - companionPos[2] < -1.0f || companionTurn != 0) companionPose = 1;
    if (b.state >= 28 && b.state <= 34) companionPose = 2;
    if (melee && (b.motion == 44 || b.motion == 46)) {
        MotionFrame frame;
        if (GetMotionFrame(frame, b, record.motionTable.get())) {
            const int pose = PoseOfCell(frame.cell);
            if (pose >= 0) companionPose = static_cast<int16_t>(pose);
        }
    }

    // The held weapon's poison never runs out.
    if (melee && record.heldArms != nullptr && record.heldArms->statusTimer % 20 == 0)
        record.heldArms->statusTimer = 1800;

    for (int k = 0; k < 3; ++k) companionPrev[k] = companionPos[k];
}

void QuantrelCompanion::DrawCompanion(const CharaData& record, CharaCamera camera) const
{
    if (camera == nullptr) camera = kNoCamera;
    const TexData* pair = CompanionSheet(record, companionFacing);
    if (pair == nullptr) return;
    const SpriteDesc desc = CompanionCell(pair[0], companionPose, 0xFFFFFFFF);
    RenderClass::GetInstance()->DrawSprite(&desc, pair[0].texture, companionPos[0] - camera[0] + 8.0f,
                                           companionPos[1] + companionPos[2] - camera[1] + 24.0f, companionPos[2],
                                           nullptr, RenderClass::kCentreX | RenderClass::kBottom);
}

void QuantrelCompanion::DrawCompanionShadow(const CharaData& record, CharaCamera camera, bool race) const
{
    if (camera == nullptr) camera = kNoCamera;
    CharaWorld& world = CharaWorld::Get();
    const float x = companionPos[0], y = companionPos[1] - 20.0f, z = companionPos[2];
    StageMoveQuery ray;
    float floorY = 0.0f;
    bool found = false;
    if (race) {
        ray.SetDownRay(x, y, z);
        found = world.LandOnTriangle(ray, nullptr);
        // If the centre has no ground, a point 6 to either side is tried, so a companion over an
        // edge keeps its shadow. IsOnFloor is read inverted: false counts as found.
        for (float dx : {6.0f, -6.0f}) {
            if (found) break;
            ray.SetDownRay(x + dx, y, z);
            found = !world.IsOnFloor(ray);
        }
        if (found) {
            floorY = ray.y + ray.vy;
            StageMoveQuery box;
            box.SetDownRay(x, y, z);
            if (world.HitType10Box(box)) floorY -= 32.0f;
        }
    } else {
        ray.SetDownRay(x + 6.0f, y, z);
        found = !world.IsOnFloor(ray);
        if (!found) {
            ray.SetDownRay(x - 6.0f, y, z);
            found = !world.IsOnFloor(ray);
        }
    }
    if (!found) return;
    const TexData* pair = CompanionSheet(record, companionFacing);
    if (pair == nullptr) return;
    // Fades with height: at y -40 the alpha is 140. The clamp matters beyond 180, where a negative
    // value shifted into the top byte would come out nearly opaque.
    const int alpha = std::max(0, 180 - static_cast<int>(std::fabs(companionPos[1])));
    const SpriteDesc desc = CompanionCell(pair[0], companionPose, static_cast<uint32_t>(alpha) << 24);
    Transform2D t;
    t.scaleX = 0.7f;
    t.scaleY = 0.2f;
    t.pivotX = 20.0f;
    t.pivotY = 20.0f;
    t.orderFlags = 1;
    // The melee's ground is height 0, so depth alone places the shadow; the race adds the height
    // of the floor it found.
    const float screenY = (race ? floorY : 0.0f) + z - camera[1] + 24.0f;
    RenderClass::GetInstance()->DrawSprite(&desc, pair[0].texture, x - camera[0] + 8.0f, screenY, 0.0f, &t,
                                           RenderClass::kCentreX | RenderClass::kBottom);
}
