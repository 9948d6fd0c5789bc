#include "game/gameplay/level_data.h"

void SuccessCondition::Describe(engine::ClassBuilder<SuccessCondition>& c) {
    c.Field("TimeLimit", &SuccessCondition::TimeLimit);
    c.Field("MistakeLimit", &SuccessCondition::MistakeLimit);
    c.Field("NeedGirlCount", &SuccessCondition::NeedGirlCount);
    c.Field("NeedGirlType", &SuccessCondition::NeedGirlType);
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
