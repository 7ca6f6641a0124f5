// Character 28: the whirlwind with its six hits and its column of wind, and the back-flip kick.
#include "moves/OruAction.h"

#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

constexpr float kDegree = 0.017453292f;

}  // namespace

// A newState of -1 means the state is continuing, so the back-flip kick can only be chosen on
// entry. The "back" bit depends on facing: it is left while facing is nonzero and right otherwise.
void OruAction::StateAttackA(CharaData& record, int newState)
{
    const CharaStatus& s = record.status;
    const uint16_t back = s.facing != 0 ? kInputLeft : kInputRight;
    if (newState != -1 && MoveKit::IsMainBody(s) && (s.state == kStateRun || s.state == kStateRunStop) &&
        (record.inputHistory[0] & back) != 0) {
        StateSpecial59(record, 59, nullptr);
        return;
    }
    CharaGrappleAction::StateAttackA(record, newState);
}

void OruAction::StateAttackA2(CharaData& record, int newState)
{
    // ForwardAttackA2 reports whether it took the call. The shared state runs only when it did
    // not, so the two never both act on one frame.
    if (!MoveKit::ForwardAttackA2(*this, record, newState)) CharaGrappleAction::StateAttackA2(record, newState);
}

// ---- The whirlwind ----

void OruAction::StateSpecial58(CharaData& record, int newState, CharaData*)
{
    CharaStatus status;
    if (newState != -1) {
        EnterRunStartSpecial(record, status, 58, 44);
        // One attack id serves the whole whirlwind, while word 2 counts the hits already posted.
        scratch[1] = MoveKit::NewAttackId();
        scratch[2] = 0;
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= 48) {
        StateStand(record, kStateStand);
        return;
    }
    // The run carries on only for the first frames, fewer as word 0 grows. The stored speed itself
    // is not cleared, which lets the first hit below still tell a running entry from a standing
    // one.
    const bool slide = f < 10 - scratch[0];
    const float mx = slide ? Vx() : 0.0f, mz = slide ? Vy() : 0.0f;
    if (!SpecialGroundMove(record, status, mx, mz, true)) return;
    // Hits fall on frames 10, 14, 18, 22, 26 and 30. Because the counter moves on with each post,
    // a frame number seen twice cannot post the same hit again.
    if (f == 10 + 4 * scratch[2] && scratch[2] < kWhirlHits) {
        const bool last = scratch[2] == kWhirlHits - 1;
        MoveKit::MoveAttack h;
        h.id = scratch[1];
        h.rating = 0;
        h.fixedDamage = (scratch[2] == 0 && Vx() != 0.0f) ? 6.0f : 5.0f;
        h.launch = 1;
        h.hitRule = 1;
        h.victimDefenceMode = 3;
        h.x1 = 0.0f;
        h.x2 = 70.0f;
        h.y1 = -200.0f;
        h.y2 = 0.0f;
        h.effectKind = 1;
        h.knockBackX = 0.3f;
        h.knockBackY = -5.0f;
        // Only the sixth hit sets a flying kind and makes the victim drop its item; the earlier
        // five share the same weak lift.
        if (last) h.flyingKind = 3;
        AttackData* a = PostAttack(record, status, h);
        a->counterProof = 1;
        a->burstPoints = 1;
        if (last) a->dropsItem = 1;
        PlaySE(4);
        scratch[2] += 1;
    }
    // These limits also keep Wind's brightness in range: at frame 39 it is 128 - 9 * 13 = 11, and
    // one frame later it would be negative and spoil the packed colour.
    if (f >= 7 && f <= 39) Wind(record, status, mx, mz);
    record.SetStatus(status);
}

