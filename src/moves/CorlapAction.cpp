// Character 24: the song attack, its songs and sprites, the note kick and the swoop.
#include "moves/CorlapAction.h"

#include <cmath>

#include "arms/ArmsList.h"
#include "arms/SPCorlapUtaClass.h"
#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "platform/SoundManager.h"

namespace {

// Runs the song attack and its two follow-ups around one song object, found again by its kind.
// StateAttackA charges on A and hands the release to Sing, which launches a short or long song or
// falls back to the punch; B during the charge leaves for the swoop. Once a song has come to rest,
// standing, walking or running near it enters the kick, which sets it flying again. State methods
// take -1 to continue and another value to enter, work on a local status and store it last, so a
// path that has entered another state must return before that store.
void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

}  // namespace

// ---- The note kick check in stand, walk and run ----

bool CorlapAction::CheckNoteKick(CharaData& record)
{
    if (!MoveKit::IsMainBody(record.status)) return false;
    // The lookup can come back null when the body has no song out. A song with moving set is still
    // in flight and cannot be kicked.
    ArmsDataClass* song = OwnObject(record, kSongKind);
    if (song == nullptr || song->moving != 0) return false;
    // Only distance counts, so a song behind the body qualifies too, and height is not compared.
    // Both limits are inclusive: with the body at x 100 a song at 156 is kicked and one at 157 is
    // not.
    if (std::fabs(song->x - record.status.x) > 56.0f || std::fabs(song->z - record.status.z) > 20.0f) return false;
    // The record still holds the state being left at this point, which the kick's entry reads to
    // carry over the speed of a run.
    StateSpecial58(record, 58, nullptr);
    return true;
}

void CorlapAction::StateStand(CharaData& record, int newState)
{
    // A kick entered by the check has already written the record, so the common state must not run
    // after it. Sing and the kick also end through here, so a resting song in range can start a
    // kick without a standing frame between.
    if (!CheckNoteKick(record)) CharaActionClass::StateStand(record, newState);
}

void CorlapAction::StateWalk(CharaData& record, int newState)
{
    if (!CheckNoteKick(record)) CharaGrappleAction::StateWalk(record, newState);
}

void CorlapAction::StateRun(CharaData& record, int newState)
{
    if (!CheckNoteKick(record)) CharaGrappleAction::StateRun(record, newState);
}

// ---- Sprites and songs ----

void CorlapAction::Puff(const CharaData& record, const CharaStatus& status, float dx, float dy, float dz, int16_t life,
                        int16_t fade, float gx, float gy, float vx, float vy)
{
    // Only dx is turned to the facing. The drift vx goes through as given, so callers mirror it
    // themselves.
    GrowingSprite(record, 0, status.facing != 0 ? 1 : 0, status.x + MoveKit::Forward(status, dx), status.y + dy,
                  status.z + dz, life, fade, gx, gy, vx, vy);
}

void CorlapAction::MakeSong(const CharaData& record, const CharaStatus& status, bool longSong)
{
    std::unique_ptr<CorlapUtaClass> s;
    if (longSong) {
        s = std::make_unique<SPCorlapUtaClass>();
    } else {
        s = std::make_unique<CorlapUtaClass>();
    }
    // This kind is what OwnObject searches for in CheckNoteKick and in the kick; with another
    // value the song could never be kicked.
    s->kind = kSongKind;
    s->strength = 2;
    s->gripX = 0;
    s->bodyBox = {0, 0, 0, 0};
    s->facing = status.facing;
    s->x = status.x;
    // Smaller y is higher, so the song starts 36 above the body's y and the negative vy below
    // sends it upwards.
    s->y = status.y - 36.0f;
    s->z = status.z;
    s->moving = 1;
    s->attacking = 1;
    s->launchPending = 1;
    s->vz = 0.0f;
    s->transform.angle = 0.0f;
    s->transform.pivotX = 0.0f;
    s->transform.pivotY = 0.0f;
    s->owner = static_cast<uint16_t>(record.param.team);
    s->owner2 = static_cast<uint16_t>(record.param.subBody);
    s->throwRating = static_cast<int16_t>(record.param.ratings[3]);
    s->damage = 4.0f;
    // A plain pointer into the record's effect set: the record keeps ownership, so the set has to
    // outlive the song.
    s->effectSet = record.effectSets[0].get();
    if (longSong) {
        // The long song goes straight up and grows from 0.2 to 1.0, which is 20 steps of 0.04. The
        // short one drifts forward at a fixed 0.6.
        s->vx = 0.0f;
        s->vy = -2.2f;
        s->scale = 0.2f;
        s->maxScale = 1.0f;
        s->scaleGrowth = 0.04f;
    } else {
        s->vx = MoveKit::Forward(status, 1.3f);
        s->vy = -1.2f;
        s->scale = 0.6f;
    }
    ArmsList::GetInstance()->Add(std::move(s));
}

