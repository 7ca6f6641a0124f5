// Team select's picking rules: cursor, picks in both modes, snake order, random picks and undo.
#include "scenes/TeamPicker.h"

#include <algorithm>

#include "platform/GameRandom.h"

// Turns two pad inputs per frame into picks written straight into the caller's team records. Begin
// must run first, because Step does nothing without records or after closing. Step moves the
// cursor, then tries either a pick or an undo. Row mode hands a team five characters at once,
// while free mode places one and lets AdvanceFree choose the next team and member. Undo walks that
// same order backwards, so AdvanceFree and UndoFree must change together. The owner table, history
// and pick count are updated alongside the records.
void TeamPicker::Begin(const Rules& rules, TeamRecord* teams)
{
    *this = TeamPicker();
    rules_ = rules;
    humans_ = GameSetting::HumanSeats(rules.humans);
    rules_.humans = humans_;
    teams_ = teams;
    // Free picks without a human team start with the computer teams at once.
    cpuPhase_ = rules_.freePick && humans_ == 0;
    owner_.fill(kFree);
    if (teams_) {
        for (int t = 0; t < kTeams; ++t)
            for (CharaParam& m : teams_[t].members) ClearMember(m);
    }
}

bool TeamPicker::InTeam(int t, int cell) const
{
    if (!teams_ || t < 0 || t >= kTeams) return false;
    for (const CharaParam& m : teams_[t].members)
        if (m.charaId == cell) return true;
    return false;
}

// With duplicates allowed only the picking team's own members block a cell; otherwise an owner
// from any team does.
bool TeamPicker::Pickable(int cell) const
{
    if (cell < 0 || cell >= kCells) return false;
    return rules_.allowDuplicates ? !InTeam(team_, cell) : owner_[cell] == kFree;
}

bool TeamPicker::PreviewAlternate(bool altMember0Params) const
{
    // A row pick puts column 0 into member 0, so in row mode the column stands in for the member
    // index.
    return altMember0Params && (rules_.freePick ? memberIndex_ == 0 : column_ == 0);
}

CharaParam TeamPicker::PickedMember(int charaId, int team)
{
    CharaParam p;
    SetCharaParam(p, charaId, -1, 0);
    p.team = static_cast<int16_t>(team);
    p.subBody = -1;
    p.carriedVitality = static_cast<int16_t>(p.baseVitality);
    return p;
}

TeamPicker::FrameEvents TeamPicker::Step(uint16_t cursorBits, uint16_t undoBits)
{
    sounds_.Clear();
    FrameEvents ev;
    if (closed_ || !teams_) return ev;

    // Only newly pressed bits act. The previous bits start at 255, so a button already held when
    // the selection begins does not pick.
    const uint16_t edge = static_cast<uint16_t>(cursorBits & ~prevCursor_);
    MoveCursor(edge, ev);

    // The press frame itself resets the timer because the previous bits differ, so button 4 must
    // stay down alone for 60 further frames. Any other bit restarts the count.
    if (ComputerTurn() && cursorBits == menu::kButton4 && prevCursor_ == menu::kButton4) {
        ++holdTimer_;
        if (holdTimer_ >= kRandomAllHold && !randomAll_) {
            randomAll_ = true;
            ev.moved = true;
        }
    } else {
        holdTimer_ = 0;
    }

    // Once the latch is set, every later frame makes a random pick without a new press, and undo
    // is shut out.
    const bool randomPick = (edge & menu::kButton4) != 0 || randomAll_;
    if (randomPick) {
        RandomPick();
        previewTimer_ = 0;
        ev.moved = true;
    }

    if ((edge & menu::kButton1) != 0 || randomPick) {
        ev.pickAttempt = true;
        Pick(!randomPick, ev);
        // Marks the picking pad's buttons as already held for the undo pad, so one still down does
        // not count as a new undo press next frame.
        undoBits = static_cast<uint16_t>(undoBits | cursorBits);
    } else if ((undoBits & ~prevUndo_ & menu::kButton2) != 0 && !randomAll_) {
        Undo(ev);
        // An undo can hand the turn to another team; merging the undo pad's bits keeps its held
        // buttons from acting as fresh presses there.
        if (rules_.freePick) cursorBits = static_cast<uint16_t>(cursorBits | undoBits);
    }

    prevCursor_ = cursorBits;
    prevUndo_ = undoBits;
    return ev;
}

