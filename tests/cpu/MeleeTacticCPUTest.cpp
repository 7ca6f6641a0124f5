// The characters' melee tactics, one table: (character, hook, own and target state, positions,
// defence, scripted draws) -> (word, requested state, draws made).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arms/ArmsList.h"
#include "arms/WSwordClass.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "cpu/CPUClass.h"
#include "cpu/MeleeTacticCPU.h"
#include "platform/GameRandom.h"
#include "CaseNames.h"

namespace {

using Hook = MeleeTacticCPU::Hook;

// What a case sets up beyond the states and positions.
struct Extra {
    // Goes into the own stateFrame. Corlap's Tactic11 rows bracket a limit with it: at frame 39
    // the row expects no draw and word 0, at frame 40 one draw and word 32.
    int16_t ownFrame = 0;
    float foeDy = 0.0f;
    int16_t carried = -1;
    int weaponKind = -1;       // held weapon kind, -1 none
    // Written to the held weapon, so it has an effect only in a row that also sets weaponKind.
    // Quantrel's Tactic15 shows the difference: with the timer at 0 the row expects a draw and a
    // request for state 64, with 41 neither.
    int16_t statusTimer = 0;
    bool flyingByOwn = false;  // the target was knocked flying by the own body's hit
    bool guardHit = false;     // the own second hit-by byte for the target
    int16_t gauge = 0;
    uint16_t mode = 0;
    uint8_t airborne = 0;
    // The point handed to the player as targetPoint, in absolute coordinates, unlike dx and dz.
    // The defaults repeat kX and kZ, so a row that leaves them alone has its point on the own
    // body. Change them together with those constants.
    float pointX = 400.0f, pointZ = 200.0f;
    // Reaches only a BeroltCPU; other players have no such counter and the value is ignored. It
    // counts upward, so a large value means a long time since the last attack: 200 lets Tactic11
    // request state 58, while the default 0 expects not even a draw.
    int16_t cooldown = 0;
    bool lying = false;        // a sword lies in the weapon list
    bool anchor = false;       // the own team's anchor is in the weapon list
    uint16_t history1 = 0;
    // These land in the own recoverCount and downExtra. Qel's Tactic17 rows need both: timer 80
    // with count 0 gives word 16, but timer 74, or timer 80 with count 3, gives 0.
    int16_t recoveryTimer = 0, recoveryCount = 0;
};

// One row of the table, filled by position, so the order of these members is the column order of
// Cases(). Inserting or moving a member shifts the meaning of the rows; new optional settings
// belong in Extra, where a default keeps existing rows valid.
struct Case {
    int id;
    Hook hook;
    int32_t ownState, foeState;
    // Offset of the target from the own body, so dx 50 puts the target at x 450. Together with
    // facing it decides front and back: with facing 1 a positive dx is in front and a negative one
    // behind, and facing 0 turns that round.
    float dx, dz;
    uint8_t facing;
    uint16_t defence;
    // Values the random source hands out, in the order the tactic asks for them. They are part of
    // the condition under test: Tavra's first two rows differ only in a draw of 1 or 0 and expect
    // word 16 or 0.
    std::vector<int> draws;
    uint32_t word;
    // State the tactic asks for through its out parameter; -1 means it left the parameter
    // untouched. A row can expect a word and a request together, as Perdo's Tactic11 does with
    // word 32 and state 58.
    int32_t request;
    // The number of draws is checked as well as the result, because it shows which conditions were
    // tested before the random source was asked. Lorquenta's Tactic18 returns 0 in both edge rows,
    // yet dz 16 makes three draws and dz 17 only two.
    int drawsMade;
    Extra extra = {};
};

// Place of the own body. The bystanders stand at x 2600 and 2900, more than 2000 away, so moving
// this point towards them could bring them into a row that is meant to have one opponent.
constexpr float kX = 400.0f, kZ = 200.0f;

// Text for a failed check. It leaves out the states and draws, so rows that differ only in those
// print the same text; the row number in the test name tells them apart.
std::string Describe(const Case& c)
{
    return "chara " + std::to_string(c.id) + " hook " + std::to_string(static_cast<int>(c.hook)) + " dx " +
           std::to_string(c.dx) + " dz " + std::to_string(c.dz);
}

// Lets a row name just the settings it changes. The parameter is a plain function pointer, which a
// lambda converts to only when it captures nothing, so the values have to be written inside the
// lambda.
Extra E(void (*f)(Extra&))
{
    Extra e;
    f(e);
    return e;
}

using H = MeleeTacticCPU;

// The table is built on the first call and then kept, so the parameterised rows and the coverage
// check in the roster test read the same list.
const std::vector<Case>& Cases()
{
    // Many rows come in pairs that sit on either side of a limit, so keep both halves when a limit
    // moves. Berolt's Tactic17, for example, has pointX 429 and 431 against an own x of 400: 29
    // away gives word 32, 31 away gives 0. Test names carry the row's index from 0, so inserting a
    // row renames the ones after it.
    static const std::vector<Case> cases = {
        // Tavra
        {0, H::kT13, 0, 0, 50, 0, 1, 0, {1}, 16, -1, 1},
        {0, H::kT13, 0, 0, 50, 0, 1, 0, {0}, 0, -1, 1},
        {0, H::kT13, 0, 0, 120, 0, 1, 0, {1}, 0, -1, 1},  // out of range: the draw is made anyway
        {0, H::kT13, 0, 0, 50, 18, 1, 0, {}, 0, -1, 0},   // out of the band: no draw
        {0, H::kT13, 0, 0, 50, -18, 0, 0, {1}, 0, -1, 1}, // facing away
        {0, H::kT13, 0, 0, 50, 0, 1, 1, {}, 0, -1, 0},    // not open
        {0, H::kT14, 0, kStateBlownAway, 50, 0, 1, 1, {}, 34, -1, 0, E([](Extra& e) { e.flyingByOwn = true; })},
        {0, H::kT14, 0, kStateBlownAway, 50, 0, 1, 1, {}, 0, -1, 0},
        // Dolwen
        {1, H::kT11, kStateAttackA3, 0, 50, 0, 1, 0, {}, 0, -1, 0},
        {1, H::kT11, kStateAttackA3, 0, -50, 0, 1, 0, {5}, 36, -1, 1},
        {1, H::kT11, kStateAttackA3, 0, -50, 0, 1, 0, {0}, 0, -1, 1},
        {1, H::kT11, 0, 0, 500, 0, 1, 0, {0}, 32, -1, 1},
        {1, H::kT11, 0, 0, 500, 0, 1, 0, {3}, 0, -1, 1},
        {1, H::kT12, 0, 0, 500, 0, 1, 0, {8}, 32, -1, 1},
        {1, H::kT13, 0, 0, 60, 0, 1, 0, {0}, 16, -1, 1},
        {1, H::kT13, 0, 0, 80, 0, 1, 0, {0}, 0, -1, 1},
        // Pemra
        {2, H::kT15, 0, 0, 300, 0, 1, 0, {10, 10, 0}, 0, 64, 3},
        {2, H::kT15, 0, 0, 100, 0, 1, 0, {50, 50}, 0, -1, 2},
        {2, H::kT15, 0, 0, 100, 0, 1, 0, {0, 0, 0}, 0, 64, 3},  // d = dx: far enough
        {2, H::kUseWeapon, 0, 0, 300, 0, 1, 0, {}, 16, -1, 0, E([](Extra& e) { e.weaponKind = 5; })},
        {2, H::kUseWeapon, 0, 0, 90, 0, 1, 0, {0, 1}, 32, -1, 2, E([](Extra& e) { e.weaponKind = 0; })},
        // Brame
        {3, H::kT11, kStateAttackA3, 0, -50, 0, 1, 0, {}, 0, -1, 0},
        {3, H::kT11, kStateAttackA3, 0, 100, 0, 1, 0, {5}, 32, -1, 1},
        {3, H::kT11, kStateAttackA3, 0, 50, 0, 1, 0, {1}, 0, -1, 1},
        {3, H::kT11, kStateAttackA3, 0, 50, 0, 1, 0, {0, 7}, 32, -1, 2},
        {3, H::kT11, kStateAttackA3, kStateHitStun2, 50, 0, 1, 0, {7}, 32, -1, 1},
        {3, H::kT11, 0, 0, 100, 0, 1, 0, {0}, 40, -1, 1},
        {3, H::kAttack, kStateRun, 0, 200, 0, 1, 0, {0}, 16, -1, 1},
        {3, H::kAttack, 0, 0, 200, 0, 1, 0, {0}, 0, -1, 1},
        // Glorva
        {4, H::kT11, kStateRun, 0, 100, 0, 1, 0, {0}, 32, -1, 1},
        {4, H::kT11, 0, 0, 100, 0, 1, 0, {}, 0, -1, 0},
        {4, H::kT12, 0, 0, -80, 30, 1, 2, {0}, 32, -1, 1},
        {4, H::kT12, 0, 0, -91, 30, 1, 0, {0}, 0, -1, 1},
        // Ostravy
        {5, H::kT13, 0, 0, -60, 0, 1, 0, {1}, 32, -1, 1},
        // Orvisca
        {6, H::kT12, 0, 0, 500, 100, 1, 1, {}, 16, -1, 0, E([](Extra& e) { e.carried = 2; })},
        {6, H::kT12, 0, 0, -100, 0, 1, 0, {}, 32, -1, 0},
        {6, H::kT13, 0, 0, -30, 0, 1, 0, {1}, 32, -1, 1},
        {6, H::kT13, 0, 0, -50, 0, 1, 0, {1}, 0, -1, 1},
        // Pirena
        {7, H::kT11, 0, 0, 100, 0, 1, 0, {0, 0}, 32, -1, 2, E([](Extra& e) { e.guardHit = true; })},
        {7, H::kT11, 0, 0, 50, 0, 1, 0, {1}, 0, -1, 1},
        {7, H::kT11, 0, 0, 50, 0, 1, 0, {0}, 32, -1, 1},
        {7, H::kT12, 0, 0, 50, 0, 1, 0, {9}, 32, -1, 1},
        {7, H::kT12, 0, 0, 80, 0, 1, 0, {9, 0}, 64, -1, 2},
        {7, H::kT12, 0, kStateHitStun, 80, 0, 1, 0, {9}, 0, -1, 1},
        // Lorquenta
        {8, H::kT15, 0, 0, 80, 0, 1, 0, {0}, 0, 64, 1},
        {8, H::kT18, 0, 0, 80, 0, 1, 0, {0}, 32, -1, 1},
        {8, H::kT18, 0, 0, 80, 0, 1, 0, {1, 0}, 16, -1, 2},
        {8, H::kT18, 0, 0, 80, 16, 1, 0, {1, 1, 0}, 0, -1, 3},
        {8, H::kT18, 0, 0, 80, 17, 1, 0, {1, 1}, 0, -1, 2},
        // Imbral
        {10, H::kT12, 0, 0, 80, 30, 1, 2, {0, 0}, 32, -1, 2},
        {10, H::kT12, 0, 0, 80, 30, 1, 0, {0, 1}, 16, -1, 2},
        {10, H::kT12, 0, 0, 80, 30, 1, 0, {1}, 0, -1, 1},
        // Pomelt
        {11, H::kUseWeapon, 0, 0, 80, 0, 1, 0, {0}, 16, -1, 1, E([](Extra& e) { e.weaponKind = 0; })},
        {11, H::kUseWeapon, 0, 0, 80, 0, 1, 0, {}, 0, -1, 0},
        {11, H::kStruggle, kStateDown, 0, 80, 0, 1, 0, {0}, 32, -1, 1},
        {11, H::kStruggle, kStateDown, 0, 80, 0, 1, 0, {1, 0, 1, 2}, 25, -1, 4},
        // Kessa
        {12, H::kT11, 0, 0, 80, 0, 1, 0, {0}, 16, -1, 1},
        {12, H::kT11, 0, kStateHitStun, 80, 0, 1, 0, {}, 0, -1, 0},
        // Qyv
        {13, H::kT13, 0, 0, 200, 0, 1, 0, {1}, 32, -1, 1},
        // Wiss
        {14, H::kT17, 58, 0, 80, 0, 1, 0, {}, 10, -1, 0, E([](Extra& e) { e.pointX = 500; e.pointZ = 218; })},
        {14, H::kT17, 58, 0, 80, 0, 1, 0, {}, 4, -1, 0, E([](Extra& e) { e.pointX = 397; e.pointZ = 217; })},
        {14, H::kAttack, kStateRun, 0, 100, 0, 1, 0, {0}, 32, -1, 1},
        // Delvra
        {15, H::kT11, 0, 0, 110, 0, 1, 0, {0}, 40, -1, 1},
        // Goska
        {16, H::kT14, 0, kStateBlownAway, 50, 0, 1, 1, {}, 0, -1, 0,
         E([](Extra& e) { e.flyingByOwn = true; e.airborne = 1; })},
        {16, H::kT14, 0, kStateBlownAway, 50, 0, 1, 1, {}, 33, -1, 0, E([](Extra& e) { e.flyingByOwn = true; })},
        {16, H::kT15, 0, 0, 100, 10, 1, 0, {1}, 0, 64, 1},
        {16, H::kT15, 0, 0, 100, 15, 1, 0, {}, 0, -1, 0},
        {16, H::kT15, 0, 0, 80, 0, 1, 0, {1}, 0, -1, 1},
        // Lisrec
        {17, H::kT11, kStateAttackA3, 0, 300, 0, 1, 0, {1}, 32, -1, 1, E([](Extra& e) { e.ownFrame = 30; })},
        {17, H::kT11, kStateAttackA3, 0, 100, 0, 1, 0, {}, 0, -1, 0, E([](Extra& e) { e.ownFrame = 30; })},
        {17, H::kT11, kStateAttackA3, 0, -50, 0, 1, 0, {1}, 36, -1, 1, E([](Extra& e) { e.ownFrame = 10; })},
        {17, H::kT11, kStateAttackA3, 0, 50, 0, 1, 0, {}, 0, -1, 0, E([](Extra& e) { e.ownFrame = 10; })},
        {17, H::kT11, 0, 0, 500, 0, 1, 0, {0}, 32, -1, 1},
        {17, H::kT12, 0, 0, 30, 0, 1, 0, {}, 32, -1, 0},
        // Brol
        {18, H::kT12, 0, 0, 500, 100, 1, 1, {}, 16, -1, 0, E([](Extra& e) { e.carried = 3; })},
        {18, H::kT12, 0, 0, 100, 0, 1, 0, {}, 32, -1, 0},
        {18, H::kT15, 0, 0, 200, 0, 1, 0, {0}, 0, 64, 1},
        {18, H::kT15, 0, 0, 100, 0, 1, 0, {}, 0, -1, 0},
        {18, H::kT17, 58, 0, 100, 0, 1, 0, {1, 2}, 25, -1, 2},
        {18, H::kT17, 58, 0, 100, 0, 1, 0, {0, 0}, 0, -1, 2, E([](Extra& e) { e.history1 = kInputB; })},
        {18, H::kT18, 64, 0, 50, 0, 1, 0, {}, 0, -1, 0},
        {18, H::kT18, 64, 0, 200, 0, 1, 0, {1}, 40, -1, 1, E([](Extra& e) { e.pointX = 600; })},
        // Quantrel
        {19, H::kT15, 0, 0, 100, 0, 1, 0, {0}, 0, 64, 1},
        {19, H::kT15, 0, 0, 250, 0, 1, 0, {0}, 0, 64, 1, E([](Extra& e) { e.weaponKind = 0; })},
        {19, H::kT15, 0, 0, 250, 0, 1, 0, {}, 0, -1, 0, E([](Extra& e) { e.weaponKind = 0; e.statusTimer = 41; })},
        // Tarnwisp
        {20, H::kT11, 0, kStateHitStun2, 300, 0, 1, 1, {0}, 40, -1, 1},
        {20, H::kT11, 0, 0, 30, 0, 1, 0, {}, 0, -1, 0},
        {20, H::kT12, 0, 0, 60, 0, 1, 0, {0}, 32, -1, 1},
        // Druvesk
        {21, H::kT15, 0, 0, 300, 0, 1, 0, {0}, 0, 64, 1},
        {21, H::kT15, 0, 0, 100, 0, 1, 0, {}, 0, -1, 0},
        // Fend
        {22, H::kT11, 0, 0, 80, 0, 1, 0, {0}, 40, -1, 1},
        {22, H::kT13, 0, 0, -99.5f, 0, 1, 0, {1}, 32, -1, 1},
        // Vathe
        {23, H::kT15, 0, 0, 100, 0, 1, 0, {1}, 0, 64, 1},
        // Corlap
        {24, H::kT11, kStateAttackA3, 0, 50, 0, 1, 0, {0}, 48, -1, 1},
        {24, H::kT11, kStateAttackA3, 0, 200, 0, 1, 0, {1}, 40, -1, 1, E([](Extra& e) { e.pointX = 600; })},
        {24, H::kT11, 0, 0, 200, 0, 1, 1, {}, 0, -1, 0, E([](Extra& e) { e.ownFrame = 39; })},
        {24, H::kT11, 0, 0, 200, 0, 1, 1, {0}, 32, -1, 1, E([](Extra& e) { e.ownFrame = 40; })},
        {24, H::kT12, 0, 0, 200, 0, 1, 0, {0}, 32, -1, 1},
        // Berolt
        {25, H::kT11, 0, 0, 100, 0, 1, 0, {}, 0, -1, 0},
        {25, H::kT11, 0, 0, 100, 0, 1, 0, {0}, 0, 58, 1, E([](Extra& e) { e.cooldown = 200; })},
        {25, H::kT11, 60, 0, 5, 0, 1, 0, {0}, 0, -1, 1},
        {25, H::kT15, 0, 0, 100, 0, 1, 0, {0}, 0, 64, 1},
        {25, H::kT15, 0, 0, -100, 0, 1, 0, {}, 0, -1, 0},
        {25, H::kT17, 58, 0, 100, 0, 1, 0, {}, 32, -1, 0, E([](Extra& e) { e.pointX = 429; e.ownFrame = 60; })},
        {25, H::kT17, 58, 0, 100, 0, 1, 0, {}, 0, -1, 0, E([](Extra& e) { e.pointX = 431; })},
        {25, H::kT17, 58, 0, 100, 0, 1, 0, {}, 0, -1, 0, E([](Extra& e) { e.pointX = 420; e.ownFrame = 61; })},
        {25, H::kT18, 64, 0, 200, 0, 1, 0, {}, 26, -1, 0},
        {25, H::kT18, 64, 0, 100, 20, 1, 0, {}, 0, -1, 0},
        {25, H::kT20, 60, 0, 100, 0, 1, 0, {0}, 32, -1, 1},
        {25, H::kT20, 60, 0, 100, 30, 1, 0, {0}, 16, -1, 1, E([](Extra& e) { e.pointX = 600; })},
        {25, H::kT20, 60, 0, 100, 30, 1, 0, {5}, 8, -1, 1, E([](Extra& e) { e.pointX = 600; })},
        // Dentra
        {26, H::kT16, 0, 0, 80, 0, 1, 0, {0}, 0, 63, 1},
        {26, H::kT16, 0, 0, 80, -50, 1, 0, {1, 0}, 0, 63, 2},
        {26, H::kT16, 0, 0, 130, -50, 1, 0, {1, 0}, 0, -1, 2},
        // Helwy
        {27, H::kT11, kStateAttackA3, 0, 50, 0, 1, 0, {}, 0, -1, 0},
        {27, H::kT11, kStateAttackA3, 0, 100, 0, 1, 0, {1}, 32, -1, 1},
        {27, H::kT11, 0, kStateHitStun2, 30, 0, 1, 0, {}, 40, -1, 0},
        {27, H::kT11, 0, 0, 30, 0, 1, 0, {0}, 32, -1, 1},
        {27, H::kT12, 0, 0, 300, 0, 1, 0, {0}, 32, -1, 1},
        {27, H::kT15, 0, 0, 300, 0, 1, 0, {0}, 0, 64, 1, E([](Extra& e) { e.gauge = 32; })},
        {27, H::kT15, 0, 0, 300, 0, 1, 0, {}, 0, -1, 0, E([](Extra& e) { e.gauge = 31; })},
        // Oru
        {28, H::kT11, 0, kStateHitStun2, 30, 0, 1, 0, {0}, 40, -1, 1},
        // Bexalm
        {29, H::kT11, 0, 0, 100, 0, 1, 0, {0}, 32, -1, 1},
        // Nuvene
        {30, H::kT15, 0, 0, 100, 0, 1, 0, {1}, 0, 64, 1},
        {30, H::kT15, 0, 0, 50, 0, 1, 0, {1, 3, 0}, 16, 64, 3},
        {30, H::kT15, 0, 0, 50, 0, 1, 0, {0, 0}, 16, 64, 2},
        {30, H::kT15, 0, 0, 50, 30, 1, 0, {0}, 0, 64, 1},
        {30, H::kT15, 0, 0, 50, 0, 1, 1, {1}, 0, -1, 1},
        {30, H::kT17, 58, 0, 50, 0, 1, 0, {1}, 4, -1, 1},
        {30, H::kT17, 58, 0, 50, 0, 1, 0, {2}, 8, -1, 1},
        {30, H::kT17, 58, 0, 50, 0, 1, 0, {3}, 0, -1, 1},
        {30, H::kT18, 64, 0, 100, 0, 1, 0, {}, 4, -1, 0},
        {30, H::kT18, 64, 0, 140, 0, 1, 0, {}, 0, -1, 0},
        // Vandle
        {31, H::kT11, kStateRun, 0, 100, 0, 1, 0, {0}, 40, -1, 1, E([](Extra& e) { e.mode = 1; })},
        {31, H::kT11, kStateRun, 0, 100, 0, 1, 0, {}, 0, -1, 0},
        {31, H::kAttack, 0, kStateDown, 20, 0, 1, 2, {1}, 16, -1, 1},
        // Qel
        {32, H::kT13, 0, 0, 100, 40, 1, 0, {1}, 16, -1, 1},
        {32, H::kT17, 58, 0, 100, 0, 1, 0, {}, 16, -1, 0, E([](Extra& e) { e.recoveryTimer = 80; })},
        {32, H::kT17, 58, 0, 100, 0, 1, 0, {}, 0, -1, 0, E([](Extra& e) { e.recoveryTimer = 74; })},
        {32, H::kT17, 58, 0, 100, 0, 1, 0, {}, 0, -1, 0, E([](Extra& e) { e.recoveryTimer = 80; e.recoveryCount = 3; })},
        // Perdo
        {33, H::kPickUpWeapon, 0, 0, 100, 0, 1, 0, {}, 0, -1, 0, E([](Extra& e) { e.lying = true; })},
        {33, H::kT11, 0, kStateHitStun2, 50, 0, 1, 0, {1}, 32, 58, 1},
        {33, H::kT11, 0, 0, 150, 0, 1, 0, {0}, 32, -1, 1},
        {33, H::kT12, 0, 0, 100, 0, 1, 2, {0}, 32, -1, 1},
        // Harst
        {34, H::kT12, kStateAirAttackB, 0, 100, 30, 1, 0, {0}, 16, -1, 1, E([](Extra& e) { e.foeDy = 10; })},
        {34, H::kT12, kStateAirAttackB, 0, 100, 30, 1, 0, {}, 0, -1, 0, E([](Extra& e) { e.foeDy = 15; })},
        {34, H::kT12, 0, 0, 100, 30, 1, 0, {}, 0, -1, 0},
        // Selquode
        {35, H::kT11, kStateRun, 0, 100, 0, 1, 0, {0}, 40, -1, 1},
        {35, H::kT12, 0, 0, 30, 0, 1, 0, {0}, 32, -1, 1},
        // Ghelvane
        {36, H::kT15, 0, 0, 200, 0, 1, 0, {0}, 0, 64, 1, E([](Extra& e) { e.weaponKind = 0; })},
        // Pinlow
        {37, H::kT11, 0, 0, 50, 0, 1, 0, {}, 0, -1, 0},
        {37, H::kT11, 0, 0, 50, 0, 1, 0, {1}, 40, -1, 1, E([](Extra& e) { e.lying = true; })},
        {37, H::kT11, 0, 0, -50, 0, 1, 0, {0, 7}, 40, -1, 2, E([](Extra& e) { e.lying = true; })},
        {37, H::kT11, 0, 0, 50, 0, 1, 0, {}, 0, -1, 0, E([](Extra& e) { e.lying = true; e.anchor = true; })},
        // Morvesh
        {38, H::kT14, 0, kStateBlownAway, 50, 0, 1, 1, {}, 34, -1, 0, E([](Extra& e) { e.flyingByOwn = true; })},
        {38, H::kT15, 0, 0, 100, 0, 1, 0, {0}, 0, 64, 1},
        // Plimet
        {39, H::kT11, 0, 0, 50, 0, 1, 1, {0}, 0, 64, 1},
        {39, H::kT11, 0, 0, 100, 0, 1, 0, {}, 0, -1, 0},
        // Gresh
        {40, H::kT12, 0, 0, 50, 0, 1, 0, {1}, 32, -1, 1},
        {40, H::kT12, 0, 0, 200, 0, 1, 0, {0}, 32, -1, 1},
        {40, H::kT12, 0, 0, 200, 0, 1, 0, {1}, 0, -1, 1},
        {40, H::kT13, 0, 0, 300, 0, 1, 0, {1}, 16, -1, 1},
        // Oskel
        {41, H::kT11, 0, 0, -30, 0, 1, 0, {0}, 32, -1, 1},
        {41, H::kT14, 0, kStateHitStun2, 30, 0, 1, 0, {}, 32, -1, 0},
        {41, H::kAirAttack, kStateJump, 0, 150, 0, 1, 0, {}, 32, -1, 0, E([](Extra& e) { e.foeDy = -10; })},
        // Uvo
        {43, H::kT12, 0, 0, 40, 20, 1, 2, {0}, 32, -1, 1},
        {43, H::kT13, 0, 0, 40, 30, 1, 0, {0}, 32, -1, 1},
        {43, H::kT13, 0, 0, 100, 0, 1, 0, {1, 1}, 32, -1, 2},
        {43, H::kT13, 0, 0, 200, 0, 1, 0, {1, 0}, 32, -1, 2},
        {43, H::kT13, 0, 0, 200, 0, 1, 0, {1, 1}, 0, -1, 2},
        {43, H::kT13, 0, 0, 100, 0, 1, 0, {0}, 0, -1, 1},
    };
    return cases;
}

// Runs each row against four records: record 0 is the own body, record 1 the target, and 2 and 3
// are distant bystanders. The framework builds a new fixture object for each row, but the random
// script and the weapon list live outside it and have to be cleared by hand.
class MeleeTactics : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // The script and the list are shared by the whole process. Clearing them before as well as
        // after a row keeps it independent of whatever test ran earlier, including those that
        // don't use this fixture.
        GameRandom::ClearScript();
        ArmsList::GetInstance()->Clear();
        for (int i = 0; i < 4; ++i) {
            CharaData& r = records[i];
            // Each record is its own team, so nobody is an ally, and index 1 means the target
            // whether an array is indexed by record or by team.
            r.param.team = static_cast<int16_t>(i);
            // The table has no column for ratings, so its expected words and draw counts hold for
            // these values. Changing one may call for new expectations in many rows.
            r.param.ratings[kRatingAttack] = 2;
            r.param.ratings[kRatingPress] = 3;
            r.param.ratings[kRatingRecovery] = 2;
            r.status.active = 1;
            r.status.vitality = 200.0f;
            r.status.carried = -1;
            // Matches none of the teams 0 to 3. A zero here would name the own team as the last
            // attacker, which is what the flyingByOwn and guardHit rows set on purpose.
            r.status.lastAttackerTeam = 0xFFFF;
            r.status.x = 2000.0f + 300.0f * static_cast<float>(i);  // far from everything
            r.status.z = 600.0f;
        }
    }
    void TearDown() override
    {
        GameRandom::ClearScript();
        ArmsList::GetInstance()->Clear();
    }
    // Turns the row's hook into the matching member call, with record 0 as the own body; req
    // receives the requested state.
    uint32_t Call(MeleeTacticCPU& cpu, Hook hook, int32_t* req)
    {
        CharaData& own = records[0];
        switch (hook) {
        case H::kT11: return cpu.Tactic11(req, own, records);
        case H::kT12: return cpu.Tactic12(req, own, records);
        case H::kT13: return cpu.Tactic13(req, own, records);
        case H::kT14: return cpu.Tactic14(req, own, records);
        case H::kT15: return cpu.Tactic15(req, own, records);
        case H::kT16: return cpu.Tactic16(req, own, records);
        case H::kT17: return cpu.Tactic17(req, own, records);
        case H::kT18: return cpu.Tactic18(req, own, records);
        // No row uses this hook. Should a character gain a tactic here, the coverage check in the
        // roster test fails until a row is added.
        case H::kT19: return cpu.Tactic19(req, own, records);
        case H::kT20: return cpu.Tactic20(req, own, records);
        case H::kUseWeapon: return cpu.UseWeapon(req, own, records);
        case H::kAttack: return cpu.Attack(req, own, records);
        case H::kAirAttack: return cpu.AirAttack(req, own, records);
        case H::kStruggle: return cpu.Struggle(req, own, records);
        case H::kPickUpWeapon: return cpu.PickUpWeapon(req, own, records);
        // No row expects this value, so a hook that has no case above fails on the word instead of
        // passing as an idle 0.
        default: return 0xDEAD;
        }
    }
    CharaData records[4];
};