// ---- The song attack ----

void CorlapAction::StateAttackA(CharaData& record, int newState)
{
    CharaStatus status;
    if (!BeginChargedAttack(record, status, newState, 44, true, true, kSongKind)) return;
    const uint16_t input = record.inputHistory[0];
    const int f = status.stateFrame;
    if (f == 4) noJump = 1;
    // B works only while still charging: once Sing has set a phase, or dropped the charge to 0 for
    // the punch, it no longer leads to the swoop.
    if (f >= 5 && scratch[kWordPhase] == 0 && scratch[kWordCharge] != 0 && (input & kInputB) != 0) {
        StateSpecial59(record, 59, nullptr);
        return;
    }
    float m[3];
    ChargedMotion(status, m);
    // Walking while the song charges.
    if ((input & kInputA) != 0 && scratch[kWordPhase] == 0 && f >= 8 && scratch[kWordCharge] == 1) {
        if (status.airborne != 0) {
            // Pinning the timer at 7 holds the pose. On the ground this happens only without a
            // direction, so walking lets the motion run on.
            status.motionTimer = 7;
        } else {
            const bool depth = (input & (kInputUp | kInputDown)) != 0;
            const bool side = (input & (kInputLeft | kInputRight)) != 0;
            if ((input & kInputUp) != 0) m[2] += -1.5f;
            if ((input & kInputDown) != 0) m[2] += 1.5f;
            if ((input & kInputLeft) != 0) {
                SetFacing(status, 0);
                m[0] += -1.5f;
            }
            // Right is tested last: with left and right both held the two speeds cancel and the
            // body faces right.
            if ((input & kInputRight) != 0) {
                SetFacing(status, 1);
                m[0] += 1.5f;
            }
            // A diagonal step is 1.125 on each axis, about 1.59 in length, close to the 1.5 of a
            // straight step. Any speed ChargedMotion put in x and depth is scaled along with it.
            if (depth && side) {
                m[0] *= 0.75f;
                m[2] *= 0.75f;
            }
            if (!depth && !side) status.motionTimer = 7;
        }
    }
    StageMoveQuery query;
    if (!ChargedMove(record, status, m, query)) return;
    // Sing returns true once it has entered the stand state, and storing the local status then
    // would overwrite it. A short tap makes Sing set the charge word to 0, so the next frame takes
    // the punch branch instead.
    if (scratch[kWordCharge] == 1) {
        if (Sing(status, record)) return;
    } else if (!ChargedPunch(record, status)) {
        return;
    }
    AddMove(status, query);
    record.SetStatus(status);
}

bool CorlapAction::Sing(CharaStatus& status, CharaData& record)
{
    const int f = status.stateFrame;
    const bool held = (record.inputHistory[0] & kInputA) != 0;
    switch (scratch[kWordPhase]) {
    case 0:
        // Phase 0 lasts while A is held, up to frame 359. The puffs at 40 and 180 mark the moments
        // when the short and the long song become available.
        if (held && f < kChargeEnd) {
            if (f == kShortSong || f == kLongSong)
                Puff(record, status, -1.0f, -46.0f, 10.0f, 25, 10, 0.02f, 0.02f, 0.0f, 0.0f);
            return false;
        }
        // Release at frame 20 gives the punch, at 100 the short song, at 200 the long one; holding
        // to 360 also gives the long one. A punch from the ground after frame 10 first drops the
        // stored speed.
        if (f < kShortSong) {
            scratch[kWordCharge] = 0;
            if (status.airborne == 0 && f >= 10) {
                SetScratchFloat(10, 0.0f);
                SetScratchFloat(11, 0.0f);
            }
            status.motion = 6;
        } else if (f < kLongSong) {
            scratch[kWordPhase] = 1;
            status.motion = 45;
        } else {
            scratch[kWordPhase] = 2;
            status.motion = 46;
        }
        // The next phase counts its frames from 0; without this the song's frame 2 would already
        // have passed.
        status.stateFrame = 0;
        status.motionTimer = 0;
        return false;
    case 1:
        // The equality test makes exactly one song per release.
        if (f == 2) {
            MakeSong(record, status, false);
            Puff(record, status, 15.0f, -46.0f, 3.0f, 35, 15, 0.006f, 0.02f, MoveKit::Forward(status, 0.5f), 0.0f);
            PlaySE(66);
        }
        if (f >= 24) {
            StateStand(record, kStateStand);
            return true;
        }
        return false;
    default:
        if (f == 2) {
            MakeSong(record, status, true);
            Puff(record, status, -4.0f, -51.0f, 3.0f, 35, 15, 0.02f, 0.008f, 0.0f, -1.0f);
            PlaySE(66);
        }
        if (f >= 40) {
            StateStand(record, kStateStand);
            return true;
        }
        return false;
    }
}

