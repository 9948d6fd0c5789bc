// Girl: a moving target of a level. She walks back and forth between her two patrol points;
// when caught she is pulled to the cabinet at 5 units a second by a per-frame function of the
// update manager (which runs while the game flow is paused, too); within 0.1 of it the current
// level judges her. Her template's "Captured" animation later calls Revive, putting her back
// at one of her points. The level owns her and calls Init, IUpdate and Clear.
//
// The pull holds only weak handles: a girl or cabinet destroyed meanwhile ends it quietly.
#pragma once

#include <memory>
#include <vector>

#include "basic/core/msg.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "game/gameplay/game_enums.h"

class Box;

// On a cache line of its own (engine/scene/object_pool.h): a level walks thousands of girls in
// every frame.
class alignas(engine::ObjectPool::kLineBytes) Girl : public engine::Component {
    // What a patrol step reads, first: on the object's first line beside the component's owner
    // (the transform's way), so that a step touches that one line of the girl.
    bool m_isCaptured = false;
    bool _canChangeDir = false;
    bool _walks = false;  // she has a point to walk to: _forwardIndex names one of _targetPosArray
    int _forwardIndex = 0;
    float _moveSpeed = 0.0f;
    // _targetPosArray[_forwardIndex], kept beside the rest of her walking state: the list's own
    // storage was made when the level handed it over, in the level's shuffled order, and a step
    // reading it there would jump about in memory.
    engine::Vec3 _walkingTo;

public:
    ::GirlType GirlType = ::GirlType::ONE;

    bool IsCaptured() const { return m_isCaptured; }

    void Init(std::vector<engine::Vec3> targetPos, int sortLayer);
    void IUpdate() { Patrol(); }
    void Captured(Box* box);
    void Revive();
    void Clear();

    // For tests and the bot.
    const std::vector<engine::Vec3>& TargetPositions() const { return _targetPosArray; }
    float MoveSpeed() const { return _moveSpeed; }
    int ForwardIndex() const { return _forwardIndex; }

    static void Describe(engine::ClassBuilder<Girl>& c);

private:
    friend class engine::FactoryAccess;  // the default factory
    Girl() = default;

    void Patrol();
    void WalkTo(int index);
    void ChangedFlipX();
    void EnableMusicOfWalk(bool pause);
    bool MoveToBoxBeCaptured();

    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Vec3> _targetPosArray;
    engine::Ref<engine::SpriteRenderer> _sp;
    std::unique_ptr<QORVA::Basic::MsgAct1<bool>> _msgPauseInGame;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<Box> _beCapturedFromBox;
    float _speedOfBeCaptured = 5.0f;
};
