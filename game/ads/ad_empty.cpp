/*
 * Passes the game's advertisement calls on to AdvertisingSystem and runs the reward action when
 * the answer comes back. A rewarded request goes from ShowRewardPanel, perhaps by way of a dialog
 * and Btn_Yes, to ADShowReward and ends in ReceiveRewardFromAndroid, which ADShowReward calls
 * itself when no host answer will come. The pending action lives in onReward of the front that
 * Front() picks. Platform and command-line settings are static and outlast a single front;
 * SetCommandLine has to run before Awake and Start, which read what it stored.
 */
#include "game/ads/ad_empty.h"

#include "engine/host/host_bridge.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/advertising_system.h"

engine::Ref<AdEmpty> AdEmpty::s_instance;
platformName AdEmpty::s_platform = platformName::VIVO;
bool AdEmpty::s_adsFromCommandLine = false;
bool AdEmpty::s_keepLog = false;

void AdEmpty::Describe(engine::ClassBuilder<AdEmpty>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
    c.Field("AdTag", &AdEmpty::AdTag);
    c.Field("Loading1", &AdEmpty::Loading1);
    c.Field("Loading2", &AdEmpty::Loading2);
    c.Method("ReceiveRewardFromAndroid", &AdEmpty::ReceiveRewardFromAndroid);
    c.Method("ADShowChaPing", &AdEmpty::ADShowChaPing);
    c.Method("ADShowNative", &AdEmpty::ADShowNative);
    c.Method("ADShowReward", &AdEmpty::ADShowReward);
    c.Method("ADShowKaiPing", &AdEmpty::ADShowKaiPing);
    c.Method("ADShowBanner", &AdEmpty::ADShowBanner);
    c.Method("ADShowNative_IntervalTime", &AdEmpty::ADShowNative_IntervalTime);
    c.Method("ADShowNative_IntervalNumber", &AdEmpty::ADShowNative_IntervalNumber);
    c.Method("ADShowQuit", &AdEmpty::ADShowQuit);
    c.Method("ADShowMoreExciting", &AdEmpty::ADShowMoreExciting);
    c.Method("ADShowMobileType", &AdEmpty::ADShowMobileType);
    c.Method("YinSiZhengCe", &AdEmpty::YinSiZhengCe);
    c.Method("Btn_DisableShowBanner", &AdEmpty::Btn_DisableShowBanner);
    c.Method("Btn_EnableShowBanner", &AdEmpty::Btn_EnableShowBanner);
    c.Method("Btn_CloseNativeAd", &AdEmpty::Btn_CloseNativeAd);
    c.Method("SignoutOnlyAccount", &AdEmpty::SignoutOnlyAccount);
    c.Method("SetAdTagToTrue", &AdEmpty::SetAdTagToTrue);
    c.Method("Btn_Yes", &AdEmpty::Btn_Yes);
    c.Method("Btn_No", &AdEmpty::Btn_No);
    c.Method("Btn_YesLoop", &AdEmpty::Btn_YesLoop);
    c.Method("Btn_NoLoop", &AdEmpty::Btn_NoLoop);
    // ShowRewardPanel is overloaded, so the cast picks the one-argument form; without it the
    // member pointer would be ambiguous.
    c.Method("ShowRewardPanel", static_cast<void (AdEmpty::*)(const std::string&)>(&AdEmpty::ShowRewardPanel));
    c.Method("ShowLoopDialog", &AdEmpty::ShowLoopDialog);
}

// Only stores the flags: Awake reads the first and Start the second, so a front that is already
// awake keeps its AdTag.
void AdEmpty::SetCommandLine(bool ads, bool keepLog) {
    s_adsFromCommandLine = ads;
    s_keepLog = keepLog;
}

// A live front stays registered in s_instance; its own AdTag and pending action are not touched
// either.
void AdEmpty::ResetClassState() {
    SetCommandLine(false, false);
    s_platform = platformName::VIVO;
}

