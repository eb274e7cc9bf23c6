// The statistics wrappers: once-only flags per preference store and the texts.

#include "EconomyTestUtil.h"
#include "engine/storage/Preferences.h"
#include "game/config/BuildingRows.h"
#include "game/core/App.h"
#include "game/core/GameMgr.h"
#include "game/station/ConstructInfo.h"

using namespace game;

namespace {

class Statistics : public core_test::EconomyFixture {
protected:
    // Count also takes just the event name, as the totals below do, so the text passed here need
    // not be a whole log line.
    static size_t Sent(const std::string& id, const std::string& text) {
        return engine::Log::Count("DoStatisticsEvent:" + id + "," + text);
    }
    void SetUp() override {
        EconomyFixture::SetUp();
        mgr = GameMgr::Instance();
    }
    GameMgr* mgr = nullptr;
};

TEST_F(Statistics, AOnceOnlyTextIsSentOncePerPreferenceStore) {
    mgr->DoUserBehaviourStatistics("启动游戏");
    mgr->DoUserBehaviourStatistics("启动游戏");
    mgr->DoUserBehaviourStatistics("点击开始");
    EXPECT_EQ(Sent("User_Behavior", "启动游戏"), 1u);
    EXPECT_EQ(Sent("User_Behavior", "点击开始"), 1u);
    // The text itself is the preference key. The default of 1 is what a missing key would give, so
    // reading 0 shows that the flag was really stored.
    EXPECT_EQ(engine::Preferences::GetInt("启动游戏", 1), 0);

    // A fresh preference store has not sent it yet.
    engine::Preferences::DeleteAll();
    mgr->DoUserBehaviourStatistics("启动游戏");
    EXPECT_EQ(Sent("User_Behavior", "启动游戏"), 2u);
}

TEST_F(Statistics, TheQuestionResultIsAlsoAOnceOnlyGuideEvent) {
    mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy31);
    mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy31);
    EXPECT_EQ(Sent("user_action", "弹出“问答奇遇事件”结算界面"), 2u);
    EXPECT_EQ(Sent("guide_action", "弹出“问答奇遇事件”结算界面"), 1u);
    // The second argument is put into the event's text between the quotation marks, here 火星.
    mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy2, "火星");
    EXPECT_EQ(Sent("user_action", "点击“火星”星球"), 1u);
    mgr->DoGalaxyStatistics(static_cast<GalaxyStatisticsEnum>(42));
    // The total is two user_action and one guide_action from Galaxy31 plus one user_action from
    // Galaxy2, so the value 42 adds no event.
    EXPECT_EQ(engine::Log::Count("DoStatisticsEvent:"), 4u);
}

TEST_F(Statistics, BuildingTexts) {
    struct Case {
        BuildType type;
        int32_t id, level;
        StatisticsEnum kind;
        const char* text;  // null: nothing is sent
    };
    // The stored level counts from 0 and the text from 1: level 2 reads Lv3. For the numbered
    // buildings the id picks the ordinal, so energy id 13 is the third cannon, while id 14 has no
    // text and sends nothing.
    const Case cases[] = {
        {BuildType::BuildEnergy, 13, 0, StatisticsEnum::BuildGridShow, "弹出“第三个能量炮,Lv1”建造UI界面"},
        {BuildType::BuildShip, 0, 2, StatisticsEnum::BuildClick, "点击“Lv3飞船”"},
        {BuildType::BuildFloor, 22, 0, StatisticsEnum::LevelUpIng, "“第一个食物存储舱基座”升级中"},
        {BuildType::BuildCrop, 5, 3, StatisticsEnum::LevelUpComplete, "点击完成“第二块养殖区,Lv4”升级"},
        {BuildType::BuildProcess, 0, 0, StatisticsEnum::BuildClick, nullptr},
        {BuildType::BuildEnergy, 14, 0, StatisticsEnum::BuildClick, nullptr},
    };
    for (const auto& c : cases) {
        // Each case counts from an empty log. Without this, the null cases would see the events of
        // the cases before them and fail.
        engine::Log::ClearLines();
        BuildingConfigData row;
        row.type = static_cast<int32_t>(c.type);
        row.id = c.id;
        row.chinaName = "飞船";
        ConstructInfo info;
        info.level = c.level;
        mgr->DoBuildStatistics(row, info, c.kind);
        if (c.text) EXPECT_EQ(Sent("user_action", c.text), 1u) << c.text;
        else EXPECT_EQ(engine::Log::Count("DoStatisticsEvent:"), 0u) << "type " << row.type << " id " << c.id;
    }
}

TEST_F(Statistics, GameReportsGoToTheHostOnlyInProductAndPellora) {
    // The three channels report into the same log, so the single host line counted below means
    // that two of them sent nothing there.
    for (ChannelEnum channel : {ChannelEnum::Pellora, ChannelEnum::Dunmeri, ChannelEnum::Halvex}) {
        App::Instance()->channelEnum = channel;
        mgr->DoGameStatisticsEvent("FirstPay_shop", "UserLevel", "3");
    }
    EXPECT_EQ(engine::Log::Count("DoPelloraGameStatisticsEvent:"), 1u);
    EXPECT_TRUE(engine::Log::Contains(
        R"(DoPelloraGameStatisticsEvent:{"event_name":"FirstPay_shop","event_properties":{"UserLevel":"3"}})"));
}

}  // namespace
