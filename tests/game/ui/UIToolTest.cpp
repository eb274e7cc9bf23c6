#include "UiFixture.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/tween/Tween.h"
#include "game/ui/UITool.h"

using game::UITool;
using ui_test::UiFixture;

TEST(UIToolFormat, Amounts) {
    const std::vector<std::pair<int32_t, std::string>> short_forms = {
        {999, "999"},        {1000, "1K"},          {1050, "1K"},      {1234, "1.2K"},     {12345, "12.3K"},
        {999999, "999.9K"},  {1000000, "1M"},       {1250000, "1.2M"}, {12345678, "12.3M"}, {-5000, "-5000"}};
    for (const auto& [num, text] : short_forms) EXPECT_EQ(UITool::ConvertNumToStr(num), text) << num;

    const std::vector<std::pair<float, std::string>> two_decimals = {
        {999.9f, "999"},    {1005, "1K"},     {1050, "1.05K"},    {1234, "1.23K"},     {1500, "1.50K"},
        {12000, "12K"},     {12050, "12.0K"}, {12345, "12.3K"},   {123456, "123K"},    {1234567, "1.23M"},
        {12345678, "12.3M"}};
    for (const auto& [value, text] : two_decimals) EXPECT_EQ(UITool::DisPoseString(value), text) << value;
}

TEST(UIToolFormat, Durations) {
    EXPECT_EQ(UITool::ConvertSeconds(3725, true), "01:02:05");
    EXPECT_EQ(UITool::ConvertSeconds(3725, false), "62:05");  // minutes are not wrapped without hours
    EXPECT_EQ(UITool::ConvertSeconds(59, false), "00:59");
    EXPECT_EQ(UITool::ConvertSeconds(-5, true), "00:00:00");

    const std::vector<std::pair<int32_t, std::string>> chinese = {
        {3725, "1时2分5秒"}, {3600, "1时0分0秒"}, {125, "2分5秒"}, {5, "5秒"}, {0, "0秒"}};
    for (const auto& [seconds, text] : chinese) EXPECT_EQ(UITool::ConvertSecondsChinese(seconds), text) << seconds;
}

TEST(UIToolFormat, ChineseNumerals) {
    const std::vector<std::pair<int32_t, std::string>> numerals = {
        {0, "零"}, {7, "七"}, {10, "一零"}, {23, "二三"}, {99, "九九"}, {100, ""}, {-1, ""}};
    for (const auto& [num, text] : numerals) EXPECT_EQ(UITool::ConvertNumToChinese(num), text) << num;
    EXPECT_EQ(UITool::ConvertLittleNumToChinese(10), "");
}

TEST(UIToolPosition, NoCameraGivesBelowTheRect) {
    EXPECT_EQ(UITool::WorldPosToUIPos({1, 2, 3}, nullptr, nullptr, nullptr), glm::vec2(0, -1));
}

namespace {

class PanelTest : public UiFixture {
protected:
    engine::Transform* panel = nullptr;
    engine::Transform *frame = nullptr, *frameTemp = nullptr, *content = nullptr, *button = nullptr;

    engine::Transform* Child(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(panel, false);
        return go->transform();
    }
    // A framed panel: frame, frame_temp, Content (with `bodyParts` children) and a button.
    void MakePanel(int bodyParts) {
        panel = engine::GameObject::Create("Panel")->transform();
        // A graphic makes the object a UI rectangle: its transform is taken after.
        Child("frame")->gameObject()->AddComponent<engine::Image>();
        frame = panel->Find("frame");
        frameTemp = Child("frame_temp");
        frameTemp->SetLocalScale({0.8f, 1, 1});
        content = Child("Content");
        for (int i = 0; i < bodyParts; ++i) {
            engine::GameObject* part = engine::GameObject::Create("Part");
            part->AddComponent<engine::Text>();
            part->transform()->SetParent(content, false);
        }
        button = Child("CloseBt");
        button->gameObject()->AddComponent<engine::Button>();
    }
};

}  // namespace

TEST_F(PanelTest, OpenShowsFrameButtonsAndBody) {
    MakePanel(1);
    UITool::DoOpenDlgAni(panel);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_FALSE(content->gameObject()->activeSelf());
    Run(1.0);
    EXPECT_TRUE(frame->gameObject()->activeSelf());
    EXPECT_FALSE(frameTemp->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(frameTemp->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(frame->localScale().y, 1.0f);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);
    EXPECT_TRUE(content->gameObject()->activeSelf());
    ASSERT_GT(content->childCount(), 0);
    auto* text = content->GetChild(0)->GetComponent<engine::Text>();
    ASSERT_TRUE(text);
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
}

TEST_F(PanelTest, OpenWithAnEmptyBodyShowsNoBody) {
    MakePanel(0);
    UITool::DoOpenDlgAni(panel);
    Run(1.0);
    EXPECT_TRUE(frame->gameObject()->activeSelf());
    EXPECT_FALSE(content->gameObject()->activeSelf());
}

TEST_F(PanelTest, CloseCollapsesTheFrameAndGivesTheButtonsBack) {
    MakePanel(1);
    bool done = false;
    UITool::DoCloseDlgAni(panel, [&] { done = true; });
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_FALSE(content->gameObject()->activeSelf());
    Run(0.3);
    EXPECT_FALSE(done);
    Run(0.3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(frame->localScale().y, 0.0f);
    EXPECT_FLOAT_EQ(frameTemp->localScale().x, 0.8f);
}
