// The rewarded mistake refill in the running game, with advertisements served locally and by the
// scripted host.
#include <gtest/gtest.h>

#include "game/screens/reward.h"
#include "tests/game/ads/game_fixture.h"

using ads_test::CallTexts;
using ads_test::Texts;

namespace {

struct Mode {
    const char* name;
    bool served;  // by the scripted host; otherwise granted at once
};
const Mode kModes[] = {{"not served", false}, {"served by the host", true}};
// GoogleTest finds this through argument-dependent lookup, so a failure names the mode instead of
// dumping the bytes of Mode.
void PrintTo(const Mode& mode, std::ostream* os) { *os << mode.name; }

// Runs each TEST_P body once per entry of kModes. The scripted host is installed in both modes, so
// the call list can be checked in either.
class RewardTest : public ads_test::GameTest, public ::testing::WithParamInterface<Mode> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host = &InstallScripted("VIVO");
        // The answer is prepared before the game starts, so the single frame that WatchAd runs
        // after Yes is enough to bring the reward.
        host->AnswerCall("ADShowReward", {.object = "", .method = "ReceiveRewardFromAndroid", .text = "Reward"});
        StartGame(GetParam().served);
    }
    bool Served() const { return GetParam().served; }

    engine::ScriptedHost* host = nullptr;
};

// The authored limit is 3. Two mistakes give 2/3, and the ad adds 3 to the limit but leaves the
// count, giving 2/6. Three more give 5/6 with the level still running, and the sixth reaches the
// limit and fails it.
TEST_P(RewardTest, AWatchedAdRaisesTheLimitByThreeAndTheLevelFailsOnlyAtTheNewLimit) {
    PlayLevel1();
    MakeMistakes(2);
    EXPECT_EQ(HudMistakeText(), "2/3");
    WatchAd(Served());
    EXPECT_EQ(CurLevel().LevelData.SuccessCondition.MistakeLimit, 6);
    EXPECT_EQ(HudMistakeText(), "2/6");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    MakeMistakes(3);
    EXPECT_EQ(HudMistakeText(), "5/6");
    EXPECT_EQ(CurLevel().GetLevelState(), LevelState::ACTING);
    MakeMistakes(1);
    EXPECT_EQ(CurLevel().GetLevelState(), LevelState::FAILURE);
}

// Refills add to the current limit: 3 + 3 + 3 = 9. A restart clears the mistake count as well as
// the refills, so the text returns to 0/3.
TEST_P(RewardTest, TwoAdsAddSixAndARestartGivesTheAuthoredLimitBack) {
    PlayLevel1();
    MakeMistakes(1);
    WatchAd(Served());
    WatchAd(Served());
    EXPECT_EQ(CurLevel().LevelData.SuccessCondition.MistakeLimit, 9);
    EXPECT_EQ(HudMistakeText(), "1/9");

    Levels().RestartGame();
    RunFrames();
    EXPECT_EQ(CurLevel().LevelData.SuccessCondition.MistakeLimit, 3);
    EXPECT_EQ(HudMistakeText(), "0/3");
    Levels().ShowTaskPanel(false);
    MakeMistakes(3);
    EXPECT_EQ(CurLevel().GetLevelState(), LevelState::FAILURE) << "the old refill does not carry over";
}

TEST_P(RewardTest, WithoutARunningLevelNothingIsAskedForAndNothingChanges) {
    auto& reward = *world.Find("Button-WatchAd")->GetComponent<Reward>();
    reward.RewardMistake();  // on the start screen: no level yet
    RunFrames();
    // The list is read from the host's first call, so starting the game must not have called it
    // either.
    EXPECT_EQ(CallTexts(*host), Texts{});
    EXPECT_FALSE(Dialog("RewardDialog")->ActiveSelf());
    EXPECT_FALSE(AdEmpty::Instance()->onReward);
}

// The suffixes are spelled out here because GoogleTest allows no spaces in test names, and Mode's
// names contain them.
INSTANTIATE_TEST_SUITE_P(Modes, RewardTest, ::testing::ValuesIn(kModes),
                         [](const auto& param) { return std::string(param.param.served ? "Served" : "NotServed"); });

// Starts at 2/3 in level 1. Unlike RewardTest it prepares no answer to ADShowReward, so a test
// decides itself when one arrives and what it says.
class ServedRewardTest : public ads_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host = &InstallScripted("VIVO");
        StartGame(true);
        PlayLevel1();
        MakeMistakes(2);
    }
    engine::ScriptedHost* host = nullptr;
};

TEST_F(ServedRewardTest, ADeclinedOrFailedAdLeavesLimitAndTextAlone) {
    ASSERT_TRUE(world.Find("Button-WatchAd")->GetComponent<engine::Button>()->Click());
    Press("RewardDialog", "Button_No");
    host->Send("ReceiveRewardFromAndroid", "fail: closed early");
    RunFrames();
    EXPECT_EQ(CurLevel().LevelData.SuccessCondition.MistakeLimit, 3);
    EXPECT_EQ(HudMistakeText(), "2/3");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(ServedRewardTest, ARewardArrivingAfterTheLevelWasLeftChangesNothing) {
    ASSERT_TRUE(world.Find("Button-WatchAd")->GetComponent<engine::Button>()->Click());
    Press("RewardDialog", "Button_Yes");
    Levels().BackToStart();
    // This frame must run before the reward is sent; otherwise the reward could still find the
    // level.
    RunFrames();  // the level's object is gone
    host->Send("ReceiveRewardFromAndroid", "Reward");
    RunFrames();
    // Yes stopped time, and it must run again even though the level that asked is gone.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    PlayLevel1();
    EXPECT_EQ(CurLevel().LevelData.SuccessCondition.MistakeLimit, 3);
    EXPECT_EQ(HudMistakeText(), "0/3");
}

TEST_F(ServedRewardTest, WithoutAnAdvertisingFrontTheRequestIsRefusedWithAWarning) {
    world.Destroy(AdEmpty::Instance()->Owner());
    RunFrames();
    ASSERT_EQ(AdEmpty::Instance(), nullptr);
    // Emptied so that the request's own warning is the only entry counted below.
    logs.clear();
    ASSERT_TRUE(world.Find("Button-WatchAd")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(CurLevel().LevelData.SuccessCondition.MistakeLimit, 3);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].level, engine::LogLevel::Warning);
    EXPECT_NE(logs[0].text.find("Button-WatchAd"), std::string::npos) << logs[0].text;
    EXPECT_NE(logs[0].text.find("AdEmpty"), std::string::npos) << logs[0].text;
}

}  // namespace
