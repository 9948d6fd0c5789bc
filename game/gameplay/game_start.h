// GameStart: the entry component of the first scene. On its first frame it creates the root
// object and registers the game's first action (design resolution 1920 x 1080, the game module).
// The first action shows the start screen, or enters the level set by SetFirstLevel (for
// testers and designers; a level that cannot be entered leaves the start screen up).
#pragma once

#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"

class GameStart : public engine::Component {
public:
    static void Describe(engine::ClassBuilder<GameStart>& c);
    // Set before the first scene loads; 0 (the default) shows the start screen.
    static void SetFirstLevel(int number);

protected:
    void Start() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    GameStart() = default;
};
