// The game's two enumerations: the kind of a girl and the state of a level instance. Both are
// authored and logged by member name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/reflect/field_codec.h"

enum class GirlType : int32_t { ONE = 0, TWO, THREE, FOUR, FIVE, SIX, SEVEN, EIGHT };

enum class LevelState : int32_t {
    EXIT = 0,     // left, or never entered
    ACTING = 1,   // being played: only now do time, girls, cabinets and camera move
    SUCCESS = 2,  // enough correct girls were caught
    FAILURE = 3,  // time ran out or the mistake limit was reached
};

template <>
struct engine::EnumDescription<GirlType> {
    static constexpr std::pair<GirlType, const char*> members[] = {
        {GirlType::ONE, "ONE"},   {GirlType::TWO, "TWO"}, {GirlType::THREE, "THREE"}, {GirlType::FOUR, "FOUR"},
        {GirlType::FIVE, "FIVE"}, {GirlType::SIX, "SIX"}, {GirlType::SEVEN, "SEVEN"}, {GirlType::EIGHT, "EIGHT"}};
};

template <>
struct engine::EnumDescription<LevelState> {
    static constexpr std::pair<LevelState, const char*> members[] = {{LevelState::EXIT, "EXIT"},
                                                                     {LevelState::ACTING, "ACTING"},
                                                                     {LevelState::SUCCESS, "SUCCESS"},
                                                                     {LevelState::FAILURE, "FAILURE"}};
};

// The member name, as logs print it ("THREE").
template <class E>
std::string MemberName(E value) {
    for (auto& [v, name] : engine::EnumDescription<E>::members)
        if (v == value) return name;
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}