// ---- The note kick ----

void CorlapAction::StateSpecial58(CharaData& record, int newState, CharaData*)
{
    CharaStatus status;
    if (newState != -1) {
        // Read before BeginSpecial replaces the state, because only a kick out of a run gets the
        // dash. Up wins if up and down are both held.
        record.GetStatus(status);
        const uint16_t input = record.inputHistory[0];
        float vx = 0.0f, vz = 0.0f;
        if (status.state == kStateRun) {
            vx = MoveKit::Forward(status, 2.0f);
            vz = (input & kInputUp) != 0 ? -1.0f : ((input & kInputDown) != 0 ? 1.0f : 0.0f);
        }
        BeginSpecial(record, status, 58, 47);
        SetScratchFloat(10, vx);
        SetScratchFloat(11, vz);
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= 56) {
        StateStand(record, kStateStand);
        return;
    }
    // Below frame 10 the stored speed applies, about 20 forward in all after a run. Word 11, read
    // through Vy, is depth speed here and not height.
    const bool dash = f < 10;
    if (!SpecialGroundMove(record, status, dash ? Vx() : 0.0f, dash ? Vy() : 0.0f, true)) return;
    if (f == 2) {
        // The song is looked up again, since it may be gone by now. Its vy is replaced but the
        // forward push adds to the vx it has, and moving keeps it from being kicked again until it
        // rests.
        if (ArmsDataClass* song = OwnObject(record, kSongKind)) {
            song->vy = -3.4f;
            song->vx += MoveKit::Forward(status, 1.2f);
            song->moving = 1;
        }
        Puff(record, status, 15.0f, -46.0f, 3.0f, 35, 15, 0.006f, 0.02f,
             MoveKit::Forward(status, 0.5f) + Vx() * 0.3f, 0.0f);
        PlaySE(66);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- The swoop ----

void CorlapAction::StateSpecial59(CharaData& record, int newState, CharaData*)
{
    CharaStatus status;
    if (BeginSpecial(record, status, newState, 48, kEntryAirborne)) {
        // Leaps backwards and up; the words hold this speed until frame 12 stops the body in the
        // air.
        SetScratchFloat(10, MoveKit::Forward(status, -2.6f));
        SetScratchFloat(11, -5.6f);
        scratch[0] = MoveKit::NewAttackId();
        noJump = 1;
        PlaySE(13);
    }
    const int f = status.stateFrame;
    if (f == 12) {
        SetScratchFloat(10, 0.0f);
        SetScratchFloat(11, 0.0f);
    } else if (f == 25) {
        SetScratchFloat(10, MoveKit::Forward(status, 5.0f));
        SetScratchFloat(11, 5.0f);
        PlaySE(66);
    } else if (f >= 26 && f <= 65) {
        // Starting at 5 downwards and losing 0.2 a frame, the dive levels out at frame 50 and
        // climbs at 3 by frame 65. Forward speed decays from 5 to about 2.2 over the same frames.
        SetScratchFloat(11, Vy() - 0.2f);
        if (std::fabs(Vx()) > 1.6f) SetScratchFloat(10, Vx() * 0.98f);
    } else if (f >= 66) {
        SetScratchFloat(11, GetFallSpeed(-1, Vy(), 0));
    }
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, Vx(), Vy(), 0.0f);
    // A wall stops only this frame's x movement. The stored speed stays, so the body moves on once
    // the wall no longer blocks it.
    if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) query.vx = 0.0f;
    if (!LandOrMove(record, status, query)) return;
    if (f >= 25 && f <= 65) {
        MoveKit::MoveAttack s;
        s.id = scratch[0];
        s.rating = 1;
        s.factor = 1.8f;
        // A higher rating shortens the stun: rating 3 gives 10, rating 8 gives 0.
        s.fixedStun = (8.0f - static_cast<float>(record.param.ratings[1])) * 2.0f;
        s.x1 = -8.0f;
        s.x2 = 16.0f;
        s.y1 = -40.0f;
        s.y2 = -16.0f;
        s.launch = 1;
        s.effectKind = 1;
        s.knockBackX = 1.0f;
        s.knockBackY = -3.0f;
        AttackData* a = PostAttack(record, status, s);
        a->fumbleTime = 600;
        // Changed after this frame's attack is posted, so frames 46 to 65 carry a new id and count
        // as a second attack.
        if (f == 45) scratch[0] = MoveKit::NewAttackId();
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}