void AdEmpty::Awake() {
    engine::Log::Info("awake()...");
    // A duplicate leaves before it touches the shared state below, so the first front keeps the
    // host's messages and the platform.
    if (s_instance && s_instance.Get() != this) {
        engine::Log::Info("销毁自身");
        engine::World::Current().Destroy(Owner());
        return;
    }
    engine::Log::Info("赋值自身instance");
    s_instance = this;
    Owner().SetSurvivesSceneLoads(true);
    engine::HostBridge::SetDefaultReceiver(Owner().Name());
    // The flag can only raise AdTag; without it the value the component already has stands.
    if (s_adsFromCommandLine) AdTag = true;

    // The host's text is only compared, never used otherwise.
    if (auto name = engine::HostBridge::ReadStaticText("platformName")) {
        // The match is exact, case included: "oppo" fails all three tests and s_platform keeps its
        // earlier value.
        if (*name == "MI") s_platform = platformName::MI;
        else if (*name == "VIVO") s_platform = platformName::VIVO;
        else if (*name == "OPPO") s_platform = platformName::OPPO;
    }
}

void AdEmpty::Start() {
    // The switch is static, so it concerns the log lines of other classes too, not just those of
    // this one.
    if (!s_keepLog) engine::Log::SetEnabled(false);
}

// --- Host requests

void AdEmpty::ADShowKaiPing() { AdvertisingSystem::ADShowKaiPing(); }
void AdEmpty::ADShowBanner() { AdvertisingSystem::ADShowBanner(); }
void AdEmpty::ADShowNative_IntervalTime() { AdvertisingSystem::ADShowNative_IntervalTime(); }
void AdEmpty::ADShowNative_IntervalNumber() { AdvertisingSystem::ADShowNative_IntervalNumber(); }
void AdEmpty::ADShowQuit() { AdvertisingSystem::ADShowQuit(); }
void AdEmpty::ADShowMoreExciting() { AdvertisingSystem::ADShowMoreExciting(); }
void AdEmpty::ADShowMobileType() { AdvertisingSystem::ADShowMobileType(); }
void AdEmpty::YinSiZhengCe() { AdvertisingSystem::YinSiZhengCe(); }
// The static forms need no front and skip its platform rules: ADShowNative_Static asks on every
// platform, and ADShowChaPing_Static stays an interstitial on OPPO.
void AdEmpty::ADShowKaiPing_Static() { AdvertisingSystem::ADShowKaiPing(); }
void AdEmpty::ADShowBanner_Static() { AdvertisingSystem::ADShowBanner(); }
void AdEmpty::ADShowNative_Static() { AdvertisingSystem::ADShowNative(); }
void AdEmpty::ADShowNative_IntervalTime_Static() { AdvertisingSystem::ADShowNative_IntervalTime(); }
void AdEmpty::ADShowNative_IntervalNumber_Static() { AdvertisingSystem::ADShowNative_IntervalNumber(); }
void AdEmpty::ADShowChaPing_Static() { AdvertisingSystem::ADShowChaPing(); }
void AdEmpty::ADShowQuit_Static() { AdvertisingSystem::ADShowQuit(); }
void AdEmpty::ADShowMoreExciting_Static() { AdvertisingSystem::ADShowMoreExciting(); }
void AdEmpty::ADShowMobileType_Static() { AdvertisingSystem::ADShowMobileType(); }
void AdEmpty::YinSiZhengCe_Static() { AdvertisingSystem::YinSiZhengCe(); }

// On OPPO this goes straight to AdvertisingSystem, because ADShowNative(false) would refuse the
// request there.
void AdEmpty::ADShowChaPing() {
    if (s_platform == platformName::OPPO) {
        AdvertisingSystem::ADShowNative();
        engine::Log::Info("OPPO平台插屏自动转化为原生");
    } else {
        AdvertisingSystem::ADShowChaPing();
    }
}

// On VIVO, apply false only logs a line, while apply true sends the request.
void AdEmpty::ADShowNative(bool apply) {
    if (s_platform == platformName::MI || apply) AdvertisingSystem::ADShowNative();
    else engine::Log::Info("非小米平台，原生已禁用");
}

// Ends in one of three ways: with AdTag false the award itself comes back as the answer before
// this returns, a refused request is answered with a failure text, and an accepted one is left to
// the host. Callers must therefore have onReward and the time scale set before they call.
void AdEmpty::ADShowReward(const std::string& award) {
    AdEmpty& front = Front();
    if (front.AdTag) {
        if (!AdvertisingSystem::ADShowReward(award))
            front.ReceiveRewardFromAndroid("fail: the host did not take the request");
    } else {
        engine::Log::Info("ADShowReward:" + award);
        front.ReceiveRewardFromAndroid(award);
    }
}