void OruAction::Wind(const CharaData& record, const CharaStatus& status, float mx, float mz)
{
    const int f = status.stateFrame;
    float m = 1.0f;
    int c = 128;
    // The column grows in over frames 7 to 11, holds until 30, then widens while it darkens. Frame
    // 9 gives half size and grey 48; frame 39 gives size 1.9 and grey 11.
    if (f < 12) {
        m = static_cast<float>(f - 6) / 6.0f;
        c = (f - 6) * 16;
    } else if (f > 30) {
        m = 1.0f + static_cast<float>(f - 30) * 0.1f;
        c = 128 - (f - 30) * 13;
    }
    const uint32_t grey = 0xFF000000u | static_cast<uint32_t>(c) * 0x010101u;
    CharaWorld& w = CharaWorld::Get();
    for (int k = 0; k < 48; ++k) {
        // Separate statements fix the order of the two draws, so a given random sequence yields
        // the same column.
        const int r1 = GameRandom::Next() % 16;
        const int r2 = GameRandom::Next() % 16;
        CharaEffectSpec e;
        e.sheets = record.effectSets[0].get();
        e.sheetCount = 1;
        e.mirror = status.facing;
        e.x = status.x + mx + MoveKit::Forward(status, 30.0f);
        e.y = status.y - static_cast<float>(4 * k + 32);
        e.z = status.z + mz + 17.0f;
        // Each sprite is given a life of 1 and the whole column is posted anew on every frame, so
        // its shape follows the current frame number.
        e.life = 1;
        e.fadeStart = 2;
        e.colour = grey;
        e.pivotX = 80.0f;
        e.pivotY = 80.0f;
        e.transformOrder = 1;
        e.angle = static_cast<float>(70 * f - 3 * k) * kDegree;
        e.scaleX = (static_cast<float>(r1 - 8) * 0.005f + 0.0075f * static_cast<float>(k) + 0.1f) * m;
        e.scaleY = static_cast<float>(r2 - 8) * 0.005f + 0.15f;
        w.AddEffect(e);
    }
}

// ---- The back-flip kick ----

void OruAction::StateSpecial59(CharaData& record, int newState, CharaData*)
{
    CharaStatus status;
    if (newState != -1) {
        record.GetStatus(status);
        const uint16_t input = record.inputHistory[0];
        // The speed is worked out before BeginSpecial is called, while status still describes the
        // run.
        const float run = GetRunSpeed(record, record.param.ratings[4], status, 0);
        BeginSpecial(record, status, 59, 45);
        fromRun = 1;
        SetVelocity(MoveKit::Forward(status, 2.6f * run), 0.0f,
                    (input & kInputUp) != 0 ? 1.0f : ((input & kInputDown) != 0 ? -1.0f : 0.0f));
        scratch[0] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (status.airborne != 0) ApplyFall();
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) query.vx = 0.0f;
    if (status.airborne == 0) {
        if (f == 2) PlaySE(3);
        if (f >= 10) {
            status.airborne = 1;
            // The speed is set before the facing flips, so the hop continues along the run while
            // the body turns round. The query was built earlier, so this frame still moves by the
            // slide.
            SetVelocity(MoveKit::Forward(status, 2.1f), -4.7f, 0.0f);
            SetFacing(status, status.facing != 0 ? 0 : 1);
        }
        AddMove(status, query);
        record.SetStatus(status);
        return;
    }
    if (!LandOrMove(record, status, query)) return;
    // The five frames of the kick reuse the id taken on entry; the sound plays on the first of
    // them only.
    if (f >= 16 && f <= 20) {
        MoveKit::MoveAttack h;
        h.id = scratch[0];
        h.rating = 0;
        h.factor = 2.4f;
        h.flyingKind = 3;
        h.x1 = -20.0f;
        h.x2 = 51.0f;
        h.y1 = -75.0f;
        h.y2 = -5.0f;
        h.effectKind = 0;
        h.knockBackX = 1.5f;
        h.knockBackY = -3.2f;
        PostAttack(record, status, h);
        if (f == 16) PlaySE(3);
    }
    record.SetStatus(status);
}
