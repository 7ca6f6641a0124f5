// Character 26: the gauge and its items, the iron wheel throw (63) and the ground strike (64).
#include "moves/DentraAction.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/DentraSP.h"
#include "arms/IronWheelClass.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/HitRect.h"
#include "platform/GameRandom.h"

namespace {

// Runs two gauge-driven specials and the gauge they spend. Downed opponents drop items for the
// attacker, except bodies whose lock key matches a recorded strike column. On entry each state
// method stores its level in a scratch word and then cuts the gauge, since later frames could not
// work the level out from what is left. State 63 swings and releases a wheel object; state 64
// passes through crouch, hop and landing, then raises columns under opponents in reach. Both work
// on a local status that SetStatus writes back at the end of the frame, so a frame that hands over
// to StateStand must return before that.
constexpr float kDegree = 0.01745328f;

float Side(const CharaStatus& status, float s) { return MoveKit::Forward(status, s); }

}  // namespace

// ---- The gauge ----

int DentraAction::DrawGauge(CharaData& record, CharaCamera, int index)
{
    MoveKit::DrawGaugeCells(record, index, std::min<int16_t>(record.status.gauge, MoveKit::kGaugeFull), 3, 4, 5);
    return 0;
}

// The items start where the victim is but carry the attacker's team and sprite sheets. If either
// body is missing, nothing is thrown.
void DentraAction::OnVictimDown(int victimTeam, int attackerTeam)
{
    CharaManager* cm = CharaManager::GetInstance();
    const CharaData* victim = cm->GetData(victimTeam);
    const CharaData* own = cm->GetData(attackerTeam);
    if (victim == nullptr || own == nullptr) return;
    const CharaStatus& v = victim->status;
    // Bodies the columns of the last strike brought down give nothing.
    for (uint16_t id : strikeAttackIds)
        if (v.lockKey == id) return;
    MoveKit::ThrowGaugeItems(kItemsPerVictim, kGaugeCell, own->param.team, own->effectSets[0].get(), v.x, v.y, v.z);
}

// ---- Commands ----

int DentraAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    // Below 8 points the strike is refused before the input is looked at, so through this command
    // level 0 means a gauge of 8 to 15.
    if (status.gauge < kStrikeGauge) return -1;
    return MoveKit::CheckDownDownSpecial(*this, record, status, history, requested);
}

int DentraAction::CheckSpecialCommand2(CharaData& record, CharaStatus& status, const uint16_t* history,
                                       int requested)
{
    // There is no gauge test here: an empty gauge still gives a throw, at level 0.
    return MoveKit::CheckUpUpSpecial(*this, record, status, history, requested);
}

// ---- Levels ----

int32_t DentraAction::WheelLevel(int16_t gauge)
{
    // The steps lie at 8, 24 and 32 points: 23 is still level 1, 24 is level 2.
    if (gauge < 8) return 0;
    if (gauge < 24) return 1;
    if (gauge < 32) return 2;
    return 3;
}

int16_t DentraAction::GaugeAfterWheel(int16_t gauge)
{
    // No cost exceeds the least gauge of its level, so the result cannot go negative: 8 leaves 0,
    // 24 leaves 12, 32 leaves 16. A gauge below 8 is lost whole, so 7 leaves 0.
    static constexpr int16_t kCost[4] = {0, 8, 12, 16};
    const int32_t level = WheelLevel(gauge);
    if (level == 0) return 0;
    return static_cast<int16_t>(gauge - kCost[level]);
}

int32_t DentraAction::StrikeLevel(int16_t gauge)
{
    if (gauge < 16) return 0;
    if (gauge < 32) return 1;
    return 2;
}

float DentraAction::StrikeScale(int32_t level)
{
    static constexpr float kScale[3] = {0.18f, 0.27f, 0.36f};
    // The clamp keeps the index inside the table. Times 580, the three scales give reaches of
    // 104.4, 156.6 and 208.8.
    return kScale[std::clamp(level, 0, 2)];
}

// ---- The wheel throw (63) ----

