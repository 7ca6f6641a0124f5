// The trio's bookkeeping that its melee, race and Tinkon behaviours share: the members' damage
// handed on to the leader, and the members knocked out together with the leader.
#pragma once

class CharaData;

namespace TriskalenTrio {

// How a member's vitality loss reaches the leader.
enum class HandOn {
    kHalf,  // the melee: half of it, the leader's two loss copies both the half
    kWhole, // the race: all of it, the second loss copy the member's own
    kNone,  // the Tinkon event: nothing; the member's loss is only undone
};

// Once a frame from the leader's PreAction (a member's call does nothing): for member 0, then 1, a
// member hit since the last frame hands its loss on as told and is back at the leader's starting
// vitality, its damage gauge emptied. Members without a body are passed over.
void HandOnDamage(CharaData& leader, HandOn rule);
// When the leader is knocked out (state 65) or out of play: every member's vitality 0 and, unless
// it is vanishing, flying or down already, it is knocked flying; with `markOut` a leader that is
// out marks the members out too.
void KnockOutWithLeader(CharaData& leader, bool markOut);

}  // namespace TriskalenTrio