// Script is given a braced list, whose length is fixed when compiled, so each length needs its own
// case. Rows may hold up to four draws, the longest being Pomelt's struggle with {1, 0, 1, 2}; a
// longer row needs another case here, since the default passes on just the first four.
void ScriptOf(const std::vector<int>& d)
{
    switch (d.size()) {
    case 0: GameRandom::ClearScript(); break;
    case 1: GameRandom::Script({d[0]}); break;
    case 2: GameRandom::Script({d[0], d[1]}); break;
    case 3: GameRandom::Script({d[0], d[1], d[2]}); break;
    default: GameRandom::Script({d[0], d[1], d[2], d[3]}); break;
    }
}

TEST_P(MeleeTactics, WordRequestAndDraws)
{
    const Case& c = GetParam();
    // Many rows expect word 0 and no request, which would prove little for a character without a
    // tactic on that hook. Stopping here keeps such a row from passing for the wrong reason.
    ASSERT_TRUE(MeleeTacticCPU::HasTactic(static_cast<CharaId>(c.id), c.hook)) << Describe(c);
    std::unique_ptr<GrappleCPUClass> base(NewMeleeTacticCPU(c.id));
    // The factory hands back the general base type, while the hooks called below belong to
    // MeleeTacticCPU. A player of another type gives null and ends the row.
    auto* cpu = dynamic_cast<MeleeTacticCPU*>(base.get());
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(cpu->Character(), c.id);
    // An index into records, so it has to agree with the record that is filled in as the target
    // below.
    cpu->target = 1;
    cpu->targetPoint[0] = c.extra.pointX;
    cpu->targetPoint[2] = c.extra.pointZ;
    if (auto* berolt = dynamic_cast<BeroltCPU*>(cpu)) berolt->cooldown = c.extra.cooldown;

    CharaData& own = records[0];
    CharaStatus& s = own.status;
    s.x = kX;
    s.y = 0.0f;
    s.z = kZ;
    s.facing = c.facing;
    s.state = c.ownState;
    s.stateFrame = c.extra.ownFrame;
    s.carried = c.extra.carried;
    s.gauge = c.extra.gauge;
    s.specialMode = c.extra.mode;
    s.airborne = c.extra.airborne;
    s.recoverCount = c.extra.recoveryTimer;
    s.downExtra = c.extra.recoveryCount;
    own.inputHistory[1] = c.extra.history1;
    CharaStatus& t = records[1].status;
    t.x = kX + c.dx;
    t.y = c.extra.foeDy;
    t.z = kZ + c.dz;
    t.state = c.foeState;
    t.defenceMode = c.defence;
    // The own hit is recorded on both sides: the target names team 0 as its last attacker, and the
    // own body flags entry 1. The blown-away rows without this setting expect word 0.
    if (c.extra.flyingByOwn) {
        t.lastAttackerTeam = 0;
        s.hitTeamFlags[1] = 1;
    }
    if (c.extra.guardHit) {
        t.lastAttackerTeam = 0;
        s.guardHitTeamFlags[1] = 1;
    }
    // Zero is a real weapon kind, so the test is against -1 and not for a nonzero value. The
    // object is a WSwordClass whatever the kind; the kind is overwritten after construction, and
    // the box is the same for each held weapon.
    if (c.extra.weaponKind >= 0) {
        auto* w = new WSwordClass;
        w->kind = static_cast<uint16_t>(c.extra.weaponKind);
        w->heldBox = {-60, -45, -20, -30};
        w->statusTimer = c.extra.statusTimer;
        own.HoldArms(w);
    }
    if (c.extra.lying) {
        auto* w = new WSwordClass;
        w->x = kX + 10.0f;
        w->z = kZ;
        w->y = 0.0f;
        ArmsList::GetInstance()->Add(w);
    }
    // The anchor lies 4600 away from the own body, so distance plays no part in its effect.
    // Pinlow's Tactic11 expects a draw with just a sword lying about, and none once the anchor is
    // in the list too.
    if (c.extra.anchor) {
        auto* a = new WSwordClass;
        a->kind = 100;
        a->subKind = 101;
        a->owner = 0;
        a->x = 5000.0f;
        ArmsList::GetInstance()->Add(a);
    }
    ScriptOf(c.draws);
    // DrawCount is a running total, so the row compares the difference. It is read after the setup
    // and right before the call, which leaves only the tactic's own draws in it.
    const uint64_t before = GameRandom::DrawCount();
    int32_t requested = -1;
    const uint32_t word = Call(*cpu, c.hook, &requested);
    EXPECT_EQ(word, c.word) << Describe(c);
    EXPECT_EQ(requested, c.request) << Describe(c);
    EXPECT_EQ(GameRandom::DrawCount() - before, static_cast<uint64_t>(c.drawsMade)) << Describe(c);
}