void DentraAction::StateSpecial63(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        EnterRunStartSpecial(record, status, 63, 44);
        // The level must be read before the next line cuts the gauge: 24 points give level 2 but
        // leave 12, which would read as level 1. The cost is paid here and not at the release on
        // frame 30.
        scratch[kWordWheelLevel] = WheelLevel(status.gauge);
        status.gauge = GaugeAfterWheel(status.gauge);
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= kWheelFrames) {
        // StateStand takes the record over; writing the local status back after it would put the
        // finished special's state in its place.
        StateStand(record, kStateStand);
        return;
    }
    const bool slide = Sliding(status, scratch[kWordDash]);
    if (!SpecialGroundMove(record, status, slide ? Vx() : 0.0f, slide ? Vy() : 0.0f, true)) return;
    WheelSprites(record, status);
    if (f == kWheelRelease) {
        ThrowWheel(record, status);
        MoveKit::PlaySE(4);
    }
    record.SetStatus(status);
}

// Draws the wheel in her hands until the frame before the release, when ThrowWheel's object takes
// over. Sprites live one frame and are added anew each time, with the fade set past their life so
// that it never starts. Level 0 draws one layer, level 1 two, levels 2 and 3 three.
void DentraAction::WheelSprites(const CharaData& record, const CharaStatus& status) const
{
    const int f = status.stateFrame;
    if (f > 29) return;
    const int32_t level = scratch[kWordWheelLevel];
    const int count = std::min(level + 1, 3);
    for (int i = 0; i < count; ++i) {
        CharaEffectSpec e;
        // Lower levels hold the wheel slightly closer: level 0 at 38 behind and 58 up, level 1 at
        // 40 and 60, higher ones at 42 and 62.
        if (f <= 20) {
            // Held behind her, on the side the swing starts from.
            const float k = static_cast<float>(std::max(0, 2 - level));
            e = MoveKit::BodyEffect(record, status, static_cast<int16_t>(i), status.x - Side(status, 42.0f - 2.0f * k),
                                    status.y - (62.0f - 2.0f * k), status.z);
            e.scaleX = e.scaleY = 0.4f;
        } else {
            // Frames 21 to 29 swing it by 20 degrees a frame. With facing set, the angle runs from
            // 70 down to -90, which carries the wheel from behind her, low past her feet, to 53 in
            // front.
            const float deg = status.facing != 0 ? static_cast<float>(490 - 20 * f) : static_cast<float>(20 * f - 170);
            const float a = deg * kDegree;
            const float x = status.x + Side(status, 12.0f) - 41.0f * std::sin(a);
            e = MoveKit::BodyEffect(record, status, static_cast<int16_t>(i), x, status.y - (39.0f - 28.0f * std::cos(a)),
                                    status.z);
            // The wheel tips flat during the swing: by frame 29 it is 0.48 wide and 0.128 high,
            // near the flat shape of the thrown object.
            e.scaleX = 0.4f + static_cast<float>(f - 21) * 0.01f;
            e.scaleY = 0.4f - static_cast<float>(f - 21) * 0.034f;
        }
        e.life = 1;
        e.fadeStart = 2;
        e.drawFlags = 3;
        MoveKit::AddEffect(e);
    }
}

void DentraAction::ThrowWheel(const CharaData& record, const CharaStatus& status) const
{
    auto wheel = std::make_unique<IronWheelClass>();
    wheel->kind = BulletArmsClass::kProjectileKind;
    wheel->damage = 20.0f;
    wheel->bodyBox = {-15, -9, 15, 9};
    wheel->vx = 0.0f;
    wheel->vy = 0.0f;
    wheel->vz = -5.0f;
    wheel->strength = 0;
    wheel->gripX = 0;
    MoveKit::StartObject(*wheel, record, status.x, status.y - 20.0f, status.z, status.facing);
    wheel->transform.scaleX = 0.5f;
    wheel->transform.scaleY = 0.19f;
    wheel->throwRating = static_cast<int16_t>(record.param.ratings[3]);
    wheel->attackId = AttackList::GetInstance()->NextId();
    ArmsList* list = ArmsList::GetInstance();
    wheel->serial = list->TakeSerial();
    // The power comes from the level stored on entry, as the gauge has been reduced since then.
    wheel->wheelPower = static_cast<int16_t>(scratch[kWordWheelLevel]);
    // A plain pointer: the record goes on owning the sheets.
    wheel->effectSet = record.effectSets[0].get();
    // The list takes ownership and the local pointer is empty afterwards, so the fields have to be
    // filled in before this.
    list->Add(std::move(wheel));
}

