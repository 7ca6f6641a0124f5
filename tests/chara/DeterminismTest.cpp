// The lockstep guard: seeded matches of the three events (the trio, weapons and items on the
// stage, the event's own hazards, the real effect list) under steered input words, the whole
// simulation state hashed every pass. Two child processes and this one must agree frame by frame,
// and the stream must match the committed golden digest. Renew the golden with
//   HS_RENEW_GOLDEN=1 HS_JOBS=5 ./run-tests -R Determinism
// when a change of behaviour is meant, and say why in the commit.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "StateHash.h"
#include "TestSupport.h"
#include "arms/ArmsList.h"
#include "arms/ArmsWorld.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaId.h"
#include "chara/CharaManager.h"
#include "chara/CharaRaceAction.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

// Plays fixed matches on the real managers and lists and boils each pass down to one 64-bit hash.
// A plan gives the event, length, seed and bodies; Match sets up the shared state, then repeats a
// pass, its hash, a note of what was seen and the clearing of the attacks. The parent test starts
// its own program twice, with environment variables that name the match and the output file, and
// the child test answers with one hash per line. The parent then plays the match itself, compares
// pass by pass, and holds a condensed digest against the stored one.
constexpr const char* kOutVar = "HS_DETERMINISM_OUT";
constexpr const char* kMatchVar = "HS_DETERMINISM_MATCH";
constexpr const char* kShiftVar = "HS_DETERMINISM_HEAP_SHIFT";
// A match of 2400 passes gives 24 digest lines, one of 1800 gives 18. Another spacing changes the
// number of lines, so the stored files must then be renewed.
constexpr int kCheckpoint = 100;

// SetUp looks these numbers up in the rules' event order, so they must stay the ones used there.
enum class Event { Race = 6, Tinkon = 7, Melee = 8 };

// The name is at once the key for FindPlan, the test parameter and part of the golden file's name.
// The ids and vitalities go by team, 0 to 3. A change to a plan's seed, length or bodies changes
// the hashes and so calls for a new golden.
struct MatchPlan {
    const char* name;
    Event event;
    int frames;
    uint32_t seed;
    CharaId ids[4];
    int16_t vitality[4];
};

const MatchPlan kPlans[] = {
    {"melee", Event::Melee, 2400, 20261219u,
     {CharaName::Tavra, CharaName::Triskalen, CharaName::Berolt, CharaName::Zag}, {200, 200, 140, 90}},
    {"race", Event::Race, 1800, 5151u,
     {CharaName::Qel, CharaName::Tavra, CharaName::Zag, CharaName::Berolt}, {200, 200, 200, 200}},
    {"tinkon", Event::Tinkon, 1800, 777u,
     {CharaName::Berolt, CharaName::Zag, CharaName::Triskalen, CharaName::Qel}, {200, 200, 200, 200}},
};

// Returns a pointer into the static table, or null for an unknown name, which both callers check
// before use.
const MatchPlan* FindPlan(const std::string& name)
{
    for (const MatchPlan& p : kPlans)
        if (name == p.name) return &p;
    return nullptr;
}

