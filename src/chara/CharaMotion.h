// Building a body's motion table: the common motions 0..43 and each character's own 44..53.
#pragma once
#include <string>

#include "chara/MotionEntry.h"

class CharaData;

// Creates a table of 55 empty motions in the record; false when it already has one.
bool CreateMotionTable(CharaData& record, int count);

// Empties the record's table (making it when missing), builds the common motions, then the
// character's own. The group is not used.
void InitCommonMotion(CharaData& record, int charaId, int group);

// The character's motions 44..53 and the exceptions it makes to the common ones. Ids outside
// 0..44 and the trio add nothing.
void InitCharaMotion(MotionTable& table, CharaData& record, int charaId, int group);

// Problems of a built table, one per line (empty when sound): empty frame lists of
// motions that the character uses, cells outside the sheet's cells, cycles of zero length.
std::string CheckMotionTable(const MotionTable& table, int charaId);

// The number of own motions a character has (consecutive from 44).
int CharaMotionCount(int charaId);