// ---- The ground strike (64) ----

void DentraAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, status, 64, 45);
        SetVelocity(run.vx, 0.0f, run.vz);
        noJump = 1;
        // Word 1 is the phase here but the wheel's level in state 63; each special sets it on
        // entry, so neither may rely on what the other left.
        scratch[kWordDash] = run.k;
        scratch[kWordStrikeLevel] = StrikeLevel(status.gauge);
        status.gauge = 0;
        scratch[kWordPhase] = kCrouch;
        // Clearing the ids makes OnVictimDown compare against this strike's columns and no longer
        // the previous ones.
        std::fill(std::begin(strikeAttackIds), std::end(strikeAttackIds), kNoId);
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    switch (scratch[kWordPhase]) {
    case kCrouch: {
        const bool slide = Sliding(status, scratch[kWordDash]);
        if (!SpecialGroundMove(record, status, slide ? Vx() : 0.0f, slide ? Vz() : 0.0f, true)) return;
        // The hop keeps a quarter of the run's speed; the negative y speed lifts her.
        if (f == 2) {
            status.airborne = 1;
            scratch[kWordPhase] = kHop;
            SetVelocity(Vx() * 0.25f, -2.2f, Vz() * 0.25f);
            MoveKit::PlaySE(13);
        }
        break;
    }
    case kHop:
        HopFrame(status);
        break;
    default:
        // HopFrame restarts the frame count on landing, so these frames count from touchdown, not
        // from the start of the move.
        if (f >= kStrikeFrames) {
            StateStand(record, kStateStand);
            return;
        }
        if (f == 1) {
            StrikeSprites(record, status);
            MoveKit::PlaySE(74);
        }
        if (f == kStrikeFrame) Strike(record, status);
        break;
    }
    record.SetStatus(status);
}

// Moves one frame of the hop: the fall speed first, then walls, then ground, as each step works on
// what the one before left. AddMove uses the query, so clearing the velocity on landing does not
// cancel the last step down to the ground.
bool DentraAction::HopFrame(CharaStatus& status)
{
    ApplyFall();
    StageMoveQuery query;
    AirWalls(status, query);
    const bool landed = CheckGround(query, status);
    if (landed) {
        SetVelocity(0.0f, 0.0f, 0.0f);
        status.airborne = 0;
        status.stateFrame = 0;
        status.motionTimer = 100;
        scratch[kWordPhase] = kLanded;
    }
    AddMove(status, query);
    return landed;
}