void TeamPicker::MoveCursor(uint16_t edge, FrameEvents& ev)
{
    auto moved = [&] {
        sounds_.Play(menu::kSeMove);
        previewTimer_ = 0;
        ev.moved = true;
    };
    if (edge & menu::kLeft) {
        column_ = static_cast<int16_t>(menu::Wrap(column_, -1, 0, kColumns - 1));
        moved();
    }
    if (edge & menu::kRight) {
        column_ = static_cast<int16_t>(menu::Wrap(column_, 1, 0, kColumns - 1));
        moved();
    }
    if (edge & menu::kUp) {
        row_ = static_cast<int16_t>(menu::Wrap(row_, -1, 0, kRows - 1));
        moved();
    }
    if (edge & menu::kDown) {
        row_ = static_cast<int16_t>(menu::Wrap(row_, 1, 0, kRows - 1));
        moved();
    }
}

void TeamPicker::RandomPick()
{
    // Two draws per try, column first; every peer of a network game makes the same ones. There is
    // always a free cell while picks remain; the bound only keeps a broken state from hanging.
    for (int tries = 0; tries < 1 << 20; ++tries) {
        int c = GameRandom::Next() % kColumns;
        int r = GameRandom::Next() % kRows;
        column_ = static_cast<int16_t>(c);
        row_ = static_cast<int16_t>(r);
        if (Pickable(cursorCell())) return;
    }
}

bool TeamPicker::Pick(bool byButton, FrameEvents& ev)
{
    if (allPicked_) return false;
    const int cell = cursorCell();
    const bool made = rules_.freePick ? PickFree() : PickRow();
    if (!made) return false;
    ev.pickMade = true;
    sounds_.Play(menu::kSeDecide);
    // Cell 29 is row 5, column 4. In row mode the cursor must be on that very column, although the
    // whole row is taken.
    if (byButton && cell == kSpecialCell) {
        ev.specialPick = true;
        ev.moved = true;
        sounds_.Play(kSeSpecial);
    }
    return true;
}

bool TeamPicker::PickRow()
{
    // Without duplicates rows are taken and freed whole, so the cursor's cell answers for all
    // five. Row 5, for example, gives ids 25 to 29 whatever the column.
    if (!rules_.allowDuplicates && owner_[cursorCell()] != kFree) return false;
    for (int m = 0; m < kMembers; ++m) {
        int id = row_ * kColumns + m;
        teams_[team_].members[m] = PickedMember(id, team_);
        owner_[id] = static_cast<uint8_t>(team_);
        history_[pickCount_++] = static_cast<uint8_t>(team_);
    }
    if (team_ >= kTeams - 1)
        allPicked_ = true;
    else
        ++team_;
    return true;
}

bool TeamPicker::PickFree()
{
    const int cell = cursorCell();
    if (!Pickable(cell)) return false;
    teams_[team_].members[memberIndex_] = PickedMember(cell, team_);
    owner_[cell] = static_cast<uint8_t>(team_);
    history_[pickCount_++] = static_cast<uint8_t>(team_);
    AdvanceFree();
    return true;
}

// Moves to the next slot after a free pick. The snake is used only for human teams without
// duplicates; otherwise a team fills all five members before the next one starts.
void TeamPicker::AdvanceFree()
{
    const int h = humans_;
    if (!rules_.allowDuplicates && !cpuPhase_) {
        // The humans' snake order: up the teams on even members, back down on odd ones.
        int t = team_ + (memberIndex_ % 2 == 0 ? 1 : -1);
        // Running off either end keeps the same team for the next member. With two humans the
        // teams go 0, 1, 1, 0, 0, 1, 1, 0, 0, 1.
        if (t < 0 || t > h - 1) {
            ++memberIndex_;
            t = std::clamp(t, 0, h - 1);
        }
        team_ = static_cast<int16_t>(t);
        if (memberIndex_ == kMembers) {
            if (h == kTeams) {
                allPicked_ = true;
                // Steps back to the last valid index, since memberIndex_ is used to index the
                // members array.
                memberIndex_ = kMembers - 1;
            } else {
                cpuPhase_ = true;
                team_ = static_cast<int16_t>(h);
                memberIndex_ = 0;
            }
        }
        return;
    }
    ++memberIndex_;
    if (memberIndex_ < kMembers) return;
    memberIndex_ = 0;
    if (team_ >= kTeams - 1) {
        allPicked_ = true;
        memberIndex_ = kMembers - 1;
        return;
    }
    ++team_;
    if (team_ == h && h < kTeams) cpuPhase_ = true;
}