// Shifts and odd multipliers on unsigned values, where overflow wraps by definition. Each step can
// be undone, so different inputs give different results, and neighbouring inputs come out with
// unlike bits. It leaves GameRandom alone, so the pilot takes no numbers out of the game's own
// sequence.
uint32_t Mix32(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// What the match saw, for the check that it was a real game.
struct Visits {
    // A set keeps each state once and in rising order, which makes the failure text easy to read.
    std::set<int> states;
    bool poisoned = false, fumbled = false, itemsOut = false, armed = false, carried = false, extraHurt = false;
    bool struck = false, courseOut = false, lostVitality = false, randomMoved = false;

    std::string Describe() const
    {
        std::ostringstream o;
        o << "states";
        for (int s : states) o << ' ' << s;
        o << "; poisoned " << poisoned << " fumbled " << fumbled << " items " << itemsOut << " armed " << armed
          << " carried " << carried << " trio hurt " << extraHurt << " course-out " << courseOut
          << " hurt " << lostVitality << " random " << randomMoved;
        return o.str();
    }
};

// One match of an event: set-up as the event scenes do it, then passes in the events' order with
// steered words and the event's own hazards.
class Match {
public:
    // Only a reference is kept, so the plan must outlive the match; the callers pass entries of
    // the static table.
    explicit Match(const MatchPlan& plan) : plan_(plan) {}

    std::vector<uint64_t> Play()
    {
        SetUp();
        std::vector<uint64_t> hashes;
        hashes.reserve(static_cast<size_t>(plan_.frames));
        // Read after SetUp has seeded the generator, so a difference at the end means that play
        // itself drew numbers.
        const uint32_t firstRandom = GameRandom::State();
        for (frame_ = 0; frame_ < plan_.frames; ++frame_) {
            Pass();
            StateHash h;
            // The pass number goes into the hash, so a state that stands still still gives a new
            // value each pass.
            h.Value(frame_);
            h.World(*cm_);
            hashes.push_back(h.Get());
            Observe();
            // Attacks last for one pass. They are cleared only after the hash and Observe, so both
            // see the lists as the pass left them.
            AttackList::GetInstance()->Clear();
        }
        visits.randomMoved = GameRandom::State() != firstRandom;
        TearDown();
        return hashes;
    }

    Visits visits;

private:
    // The managers and lists are single objects that keep what earlier tests in this process left,
    // so all that the match depends on is set again here. The order matters: members, stage and
    // emptied lists come before SetupEvent, and the seed comes after it.
    void SetUp()
    {
        CharaWorld::Install(nullptr);
        ArmsWorld::Install(nullptr);
        GameSetting* gs = GameSetting::GetInstance();
        gs->rules = RuleBlock::Defaults();
        gs->progress = AthleticProgress::Fresh();
        // eventIndex is a place in the order and not the event's number: if event 8 stands in slot
        // 2, the index becomes 2. Should an event stand there twice, the later slot wins.
        for (uint16_t slot = 0; slot < gs->rules.eventOrder.size(); ++slot)
            if (gs->rules.eventOrder[slot] == static_cast<uint16_t>(plan_.event)) gs->progress.eventIndex = slot;
        // In the melee body 3 is computer-played.
        gs->humanPlayers = plan_.event == Event::Melee ? 3 : 4;
        cm_ = CharaManager::GetInstance();
        cm_->Setup();
        cm_->inputMode = 1;
        for (int t = 0; t < 4; ++t) {
            SetCharaParam(cm_->teams[t].members[0], plan_.ids[t], -1, 0);
            cm_->teams[t].members[0].carriedVitality = plan_.vitality[t];
            cm_->teams[t].memberInPlay = 0;
        }
        StageHolder* holder = StageHolder::GetInstance();
        holder->Release();
        holder->Create(1);
        if (plan_.event == Event::Melee) holder->LoadKakutouStage(0, 0);
        if (plan_.event == Event::Tinkon) holder->LoadTinkonStage(0);
        if (plan_.event == Event::Race) holder->LoadRaceStage(0, 0);
        // As an event loads: the lists emptied, the weapons' serials from 0.
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->InitTexture();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        EffectManager::GetInstance()->Clear();
        cm_->SetupEvent();
        // Seeding after the loading means that numbers drawn while loading cannot shift the match.
        // Anything drawn from PlaceWeapons on belongs to it.
        GameRandom::Seed(plan_.seed);
        dropWait_ = 0;
        camera_ = RaceCamera{};
        PlaceWeapons();
    }

    // Other tests may follow in the same process, so the lists, the members, the input mode and
    // the stage are not left as the match had them.
    void TearDown()
    {
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        EffectManager::GetInstance()->Clear();
        cm_->inputMode = 0;
        cm_->Setup();
        StageHolder::GetInstance()->Release();
    }

    float FloorY() const { return plan_.event == Event::Tinkon ? 375.0f : 0.0f; }

    // Every pick-up weapon, the ice block and (in the Tinkon event) the two wands, spread out.
    void PlaceWeapons()
    {
        ArmsList* arms = ArmsList::GetInstance();
        const uint16_t kinds[] = {ArmsList::kSword, ArmsList::kBroom, ArmsList::kKnife, ArmsList::kBall,
                                  ArmsList::kStud,  ArmsList::kDoll,  ArmsList::kWand,  ArmsList::kDrink};
        // Counts the weapons really made, so a kind that Create refuses leaves no gap in the row.
        int n = 0;
        for (uint16_t kind : kinds) {
            std::unique_ptr<ArmsDataClass> w = arms->Create(kind, 0, 0);
            if (w == nullptr) continue;
            // Freeze takes the weapon and hands one back, so the placing must come after it. With
            // no kind refused, the third one made is the knife.
            if (n == 2) w = arms->Freeze(std::move(w));
            Put(*w, n++);
            arms->Add(std::move(w));
        }
        if (plan_.event == Event::Tinkon) {
            // The row goes on where the loop above stopped: after eight weapons these two get 8
            // and 9, at x 630 and 690.
            for (uint16_t kind : {ArmsList::kRedWand, ArmsList::kRedWand2}) {
                std::unique_ptr<ArmsDataClass> w = arms->Create(kind, 0, 0);
                if (w == nullptr) continue;
                Put(*w, n++);
                arms->Add(std::move(w));
            }
        }
    }

    // The row runs along x, and the remainder by 4 spreads it over four depths. In the melee,
    // number 7 lies at x 565 and z 220. The Tinkon event has a single depth, 1.
    void Put(ArmsDataClass& w, int n)
    {
        if (plan_.event == Event::Race) {
            w.x = 120.0f + 90.0f * static_cast<float>(n);
            w.z = 230.0f + 30.0f * static_cast<float>(n % 4);
        } else if (plan_.event == Event::Tinkon) {
            w.x = 150.0f + 60.0f * static_cast<float>(n);
            w.z = 1.0f;
        } else {
            w.x = 250.0f + 45.0f * static_cast<float>(n);
            w.z = 160.0f + 20.0f * static_cast<float>(n % 4);
        }
        w.y = FloorY();
    }

    // The events' order of one simulation pass, the event's hazards after the weapons.
    void Pass()
    {
        uint16_t words[4];
        // All four words are chosen before any body moves, so no pilot reacts to a move made in
        // the same pass.
        for (int i = 0; i < 4; ++i) words[i] = Steer(i);
        if (plan_.event == Event::Race) {
            float lead = -1e9f;
            for (int i = 0; i < 4; ++i) lead = std::max(lead, cm_->GetData(i)->status.x);
            // The camera's edge only goes forward, 520 behind the leader. A leader at 900 puts it
            // at 380, and it stays there if the leader is knocked back to 800.
            camera_.left = std::max(camera_.left, lead - 520.0f);
        }
        cm_->UpdateActions(1, plan_.event == Event::Race ? &camera_ : nullptr, words);
        ArmsList* arms = ArmsList::GetInstance();
        arms->Update();
        // Added before ResolveAttacks, so that a hazard can strike in the pass that makes it; the
        // clearing at the end of the pass would otherwise remove it unused.
        Hazards();
        arms->CheckAttacked();
        cm_->AfterActions();
        cm_->ResolveAttacks();
        cm_->CheckOwnHits();
        arms->CheckOwnHit();
        int bodies = 0;
        for (int i = 0; i < 4; ++i) bodies += cm_->GetData(i)->status.out == 0 ? 1 : 0;
        // Only the melee passes on its wait counter and the number of bodies not yet out.
        if (plan_.event == Event::Melee)
            ItemList::GetInstance()->Update(&dropWait_, bodies);
        else
            ItemList::GetInstance()->Update(nullptr, 0);
        EffectManager::GetInstance()->Update();
        // Looked at on passes 399, 799 and so on. If fewer than four weapons are left, a whole new
        // set joins them.
        if (frame_ % 400 == 399 && arms->Count() < 4) PlaceWeapons();
    }

    // The event's own attacks: every 37 passes one lands on a body (the trio's members too), each
    // of a kind the common moves cannot make: poison, a fumble, ice, a blast, a throw, a heavy stun.
    void Hazards()
    {
        // Multiples of 37 from 60 on, so the first hazard comes at pass 74 and k starts at 2.
        if (frame_ < 60 || frame_ % 37 != 0) return;
        const int k = frame_ / 37;
        const int index = k % 4;
        int group = -1;
        // The target's group changes after each round of four bodies. For k from 4 to 7 it is
        // extra body 1, from 8 to 11 extra body 0, and from 12 to 15 the main body. Where the
        // extra body does not exist, the main body is taken.
        if ((k / 4) % 3 != 0 && cm_->HasExtraBody(index, (k / 4) % 2)) group = (k / 4) % 2;
        const CharaData* target = cm_->GetData(index, group);
        // An absent or inactive target means that this hazard is left out and not passed on to
        // another body.
        if (target == nullptr || target->status.active == 0) return;
        const CharaStatus& s = target->status;
        auto* a = new AttackData();
        // A box around where the target stands now, 60 wide and 60 deep, from 140 above its y to
        // 20 below, since y grows downwards.
        a->x1 = s.x - 30.0f;
        a->x2 = s.x + 30.0f;
        a->y1 = s.y - 140.0f;
        a->y2 = s.y + 20.0f;
        a->z1 = s.z - 30.0f;
        a->z2 = s.z + 30.0f;
        // Adds 1, 2 or 3 to the target's team, so the owner is always a rival. For index 2 and k 2
        // it is (2 + 1 + 2) % 4 = 1.
        a->ownerTeam = static_cast<uint16_t>((index + 1 + k % 3) % 4);
        a->attackId = AttackList::GetInstance()->NextId();
        // Gives 6, 9, 12, 15 or 18; the blast below sets its own 24.
        a->damage = 6.0f + static_cast<float>(k % 5) * 3.0f;
        a->counterBonus = 4.0f;
        a->attackFacing = static_cast<uint8_t>(k % 2);
        a->knockBackX = 3.0f;
        a->knockBackY = -6.0f;
        a->effectKind = static_cast<uint16_t>(k % 3);
        // Nine kinds against four bodies: as 9 and 4 share no factor, each kind reaches each index
        // once in 36 hazards, or 1332 passes.
        switch (k % 9) {
        case 0: a->poisonTime = 240; break;
        case 1: a->fumbleTime = 120; break;
        case 2: a->flyingKind = 5; a->launch = 1; break;           // frozen
        case 3: a->flyingKind = 3; a->hitRule = 9; a->launch = 1; a->damage = 24.0f; a->victimDefenceMode = 2; break;  // blast
        case 4: a->flyingKind = 2; a->launch = 1; a->landingDamage = 10.0f; break;           // thrown
        case 5: a->heavyStun = 1; a->dropsItem = 1; break;
        case 6: a->flyingKind = 6; a->launch = 1; break;           // frozen, second kind
        case 7: a->launch = 1; a->knockBackY = -9.0f; a->burstPoints = 40; a->victimDefenceMode = 2; break;
        default: a->holdTime = 30; a->hitRule = 7; break;
        }
        // The list takes the attack over; nothing here deletes it.
        AttackList::GetInstance()->Add(a);
    }

    // The input word of a main body: a deterministic pilot that walks to the nearest rival (or a
    // weapon), attacks, jumps, lifts and throws, mashes out of trouble, and runs the race course.
    uint16_t Steer(int i)
    {
        // The rules below are tried from the top and the first that fits returns, so their order
        // is their rank: trouble first, then full hands, a rival to lift, the race, the approach,
        // and last the moves at close range. The word depends on nothing but the state of the
        // game, the pass number and the seed. Clocks, addresses or GameRandom in here would defeat
        // the comparison or disturb the sequence under test.
        const CharaData& rec = *cm_->GetData(i);
        const CharaStatus& s = rec.status;
        // Changes once in 40 passes, so a pilot keeps to one plan long enough to carry it out. The
        // body's number goes in as well, so that the four behave differently.
        const uint32_t mood = Mix32(static_cast<uint32_t>(frame_ / 40) * 97u + static_cast<uint32_t>(i) * 13u +
                                    plan_.seed);
        const int phase = frame_ % 8;
        // True on two passes out of eight. The passes between leave the button up, so each tap is
        // a new press and not one long hold.
        const bool tap = phase == 0 || phase == 4;
        // Hurt, held or frozen: mash everything to get free sooner.
        if (s.state == kStateDown && (s.defenceMode == 2 || (mood & 1u) == 0u)) return 0;  // lies still: liftable
        // Relies on the hurt states being numbered without others among them. Two unlike words
        // take turns, so directions and buttons are pressed afresh every second pass.
        if (s.state >= kStateHitStun && s.state <= kStateFrozen2)
            return (frame_ % 2) != 0 ? static_cast<uint16_t>(kInputA | kInputB | kInputLeft) : static_cast<uint16_t>(kInputRight);
        // 0 is a valid value of carried, a negative one means that nobody is carried. The button
        // comes on one pass in eight; on the others the pilot may walk on the way it faces.
        if (rec.heldArms != nullptr || s.carried >= 0) {
            const bool throwIt = (mood & 1u) != 0;
            if (phase == 0) return throwIt ? kInputB : kInputA;
            return (mood & 2u) != 0 ? (s.facing != 0 ? kInputRight : kInputLeft) : 0;
        }
        // A rival lying on the ground nearby is lifted (the melee's lift and carry).
        if (plan_.event == Event::Melee) {
            // Takes the first fitting rival by number, not the nearest. With dx 30 and dz 4 it
            // walks right; once within 24 and 10 it stops and taps A.
            for (int j = 0; j < 4; ++j) {
                const CharaStatus& o = cm_->GetData(j)->status;
                if (j == i || o.state != kStateDown || o.active == 0) continue;
                const float dx = o.x - s.x;
                const float dz = o.z - s.z;
                if (o.defenceMode != 2) continue;
                uint16_t w = 0;
                if (std::abs(dx) > 24.0f) w |= dx > 0.0f ? kInputRight : kInputLeft;
                if (std::abs(dz) > 10.0f) w |= dz > 0.0f ? kInputDown : kInputUp;
                if (w != 0) return w;
                return tap ? kInputA : 0;
            }
        }
        float tx = 0.0f, tz = 0.0f;
        bool weapon = false;
        // About one mood in three looks for a weapon: the first in the list that lies still and
        // can be picked up. If there is none, the flag stays false and the search for a rival
        // follows.
        if ((mood % 3u) == 0u) {
            for (const ArmsDataClass* w = ArmsList::GetInstance()->First(); w != nullptr; w = w->next) {
                if (w->pickable == 0 || w->moving != 0) continue;
                tx = w->x;
                tz = w->z;
                weapon = true;
                break;
            }
        }
        if (!weapon) {
            float best = 1e9f;
            for (int j = 0; j < 4; ++j) {
                if (j == i) continue;
                const CharaStatus& o = cm_->GetData(j)->status;
                if (o.active == 0) continue;
                const float d = std::abs(o.x - s.x) + std::abs(o.z - s.z);
                // Distance is the sum of both gaps, which needs no square root. The strict
                // comparison gives a tie to the lower number, so the choice is the same in each
                // process. With no rival active the goal stays at 0, 0.
                if (d < best) {
                    best = d;
                    tx = o.x;
                    tz = o.z;
                }
            }
        }
        if (plan_.event == Event::Race && (mood & 3u) != 0u) {
            // Race: mostly on to the right, jumping now and then; body 3 idles at times and falls behind.
            if (i == 3 && frame_ >= 500 && frame_ < 1000) return 0;
            uint16_t w = kInputRight;
            // Separate bits decide on dash, jump and button, so that each combination can turn up.
            if ((mood & 16u) != 0u) w |= kInputDash;
            if (phase == 3 && (mood & 32u) != 0u) w |= kInputJump;
            if (std::abs(tx - s.x) < 40.0f && tap) w |= (mood & 64u) != 0u ? kInputA : kInputB;
            return w;
        }
        const float dx = tx - s.x;
        const float dz = tz - s.z;
        uint16_t w = 0;
        if (weapon) {
            if (std::abs(dx) > 10.0f) w |= dx > 0.0f ? kInputRight : kInputLeft;
            if (std::abs(dz) > 6.0f) w |= dz > 0.0f ? kInputDown : kInputUp;
            // On the spot: down alone on the first pass, down with A on the second, then six
            // passes of nothing before the next try.
            if (w == 0) return phase < 2 ? static_cast<uint16_t>(kInputDown | (phase == 1 ? kInputA : 0)) : 0;
            return w;
        }
        if (std::abs(dx) > 44.0f) {
            w |= dx > 0.0f ? kInputRight : kInputLeft;
            if ((mood & 8u) != 0u) w |= kInputDash;
        }
        if (std::abs(dz) > 8.0f) w |= dz > 0.0f ? kInputDown : kInputUp;
        // In moods where the remainder is 3 the pilot does not walk up but goes on to the moves
        // below, so they are also made at a distance.
        if (w != 0 && (mood % 7u) != 3u) return w;
        // Close by: the mood picks the move.
        const uint16_t toward = dx > 0.0f ? kInputRight : kInputLeft;
        // Uses the bits from 8 up, apart from the low ones that decide on dashing above.
        switch ((mood >> 8) % 9u) {
        case 0: return tap ? kInputA : 0;
        case 1: return tap ? kInputB : 0;
        // Jumps on phase 0 and presses A on phase 3, three passes later, to try an attack in the
        // air; the next case does the same with B a pass later.
        case 2: return phase == 0 ? kInputJump : (phase == 3 ? kInputA : 0);
        case 3: return phase == 0 ? kInputJump : (phase == 4 ? kInputB : 0);
        case 4: return phase < 2 ? static_cast<uint16_t>(kInputDown | (phase == 1 ? kInputA : 0)) : 0;
        case 5: return phase < 2 ? static_cast<uint16_t>(kInputA | kInputB) : 0;
        case 6: return static_cast<uint16_t>(toward | kInputDash | (phase == 5 ? kInputA : 0));
        case 7: return tap ? static_cast<uint16_t>(kInputDown | kInputB) : 0;
        // Steps away from the rival, so that the bodies do not stay in one heap.
        default: return static_cast<uint16_t>(toward == kInputRight ? kInputLeft : kInputRight);
        }
    }

    void Observe()
    {
        for (int i = 0; i < 4; ++i) {
            // -1 is the main body, 0 and 1 the two extra ones, which not every team has. The flags
            // are set and never taken back, so one pass is enough to count.
            for (int group = -1; group < 2; ++group) {
                const CharaData* rec = cm_->GetData(i, group);
                CharaActionClass* action = cm_->GetAction(i, group);
                if (rec == nullptr || action == nullptr) continue;
                const CharaStatus& s = rec->status;
                visits.states.insert(s.state);
                if (rec->heldArms != nullptr) visits.armed = true;
                if (s.carried >= 0) visits.carried = true;
                if (s.courseOut != 0) visits.courseOut = true;
                const bool hurt = s.state >= kStateHitStun && s.state <= kStateFrozen2;
                // Compared with the vitality the member brought in, so one point lost is enough.
                if (s.vitality < static_cast<float>(rec->param.carriedVitality)) visits.lostVitality = true;
                if (group >= 0 && (hurt || s.vitality < static_cast<float>(rec->param.carriedVitality)))
                    visits.extraHurt = true;
                // Poison and fumbling are read from this kind of behaviour alone, and the cast
                // gives null for any other. The parent test asks for them in the melee.
                if (const auto* g = dynamic_cast<const CharaGrappleAction*>(action)) {
                    if (g->poisonTime > 0) visits.poisoned = true;
                    if (g->fumbleTime > 0) visits.fumbled = true;
                }
            }
        }
        if (ItemList::GetInstance()->Count() > 0) visits.itemsOut = true;
    }

    const MatchPlan& plan_;
    CharaManager* cm_ = nullptr;
    int frame_ = 0;
    int16_t dropWait_ = 0;
    RaceCamera camera_;
};

// The running digest at every checkpoint and at the end.
std::vector<std::pair<int, uint64_t>> Digest(const std::vector<uint64_t>& hashes)
{
    std::vector<std::pair<int, uint64_t>> out;
    // One hash runs through the whole match and is noted at each checkpoint, so a line depends on
    // all passes before it. After a departure the later lines differ too, and the first that
    // differs is the one that tells where. The last pass is noted even when it is no multiple of
    // 100, and only once when it is.
    StateHash h;
    for (size_t f = 0; f < hashes.size(); ++f) {
        h.Value(hashes[f]);
        if ((f + 1) % kCheckpoint == 0 || f + 1 == hashes.size()) out.emplace_back(static_cast<int>(f + 1), h.Get());
    }
    return out;
}

std::string GoldenPath(const std::string& name)
{
    return std::string(HS_SOURCE_DIR) + "/tests/golden/determinism-" + name + ".txt";
}

// A file that is not there gives an empty list, which the parent's comparison of sizes reports.
// Lines that do not hold a number and a hash are passed over.
std::vector<std::pair<int, uint64_t>> ReadGolden(const std::string& path)
{
    std::vector<std::pair<int, uint64_t>> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        int frame = 0;
        unsigned long long h = 0;
        if (std::sscanf(line.c_str(), "%d %llx", &frame, &h) == 2) out.emplace_back(frame, static_cast<uint64_t>(h));
    }
    return out;
}

