// Character 30's moves: the command, the counter stance and its trigger, the burst and petals, the
// glyph throw, the swirl, and the end of her glyphs when she is knocked down.
#include "moves/NuveneAction.h"

#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/MemoglyphClass.h"
#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "chara/HitRect.h"
#include "moves/DashStart.h"
#include "moves/SheetEffect.h"
#include "platform/GameRandom.h"

int NuveneAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    // Carrying somebody or a running attackLock is not tested here.
    if (!MoveKit::IsMainBody(status) || record.heldArms != nullptr) return -1;
    // Down, neutral, down with B: the stance (a request for 64 with B held gives it too).
    if (CheckDownDownCommand(status, history, requested, 0) != -1 && (history[0] & kInputB) != 0) return 58;
    // Reached when the stance was not chosen, so the stance has priority over the throw. The
    // result is 64 or -1.
    return CheckDownDownCommand(status, history, requested, 1);
}

bool NuveneAction::GroundFrame(CharaData& record, CharaStatus& status)
{
    float vx = 0.0f, vz = 0.0f;
    // Slide gets the action because both states stored the dash there on entry; without that Store
    // it would have no dash of this move to work from.
    DashStart::Slide(*this, status, vx, vz);
    return SpecialGroundMove(record, status, vx, vz, true);
}

void NuveneAction::Swirl(const CharaData& record, const CharaStatus& status) const
{
    CharaWorld& world = CharaWorld::Get();
    // Three draws a frame, in this order: the place on the ring, the shrink, the angle.
    const int rr = GameRandom::Next() % 360;
    // The shrink draw gives 0..19. At 19 the scale loses 0.038 a step, so 0.75 falls to about zero
    // over the 20 frames of life.
    const int rs = GameRandom::Next() % 20;
    const int ra = GameRandom::Next() % 360;
    const float r = static_cast<float>(rr) * MoveKit::kDegree;
    // The ring has radius 30 and its centre lies 34 above the feet. The velocity is the unit
    // vector back to that centre, so the particles are drawn inwards.
    CharaEffectSpec p = MoveKit::SheetEffect(record, status.x + 30.0f * std::cos(r), status.y - 34.0f + 30.0f * std::sin(r),
                                             status.z - 1.0f);
    p.mirror = status.facing;
    p.vx = -std::cos(r);
    p.vy = -std::sin(r);
    p.scaleX = p.scaleY = 0.75f;
    p.scaleStepX = p.scaleStepY = -static_cast<float>(rs) * 0.002f;
    p.angle = static_cast<float>(ra) * MoveKit::kDegree;
    p.pivotX = p.pivotY = 30.0f;
    p.life = 20;
    p.fadeIn = 8;
    p.fadeInPeak = 64;
    p.fadeStart = 10;
    p.fadeFromGrey = 64;
    p.colour = 0xFF000000u;
    world.AddEffect(p);
    const int f = status.stateFrame;
    // Multiples of ten, frame 0 included, use animation 2 at +4; the other multiples of five use
    // animation 1 at -4, so the two sides alternate.
    if (f % 5 == 0) {
        const bool tenth = f % 10 == 0;
        CharaEffectSpec s = MoveKit::SheetEffect(record, status.x + (tenth ? 4.0f : -4.0f), status.y - 4.0f, status.z - 1.0f);
        s.animIndex = tenth ? 2 : 1;
        s.mirror = status.facing;
        s.life = 25;
        s.scaleStepY = 0.075f;
        s.fadeIn = 6;
        s.fadeInPeak = 255;
        s.fadeStart = 10;
        s.colour = 0xFF000000u;
        s.drawFlags = 5;
        world.AddEffect(s);
    }
}

