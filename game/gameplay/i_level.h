// ILevel: what the game flow needs of a level.
#pragma once

#include "game/gameplay/game_enums.h"

class ILevel {
public:
    virtual ~ILevel() = default;
    virtual ::LevelState GetLevelState() const = 0;
    virtual void SetLevelState(::LevelState state) = 0;
    virtual void Enter() = 0;
    virtual void IUpdate() = 0;
    virtual void Exit() = 0;
};
