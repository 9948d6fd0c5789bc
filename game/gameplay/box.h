// Box: one cabinet of a level. The player always stands at exactly one cabinet, the only one
// drawn. Open shows the cabinet's opened visual (made from "Boxs/OpenBox" under the cabinet on
// first use, once per cabinet) and makes the cabinet unusable until the visual's animation calls
// OpenBox::CloseBox. When the visual cannot be made (no template, no OpenBox on its root) the
// error is logged and the cabinet stays usable. Cabinets know nothing of girls, counts or rules.
#pragma once

#include "engine/anim/animator.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"

class OpenBox;

class Box : public engine::Component {
public:
    bool isShowing = false;

    bool CanOpon() const { return m_canOpon; }
    // The opened visual, made on first access.
    ::OpenBox* OpenBox();

    // Hidden, picture looked up when not yet known.
    void Init();
    void Show();
    void Hide();
    void Open();
    void Close();
    // Hide, then drop the opened visual's OpenBox component.
    void Clear();

    static void Describe(engine::ClassBuilder<Box>& c);

private:
    friend class engine::FactoryAccess;  // the default factory
    Box() = default;

    engine::Ref<engine::SpriteRenderer> _sp;
    engine::Ref<::OpenBox> _openBox;
    engine::Ref<engine::Animator> _openBoxAnim;
    bool m_canOpon = true;
};

// OpenBox: the opened-cabinet visual; its animation ends by calling CloseBox.
class OpenBox : public engine::Component {
public:
    // Sets the owning cabinet once; later calls are ignored.
    void Init(Box* box);
    void CloseBox();
    Box* Owner_Box() const { return _box.Get(); }

    static void Describe(engine::ClassBuilder<OpenBox>& c);

private:
    friend class engine::FactoryAccess;  // the default factory
    OpenBox() = default;
    engine::Ref<Box> _box;
};
