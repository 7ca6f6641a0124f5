// The lockstep guard: a seeded melee of four bodies under scripted words, hashed every frame
// (every body's status, the attacks of the pass, the random generator), must come out the same
// in two separate runs of the game's code. Each run is a child process of this test binary.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "arms/ItemList.h"
#include "chara/MeleeCombatFixture.h"

namespace {

constexpr int kFrames = 3000;
constexpr uint32_t kSeed = 20261219u;
constexpr const char* kOutVar = "HS_MELEE_HASH_FILE";

class MeleeDeterminism : public MeleeCombatFixture {
protected:
    // Mixes bytes into a 64-bit FNV-1a hash.
    static void Mix(uint64_t& h, const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 0x100000001B3ull;
        }
    }
    template <class T>
    static void Mix(uint64_t& h, const T& v)
    {
        Mix(h, &v, sizeof v);
    }

    // The scripted word of a body at a frame: spells of walking towards the middle, running,
    // jumping, attacking, mashing and picking up, chosen from the frame and the body alone.
    static uint16_t Script(int body, int frame)
    {
        uint32_t x = static_cast<uint32_t>(frame / 12) * 2654435761u + static_cast<uint32_t>(body) * 40503u;
        x ^= x >> 13;
        x *= 0x5BD1E995u;
        x ^= x >> 15;
        const int phase = frame % 12;
        const uint16_t toward = (body % 2 == 0) ? kInputRight : kInputLeft;
        const uint16_t away = (body % 2 == 0) ? kInputLeft : kInputRight;
        const uint16_t depth = (x & 16u) != 0 ? kInputUp : kInputDown;
        switch (x % 11u) {
        case 0: return toward;
        case 1: return static_cast<uint16_t>(toward | (phase < 6 ? depth : 0));
        case 2: return phase == 2 ? kInputA : 0;
        case 3: return phase == 4 ? kInputB : 0;
        case 4: return (phase == 0 || phase == 2 || phase > 3) ? toward : 0;  // a double tap: run
        case 5: return phase == 1 ? kInputJump : (phase == 6 ? kInputA : (phase == 8 ? kInputB : 0));
        case 6: return (phase % 2) != 0 ? static_cast<uint16_t>(kInputA | kInputB) : 0;  // mash
        case 7: return phase == 3 ? static_cast<uint16_t>(kInputDown | kInputA) : 0;
        case 8: return away;
        case 9: return phase < 2 ? static_cast<uint16_t>(kInputA | kInputB) : 0;  // jump by both
        default: return 0;
        }
    }

    // Plays the match and gives one hash per frame.
    std::vector<uint64_t> PlayMatch()
    {
        for (int i = 0; i < 4; ++i) Place(i, 330.0f + 30.0f * static_cast<float>(i), 190.0f + 8.0f * static_cast<float>(i), i % 2 == 0 ? 1 : 0);
        GameRandom::Seed(kSeed);
        std::vector<uint64_t> hashes;
        hashes.reserve(kFrames);
        AttackList* attacks = AttackList::GetInstance();
        for (int f = 0; f < kFrames; ++f) {
            const uint16_t words[4] = {Script(0, f), Script(1, f), Script(2, f), Script(3, f)};
            Simulate(words);
            uint64_t h = 0xCBF29CE484222325ull;
            for (const AttackData* a = attacks->Head(); a != nullptr; a = a->next) {
                Mix(h, a->attackId);
                Mix(h, a->ownerTeam);
                Mix(h, a->damage);
            }
            attacks->Clear();
            for (int i = 0; i < 4; ++i) {
                const CharaStatus& s = S(i);
                Mix(h, s.state);
                Mix(h, s.stateFrame);
                Mix(h, s.motion);
                Mix(h, s.motionTimer);
                Mix(h, s.x);
                Mix(h, s.y);
                Mix(h, s.z);
                Mix(h, s.vitality);
                Mix(h, s.stun);
                Mix(h, s.defenceMode);
                Mix(h, s.carried);
                Mix(h, s.recoverCount);
                Mix(h, s.facing);
                Mix(h, s.airborne);
                Mix(h, s.points);
                Mix(h, s.pendingPoints);
                Mix(h, s.lockKey);
                Mix(h, s.active);
                for (uint16_t st : s.stats) Mix(h, st);
            }
            Mix(h, attacks->Counter());
            Mix(h, GameRandom::State());
            const int items = ItemList::GetInstance()->Count();
            const int arms = ArmsList::GetInstance()->Count();
            Mix(h, items);
            Mix(h, arms);
            hashes.push_back(h);
            states_ |= 1ull << (S(f % 4).state & 63);
            for (int i = 0; i < 4; ++i) lost_ += 200.0f - S(i).vitality;
        }
        return hashes;
    }

    static std::vector<uint64_t> ReadHashes(const std::string& path)
    {
        std::vector<uint64_t> out;
        std::ifstream in(path);
        uint64_t h = 0;
        while (in >> h) out.push_back(h);
        return out;
    }

    uint64_t states_ = 0;
    float lost_ = 0.0f;
};

// The child's part: plays the match and writes its hashes where the parent asked.
TEST_F(MeleeDeterminism, ChildWritesHashes)
{
    const char* out = std::getenv(kOutVar);
    if (out == nullptr) GTEST_SKIP() << "run by MeleeDeterminism.TwoProcessesAgree";
    const std::vector<uint64_t> hashes = PlayMatch();
    std::ofstream file(out);
    for (uint64_t h : hashes) file << h << '\n';
}

TEST_F(MeleeDeterminism, TwoProcessesAgree)
{
    if (std::getenv(kOutVar) != nullptr) GTEST_SKIP() << "inside a child";
    TempDir dir;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<uint64_t> runs[2];
    for (int run = 0; run < 2; ++run) {
        const std::string file = dir.file("hashes" + std::to_string(run) + ".txt");
        const std::string command = std::string(kOutVar) + "='" + file +
                                    "' '" + self + "' --gtest_filter=MeleeDeterminism.ChildWritesHashes"
                                    " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        runs[run] = ReadHashes(file);
        ASSERT_EQ(runs[run].size(), static_cast<size_t>(kFrames));
    }
    for (int f = 0; f < kFrames; ++f) ASSERT_EQ(runs[0][f], runs[1][f]) << "the runs part at frame " << f;

    // The match in this process agrees too, and it was a fight, not a stroll.
    const std::vector<uint64_t> here = PlayMatch();
    for (int f = 0; f < kFrames; ++f) ASSERT_EQ(here[f], runs[0][f]) << "this process parts at frame " << f;
    EXPECT_GT(lost_, 0.0f) << "somebody was hurt";
    EXPECT_NE(states_ & (1ull << kStateBlownAway), 0u) << "somebody was knocked flying";
    EXPECT_NE(states_ & (1ull << kStateDown), 0u) << "somebody lay down";
}

}  // namespace
