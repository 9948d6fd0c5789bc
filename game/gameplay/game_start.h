// GameStart: the entry component of the first scene. On its first frame it creates the root
// object and registers the game's first action (design resolution 1920 x 1080, the game module).
#pragma once

#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"

class GameStart : public engine::Component {
public:
    static void Describe(engine::ClassBuilder<GameStart>& c);

protected:
    void Start() override;

private:
    GameStart() = default;
};
