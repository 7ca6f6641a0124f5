// Character 44's uppercut, leap, dive kick, ride, pin and throw, the dust they raise, and the marks
// she puts on the bodies she throws until she has been knocked down twice.
#include "moves/ZagAction.h"

#include <cmath>

#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

// Chains one long move through stored phases and ids: the uppercut flows into the leap, the leap
// into a dive kick, and a kick that hits lets CheckOwnHit turn the struck body into a carried one.
// With a body held, landing switches state 64 from Leap to Perch, which ends in Throw. Throw marks
// the body with her team and starts a count of knock-downs, which PostAction runs down before it
// releases the marks. Helpers return false, or return early, once another state has taken over.
constexpr float kDegree = 0.01745328f;
constexpr int16_t kUppercutFrame = 5, kUppercutEnd = 12;
constexpr int16_t kLeapFrame = 5, kOpenFrame = 13, kDiveFrame = 28;
// Speed is damped before each move, so the rise goes 20, 16, 12.8 and so on. After 18 steps it is
// 0.45, about 98 up in all; the next frame is past kHangBelow and she hangs still until the dive.
constexpr float kLeapSpeed = -25.0f, kRiseDamping = 0.8f, kHangBelow = -0.5f;
constexpr float kDiveY = 10.0f, kDiveX = 6.7f;
constexpr int16_t kPuffFrames = 60, kThrowFrame = 52;
constexpr int kLandingPuffs = 10;
constexpr float kLetGoAbove = -1000.0f;
constexpr float kFallenBelow = 210.0f;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }
// Gives 0 to n - 1, so the largest value used below is one less than the argument.
int Draw(int n) { return GameRandom::Next() % n; }

// A flight record without damage: thrown apart after the pin.
AttackData* Fling(float knockY, uint8_t facing)
{
    auto* a = new AttackData;
    a->noImmediateDamage = 1;
    a->counterProof = 1;
    a->attackId = AttackList::GetInstance()->NextId();
    a->launch = 1;
    a->flyingKind = 3;
    a->knockBackX = 1.6f;
    a->knockBackY = knockY;
    a->attackFacing = facing;
    return a;
}

}  // namespace

int ZagAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    return MoveKit::CheckDownDownSpecial(*this, record, status, history, requested);
}

// Reads the state she is leaving, so callers run it before BeginSpecial. Only a run or its stop
// gives any speed; runStop is how far the stop had got, which shortens the slide. Depth input
// counts only when asked for.
void ZagAction::Momentum(const CharaData& record, float& vx, float& vz, int16_t& runStop, bool depth) const
{
    vx = 0.0f;
    vz = 0.0f;
    runStop = 0;
    const int32_t from = record.status.state;
    if (from != kStateRun && from != kStateRunStop) return;
    vx = MoveKit::Forward(record.status, 2.0f);
    if (from == kStateRunStop) runStop = record.status.stateFrame;
    if (!depth) return;
    const uint16_t input = record.inputHistory[0];
    if ((input & kInputUp) != 0)
        vz = -1.0f;
    else if ((input & kInputDown) != 0)
        vz = 1.0f;
}

// ---- The uppercut ----

