/*
 * Each component does its whole work in one engine callback, OnEnable or Start, and shares no
 * state with the others; the two that deal with advertising go through AdEmpty.
 */
#include "game/gameplay/small_components.h"

#include <functional>
#include <memory>
#include <sstream>

#include "engine/log/log.h"
#include "game/ads/ad_empty.h"
#include "game/gameplay/level_data.h"

void GameOver::Describe(engine::ClassBuilder<GameOver>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
}

void GameOver::OnEnable() {
    engine::Log::Info("游戏结束");
    // Without an AdEmpty instance the log line is all that happens.
    if (AdEmpty* front = AdEmpty::Instance()) front->ADShowChaPing();
}

void plat::Describe(engine::ClassBuilder<plat>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
}

void plat::Start() {
    m_self = &Owner();
    if (!m_self) {
        engine::Log::Info("获取不到游戏对象");
        return;
    }
    // On OPPO the method ends here with the object still active; elsewhere it is switched off
    // below.
    if (AdEmpty::CurrentPlatform() == platformName::OPPO) return;
    m_self->SetActive(false);
    engine::Log::Info("成功设置");
}

void Test::Describe(engine::ClassBuilder<Test>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
}

void Test::Start() {
    // Two equal records are still two objects: their identity hashes differ.
    auto s1 = std::make_unique<Student>(10);
    // Both records must be alive at once: were s1 freed first, s2 could get the same address and
    // so the same hash.
    auto s2 = std::make_unique<Student>(10);
    auto hash = [](const Student* s) { return std::to_string(std::hash<const Student*>{}(s)); };
    engine::Log::Info("s1 = " + hash(s1.get()));
    engine::Log::Info("s2 = " + hash(s2.get()));
}
