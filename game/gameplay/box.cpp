/*
 * Shows, hides, opens and closes one cabinet, and ties it to an opened visual that is made on
 * demand. Open activates the visual and blocks the cabinet; OpenBox::CloseBox leads back to
 * Box::Close, which deactivates the visual and frees the cabinet. The two components hold
 * references to each other, set up in Box::OpenBox.
 */
#include "game/gameplay/box.h"

#include "basic/core/game_manager.h"
#include "basic/resources/prefab_manager.h"
#include "engine/log/guarded_call.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/gameplay/global_business.h"

void Box::Describe(engine::ClassBuilder<Box>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
    c.Field("isShowing", &Box::isShowing);
}

::OpenBox* Box::OpenBox() {
    if (_openBox) return _openBox.Get();
    auto& prefabs = QORVA::Basic::GameManager::Instance().GetManager<QORVA::Basic::PrefabManager>();
    engine::SceneObject* visual = nullptr;
    // A failure is logged and leaves `visual` null, so callers get null instead of an exception.
    engine::GuardedCall(
        [&] {
            visual = prefabs.InstantiatePrefabFromResource(GLOABAL_BUSINESS::PREFAB_OPENBOX, &GetTransform(),
                                                           {0.0f, 0.0f, 0.0f}, engine::Quat::Identity(), true);
        },
        [&](std::string_view reason) {
            engine::Log::Error("cabinet '" + Owner().Name() +
                               "': cannot make its opened visual: " + std::string(reason));
        });
    if (!visual) return nullptr;
    _openBox = visual->GetComponent<::OpenBox>();
    if (!_openBox) {
        // Without the component nothing would ever close the cabinet; and a visual kept here
        // would be made again on every opening.
        engine::Log::Error("cabinet '" + Owner().Name() + "': template \"" + GLOABAL_BUSINESS::PREFAB_OPENBOX +
                           "\" has no OpenBox on its root");
        engine::World::Current().Destroy(*visual);
        return nullptr;
    }
    // Gives the visual its way back: without this CloseBox would have no cabinet to close.
    _openBox->Init(this);
    if (engine::Transform* sp = visual->GetTransform().FindDirectChild("BoxSp"))
        _openBoxAnim = sp->Owner().GetComponent<engine::Animator>();
    return _openBox.Get();
}

void Box::Init() {
    // A picture already known is kept, so repeated calls do not search again.
    if (!_sp) _sp = Owner().GetComponent<engine::SpriteRenderer>();
    isShowing = false;
    if (_sp) _sp->SetEnabled(false);
}

void Box::Show() {
    isShowing = true;
    if (_sp) _sp->SetEnabled(true);
}

void Box::Hide() {
    isShowing = false;
    if (_sp) _sp->SetEnabled(false);
}

void Box::Open() {
    // Without a visual nothing would close the cabinet again: it stays usable instead.
    ::OpenBox* visual = OpenBox();
    if (!visual) return;
    visual->Owner().SetActive(true);
    // Set only once the visual is active, since its CloseBox is what makes the cabinet usable
    // again.
    m_canOpon = false;
}

void Box::Close() {
    if (::OpenBox* visual = OpenBox()) visual->Owner().SetActive(false);
    // Runs even when no visual can be had, so a cabinet never stays blocked for lack of one.
    m_canOpon = true;
}

void Box::Clear() {
    Hide();
    // Reads the reference directly, because the OpenBox accessor would make a visual just to
    // destroy it.
    if (::OpenBox* visual = _openBox.Get()) engine::World::Current().Destroy(*visual);
    _openBox.Reset();
}

void OpenBox::Describe(engine::ClassBuilder<OpenBox>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
    c.Method("CloseBox", &OpenBox::CloseBox);
}

void OpenBox::Init(Box* box) {
    if (!_box) _box = box;
}

void OpenBox::CloseBox() {
    if (Box* box = _box.Get()) box->Close();
}
