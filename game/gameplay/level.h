// Level: the component on the root of every level template, and the rules of play.
//
// Enter finds the target points ("TargetPos" under _posRoot) and cabinets ("Box" under
// _boxRoot), makes one girl of every template in "Girls" under _girlRoot, shuffles them and
// hands out patrol pairs (0,1), (2,3), ... wrapping to (0,1); it picks a random cabinet and aims
// the camera at it. While ACTING, IUpdate runs the clock, walks the girls (in the order they
// were made, see _girlsAsMade), schedules a dialog line every 7 s of play (shown 2-5 s later,
// unless the level is left first: "DialogShow" carries a view of the line in the level's data)
// and glides the camera. A capture opens the current
// cabinet and pulls in the highest girl within reach (|dx| < 2); CheckGirl judges her on
// arrival — also after the level has ended. The outcome is announced to LevelMgr once, with
// one exception: a failure turns into a success when a girl already in flight completes the
// count. A success is never announced again, nor a second failure.
//
// The three counters publish every write with their limit ("LevelCorrectCount",
// "LevelMistakeCount", "LevelTimePast"). The instance owns its cabinets, girls and opened
// visuals; Exit destroys them with the level's object.
//
// A level whose success condition cannot be played (SuccessConditionProblems), a level without
// cabinets, or one with girls and fewer than two target points, is refused by
// Enter with an error naming the level: it never becomes ACTING, publishes nothing, and the
// girls it made are destroyed again. Without a "Background" the camera follows the cabinets
// unclamped (an error is logged).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "basic/core/msg.h"
#include "engine/math/vector.h"
#include "engine/random/random.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/i_level.h"
#include "game/gameplay/level_data.h"

class Box;
class Girl;

class Level : public engine::Component, public ILevel {
public:
    ::LevelData LevelData;
    engine::Ref<engine::SceneObject> _boxRoot;
    engine::Ref<engine::SceneObject> _girlRoot;
    engine::Ref<engine::SceneObject> _posRoot;
    engine::Ref<engine::Camera> _camera;

    ::LevelState GetLevelState() const override { return m_levelState; }
    void SetLevelState(::LevelState state) override;

    int CorrectCur() const { return _correctCur; }
    void SetCorrectCur(int value);
    int MistakeCur() const { return _mistakeCur; }
    void SetMistakeCur(int value);
    float TimeCur() const { return _timeCur; }
    void SetTimeCur(float value);
    int IndexOfBoxCur() const { return m_indexOfBoxCur; }
    float DistanceOfCapture() const { return m_distanceOfCapture; }

    void Enter() override;
    void IUpdate() override;
    void Exit() override;
    void ChangeBox(bool left);
    void CaptureGirl();
    void CheckGirl(Girl* girl);
    void ChangedStateOfLevel(::LevelState state) { SetLevelState(state); }

    // What the level holds between Enter and Exit (the HUD, the bot and tests read them).
    const std::vector<engine::Ref<Box>>& Boxes() const { return _allBoxs; }
    const std::vector<engine::Ref<Girl>>& Girls() const { return _allGirls; }
    float LeftCameraLimit() const { return _leftCameraPosX; }
    float RightCameraLimit() const { return _rightCameraPosX; }
    engine::Vec3 TargetCameraPos() const { return _targetCameraPos; }

    static void Describe(engine::ClassBuilder<Level>& c);

private:
    friend class engine::FactoryAccess;  // the default factory
    Level() = default;

    void CalcuateCameraLimitPosX();
    void CameraPosChanged(Box* box);
    void CameraMoveEveryFrame();
    const std::vector<Girl*>& WalkedGirls();
    void CalculateDialogShow();
    void ShowDialogLine(size_t index);
    void LevelFinished(bool success, bool isFailure1);
    void ShowOnly(size_t index);
    void TraceLevel(const char* op) const;

    ::LevelState m_levelState = ::LevelState::EXIT;
    int _correctCur = 0;
    int _mistakeCur = 0;
    float _timeCur = 0.0f;
    int m_indexOfBoxCur = 0;
    float m_distanceOfCapture = 2.0f;
    std::vector<engine::Ref<Box>> _allBoxs;
    std::vector<engine::Ref<Girl>> _allGirls;
    // The same girls in the order they were made, which is the order their objects lie in memory
    // (engine/scene/object_pool.h). The frame walks them so: each patrol step reads and moves only
    // its own girl, so the order shows in nothing but the frame's speed. The shuffled list above
    // still decides the paths and which girl a capture takes.
    std::vector<engine::Ref<Girl>> _girlsAsMade;
    // Its girls that live, as plain pointers, taken again whenever the world has freed anything
    // since (engine::World::Frees): a frame then reads no girl's liveness cell.
    std::vector<Girl*> _walk;
    std::optional<uint64_t> _walkTakenAt;  // the world's free count when _walk was taken
    std::vector<engine::Vec3> _allPs;
    float _leftCameraPosX = 0.0f;
    float _rightCameraPosX = 0.0f;
    uint64_t _cameraLimitsFor = 0;  // the screen's change count the limits were taken for
    float _intervalDialog = 7.0f;
    float _timerDialog = 0.0f;
    std::optional<engine::GuidText> _pendingDialog;  // the timer of the line scheduled last
    engine::Vec3 _targetCameraPos;
    float _cameraMoveSpeed = 30.0f;
    // What the level publishes; the time goes out on every frame of play.
    QORVA::Basic::MessageTopic _timeTopic{GLOABAL_BUSINESS::MESSAGE_LEVELTIMEPASE};
    QORVA::Basic::MessageTopic _correctTopic{GLOABAL_BUSINESS::MESSAGE_CORRECTCOUNT};
    QORVA::Basic::MessageTopic _mistakeTopic{GLOABAL_BUSINESS::MESSAGE_MISTAKECOUNT};
    QORVA::Basic::MessageTopic _judgedTopic{GLOABAL_BUSINESS::MESSAGE_GIRLJUDGED};
    QORVA::Basic::MessageTopic _dialogTopic{GLOABAL_BUSINESS::MESSAGE_DIALOG};
};
