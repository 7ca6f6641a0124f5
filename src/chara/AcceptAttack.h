// The acceptance test every reaction applies first: defence modes, hit rules and the owner.
#pragma once

class AttackData;
class CharaData;
struct CharaParam;
struct CharaStatus;

enum class AttackRuleForm {
    Standard,  // melee and Tinkon
    Race,      // rules 4 to 8 reach every defence mode but 4
};

// True when the attack affects the victim. An accepted rule 7 or 8 attack counts a hit
// while down (downHits + 1) and clears the recovery lock in the status copy.
bool AcceptAttack(CharaStatus& status, const CharaParam& param, const CharaData& record,
                  const AttackData& attack, AttackRuleForm form = AttackRuleForm::Standard);