void ZagAction::StateAttackA2(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        MoveSetAction::StateAttackA2(record, newState);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        float vx, vz;
        int16_t runStop;
        Momentum(record, vx, vz, runStop, true);
        BeginSpecial(record, status, newState, 7);
        SetVelocity(vx, 0.0f, vz);
        scratch[kRunStop] = runStop;
        scratch[kAttackId] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, newState, 0);
    }
    // The status is stored with the uppercut still as its state: StateSpecial64 looks for just
    // that to keep the uppercut's id, and Momentum then finds no run, so this leap starts without
    // forward speed.
    if (status.stateFrame >= kUppercutEnd) {
        record.SetStatus(status);
        StateSpecial64(record, 64);
        return;
    }
    // A full run slides through frame 9; one that had been stopping for 4 frames slides through
    // frame 5.
    const bool moving = status.stateFrame < 10 - scratch[kRunStop];
    if (!SpecialGroundMove(record, status, moving ? Vx() : 0.0f, moving ? Vz() : 0.0f, true)) return;
    if (status.stateFrame == kUppercutFrame) {
        MoveKit::MoveAttack cut;
        cut.id = scratch[kAttackId];
        cut.factor = Vx() != 0.0f ? 2.0f : 1.8f;
        cut.x1 = 0.0f;
        cut.x2 = 52.0f;
        cut.y1 = -70.0f;
        cut.y2 = -32.0f;
        cut.victimDefenceMode = 3;
        cut.launch = 1;
        cut.effectKind = 1;
        cut.knockBackX = 0.5f;
        cut.knockBackY = -7.8f;
        PostAttack(record, status, cut)->dropsItem = 1;
        PlaySE(4);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- The leap ----

void ZagAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // Taken out before scratch[kAttackId] gets the leap's own id; -1 means that no uppercut
        // came first.
        const int32_t uppercut = record.status.state == kStateAttackA2 ? scratch[kAttackId] : -1;
        float vx, vz;
        int16_t runStop;
        Momentum(record, vx, vz, runStop, false);
        BeginSpecial(record, status, newState, 44);
        SetVelocity(vx, 0.0f, 0.0f);
        scratch[kRunStop] = runStop;
        scratch[kAttackId] = MoveKit::NewAttackId();
        scratch[kPhase] = 0;
        scratch[kUppercutId] = uppercut;
    } else {
        BeginSpecial(record, status, newState, 0);
    }
    CharaManager* cm = CharaManager::GetInstance();
    CharaStatus caught;
    bool holding = status.carried >= 0 && status.carried < CharaManager::kBodies && cm->GetData(status.carried);
    if (holding) cm->GetStatus(caught, status.carried);

    // On false Leap has already moved her to another state, and storing this copy would overwrite
    // it. On the landing frame it returns true with phase 1, so the hold and the perch run in the
    // same call.
    if (scratch[kPhase] == 0 && !Leap(record, status, holding)) return;
    if (status.carried >= 0) HoldCaught(status, caught);
    if (scratch[kPhase] == 1) {
        Perch(record, status, caught);
        return;
    }
    record.SetStatus(status);
}

