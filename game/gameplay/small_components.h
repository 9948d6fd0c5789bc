// Three small components of the game flow, placed by the scene and templates:
// - GameOver: whenever enabled, logs the end of a game and asks for an interstitial.
// - plat: hides its scene object on every advertising platform but OPPO.
// - Test: a diagnostics component that logs two identity hash codes.
#pragma once

#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class GameOver : public engine::Component {
public:
    static void Describe(engine::ClassBuilder<GameOver>& c);

protected:
    void OnEnable() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    GameOver() = default;
};

class plat : public engine::Component {
public:
    static void Describe(engine::ClassBuilder<plat>& c);

protected:
    void Start() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    plat() = default;
    engine::Ref<engine::SceneObject> m_self;
};

class Test : public engine::Component {
public:
    static void Describe(engine::ClassBuilder<Test>& c);

protected:
    void Start() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    Test() = default;
};
