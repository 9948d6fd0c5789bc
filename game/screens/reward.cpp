/*
 * Trades a watched advertisement for three more allowed mistakes. RewardMistake finds the running
 * level and the counter text, then hands the front a callback; the callback raises the limit,
 * rewrites the counter and starts the refill flourish.
 */
#include "game/screens/reward.h"

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/ads/ad_empty.h"
#include "game/gameplay/level.h"

void Reward::Describe(engine::ClassBuilder<Reward>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
    c.Field("textMistake", &Reward::textMistake);
    c.Field("textRefill", &Reward::textRefill);
    c.Method("RewardMistake", &Reward::RewardMistake);
}

void Reward::RewardMistake() {
    engine::World& world = engine::World::Current();
    Level* level = world.FindComponent<Level>();
    if (!level) return;
    engine::Ref<engine::SceneObject> levelObject(&level->Owner());
    // The counter is looked up by name on each call, replacing whatever textMistake held.
    engine::SceneObject* text = world.Find("Text-Mistake");
    textMistake = text ? text->GetComponent<engine::Text>() : nullptr;
    AdEmpty* front = AdEmpty::Instance();
    if (!front) {
        engine::Log::Warning("Reward.RewardMistake on '" + Owner().Name() +
                             "': there is no advertising front (AdEmpty) to ask for the advertisement");
        return;
    }
    engine::Ref<Reward> self(this);
    front->ShowRewardPanel("看视频，多3次出错机会", [self, levelObject] {
        // The callback may run after the level is gone, so the level is fetched again through the
        // weak handle.
        Level* live = levelObject ? levelObject->GetComponent<Level>() : nullptr;
        if (!live) return;
        // The limit rises before self is checked, so the reward counts even if this component is
        // gone. At 2 mistakes of 5, the counter then reads "2/8".
        live->LevelData.SuccessCondition.MistakeLimit += 3;
        if (self && self->textMistake)
            self->textMistake->text = std::to_string(live->MistakeCur()) + "/" +
                                      std::to_string(live->LevelData.SuccessCondition.MistakeLimit);
        if (self) self->ShowRefill();
    });
}

void Reward::ShowRefill() {
    // From the watch button up into the mistake counter above it, where it fades.
    static const screens::FlourishPath path{.from = {0.0f, 0.0f}, .to = {35.0f, 80.0f}, .seconds = 1.1f};
    if (!textRefill) return;
    m_refill.Bind(textRefill.Get());
    m_refill.Play(path);
}
