/*
 * Checks the static loading calls of ResourceSystem on files each test writes: what they return,
 * which errors they log and when their callbacks run. A path with nothing behind it gives null
 * silently, while a refused path or a broken file gives nothing and logs two errors, the call
 * first and then the reason. Asynchronous results and the clearing of unused assets are checked
 * only after frames have run.
 */
#include "basic/resources/resource_system.h"

#include "basic/core/game_manager.h"
#include "engine/assets/text_asset.h"
#include "resources_fixture.h"

namespace resources_test {
namespace {

using engine::LogLevel;
using engine::TextAsset;
using QORVA::Basic::ResourceSystem;

TEST_F(ResourcesTest, LoadsLogTheCallAndTheStoreErrorThenGiveNothing) {
    WriteResource("Lines/a.txt", "a");
    // A lone opening brace is incomplete JSON, so parsing this file must fail.
    WriteResource("Broken/x.json", "{");
    EXPECT_EQ(ResourceSystem::LoadAsset<TextAsset>("Lines/a")->Text(), "a");
    EXPECT_EQ(ResourceSystem::LoadAsset<TextAsset>("Lines/none"), nullptr);
    EXPECT_TRUE(logs.empty()) << "nothing at a path is not an error";

    EXPECT_EQ(ResourceSystem::LoadAsset<TextAsset>("../secret"), nullptr);
    auto errors = Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "LoadAsset() is error! assetPath = ../secret");
    EXPECT_EQ(errors[1], "resource path '../secret' is refused: '..' would leave the resource root");

    // The first two errors have to go, or the next count would be four instead of two.
    logs.clear();
    // One unreadable file makes the whole folder load give nothing, which differs from the empty
    // list expected further down.
    EXPECT_FALSE(ResourceSystem::LoadAllAssets<engine::Template>("Broken", false).has_value());
    errors = Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "LoadAllAssets() is error! assetPath = Broken");
    EXPECT_NE(errors[1].find("x.json: [json.exception.parse_error"), std::string::npos) << errors[1];

    auto none = ResourceSystem::LoadAllAssets<engine::Template>("Lines", false);
    ASSERT_TRUE(none.has_value()) << "a folder without templates gives an empty list, not nothing";
    EXPECT_TRUE(none->empty());
}

TEST_F(ResourcesTest, ComponentClassesMeanTheTemplatesThatCarryThem) {
    // L2 is written before L1, yet L1 is expected first, so the result does not follow the order
    // of writing.
    WriteResource("Levels/L2.json",
                  R"({"name": "L2", "components": [{"class": "test.Tagged", "fields": {"note": "two"}}]})");
    WriteResource("Levels/L1.json",
                  R"({"name": "L1", "components": [{"class": "test.Tagged", "fields": {"note": "one"}}]})");
    WriteResource("Levels/Deco.json", R"({"name": "Deco", "components": [{"class": "test.Other"}]})");
    auto levels = ResourceSystem::LoadAllAssets<Tagged>("Levels", false);
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ((*levels)[0]->Prototype<Tagged>()->note, "one");
    EXPECT_EQ((*levels)[1]->Name(), "L2");
    // The same path answers differently by class: Deco carries Other but not Tagged, so asking for
    // Tagged finds nothing.
    EXPECT_EQ(ResourceSystem::LoadAsset<Tagged>("Levels/Deco"), nullptr);
    EXPECT_NE(ResourceSystem::LoadAsset<Other>("Levels/Deco"), nullptr);
}

TEST_F(ResourcesTest, AsynchronousLoadsCallBackOnALaterFrame) {
    WriteResource("Lines/a.txt", "a");
    std::vector<std::string> got;
    // An empty result is recorded as "null", which keeps a callback for an absent asset apart from
    // no callback at all.
    auto record = [&](std::shared_ptr<TextAsset> t) { got.push_back(t ? t->Text() : "null"); };
    ResourceSystem::LoadAssetAsync<TextAsset>("Lines/a", record);
    ResourceSystem::LoadAssetAsync<TextAsset>("Lines/none", record);
    ResourceSystem::LoadAssetAsync<TextAsset>("/abs", record);
    // A load without a callback is accepted and adds nothing to the record.
    ResourceSystem::LoadAssetAsync<TextAsset>("Lines/a", nullptr);
    EXPECT_TRUE(got.empty());
    // The refusal is logged during the call itself, before any frame has run.
    EXPECT_EQ(Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "LoadAssetAsync() is error! assetPath=/abs",
                  "resource path '/abs' is refused: only relative paths with '/' between folders name assets"}));
    RunFrames();
    RunFrames();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "null"})) << "the refused load never calls back";
}

TEST_F(ResourcesTest, ClearingFreesWhatNothingHolds) {
    WriteResource("Lines/a.txt", "a");
    WriteResource("Lines/b.txt", "b");
    auto kept = ResourceSystem::LoadAsset<TextAsset>("Lines/a");
    // Only a weak pointer is kept, so once this statement ends the test no longer holds the asset
    // and its lifetime shows whether the store does.
    std::weak_ptr<TextAsset> dropped = ResourceSystem::LoadAsset<TextAsset>("Lines/b");
    ASSERT_FALSE(dropped.expired()) << "the store holds it until cleared";
    ResourceSystem::ClearAllUnsedDataAsync();
    RunFrames();
    EXPECT_TRUE(dropped.expired());
    // Getting the same pointer back shows that an asset still held elsewhere stays known to the
    // store after clearing, not loaded a second time.
    EXPECT_EQ(ResourceSystem::LoadAsset<TextAsset>("Lines/a"), kept);
}

}  // namespace
}  // namespace resources_test