void WriteGolden(const std::string& path, const std::string& name, const std::vector<std::pair<int, uint64_t>>& d)
{
    std::ofstream out(path);
    out << "# Digest of the " << name << " determinism match: passes played, running hash of the state.\n"
           "# Renew only for a meant change of behaviour: HS_RENEW_GOLDEN=1 HS_JOBS=5 ./run-tests -R Determinism\n";
    for (const auto& [frame, h] : d) {
        // Room enough: a number of up to 11 characters, a space, 16 hex digits, the line end and
        // the closing zero make 30.
        char buf[40];
        std::snprintf(buf, sizeof buf, "%d %016" PRIx64 "\n", frame, h);
        out << buf;
    }
}

// Reads the decimal numbers the child writes and stops at the first thing that is not one, so a
// cut or absent file shows as too few hashes.
std::vector<uint64_t> ReadHashes(const std::string& path)
{
    std::vector<uint64_t> out;
    std::ifstream in(path);
    uint64_t h = 0;
    while (in >> h) out.push_back(h);
    return out;
}

class Determinism : public ::testing::TestWithParam<const char*> {
protected:
    ErrorRecorder errors;  // no pictures without a drawing device
};

// The child's part: plays the match its parent names and writes the hashes where it asked.
TEST(DeterminismChild, WritesHashes)
{
    const char* out = std::getenv(kOutVar);
    const char* match = std::getenv(kMatchVar);
    // In an ordinary run of all tests the variables are not set and this one steps aside.
    if (out == nullptr || match == nullptr) GTEST_SKIP() << "run by the Determinism tests";
    const MatchPlan* plan = FindPlan(match);
    ASSERT_NE(plan, nullptr) << match;
    ErrorRecorder errors;
    // Each child's heap is laid out differently, so that nothing may hang on addresses.
    const char* shift = std::getenv(kShiftVar);
    const size_t n = shift != nullptr ? static_cast<size_t>(std::atoi(shift)) : 0;
    std::vector<std::unique_ptr<char[]>> ballast;
    // A shift of 1 makes 10 blocks and a shift of 6 makes 45, of other sizes too. They are held
    // until the test ends, so the match allocates around them.
    for (size_t i = 0; i < n * 7 + 3; ++i) ballast.emplace_back(new char[24 + 40 * (i % 5) + n * 8]);
    const std::vector<uint64_t> hashes = Match(*plan).Play();
    std::ofstream file(out);
    for (uint64_t h : hashes) file << h << '\n';
}