// Grounded until frame 5, then rising, hanging, and diving from frame 28 at 6.7 forward for 10
// down. The take-off frame falls through into the airborne part, so every way to AddMove has
// filled the query. holding dates from the start of the frame.
bool ZagAction::Leap(CharaData& record, CharaStatus& status, bool holding)
{
    CharaWorld& world = CharaWorld::Get();
    const int16_t f = status.stateFrame;
    StageMoveQuery query;
    if (status.airborne == 0) {
        if (f == kLeapFrame) {
            SetScratchFloat(11, kLeapSpeed);
            status.airborne = 1;
            status.defenceMode = 1;
            PlaySE(3);
        } else {
            const bool moving = f < 10 - scratch[kRunStop];
            const float vx = moving ? Vx() : 0.0f, vz = moving ? Vz() : 0.0f;
            query.Set(status.x, status.y, status.z, vx, 0.0f, vz);
            // Only a change in x counts as running into the wall; a stop in depth alone does not
            // throw her back.
            if (world.HitWalls(query) && query.vx != vx) {
                BumpWall(status, 1, 1, 1);
                status.pendingPoints = static_cast<int16_t>(status.pendingPoints - 5);
                AddMove(status, query);
                record.SetStatus(status);
                AttackData knock;
                knock.knockBackX = 1.0f;
                knock.knockBackY = -4.1f;
                knock.attackFacing = status.facing != 0 ? 0 : 1;
                StateBlownAway(record, CharaManager::GetInstance()->MainRecords(), kStateBlownAway, &knock);
                return false;
            }
            if (CheckFallOff(record, query, status)) return false;
        }
    }
    if (status.airborne != 0) {
        float vx = Vx(), vy = Vy();
        if (f == kDiveFrame) {
            vy = kDiveY;
            vx = MoveKit::Forward(status, kDiveX);
            PlaySE(3);
        } else if (f < kDiveFrame) {
            if (vy > kHangBelow) {
                vx = 0.0f;
                vy = 0.0f;
            }
            vx *= kRiseDamping;
            vy *= kRiseDamping;
        }
        if (f == kOpenFrame) status.defenceMode = 0;
        SetVelocity(vx, vy, Vz());
        query.Set(status.x, status.y, status.z, vx, vy, Vz());
        query.fullHeight = 1;
        if (world.HitWalls(query) && query.vx != vx) {
            // Takes effect on the next frame, as this one's move is already cut by the wall: a
            // dive at 6.7 goes back at 5.025.
            SetScratchFloat(10, vx * -0.75f);
            BumpWall(status, 1, 1, 1);
        }
        if (CheckGround(query, status)) {
            // Without a body the move ends in a plain landing. With one the frame count restarts
            // at 0, since Perch times its dust and the throw from the touchdown.
            if (!holding) {
                AddMove(status, query);
                record.SetStatus(status);
                StateLanding(record, kStateLanding, 0);
                return false;
            }
            AddMove(status, query);
            status.airborne = 0;
            status.stateFrame = 0;
            status.motion = 3;
            status.motionTimer = 0;
            scratch[kPhase] = 1;
            for (int k = 0; k < kLandingPuffs; ++k) Puff(record, status, false);
            return true;
        }
    }
    AddMove(status, query);
    if (status.airborne != 0 && f >= kDiveFrame && !holding) {
        MoveKit::MoveAttack kick;
        kick.id = scratch[kAttackId];
        kick.factor = 2.0f;
        kick.x1 = 20.0f;
        kick.x2 = 40.0f;
        kick.y1 = -30.0f;
        kick.y2 = 0.0f;
        kick.launch = 1;
        kick.effectKind = 1;
        kick.knockBackX = 0.0f;
        kick.knockBackY = -1.0f;
        const bool chained = scratch[kUppercutId] != -1;
        if (chained) {
            // After the uppercut it reaches through the hold the uppercut left, at 0.9 of the damage.
            kick.factor = 2.0f * 0.9f;
            kick.hitRule = 2;
        }
        AttackData* a = PostAttack(record, status, kick);
        if (chained) a->lockKeys[0] = static_cast<uint16_t>(scratch[kUppercutId]);
    }
    return true;
}

// Makes the kick's victim her carried body, and only while she has none. The hit list just tells
// that something was struck; the body is found by its state, as a main body of another team blown
// away by hers. With several matches the highest index wins.
void ZagAction::CheckOwnHit(CharaData& record)
{
    if (record.status.state == 64 && record.status.carried == -1) {
        uint16_t hits[3];
        MoveKit::OwnAttackHit(scratch[kAttackId], hits);
        if (hits[0] != kNoEntry || hits[1] != kNoEntry || hits[2] != kNoEntry) {
            CharaManager* cm = CharaManager::GetInstance();
            const int16_t team = record.param.team;
            int chosen = -1;
            for (int i = 0; i < CharaManager::kBodies; ++i) {
                if (cm->GetData(i) == nullptr) continue;
                CharaStatus s;
                CharaParam p;
                cm->GetStatus(s, i);
                cm->GetParam(p, i);
                if (p.team == team || p.subBody != -1 || s.state != kStateBlownAway) continue;
                if (s.lastAttackerTeam != static_cast<uint16_t>(team)) continue;
                chosen = i;
            }
            if (chosen >= 0) {
                CharaStatus mine;
                record.GetStatus(mine);
                CharaStatus body;
                cm->GetStatus(body, chosen);
                mine.carried = static_cast<int16_t>(chosen);
                body.motion = body.facing == mine.facing ? 18 : 17;
                body.motionTimer = 2000;
                body.liftBlock = 1;
                body.recoveryLock = 1;
                body.state = kStateCarried;
                body.defenceMode = 4;
                record.SetStatus(mine);
                cm->SetStatus(body, chosen);
            }
        }
    }
    MoveSetAction::CheckOwnHit(record);
}