// A row reads as its character, its hook and its place in the table: Tavra_T13_row0.
std::string RowName(const ::testing::TestParamInfo<Case>& info)
{
    static const char* const kHooks[] = {"T11", "T12", "T13", "T14", "T15", "T16", "T17", "T18",
                                         "T19", "T20", "UseWeapon", "Attack", "AirAttack", "Struggle",
                                         "PickUpWeapon"};
    // This catches a hook added without a name, but not a wrong order: the names must follow the
    // order of the Hook enumeration, as they are picked by its value.
    static_assert(std::size(kHooks) == MeleeTacticCPU::kHookCount);
    const int h = static_cast<int>(info.param.hook);
    const std::string hook = h >= 0 && h < MeleeTacticCPU::kHookCount ? kHooks[h] : "hook" + std::to_string(h);
    // The index makes the name unique, which the framework requires, even where character and hook
    // repeat.
    return CharaCaseName(info.param.id) + "_" + hook + "_row" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Rows, MeleeTactics, ::testing::ValuesIn(Cases()), RowName);

// Checks the factory and the table against the roster. Each id must yield a player that reports
// that id, only Berolt's being a BeroltCPU, and ids outside the roster must yield null.
TEST(MeleeTacticsRoster, EveryCharacterHasItsPlayerAndThePlainOnesNoTactics)
{
    for (int id = 0; id < kCharaCount; ++id) {
        std::unique_ptr<GrappleCPUClass> p(NewMeleeTacticCPU(id));
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(dynamic_cast<MeleeTacticCPU*>(p.get())->Character(), id);
        EXPECT_EQ(dynamic_cast<BeroltCPU*>(p.get()) != nullptr, id == CharaName::Berolt);
    }
    EXPECT_EQ(NewMeleeTacticCPU(45), nullptr);
    EXPECT_EQ(NewMeleeTacticCPU(-1), nullptr);
    // These characters have no tactic on any hook, so a table row for one of them would fail its
    // HasTactic check.
    for (CharaId plain : {CharaName::Jastel, CharaName::Triskalen, CharaName::Zag}) {
        for (int h = 0; h < MeleeTacticCPU::kHookCount; ++h)
            EXPECT_FALSE(MeleeTacticCPU::HasTactic(plain, static_cast<Hook>(h))) << plain << " hook " << h;
    }
    // Every row of the table has a case above.
    for (int id = 0; id < kCharaCount; ++id) {
        for (int h = 0; h < MeleeTacticCPU::kHookCount; ++h) {
            // The reverse of the check made in each row: there a row needs a tactic, here a tactic
            // needs a row. Together they keep the table and HasTactic in step.
            if (!MeleeTacticCPU::HasTactic(static_cast<CharaId>(id), static_cast<Hook>(h))) continue;
            bool covered = false;
            for (const Case& c : Cases()) covered = covered || (c.id == id && c.hook == h);
            EXPECT_TRUE(covered) << "chara " << id << " hook " << h;
        }
    }
}

// Follows the counter through seven updates. Five standing frames bring it to 5; an attack frame
// then leaves it at 1, not 6; a frame in state 58 leaves it at 1 again, not 2, so that state
// restarts the count too.
TEST(MeleeTacticsRoster, BeroltCountsFramesSinceItStruck)
{
    // This test doesn't use the fixture, so it fills in its own records, 100 apart, with the
    // player in record 0 and its target in record 1.
    BeroltCPU b;
    CharaData records[4];
    for (int i = 0; i < 4; ++i) {
        records[i].param.team = static_cast<int16_t>(i);
        records[i].status.active = 1;
        records[i].status.x = 100.0f * static_cast<float>(i);
    }
    b.target = 1;
    b.modeTimer = 10;
    b.mode = 0;
    records[0].status.state = kStateStand;
    for (int f = 0; f < 5; ++f) b.Update(records[0], records);
    EXPECT_EQ(b.cooldown, 5);
    records[0].status.state = kStateAttackA;
    b.Update(records[0], records);
    EXPECT_EQ(b.cooldown, 1);
    records[0].status.state = 58;
    b.Update(records[0], records);
    EXPECT_EQ(b.cooldown, 1);
}

}  // namespace