// The state has two phases, chosen by scratch[kCountered]. It holds the stance until
// AfterActionHook sets that word and restarts the frame count; from then on it runs the leap and
// the burst.
void NuveneAction::StateSpecial58(CharaData& record, int newState, CharaData*)
{
    CharaStatus status;
    if (newState != -1) {
        // The dash is read before BeginSpecial changes the state and stored after it, so the entry
        // speed is carried over into the new state.
        const DashStart dash = DashStart::Read(record);
        BeginSpecial(record, status, newState, 45);
        dash.Store(*this);
        // One id serves the whole activation, and each burst record below carries it.
        scratch[kId] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (scratch[kCountered] == 0) {
        if (f >= kStanceEnd) {
            // StateStand works on the record, so the local status has to be written back first.
            record.SetStatus(status);
            StateStand(record, kStateStand);
            return;
        }
        // On false the local status is dropped without SetStatus, so it cannot overwrite what the
        // move left in the record.
        if (!GroundFrame(record, status)) return;
        if (f <= 25) Swirl(record, status);
        record.SetStatus(status);
        return;
    }
    // Countered: she springs away; the burst grows where she stood.
    if (f <= 20) {
        // For the first 20 frames she can steer. Holding left sends her left while facing right,
        // and the reverse, so she travels backwards. Only the sign of the speed changes, and left
        // wins if both are held.
        const uint16_t input = record.inputHistory[0];
        if ((input & kInputLeft) != 0) {
            SetFacing(status, 1);
            SetScratchFloat(10, -std::fabs(Vx()));
        } else if ((input & kInputRight) != 0) {
            SetFacing(status, 0);
            SetScratchFloat(10, std::fabs(Vx()));
        }
    }
    // Slot 10 holds the x speed that Vx reads. It loses 6% a frame: 6.8 becomes about 6.39.
    SetScratchFloat(10, Vx() * 0.94f);
    ApplyFall();
    // The query is built after steering, drag and fall, so the walls are tested against this
    // frame's final speed. LandOrMove then uses the result.
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    query.fullHeight = 1;
    CharaWorld::Get().HitWalls(query);
    if (!LandOrMove(record, status, query)) return;
    // The hook saved this point when the stance was struck; bursts and petals stay there while she
    // moves on.
    const float sx = ScratchFloat(kStruckX), sy = ScratchFloat(kStruckY), sz = ScratchFloat(kStruckZ);
    // Bursts come on frames 4, 8, 12, 16 and 20, each larger. Frame 4 has g = 8 and a box of
    // -38..38 by -58..0; frame 20 has g = 40 and -70..70 by -90..0.
    if (f >= 4 && f <= 20 && f % 4 == 0) {
        const float g = 2.0f * static_cast<float>(f);
        MoveKit::MoveAttack burst;
        burst.id = scratch[kId];
        burst.fixedDamage = 8.0f;
        burst.fixedStun = 6.0f;
        burst.launch = 1;
        burst.hitRule = 1;
        burst.mirror = false;
        burst.x1 = -30.0f - g;
        burst.x2 = 30.0f + g;
        burst.y1 = -50.0f - g;
        burst.y2 = 0.0f;
        burst.effectKind = 0;
        burst.knockBackX = 1.0f;
        burst.knockBackY = -3.2f;
        // Made without posting, because the two flags below must be set before the list receives
        // the record.
        AttackData* a = MoveKit::MakeAttackAt(*this, record, status, burst, sx, sy, sz);
        a->counterProof = 1;
        a->pushFromCentre = 1;
        AttackList::GetInstance()->Add(a);
    }
    if (f <= 18 && f % 3 == 0) {
        // Five petals stand 72 degrees apart, and every second ring is turned by half of that:
        // frame 3 starts at 36 degrees, frame 6 at 0.
        const float odd = (f / 3) % 2 != 0 ? 36.0f : 0.0f;
        for (int k = 0; k < 5; ++k) {
            const float a = (static_cast<float>(72 * k) + odd) * MoveKit::kDegree;
            CharaEffectSpec petal = MoveKit::SheetEffect(record, sx + 24.0f * std::cos(a), sy - 59.0f + 24.0f * std::sin(a),
                                                         sz + 17.0f);
            petal.animIndex = 6;
            petal.mirror = status.facing;
            // The acceleration points outwards along the petal's own angle, so the ring opens.
            petal.ax = 0.1f * std::cos(a);
            petal.ay = 0.1f * std::sin(a);
            petal.angle = 90.0f * MoveKit::kDegree + a;
            petal.transformOrder = 1;
            petal.pivotX = petal.pivotY = 22.0f;
            petal.life = 32;
            petal.fadeStart = 16;
            petal.fadeFromGrey = 128;
            petal.colour = 0xFF808080u;
            CharaWorld::Get().AddEffect(petal);
        }
    }
    record.SetStatus(status);
}

// The result is false in every case; a counter shows only in the changed status and scratch words.
// The early test limits it to an uncountered stance inside the window.
bool NuveneAction::AfterActionHook(CharaData& record, CharaData*)
{
    const CharaStatus& s = record.status;
    if (s.state != 58 || scratch[kCountered] != 0 || s.stateFrame < kWindowFrom || s.stateFrame > kWindowTo) return false;
    // The reach is 60 wide and 70 high, measured up from the feet in whole units.
    const HitRect reach{TruncToInt(s.x) - 30, TruncToInt(s.y) - 70, TruncToInt(s.x) + 30, TruncToInt(s.y)};
    for (const AttackData* a = AttackList::GetInstance()->Head(); a != nullptr; a = a->next) {
        // An overlap with another team's attack is enough; whether that attack has already hit
        // somebody is not asked.
        if (a->ownerTeam == static_cast<uint16_t>(record.param.team) || !a->Overlaps(reach, s.z)) continue;
        CharaStatus status = s;
        // She springs away from her facing: facing right gives -6.8, with 2.4 upwards.
        SetVelocity(status.facing != 0 ? -6.8f : 6.8f, -2.4f, 0.0f);
        SetScratchFloat(kStruckX, status.x);
        SetScratchFloat(kStruckY, status.y);
        SetScratchFloat(kStruckZ, status.z);
        status.motion = 46;
        // The frame count restarts so that the burst and petal frames in StateSpecial58 are
        // counted from the counter.
        status.stateFrame = 0;
        status.motionTimer = 0;
        // This switches StateSpecial58 to its second phase and also keeps this hook from
        // triggering again.
        scratch[kCountered] = 1;
        status.defenceMode = 4;
        record.SetStatus(status);
        MoveKit::PlaySE(65);
        // One attack is enough; going on could start the counter again in the same pass.
        break;
    }
    return false;
}

void NuveneAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const DashStart dash = DashStart::Read(record);
        BeginSpecial(record, status, newState, 44);
        // As in StateSpecial58, the dash is stored only after BeginSpecial, ready for GroundFrame.
        dash.Store(*this);
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= kThrowEnd) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    if (!GroundFrame(record, status)) return;
    // The exact comparison gives one glyph per throw. If the state ends or GroundFrame returns
    // false before this frame, none is thrown.
    if (f == kThrowFrame) {
        auto g = std::make_unique<MemoglyphClass>();
        g->damage = 18.0f;
        g->strength = 2;
        g->power = 18;
        g->bodyBox = {-18, -18, 18, 18};
        g->facing = status.facing;
        // Holding away from the facing throws a slow glyph: facing right with left held gives a
        // speed of 4 instead of 10.
        const bool back = (record.inputHistory[0] & (status.facing != 0 ? kInputLeft : kInputRight)) != 0;
        g->vx = MoveKit::Forward(status, back ? 4.0f : 10.0f);
        g->x = status.x;
        g->y = status.y - 30.0f;
        g->z = status.z + 1.0f;
        g->moving = 1;
        g->attacking = 1;
        g->launchPending = 1;
        g->owner = static_cast<uint16_t>(record.param.team);
        g->owner2 = static_cast<uint16_t>(record.param.subBody);
        g->ownerTeam = static_cast<uint16_t>(record.param.team);
        g->throwRating = static_cast<int16_t>(record.param.ratings[3]);
        // The glyph and its blast get separate ids, so their attack records can be told apart.
        g->attackId = AttackList::GetInstance()->NextId();
        g->blastAttackId = AttackList::GetInstance()->NextId();
        g->effectSet = record.effectSets[0].get();
        // The serial is set before the move into the list, because g is empty afterwards.
        g->serial = ArmsList::GetInstance()->TakeSerial();
        ArmsList::GetInstance()->Add(std::move(g));
        MoveKit::PlaySE(65);
    }
    if (f <= 31) Swirl(record, status);
    record.SetStatus(status);
}

void NuveneAction::PostAction(CharaData& record)
{
    const int state = record.status.state;
    // Glyphs are marked by team alone, without the member number. The state was read before the
    // base PostAction, so a change made there does not affect this test.
    if (state == 31 || state == 33) MemoglyphClass::MarkMakerDown(static_cast<uint16_t>(record.param.team));
    CharaGrappleAction::PostAction(record);
}