// Keeps the caught body in place each frame and stores it at once. Its status is rewritten in full
// because the body's own state would otherwise carry on. A body at -1000 or higher up is let go
// before anything is written to it.
void ZagAction::HoldCaught(CharaStatus& status, CharaStatus& caught)
{
    CharaManager* cm = CharaManager::GetInstance();
    const int index = status.carried;
    if (caught.y <= kLetGoAbove) {
        status.carried = -1;
        return;
    }
    caught.defenceMode = 4;
    caught.liftBlock = 1;
    caught.recoveryLock = 1;
    caught.state = kStateCarried;
    caught.motionTimer = 2000;
    caught.recoverCount = 0;
    CharaData* body = cm->GetData(index);
    // In the air the body hangs 24 ahead and 36 below her, tilted by 45 degrees, the sign set by
    // facing and turned round for motion 17. On the ground it lies under her and the tilt is
    // dropped.
    if (scratch[kPhase] == 0) {
        caught.x = status.x + MoveKit::Forward(status, 24.0f);
        caught.y = status.y + 36.0f;
        caught.z = status.z + 0.1f;
        Transform2D* t = body->GetTransform();
        float degrees = caught.facing != 0 ? 45.0f : -45.0f;
        if (caught.motion == 17) degrees = -degrees;
        t->angle = degrees * kDegree;
        t->pivotFlags = 3;
    } else {
        caught.x = status.x;
        caught.y = status.y;
        caught.z = status.z - 0.1f;
        body->FreeTransform();
    }
    cm->SetStatus(caught, index);
    status.defenceMode = 4;
}

