// Character 29's melee moves: the camouflage upkeep and break, and the two thrusts.
#include "moves/BexalmAction.h"

#include "arms/ArmsDataClass.h"
#include "chara/CharaWorld.h"
#include "moves/BodyCell.h"
#include "platform/RenderClass.h"
#include <algorithm>
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "moves/DashStart.h"
#include "moves/MoveAttackBox.h"
#include "platform/SoundManager.h"

namespace {

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

bool IsMain(const CharaData& record) { return MoveKit::IsMainBody(record.status); }

}  // namespace

// ---- Camouflage ----

int BexalmAction::VisibilityGain(int32_t state)
{
    // The gain is set against the flat 3 that PostAction takes off each frame, so it decides the
    // direction: 0 and 1 let the visibility sink by 3 or 2 a frame, 5 and 7 raise it by 2 or 4,
    // and 30 raises it by 27. A state not listed here counts as 0.
    switch (state) {
    case 1: case 5:
        return 1;
    case 3: case 6: case 7: case 43: case 44:
        return 5;
    case 12: case 13: case 14: case 16: case 17: case 18: case 19: case 22: case 23: case 38: case 40:
    case 41: case 42: case 45: case 46: case 47: case 48: case 49: case 52: case 55:
        return 7;
    case 28: case 29: case 31: case 32: case 37:
        return 30;
    default:
        return 0;
    }
}

void BexalmAction::PostAction(CharaData& record)
{
    if (camouflaged != 0) {
        // The cap of 120 is applied before the 3 is taken off, so the stored value peaks at 117:
        // from 117 with a gain of 7 it goes 124, 120, 117. At the bottom, 40 with a gain of 1
        // gives 38 and is lifted back to 40. Swapping the steps would change both ends of the
        // range.
        int v = visibility + VisibilityGain(record.status.state);
        if (v > 120) v = 120;
        v -= 3;
        if (v < 40) v = 40;
        visibility = static_cast<int16_t>(v);
        // Taken once, on the first camouflaged frame that gets here. Until then startVitality is
        // 0, which keeps the test in StateDown from breaking the camouflage for any vitality of
        // -30 or more.
        if (startTaken == 0) {
            startVitality = static_cast<int16_t>(TruncToInt(record.status.vitality));
            startTaken = 1;
        }
    }
    if (flashTimer != 0) --flashTimer;
    CharaGrappleAction::PostAction(record);
}

void BexalmAction::StateDown(CharaData& record, int newState)
{
    // The loss is counted from the first camouflaged frame, not from the last hit, so small hits
    // add up. With a start of 200, going down at 170 keeps the camouflage and 169 breaks it.
    // Clearing the flag also keeps later calls of this state from restarting the flash and the
    // sound.
    if (camouflaged != 0 && TruncToInt(record.status.vitality) < startVitality - 30) {
        flashTimer = 16;
        camouflaged = 0;
        PlaySE(9);
    }
    CharaGrappleAction::StateDown(record, newState);
}

// ---- Thrusts ----

void BexalmAction::StateAttackA(CharaData& record, int newState)
{
    // The choice is made only on the entering call. Later frames come with -1 and go to the base
    // class, so pressing forward in the middle of an ordinary attack does not turn it into a
    // thrust.
    if (newState != -1 && IsMain(record) && (record.inputHistory[0] & ForwardBit(record.status)) != 0) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    CharaGrappleAction::StateAttackA(record, newState);
}

void BexalmAction::StateWeaponSwing(CharaData& record, int newState)
{
    if (newState != -1 && IsMain(record) && (record.inputHistory[0] & ForwardBit(record.status)) != 0) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    CharaGrappleAction::StateWeaponSwing(record, newState);
}

void BexalmAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    // A stunned target found on entry upgrades the move to the strong thrust. The search is not
    // repeated, so a thrust that began as 58 stays 58 to its end.
    if (newState != -1 && FindStunnedTarget(record, 0, 70.0f, 0.0f, 0.0f)) {
        StateSpecial59(record, 59, nullptr);
        return;
    }
    Thrust(record, newState, 58);
}

void BexalmAction::StateSpecial59(CharaData& record, int newState, CharaData* /*records*/)
{
    Thrust(record, newState, 59);
}