void TeamPicker::Undo(FrameEvents& ev)
{
    // The undo helpers may return without changing anything, so the pick count decides whether the
    // event and sound are given.
    const int before = pickCount_;
    if (rules_.freePick)
        UndoFree();
    else
        UndoRow();
    if (pickCount_ != before) {
        ev.undone = true;
        sounds_.Play(menu::kSeCancel);
    }
}

void TeamPicker::UndoRow()
{
    if (team_ == 0 || pickCount_ < kMembers) return;
    --team_;
    TeamRecord& t = teams_[team_];
    column_ = 0;
    // The row must be read before the members are cleared, as clearing wipes the id. An id of 25
    // gives row 5.
    if (IsValidCharaId(t.members[0].charaId)) row_ = static_cast<int16_t>(t.members[0].charaId / kColumns);
    for (CharaParam& m : t.members) ClearMember(m);
    pickCount_ = static_cast<int16_t>(pickCount_ - kMembers);
}

void TeamPicker::UndoFree()
{
    if ((team_ == 0 && memberIndex_ == 0) || pickCount_ == 0) return;
    const int h = humans_;
    int t = team_, m = memberIndex_;
    if (rules_.allowDuplicates) {
        if (--m < 0) {
            m = kMembers - 1;
            t = std::max(t - 1, 0);
        }
    } else if (cpuPhase_) {
        if (--m < 0) {
            m = kMembers - 1;
            --t;
        }
        // Leaving the computer phase lands on the last human team's last member: member 4 is even,
        // so the snake ended going upwards.
        if (t < h) {
            cpuPhase_ = false;
            t = h - 1;
            m = kMembers - 1;
        }
    } else {
        // Reverses the snake step. With two humans, team 1 member 1 tries team 2, falls outside,
        // and becomes team 1 member 0, the slot filled just before.
        t += m % 2 == 0 ? -1 : 1;
        if (t < 0 || t > h - 1) {
            --m;
            t = std::clamp(t, 0, h - 1);
        }
    }
    if (m < 0) return;
    team_ = static_cast<int16_t>(t);
    memberIndex_ = static_cast<int16_t>(m);
    CharaParam& member = teams_[team_].members[memberIndex_];
    // The cursor returns to the undone character, which has to happen before ClearMember erases
    // its id.
    PutCursorOn(member.charaId);
    ClearMember(member);
    --pickCount_;
}

void TeamPicker::ClearMember(CharaParam& m)
{
    // An id outside the roster indexes nothing.
    if (IsValidCharaId(m.charaId)) owner_[m.charaId] = kFree;
    m.team = -1;
    m.subBody = -1;
    m.charaId = kNoChara;
}

void TeamPicker::PutCursorOn(int charaId)
{
    if (!IsValidCharaId(charaId)) return;
    column_ = static_cast<int16_t>(charaId % kColumns);
    row_ = static_cast<int16_t>(charaId / kColumns);
}

void TeamPicker::SetMemberStats(TeamRecord* teams)
{
    for (int t = 0; t < kTeams; ++t) {
        CharaParam& m0 = teams[t].members[0];
        if (!IsValidCharaId(m0.charaId)) continue;
        CharaParam alt;
        SetCharaParam(alt, m0.charaId, -1, 1);
        // Only the ratings and the alternate mark change; the rest of the member stays as picked.
        for (int k = 0; k < 8; ++k) m0.ratings[k] = alt.ratings[k];
        m0.alternate = 1;
    }
}

void TeamPicker::ApplyHandicap(TeamRecord* teams, int handicap, int humans)
{
    if (handicap == 0 || humans >= kTeams) return;
    // Starts at the first computer team. A rating of 3 with a handicap of 5 becomes 0.
    for (int t = GameSetting::HumanSeats(humans); t < kTeams; ++t)
        for (CharaParam& m : teams[t].members)
            for (int k = 0; k < 8; ++k) m.ratings[k] = std::max(0, m.ratings[k] - handicap);
}
