// The set-up a host sends a spectator that asks to join its scene: rules, teams, names, progress.
#include "netplay/NetSetupReply.h"

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "chara/CharaManager.h"
#include "net/NetSession.h"
#include "platform/GameSetting.h"

namespace NetSetupReply {

// Gathers a snapshot that NetWatchJunctionClass checks as a whole before it applies any of it.
// wholeTeams must agree with the junction's CarriesWholeTeams: false for host scenes 16, 18 and
// 20, true for the rest, where each team number must equal its index and every member be a
// character.
net::Setup Build(int hostScene, bool wholeTeams)
{
    const GameSetting* gs = GameSetting::GetInstance();
    const CharaManager* cm = CharaManager::GetInstance();
    net::Setup s;
    s.rules = gs->rules;
    s.sceneId = static_cast<uint32_t>(hostScene);
    // The junction seeds GameRandom with this and, paired with sceneId, uses it to recognise the
    // visit a spectator just left.
    s.seed = gs->progress.prevSeed;
    for (int t = 0; t < 4; ++t) {
        const TeamRecord& team = cm->teams[static_cast<size_t>(t)];
        net::TeamSummary& out = s.teams[static_cast<size_t>(t)];
        if (wholeTeams) {
            out.team = static_cast<uint8_t>(team.members[0].team);
            out.memberInPlay = team.memberInPlay;
        }
        for (int m = 0; m < 5; ++m) {
            const CharaParam& p = team.members[m];
            if (wholeTeams) {
                out.charaId[m] = static_cast<uint16_t>(p.charaId);
                out.vitality[m] = p.carriedVitality;
                out.memberMarks[m] = team.memberMarks[m];
                out.lineUp[m] = team.lineUp[m];
                out.memberPoints[m] = team.memberPoints[m];
            }
            // Filled whatever wholeTeams says; the junction makes a weapon only where present is
            // set.
            if (p.carriedArms) {
                net::HeldArmsEntry& a = out.arms[m];
                a.present = 1;
                a.kind = static_cast<int16_t>(p.carriedArms->kind);
                // The junction casts this back to int16_t, so -1 travels as 65535 and arrives as
                // -1.
                a.variant = static_cast<uint16_t>(p.carriedArms->variant);
                ArmsList::GetSyncValue(p.carriedArms, a.sync);
            }
        }
    }
    s.names = NetSession::GetInstance()->names;
    s.inputDelay = gs->progress.inputDelay;
    s.players = static_cast<uint8_t>(gs->humanPlayers & 0xFF);
    // Must be a permutation of 0 to 3; an order such as 0, 0, 1, 2 gets the whole set-up refused.
    for (int i = 0; i < 4; ++i) s.seatOrder[i] = gs->seatOrder[i];
    s.eventIndex = gs->progress.eventIndex;
    s.round = gs->progress.round;
    s.multiplier = gs->progress.multiplier;
    s.teamTotal = gs->progress.teamTotal;
    return s;
}

}  // namespace NetSetupReply