void DentraAction::StrikeSprites(const CharaData& record, const CharaStatus& status) const
{
    const float t = StrikeScale(scratch[kWordStrikeLevel]);
    const float x = status.x + Side(status, 3.0f);
    CharaEffectSpec ring = MoveKit::BodyEffect(record, status, 3, x, status.y, status.z - 4.0f);
    ring.latePass = 1;
    ring.life = 12;
    ring.fadeStart = 6;
    ring.blend = 1;
    ring.drawFlags = 3;
    ring.scaleX = ring.scaleY = 0.0f;
    ring.scaleStepX = t;
    // 0.32 is 1 / 3.125, the depth weight in Strike, so the ring has the same flattened outline as
    // the area that is hit.
    ring.scaleStepY = t * 0.32f;
    MoveKit::AddEffect(ring);
    for (int n = 0; n < kDebrisPieces; ++n) {
        CharaEffectSpec e = MoveKit::BodyEffect(record, status, 4, x, status.y - 4.0f, status.z + 4.0f);
        // Each random draw is a statement of its own, which fixes the order the numbers are taken
        // in; within one expression C++ would leave that order open.
        const int r1 = GameRandom::Next();
        const float a = static_cast<float>(r1 % 360) * kDegree;
        const int r2 = GameRandom::Next();
        const float s = (10.0f - static_cast<float>(r2 % 20) * 0.1f) * t;
        const int r3 = GameRandom::Next();
        e.life = static_cast<int16_t>(r3 % 24 + 8);
        e.fadeStart = static_cast<int16_t>(TruncToInt(static_cast<float>(e.life) * 0.35f));
        const int r4 = GameRandom::Next();
        e.x += static_cast<float>(32 - r4 % 64);
        const int r5 = GameRandom::Next();
        e.z += static_cast<float>(32 - r5 % 64) * 0.32f;
        e.vx = std::sin(a) * s;
        const int r6 = GameRandom::Next();
        e.vy = static_cast<float>(r6 % 20) * 0.1f - 2.0f;
        e.vz = std::cos(a) * s;
        const float life = static_cast<float>(e.life);
        // This deceleration brings the sideways speed to zero just as the piece's life ends.
        e.ax = -e.vx / life;
        e.az = -e.vz / life;
        const int r7 = GameRandom::Next();
        const float k = static_cast<float>(r7 % 6) * 0.1f + 0.4f;
        e.scaleX = e.scaleY = 0.1f;
        // A piece grows to its full size k, 0.4 to 0.9, in about four frames: for k = 0.5 it gains
        // 0.1 a frame from 0.1.
        e.scaleStepX = e.scaleStepY = 0.2f * k;
        e.scaleMaxX = e.scaleMaxY = k;
        e.colour = 0xFFFFFFFF;
        e.blend = 1;
        e.drawFlags = 3;
        MoveKit::AddEffect(e);
    }
}

// Raises one column under each opposing body that is active, on the ground, not starting a jump
// and in defence mode 0 or 2. It runs on a single frame, so a body that is airborne just then
// escapes.
void DentraAction::Strike(const CharaData& record, const CharaStatus& status)
{
    const int32_t level = scratch[kWordStrikeLevel];
    const float reach = 580.0f * StrikeScale(level);
    CharaManager* cm = CharaManager::GetInstance();
    ArmsList* list = ArmsList::GetInstance();
    int made = 0;
    for (int i = 0; i < CharaManager::kBodies; ++i) {
        const CharaData* other = cm->GetData(i);
        if (other == nullptr) continue;
        const CharaStatus& o = other->status;
        if (other->param.team == record.param.team) continue;
        if (o.defenceMode != 0 && o.defenceMode != 2) continue;
        if (o.state == kStateJumpStart) continue;
        if (o.airborne != 0 || o.active == 0) continue;
        const float dx = o.x - status.x;
        // Depth counts 3.125 times, making the area an ellipse: at level 0 it reaches 104.4
        // sideways but about 33 in depth.
        const float dz = 3.125f * (o.z - status.z);
        if (dx * dx + dz * dz > reach * reach) continue;
        auto column = std::make_unique<DentraSP>();
        column->kind = BulletArmsClass::kSpecialObjectKind;
        column->strength = 2;
        column->gripX = 0;
        column->level = static_cast<uint16_t>(level);
        column->bodyBox = {0, 0, 0, 0};
        MoveKit::StartObject(*column, record, o.x, o.y, o.z, status.x <= o.x ? 1 : 0);
        column->attackId = AttackList::GetInstance()->NextId();
        // The ids kept here let OnVictimDown recognise bodies these columns bring down; the array
        // has room for three.
        if (made < 3) strikeAttackIds[made] = column->attackId;
        ++made;
        column->damage = 0.0f;
        column->effectSet = record.effectSets[0].get();
        list->Add(std::move(column));
        if (level < 2) {
            // Levels 0 and 1 add a splash from cells 6 and 5; level 2 adds none here.
            CharaEffectSpec splash = MoveKit::BodyEffect(record, status, static_cast<int16_t>(6 - level), o.x, o.y,
                                                         o.z - 4.0f);
            splash.latePass = 1;
            splash.life = 21;
            splash.fadeStart = 8;
            splash.scaleX = splash.scaleY = 0.0f;
            splash.scaleStepX = 0.09f;
            splash.scaleStepY = 0.0288f;
            MoveKit::AddEffect(splash);
        }
    }
}