// Dust comes on each frame and debris on frames 0, 10, 20, 30, 40 and 50; the throw on frame 52
// ends it. If the body has been let go by then, she stands up instead.
void ZagAction::Perch(CharaData& record, CharaStatus& status, CharaStatus& caught)
{
    const int16_t f = status.stateFrame;
    if (f <= kPuffFrames) {
        Puff(record, status, true);
        Puff(record, status, true);
        if (f % 10 == 0) {
            Debris(record, status);
            PlaySE(7);
        }
    }
    if (f == kThrowFrame && status.carried >= 0) {
        Throw(record, status, caught);
        return;
    }
    if (f >= kThrowFrame && status.carried < 0) {
        // Nothing left to throw (the body was let go): she gets up.
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    // The caught body is placed by the hold above, not at her hands.
    record.SetStatus(status);
}

void ZagAction::Throw(CharaData& record, CharaStatus& status, CharaStatus& caught)
{
    CharaManager* cm = CharaManager::GetInstance();
    const int index = status.carried;
    uint8_t d = status.facing;
    // Holding forward swaps the directions: facing 1 gives d = 0, so the body flies behind her and
    // she flies ahead. Otherwise the body goes forward and she is thrown back.
    if ((record.inputHistory[0] & ForwardBit(status)) != 0) d = d != 0 ? 0 : 1;
    caught.x = status.x;
    caught.y = status.y;
    caught.z = status.z;
    caught.defenceMode = 0;
    caught.spriteOwner = static_cast<int8_t>(record.param.team);
    caught.liftBlock = 0;
    AttackData* away = Fling(-6.9f, d);
    away->ownerTeam = static_cast<uint16_t>(record.param.team);
    away->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
    QueueAttack(caught, away);
    cm->SetStatus(caught, index);
    status.defenceMode = 0;
    // She leaves the perch by the same kind of flight record as the body, so no state is set here.
    QueueAttack(status, Fling(-9.0f, d != 0 ? 0 : 1));
    status.recoverCount = 200;
    status.carried = -1;
    record.SetStatus(status);
    downsLeft = kDownsAfterThrow;
}

// ---- Dust ----

void ZagAction::Puff(const CharaData& record, const CharaStatus& status, bool perched)
{
    // Sparks spread over x + 55 to x - 54 and move away from her, faster with a higher draw (0 to
    // 3.9). The drag is 4 to 4.9 percent of that speed against it, and the rise lies between 1.3
    // and 4.9. Draws stay in separate statements to keep the random sequence fixed.
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.mirror = status.facing;
    const int rx = Draw(110);
    e.x = status.x + 55.0f - static_cast<float>(rx);
    e.y = status.y - 14.0f;
    const int rz = Draw(perched ? 60 : 100);
    e.z = status.z + 4.0f + 0.32f * static_cast<float>(50 - rz);
    const int rs = Draw(40);
    const float s = 4.0f - 0.1f * static_cast<float>(40 - rs);
    e.vx = e.x > status.x ? s : -s;
    const int ra = Draw(10);
    e.ax = -(0.05f - 0.001f * static_cast<float>(10 - ra)) * e.vx;
    const int ry = Draw(37);
    e.vy = 0.1f * static_cast<float>(37 - ry) - 5.0f;
    if (perched) e.x += 2.0f * e.vx;
    e.animIndex = 0;
    e.scaleX = 0.45f;
    e.scaleY = 0.45f;
    e.scaleStepX = 0.15f;
    e.scaleStepY = 0.15f;
    e.scaleMaxX = 1.0f;
    e.scaleMaxY = 1.0f;
    const int rl = Draw(26);
    e.life = static_cast<int16_t>(8 + rl);
    e.fadeStart = static_cast<int16_t>(e.life / 4);
    e.colour = perched ? 0xFF404040u : 0xFF606060u;
    e.fadeFromGrey = 64;
    CharaWorld::Get().AddEffect(e);
}

void ZagAction::Debris(const CharaData& record, const CharaStatus& status)
{
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.mirror = status.facing;
    e.x = status.x;
    e.y = status.y - 50.0f;
    e.z = status.z + 10.0f;
    const int rx = Draw(80);
    e.vx = 0.1f * static_cast<float>(40 - rx);
    const int ry = Draw(20);
    e.vy = 0.1f * static_cast<float>(30 - ry) - 7.0f;
    e.ay = 0.15f;
    const int ra = Draw(4);
    e.animIndex = static_cast<int16_t>(1 + ra);
    const int rl = Draw(30);
    e.life = static_cast<int16_t>(30 + rl);
    e.fadeStart = static_cast<int16_t>(e.life / 4);
    e.blend = 1;
    const int rt = Draw(80);
    e.angle = static_cast<float>(40 - rt) * kDegree;
    e.pivotX = 15.0f;
    e.pivotY = 15.0f;
    CharaWorld::Get().AddEffect(e);
}

// ---- Knock-downs and the release of her marks ----

void ZagAction::StateDown(CharaData& record, int newState)
{
    // Notes the entry only, so that lying down for many frames counts as one knock-down in
    // PostAction.
    if (newState != -1) downEntered = 1;
    MoveSetAction::StateDown(record, newState);
}

// Counts a knock-down in the frame it began and releases the marks when the count reaches 0.
// Falling below y 210 or being knocked out skips the count and releases at once. Only active
// bodies of other teams that still bear her mark are touched, so a repeat finds nothing to do.
void ZagAction::PostAction(CharaData& record)
{
    const CharaStatus& st = record.status;
    const bool gone = st.y > kFallenBelow || st.state == kStateKnockedOut;
    if ((st.state == kStateDown && downsLeft > 0) || gone) {
        if (downEntered != 0) --downsLeft;
        if (gone) downsLeft = 0;
        if (downsLeft == 0) {
            CharaManager* cm = CharaManager::GetInstance();
            const int16_t team = record.param.team;
            for (int i = 0; i < CharaManager::kBodies; ++i) {
                if (cm->GetData(i) == nullptr) continue;
                CharaStatus s;
                CharaParam p;
                cm->GetStatus(s, i);
                cm->GetParam(p, i);
                if (p.team == team || s.active == 0 || s.spriteOwner != team) continue;
                // Wraps to a negative number in eight bits, which no longer equals the team: team
                // 1 gives 253, stored as -3.
                s.spriteOwner = static_cast<int8_t>(254 - team);  // released: cleared outside the attacks
                cm->SetStatus(s, i);
            }
        }
    }
    MoveSetAction::PostAction(record);
    // Cleared last and on every frame, after the count above has used it; left set, the next frame
    // would count the same fall again.
    downEntered = 0;
}