TEST_P(Determinism, TwoProcessesThisOneAndTheGoldenAgree)
{
    const std::string name = GetParam();
    const MatchPlan* plan = FindPlan(name);
    ASSERT_NE(plan, nullptr);
    TempDir dir;
    // The link that Linux keeps to the running program, so the children run the very same build.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<uint64_t> runs[2];
    for (int run = 0; run < 2; ++run) {
        const std::string file = dir.file("hashes" + std::to_string(run) + ".txt");
        // The assignments before the program's name hold for this child alone. The runs get shifts
        // 1 and 6. Its output is thrown away, so a failure in the child shows here as the exit
        // status.
        const std::string command = std::string(kOutVar) + "='" + file + "' " + kMatchVar + "=" + name + " " +
                                    kShiftVar + "=" + std::to_string(run * 5 + 1) + " '" + self +
                                    "' --gtest_filter=DeterminismChild.WritesHashes > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        runs[run] = ReadHashes(file);
        // Needed besides the exit status, because a skipped child also ends with 0 but writes no
        // hashes.
        ASSERT_EQ(runs[run].size(), static_cast<size_t>(plan->frames));
    }
    for (int f = 0; f < plan->frames; ++f) ASSERT_EQ(runs[0][f], runs[1][f]) << "the runs part at pass " << f;

    // Played in a process that may have run other tests before, so state left over from them would
    // show as a difference from the children.
    Match here(*plan);
    const std::vector<uint64_t> mine = here.Play();
    for (int f = 0; f < plan->frames; ++f) ASSERT_EQ(mine[f], runs[0][f]) << "this process parts at pass " << f;

    // It was a game: the generator moved, bodies were hurt, armed, carried and knocked about.
    const Visits& v = here.visits;
    EXPECT_TRUE(v.randomMoved) << v.Describe();
    EXPECT_TRUE(v.lostVitality) << v.Describe();
    EXPECT_TRUE(v.armed) << v.Describe();
    EXPECT_TRUE(v.states.count(kStateBlownAway)) << v.Describe();
    EXPECT_TRUE(v.states.count(kStateDown)) << v.Describe();
    if (plan->event != Event::Tinkon) {
        EXPECT_TRUE(v.states.count(kStateHitStun)) << v.Describe();
    }
    if (plan->event == Event::Melee) {
        EXPECT_TRUE(v.poisoned) << v.Describe();
        EXPECT_TRUE(v.fumbled) << v.Describe();
        EXPECT_TRUE(v.itemsOut) << v.Describe();
        EXPECT_TRUE(v.carried) << v.Describe();
        EXPECT_TRUE(v.extraHurt) << v.Describe();
        // Hazards alone bring the frozen and thrown states about, while lifting, carrying and
        // picking up come from the pilot. A change to either can make these checks fail with the
        // rules of the game untouched.
        for (int s : {kStateFrozen, kStateFrozen2, kStateThrown, kStateLift, kStateCarryThrow, kStatePickUp,
                      kStateKnockedOut})
            EXPECT_TRUE(v.states.count(s)) << "state " << s << ": " << v.Describe();
    }
    if (plan->event == Event::Race) {
        EXPECT_TRUE(v.courseOut) << v.Describe();
    }
    if (plan->event == Event::Tinkon) {
        EXPECT_TRUE(v.extraHurt) << v.Describe();
    }

    const std::vector<std::pair<int, uint64_t>> digest = Digest(mine);
    const std::string path = GoldenPath(name);
    // Reached only when all three plays agreed on each pass, so a match that differs between
    // processes is never written down as golden.
    if (std::getenv("HS_RENEW_GOLDEN") != nullptr) {
        WriteGolden(path, name, digest);
        std::printf("renewed %s\n", path.c_str());
        return;
    }
    const std::vector<std::pair<int, uint64_t>> golden = ReadGolden(path);
    ASSERT_EQ(golden.size(), digest.size()) << "no golden digest at " << path
                                            << " (renew: HS_RENEW_GOLDEN=1 HS_JOBS=5 ./run-tests -R Determinism)";
    // Goes from the front and stops at the first difference. If that is the line for 400, the
    // match first departed somewhere in passes 301 to 400.
    for (size_t i = 0; i < digest.size(); ++i)
        ASSERT_EQ(digest[i], golden[i]) << "the " << name << " match departs from its golden digest within the "
                                        << kCheckpoint << " passes before " << digest[i].first
                                        << ". A meant change of behaviour renews it with "
                                           "HS_RENEW_GOLDEN=1 HS_JOBS=5 ./run-tests -R Determinism";
}

// These must be names from kPlans. The same text ends the test's name, so one event can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Events, Determinism, ::testing::Values("melee", "race", "tinkon"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
