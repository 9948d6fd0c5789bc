// AdEmpty: the game's single advertising front, on a scene object that survives scene loads and
// carries "CustomCanvas" with the dialogs "Panel/LoopDialog" and "Panel/RewardDialog" (each with
// "Button_No" and "Button_Yes"; the reward dialog also "Text_Dialog"), authored inactive.
//
// - Awake: a second front destroys itself; the first becomes Instance, survives scene loads,
//   takes the host's messages and reads the host's "platformName" (MI, VIVO, OPPO; any other
//   text, no host or a failed read leave the platform as it was, VIVO at the start).
// - Start: switches the engine log off (unless the program was asked to keep it).
// - Rewarded advertisements: ShowRewardPanel keeps one pending action; the host's answer
//   ReceiveRewardFromAndroid("Reward") runs and clears it, any answer sets the time scale to 1.
//   Yes in a dialog sets the time scale to 0 while the host shows the advertisement. A request
//   the host does not take (no host, no such method) is answered at once as failed, so the
//   game never waits for an answer that cannot come.
// - With AdTag false no host is involved: every reward request succeeds at once.
// - A reward request whose dialog is missing from the scene asks for the advertisement at
//   once, as without a dialog text, and logs a warning naming the missing path.
// - Every operation acts on the dialogs, AdTag and onReward of Instance, whichever front it is
//   called on; the buttons' click actions always reach the live Instance.
// Other code reaches it as AdEmpty::Instance(), which is nullptr while there is no front.
// Main thread only. The pending action may ask for another reward; that one stays pending.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

enum class platformName : int32_t { VIVO = 0, MI = 1, OPPO = 2 };

template <>
struct engine::EnumDescription<platformName> {
    static constexpr std::pair<platformName, const char*> members[] = {
        {platformName::VIVO, "VIVO"}, {platformName::MI, "MI"}, {platformName::OPPO, "OPPO"}};
};

class AdEmpty : public engine::Component {
public:
    bool AdTag = false;
    std::function<void()> onReward;
    engine::Ref<engine::SceneObject> Loading1;
    engine::Ref<engine::SceneObject> Loading2;

    static AdEmpty* Instance() { return s_instance.Get(); }
    static platformName CurrentPlatform() { return s_platform; }

    // --- Host requests
    void ADShowKaiPing();
    void ADShowBanner();
    void ADShowNative_IntervalTime();
    void ADShowNative_IntervalNumber();
    void ADShowQuit();
    void ADShowMoreExciting();
    void ADShowMobileType();
    void YinSiZhengCe();
    static void ADShowKaiPing_Static();
    static void ADShowBanner_Static();
    static void ADShowNative_Static();
    static void ADShowNative_IntervalTime_Static();
    static void ADShowNative_IntervalNumber_Static();
    static void ADShowChaPing_Static();
    static void ADShowQuit_Static();
    static void ADShowMoreExciting_Static();
    static void ADShowMobileType_Static();
    static void YinSiZhengCe_Static();
    // An interstitial; on OPPO a native advertisement instead.
    void ADShowChaPing();
    // A native advertisement on MI, or anywhere when `apply`.
    void ADShowNative(bool apply);
    void ADShowReward(const std::string& award);
    void Btn_DisableShowBanner();
    void Btn_EnableShowBanner();
    void Btn_CloseNativeAd();
    void SignoutOnlyAccount();
    void SetAdTagToTrue() { AdTag = true; }

    // --- Rewards and dialogs
    void ReceiveRewardFromAndroid(const std::string& rewardIndex);
    void ShowRewardPanel(const std::string& dialog, std::function<void()> action);
    void ShowRewardPanel(const std::string& dialog);
    void Btn_Yes();
    void Btn_No();
    void Btn_YesLoop();
    void Btn_NoLoop();
    // Shows a loading panel for 2 seconds of real time.
    void Input(engine::SceneObject* LoadingPanle);

    // --- Lookups beneath the front's object (nullptr when missing)
    engine::SceneObject* LoopDialog();
    engine::SceneObject* RewardDialog();
    engine::Text* DialogText();
    engine::SceneObject* m_Canvas();

    // The command line's --ads and --keep-log, applied to the front when it wakes and starts.
    static void SetCommandLine(bool ads, bool keepLog);
    // Back to the start of the program: no command-line settings, platform VIVO (tests).
    static void ResetClassState();

    static void Describe(engine::ClassBuilder<AdEmpty>& c);

protected:
    void Awake() override;
    void Start() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    AdEmpty() = default;
    AdEmpty& Front() { return Instance() ? *Instance() : *this; }
    void ShowLoopDialog();
    engine::SceneObject* Dialog(engine::Ref<engine::SceneObject>& cache, const char* path, void (AdEmpty::*no)(),
                                void (AdEmpty::*yes)());

    static engine::Ref<AdEmpty> s_instance;
    static platformName s_platform;
    static bool s_adsFromCommandLine;
    static bool s_keepLog;

    float delayShowTime = 300.0f;
    float loopShowTime = 30.0f;
    engine::Ref<engine::SceneObject> loopDialog;
    engine::Ref<engine::SceneObject> rewardDialog;
    engine::Ref<engine::SceneObject> canvas;
    std::vector<engine::ButtonListener> m_dialogListeners;  // the dialogs' buttons, while this front lives
};
