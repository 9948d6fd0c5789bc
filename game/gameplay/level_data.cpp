/*
 * Hands the fields of the level records to the engine's class builder under fixed names, and
 * checks whether a level's goal can be played. The check only reads a filled-in record and
 * reports; acting on the result is left to the caller.
 */
#include "game/gameplay/level_data.h"

#include <cmath>

void SuccessCondition::Describe(engine::ClassBuilder<SuccessCondition>& c) {
    c.Field("TimeLimit", &SuccessCondition::TimeLimit);
    c.Field("MistakeLimit", &SuccessCondition::MistakeLimit);
    c.Field("NeedGirlCount", &SuccessCondition::NeedGirlCount);
    c.Field("NeedGirlType", &SuccessCondition::NeedGirlType);
}

// The three checks are independent, so a goal with several faults gets one phrase for each, in
// this order. A default SuccessCondition, with its time and both counts at 0, yields three.
std::vector<std::string> SuccessConditionProblems(const SuccessCondition& goal) {
    std::vector<std::string> problems;
    // Written as a negated > so that NaN, which compares false, is refused too; isfinite turns
    // away infinity, which passes the first test.
    if (!(goal.TimeLimit > 0.0f) || !std::isfinite(goal.TimeLimit))
        problems.push_back("the time limit must be positive, is " + std::to_string(goal.TimeLimit));
    // A limit of 0 fails the level at the first judgement, a needed count of 0 wins it there.
    if (goal.MistakeLimit < 1)
        problems.push_back("the mistake limit (MistakeLimit) must be 1 or more, is " +
                           std::to_string(goal.MistakeLimit));
    if (goal.NeedGirlCount < 1)
        problems.push_back("the needed count (NeedGirlCount) must be 1 or more, is " +
                           std::to_string(goal.NeedGirlCount));
    return problems;
}

void DialogData::Describe(engine::ClassBuilder<DialogData>& c) { c.Field("_dialogMsgs", &DialogData::_dialogMsgs); }

void LevelData::Describe(engine::ClassBuilder<LevelData>& c) {
    c.Field("Number", &LevelData::Number);
    c.Field("SpDay", &LevelData::SpDay);
    c.Field("SpTask", &LevelData::SpTask);
    c.Field("SpTaks_Transparent", &LevelData::SpTaks_Transparent);
    c.Field("SuccessCondition", &LevelData::SuccessCondition);
    c.Field("DialogData", &LevelData::DialogData);
}

void LevelDatas::Describe(engine::ClassBuilder<LevelDatas>& c) { c.Field("LevelDataList", &LevelDatas::LevelDataList); }
