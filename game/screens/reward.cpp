#include "game/screens/reward.h"

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/ads/ad_empty.h"
#include "game/gameplay/level.h"

void Reward::Describe(engine::ClassBuilder<Reward>& c) {
    c.Base<engine::Component>();
    c.Factory<engine::Component>([] { return std::unique_ptr<Reward>(new Reward()); });
    c.Field("textMistake", &Reward::textMistake);
    c.Method("RewardMistake", &Reward::RewardMistake);
}

void Reward::RewardMistake() {
    engine::World& world = engine::World::Current();
    Level* level = world.FindComponent<Level>();
    if (!level) return;
    engine::Ref<engine::SceneObject> levelObject(&level->Owner());
    engine::SceneObject* text = world.Find("Text-Mistake");
    textMistake = text ? text->GetComponent<engine::Text>() : nullptr;
    AdEmpty* front = AdEmpty::Instance();
    if (!front) {
        engine::Log::Warning("Reward.RewardMistake on '" + Owner().Name() +
                             "': there is no advertising front (AdEmpty) to ask for the advertisement");
        return;
    }
    engine::Ref<Reward> self(this);
    front->ShowRewardPanel("观看视频获得错误次数", [self, levelObject] {
        Level* live = levelObject ? levelObject->GetComponent<Level>() : nullptr;
        if (!live) return;
        live->LevelData.SuccessCondition.MistakeLimit += 3;
        if (self && self->textMistake)
            self->textMistake->text = std::to_string(live->MistakeCur()) + "/" +
                                      std::to_string(live->LevelData.SuccessCondition.MistakeLimit);
    });
}
