// Reward: earns three more allowed mistakes for the running level by a rewarded advertisement.
// RewardMistake is called only from authored content (a HUD control's button action). The
// reward action holds weak handles: a level left meanwhile gets nothing and nothing breaks.
// Without an advertising front nothing is asked for and a warning names the calling object.
// A granted refill is shown: "+3" (the authored textRefill, when set) flies into the counter.
#pragma once

#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/flourish.h"

class Reward : public engine::Component {
public:
    engine::Ref<engine::Text> textMistake;
    engine::Ref<engine::RectTransform> textRefill;

    void RewardMistake();

    static void Describe(engine::ClassBuilder<Reward>& c);

private:
    friend class engine::FactoryAccess;  // the default factory
    Reward() = default;
    void ShowRefill();

    screens::Flourish m_refill;
};