// Runs both thrusts, with state choosing the numbers: 59 lasts longer, reaches further, hits
// harder and makes the victim drop an item. On entry newState is the state to begin; on later
// frames it is -1, which is why state is passed separately.
void BexalmAction::Thrust(CharaData& record, int newState, int state)
{
    const bool strong = state == 59;
    CharaStatus status;
    if (newState != -1) {
        // The dash is read from the record before BeginState starts the new state, and stored in
        // this object after it, for Slide to use on every frame.
        const DashStart dash = DashStart::Read(record);
        BeginState(record, status, newState, kKeepNothing);
        dash.Store(*this);
        status.motion = strong ? 45 : 44;
        status.attacking = 1;
        scratch[1] = MoveKit::NewAttackId();
        scratch[2] = 0;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int f = status.stateFrame;
    if (f >= (strong ? 35 : 29)) {
        StateStand(record, kStateStand);
        return;
    }
    float vx = 0.0f, vz = 0.0f;
    DashStart::Slide(*this, status, vx, vz);
    // When GroundMove answers false the frame ends here: no box is posted and the counter in
    // scratch[2] stays as it is.
    if (!GroundMove(record, status, vx, vz, true, false)) return;
    // The box is posted anew on each of these frames, four for the weak thrust and six for the
    // strong one, under the one attack id taken on entry.
    if (f >= 11 && f <= (strong ? 16 : 14)) {
        const int rating = record.param.ratings[kRatingWeapon];
        const float k = ScratchFloat(10) != 0.0f ? 1.2f : 1.0f;
        // The box moves 20 further out with each one posted. The weak thrust starts at 10 to 45
        // and ends, after three steps, at 70 to 105; the strong one goes from 10 to 60 up to 110
        // to 160.
        const float h = static_cast<float>(scratch[2]) * 20.0f;
        AttackData* a = NewBodyAttack(record, status, scratch[1], 10.0f + h, (strong ? 60.0f : 45.0f) + h, -50.0f, -20.0f);
        a->damage = static_cast<float>(GetAttackPower(rating, status, 0, 0)) * k * (strong ? 2.4f : 2.0f);
        a->counterBonus = 8.0f - static_cast<float>(record.param.ratings[kRatingAttack]);
        a->launch = 1;
        a->flyingKind = 3;
        a->effectKind = 0;
        a->knockBackX = strong ? 3.4f : 2.0f;
        a->knockBackY = strong ? -4.8f : -3.5f;
        if (strong) a->dropsItem = 1;
        AttackList::GetInstance()->Add(a);
        ++scratch[2];
    }
    if (f == 14) PlaySE(62);
}

// ---- Drawing ----

uint32_t BexalmAction::CamouflageColour(uint32_t drawColour, int visibility)
{
    // Blue is left whole while red and green drop to under a fifth, which gives the bluish
    // shimmer. White 0xFFFFFFFF at visibility 60 has t = 0.5, so alpha is 127, red and green are
    // 23, and the result is 0x7F1717FF. Visibility must not exceed 120, or alpha could spill out
    // of its byte.
    const float t = static_cast<float>(visibility) / 120.0f;
    const uint32_t a = drawColour >> 24;
    const uint32_t red = (drawColour >> 16) & 0xFFu, green = (drawColour >> 8) & 0xFFu, blue = drawColour & 0xFFu;
    const uint32_t ca = static_cast<uint32_t>(TruncToInt(static_cast<float>(a) * t));
    const uint32_t cr = static_cast<uint32_t>(TruncToInt(static_cast<float>(red) * t * 0.1882f));
    const uint32_t cg = static_cast<uint32_t>(TruncToInt(static_cast<float>(green) * t * 0.1882f));
    return (ca << 24) | (cr << 16) | (cg << 8) | blue;
}

uint32_t BexalmAction::FlashColour(uint32_t drawColour, int timer)
{
    const uint32_t a = drawColour >> 24;
    // Only the alpha of the draw colour is used; the flash has its own fixed blue. An opaque body
    // starts at 255 * 16 / 30 = 136 and fades to 8 on the last frame.
    const uint32_t alpha = static_cast<uint32_t>(TruncToInt(static_cast<float>(a) * static_cast<float>(timer) / 30.0f));
    return (alpha << 24) | 0x002020FFu;
}

int BexalmAction::ShadowAlpha(uint32_t drawColour, int visibility, float height)
{
    const float a = static_cast<float>(drawColour >> 24);
    // The shadow thins by one step of alpha per unit of height. Alpha 255 at visibility 60 gives
    // 63, and 43 at a height of 20. The floor of 0 matters because DrawShadow casts the result to
    // unsigned and shifts it into the alpha byte.
    return std::max(0, TruncToInt(0.5f * a * static_cast<float>(visibility) / 120.0f) - TruncToInt(height));
}

// Draws nothing itself; the camouflaged body is drawn in DrawTopLayer, with its own colour and
// blending.
bool BexalmAction::DrawBody(CharaData& /*record*/, CharaCamera /*camera*/) { return camouflaged != 0; }

bool BexalmAction::DrawTopLayer(CharaData& record, CharaCamera camera)
{
    const CharaStatus& s = record.status;
    RenderClass* r = RenderClass::GetInstance();
    constexpr uint32_t kMode = RenderClass::kCentreX | RenderClass::kBottom;
    const Transform2D* body = record.transform.get();
    if (flashTimer == 0 && camouflaged == 0) return false;
    BodyCell cell;
    if (!BodyCell::Of(record, s, cell)) {
        MoveKit::ReportMissingSheet(record.param.charaId, 0);
        return false;
    }
    if (flashTimer != 0) {
        Transform2D t;
        // Growth runs against the timer: nothing is added at 16, and at 1 the silhouette is 3.0
        // wider and 1.5 taller in scale.
        const float grow = static_cast<float>(16 - flashTimer);
        t.angle = body != nullptr ? body->angle : 0.0f;
        t.scaleX = (body != nullptr ? body->scaleX : 1.0f) + 0.2f * grow;
        t.scaleY = (body != nullptr ? body->scaleY : 1.0f) + 0.1f * grow;
        t.pivotX = cell.desc.w * 0.5f;
        t.pivotY = cell.desc.h * 0.5f;
        t.orderFlags = 1;
        SpriteDesc d = cell.desc;
        d.colour = FlashColour(s.colour, flashTimer);
        r->SetBlendMode(2);
        if (body != nullptr) r->SetTexFilter(0, RenderClass::kFilterLinear);
        r->DrawSprite(&d, cell.texture, s.x - camera[0] + 8.0f, s.y + s.z - camera[1] + 24.0f, s.z - 0.1f, &t, kMode);
        if (body != nullptr) r->SetTexFilter(0, RenderClass::kFilterPoint);
        r->SetBlendMode(1);
    }
    if (camouflaged == 0) return false;
    const uint32_t colour = CamouflageColour(s.colour, visibility);
    // The colour op and blend mode stay set for the body and the held weapon alike, so both
    // shimmer. They must be put back before returning, since they belong to the shared renderer.
    r->SetColorOp(0, RenderClass::kOpAdd);
    r->SetBlendMode(2);
    ArmsDataClass* w = record.heldArms;
    if (w != nullptr && w->inFront != 0) w->Draw(camera, colour);
    SpriteDesc d = cell.desc;
    d.colour = colour;
    if (body != nullptr) r->SetTexFilter(0, RenderClass::kFilterLinear);
    r->DrawSprite(&d, cell.texture, s.x - camera[0] + cell.offsetX + 8.0f, s.y + s.z - camera[1] + 24.0f, s.z, body,
                  kMode);
    if (body != nullptr) r->SetTexFilter(0, RenderClass::kFilterPoint);
    if (w != nullptr && w->inFront == 0) w->Draw(camera, colour);
    r->SetBlendMode(1);
    r->SetColorOp(0, RenderClass::kOpModulate);
    return true;
}

bool BexalmAction::DrawShadow(CharaData& record, CharaCamera camera)
{
    if (camouflaged == 0) return false;
    const CharaStatus& s = record.status;
    CharaWorld& world = CharaWorld::Get();
    StageMoveQuery q;
    // One ray goes down on each side of the body, 6 from its centre, and the second is cast only
    // when the first finds nothing. A body half over an edge therefore still has a shadow.
    q.SetDownRay(s.x + 6.0f, s.y, s.z);
    bool floor = !world.IsOnFloor(q);
    if (!floor) {
        q.SetDownRay(s.x - 6.0f, s.y, s.z);
        floor = !world.IsOnFloor(q);
    }
    // With nothing below, no shadow is drawn, yet the answer is true, the same as after drawing
    // one.
    if (!floor) return true;
    // Uses the end of whichever ray succeeded, as q still holds it.
    const float height = q.y + q.vy - s.y;
    BodyCell cell;
    if (!BodyCell::Of(record, s, cell)) {
        MoveKit::ReportMissingSheet(record.param.charaId, 0);
        return false;
    }
    const Transform2D* body = record.transform.get();
    const float sx = body != nullptr ? body->scaleX : 1.0f;
    const float sy = body != nullptr ? body->scaleY : 1.0f;
    Transform2D t;
    t.angle = body != nullptr ? body->angle : 0.0f;
    t.scaleX = 0.7f * sx;
    t.scaleY = 0.2f * sy;
    t.pivotX = cell.desc.w * 0.5f;
    t.pivotY = cell.desc.h * 0.5f;
    t.orderFlags = 1;
    t.offsetX = -(cell.offsetX * 0.7f * sx);
    const int alpha = ShadowAlpha(s.colour, visibility, height);
    SpriteDesc d = cell.desc;
    // Only alpha is set, so the silhouette is black whatever the body's colour.
    d.colour = static_cast<uint32_t>(alpha) << 24;
    RenderClass* r = RenderClass::GetInstance();
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    // The body's y is left out of the position, so the shadow does not rise with a jump; height
    // shows only in the alpha.
    r->DrawSprite(&d, cell.texture, s.x - camera[0] + cell.offsetX + 8.0f, s.z - camera[1] + 24.0f, 0.0f, &t,
                  RenderClass::kCentreX | RenderClass::kBottom);
    r->SetTexFilter(0, RenderClass::kFilterPoint);
    return true;
}
