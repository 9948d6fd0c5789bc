// The records that describe a level, authored on the level's template and copied with it: every
// level instance owns its LevelData, and so its SuccessCondition and DialogData. A change during
// play (a refill of MistakeLimit) lasts only as long as that instance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/reflect/class_builder.h"
#include "game/gameplay/game_enums.h"

struct SuccessCondition {
    float TimeLimit = 0.0f;     // the level fails once the elapsed time reaches it
    int32_t MistakeLimit = 0;   // the level fails once the mistakes reach it
    int32_t NeedGirlCount = 0;  // the level succeeds once the correct captures reach it
    GirlType NeedGirlType = GirlType::ONE;

    SuccessCondition() = default;
    SuccessCondition(float totalTime, int32_t grilCount, GirlType girlType, int32_t mistakeCount)
        : TimeLimit(totalTime), MistakeLimit(mistakeCount), NeedGirlCount(grilCount), NeedGirlType(girlType) {}

    static void Describe(engine::ClassBuilder<SuccessCondition>& c);
};

// What makes a success condition unplayable, one phrase per fault (empty when it can be
// played): a time limit that is not positive, a mistake limit or a needed count below 1. The
// content checker reports them and Level::Enter refuses such a level.
std::vector<std::string> SuccessConditionProblems(const SuccessCondition& goal);

struct DialogData {
    // A line is picked at random from the whole list each time one is due.
    std::vector<std::string> _dialogMsgs;

    static void Describe(engine::ClassBuilder<DialogData>& c);
};

struct LevelData {
    int32_t Number = 0;                                  // the level's key: levels run 1, 2, 3 ... without gaps
    std::shared_ptr<engine::Sprite> SpDay;               // on the HUD
    std::shared_ptr<engine::Sprite> SpTask;              // on the task screen
    std::shared_ptr<engine::Sprite> SpTaks_Transparent;  // on the result screens
    ::SuccessCondition SuccessCondition;
    ::DialogData DialogData;

    LevelData() = default;
    LevelData(int32_t number, ::SuccessCondition successCondition)
        : Number(number), SuccessCondition(successCondition) {}

    static void Describe(engine::ClassBuilder<LevelData>& c);
};

struct LevelDatas {
    std::vector<LevelData> LevelDataList;

    static void Describe(engine::ClassBuilder<LevelDatas>& c);
};

// Used only by the diagnostics component Test.
struct Student {
    int32_t id = 0;
    explicit Student(int32_t tempId) : id(tempId) {}
};