void AdEmpty::Btn_DisableShowBanner() { AdvertisingSystem::CallHost("DisableShowBanner", "DisableShowBanner"); }
void AdEmpty::Btn_EnableShowBanner() { AdvertisingSystem::CallHost("EnableShowBanner", "EnableShowBanner"); }
void AdEmpty::Btn_CloseNativeAd() { AdvertisingSystem::CallHost("CloseNativeAd", "DestroyNativeAd"); }
void AdEmpty::SignoutOnlyAccount() { AdvertisingSystem::CallHost("", "SignOutOnlyAccount"); }

// --- Rewards and dialogs

void AdEmpty::ReceiveRewardFromAndroid(const std::string& rewardIndex) {
    AdEmpty& front = Front();
    // Only the exact text "Reward" runs the action. Any other answer, such as the failure text
    // from ADShowReward, leaves onReward as it is and just restores the time scale.
    if (rewardIndex == "Reward" && front.onReward) {
        // Cleared before it runs, so an action that asks for another reward keeps the new one.
        auto action = std::move(front.onReward);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        front.onReward = nullptr;
        try {
            action();
        } catch (...) {
            engine::Time::SetTimeScale(1.0f);  // a failing action must not leave the game frozen
            throw;
        }
    }
    // Comes after the action, so a time scale of 0 set by Btn_Yes still holds while the action
    // runs, and a scale the action sets itself is replaced by 1.
    engine::Time::SetTimeScale(1.0f);
}

void AdEmpty::ShowRewardPanel(const std::string& dialog, std::function<void()> action) {
    AdEmpty& front = Front();
    // Stored before anything is asked, because with AdTag false the answer arrives inside
    // ADShowReward and must find the action in place.
    front.onReward = std::move(action);
    if (dialog.empty() || !front.AdTag) {
        front.ADShowReward("Reward");
        return;
    }
    engine::SceneObject* shown = front.RewardDialog();
    if (!shown) {
        engine::Log::Warning("AdEmpty: no reward dialog 'CustomCanvas/Panel/RewardDialog' under '" +
                             front.Owner().Name() + "'; asking for the advertisement without it");
        front.ADShowReward("Reward");
        return;
    }
    // A dialog without its text object is still shown; only the wording is not replaced.
    if (engine::Text* text = front.DialogText()) text->text = dialog;
    shown->SetActive(true);
}

// Unlike the form with an action, this one sends the request in the same call and does not wait
// for Btn_Yes.
void AdEmpty::ShowRewardPanel(const std::string& dialog) {
    AdEmpty& front = Front();
    // The empty action replaces a pending one, so this request's answer cannot run an action left
    // by an earlier caller.
    front.onReward = [] {};
    if (engine::Text* text = front.DialogText()) text->text = dialog;
    if (engine::SceneObject* d = front.RewardDialog()) d->SetActive(true);
    front.ADShowReward("Reward");
}

void AdEmpty::Btn_Yes() {
    // Time stops before the request: the answer may come inside ADShowReward and set the scale to
    // 1, and stopping time afterwards would leave the game frozen.
    engine::Time::SetTimeScale(0.0f);
    if (engine::SceneObject* d = RewardDialog()) d->SetActive(false);
    ADShowReward("Reward");
}

// Asks for an interstitial instead of the reward, so the time scale is left alone and onReward
// does not run here.
void AdEmpty::Btn_No() {
    if (engine::SceneObject* d = RewardDialog()) d->SetActive(false);
    ADShowChaPing();
}

void AdEmpty::Btn_YesLoop() {
    engine::Time::SetTimeScale(0.0f);
    if (engine::SceneObject* d = LoopDialog()) d->SetActive(false);
    // The loop dialog carries no reward of its own, so an action still pending from
    // ShowRewardPanel is replaced before the request goes out.
    Front().onReward = [] {};
    ADShowReward("Reward");
}

void AdEmpty::Btn_NoLoop() {
    if (engine::SceneObject* d = LoopDialog()) d->SetActive(false);
    ADShowChaPing();
}

void AdEmpty::ShowLoopDialog() {
    // In the scene with build index 0 neither the native advertisement nor the dialog appears.
    if (engine::World::Current().ActiveScene().buildIndex == 0) return;
    ADShowNative(true);
    if (engine::SceneObject* d = LoopDialog()) d->SetActive(true);
}

namespace {
// The parameter is a Ref kept in the coroutine's own frame, and it is tested again after the wait
// because the panel may be gone by then. Real seconds keep the wait running while the time scale
// is 0.
engine::Task DelayShow(engine::Ref<engine::SceneObject> panel) {
    if (panel) panel->SetActive(true);
    co_await engine::WaitRealSeconds(2.0f);
    if (panel) panel->SetActive(false);
}
}  // namespace

void AdEmpty::Input(engine::SceneObject* LoadingPanle) { StartTask(DelayShow(LoadingPanle)); }

// --- Lookups

engine::SceneObject* AdEmpty::Dialog(engine::Ref<engine::SceneObject>& cache, const char* path, void (AdEmpty::*no)(),
                                     void (AdEmpty::*yes)()) {
    // A filled cache ends the call here, which also keeps the buttons from getting a second pair
    // of listeners.
    if (cache) return cache.Get();
    AdEmpty* front = Instance();
    if (!front) return nullptr;
    engine::Transform* found = front->GetTransform().Find(path);
    if (!found) return nullptr;
    cache = &found->Owner();
    // Wired once per filling of the cache; the actions go to whatever front is live then.
    auto wire = [&](const char* name, void (AdEmpty::*action)()) {
        engine::Transform* t = found->FindDirectChild(name);
        engine::Button* button = t ? t->Owner().GetComponent<engine::Button>() : nullptr;
        // A missing button is no error: the dialog is still returned, just without that action.
        if (!button) return;
        // Captures only the member pointer, by value, since a click comes long after Dialog has
        // returned and a reference to its locals would dangle.
        m_dialogListeners.push_back(button->AddListener([action] {
            if (AdEmpty* live = Instance()) (live->*action)();
        }));
    };
    wire("Button_No", no);
    wire("Button_Yes", yes);
    return cache.Get();
}

engine::SceneObject* AdEmpty::LoopDialog() {
    AdEmpty& front = Front();
    // The cache goes in by reference so that Dialog fills the front's own field. The No action
    // comes before the Yes action; swapping them would still compile.
    return front.Dialog(front.loopDialog, "CustomCanvas/Panel/LoopDialog", &AdEmpty::Btn_NoLoop, &AdEmpty::Btn_YesLoop);
}

engine::SceneObject* AdEmpty::RewardDialog() {
    AdEmpty& front = Front();
    return front.Dialog(front.rewardDialog, "CustomCanvas/Panel/RewardDialog", &AdEmpty::Btn_No, &AdEmpty::Btn_Yes);
}

// Gives nullptr at the first missing link: the dialog, its text child or the Text component.
engine::Text* AdEmpty::DialogText() {
    engine::SceneObject* dialog = RewardDialog();
    engine::Transform* t = dialog ? dialog->GetTransform().FindDirectChild("Text_Dialog") : nullptr;
    return t ? t->Owner().GetComponent<engine::Text>() : nullptr;
}

namespace {
// The first active scene object tagged `tag`, depth-first over the top-level objects.
engine::SceneObject* FindTagged(engine::Transform& t, std::string_view tag) {
    engine::SceneObject& object = t.Owner();
    // An inactive object, or one about to be destroyed, hides its whole subtree, as its children
    // are not visited.
    if (!object.ActiveSelf() || object.DestroyRequested()) return nullptr;
    if (object.tag == tag) return &object;
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (engine::SceneObject* found = FindTagged(t.Child(i), tag)) return found;
    return nullptr;
}
}  // namespace

// Tries the cached canvas, then a direct child by name, then the whole world by tag. The child is
// taken even when inactive, while the tag search accepts active objects only.
engine::SceneObject* AdEmpty::m_Canvas() {
    AdEmpty& front = Front();
    if (front.canvas) return front.canvas.Get();
    if (engine::Transform* t = front.GetTransform().FindDirectChild("CustomCanvas")) {
        front.canvas = &t->Owner();
        return front.canvas.Get();
    }
    engine::World& world = engine::World::Current();
    // Stops at the first root that yields a match. If none does, the cache stays empty and the
    // next call searches again.
    for (size_t i = 0; i < world.RootCount() && !front.canvas; ++i)
        front.canvas = FindTagged(world.Root(i).GetTransform(), "CustomCanvas");
    return front.canvas.Get();
}
