// The statistics wrappers of the game manager: the fixed texts, built into
// events for the host bridge.

#include <array>

#include "engine/storage/Preferences.h"
#include "game/config/BuildingRows.h"
#include "game/core/App.h"
#include "game/core/GameMgr.h"
#include "game/operations/SDKControl.h"
#include "game/station/ConstructInfo.h"

namespace game {

namespace {

// Event id shared by the galaxy, production, battle and build reports below, which tell actions
// apart by their text alone.
constexpr const char* kUserAction = "user_action";

// A text, or two literals around the name.
struct NamedText {
    const char* before;
    const char* after = nullptr;

    // The name counts only when there is a second literal. Galaxy entry 1 with the name X gives
    // 点击“X”星球, while entry 0 gives 点击星图按钮 whatever name is passed.
    std::string With(const std::string& name) const {
        return after ? std::string(before) + name + after : std::string(before);
    }
};

// Indexed by the numeric value of GalaxyStatisticsEnum, so the order here must follow the enum: an
// entry inserted in the middle shifts the text of each later value. The stated size must match the
// number of rows too, since a missing row would leave a null first literal for With to read.
constexpr std::array<NamedText, 42> kGalaxyTexts = {{
    {"点击星图按钮"},
    {"点击“", "”星球"},
    {"弹出“", "”星球介绍界面"},
    {"点击关闭按钮关闭“", "”星球介绍界面"},
    {"点击去探索"},
    {"弹出“", "”星球探索食物不足弹窗"},
    {"点击食物不足弹窗关闭按钮"},
    {"点击食物不足弹窗确定按钮"},
    {"弹出提示飞船等级不足UI"},
    {"点击确定关闭UI界面"},
    {"点击关闭按钮关闭UI界面"},
    {"点击主城按钮"},
    {"触发“战斗奇遇事件”"},
    {"弹出“战斗奇遇事件”界面"},
    {"倒计时结束未操作"},
    {"点击“战斗奇遇事件”界面撤离"},
    {"点击“战斗奇遇事件”界面战斗"},
    {"弹出战斗页面"},
    {"点击战斗页面立即撤离"},
    {"战斗失败"},
    {"弹出战斗失败界面"},
    {"点击好的关闭战斗失败界面"},
    {"弹出战斗胜利界面"},
    {"点击好的关闭战斗胜利界面"},
    {"触发“问答奇遇事件”"},
    {"弹出“问答奇遇事件”界面"},
    {"弹出错过界面"},
    {"点击上前询问"},
    {"弹出问答奇遇题目界面"},
    {"点击完成问答答案选择"},
    {"弹出“问答奇遇事件”结算界面"},
    {"点击好的关闭“问答奇遇事件”结算界面"},
    {"点击置之不理"},
    {"飞船返航"},
    {"点击主城按钮返回空间站"},
    {"战斗胜利"},
    {"点击“", "”"},
    {"进入“", "”"},
    {"弹出未解锁界面"},
    {"点击去解锁"},
    {"点击关闭按钮关闭未解锁界面"},
    {"点击星系选择界面关闭按钮返回阿尔法星系"},
}};

// Indexed by AutoProductionStatisticsEnum in the same way. Entries 0 and 7 take the name, the rest
// ignore it.
constexpr std::array<NamedText, 11> kAutoProductionTexts = {{
    {"点击收取“", "”"},
    {"获取食物"},
    {"获取晶石"},
    {"提示存储已满"},
    {"点击存储已满图标"},
    {"弹出存储上限详情界面"},
    {"点击关闭按钮关闭存储上限详情界面"},
    {"点击“", "”"},
    {"弹出立即完成界面"},
    {"点击继续等待"},
    {"点击立即完成"},
}};

// Indexed by BattleStatisticsEnum. No battle text has a place for a name, so plain literals are
// enough.
constexpr std::array<const char*, 15> kBattleTexts = {
    "海盗来袭",
    "弹出“海盗来袭”防御胜利界面",
    "点击防御胜利界面领取奖励",
    "弹出“海盗来袭”防御失败界面",
    "点击防御失败界面确定",
    "点击“受损建筑”",
    "弹出“受损建筑”维修UI界面",
    "点击“受损建筑”维修UI界面维修",
    "点击“受损建筑”维修UI界面取消维修",
    "点击“受损建筑”维修UI界面关闭按钮",
    "维修“受损建筑”",
    "点击确定完成“受损建筑”维修”",
    "弹出“受损建筑”介绍界面”",
    "点击知道了关闭“受损建筑”介绍界面”",
    "点击“受损建筑”介绍界面关闭按钮”",
};

struct Wrap {
    const char* prefix;
    const char* suffix;
};

// Indexed by StatisticsEnum. Each pair goes around a finished building label, so both halves are
// needed, unlike the optional second literal of NamedText.
constexpr std::array<Wrap, 17> kBuildWraps = {{
    {"点击“", "”"},
    {"弹出“", "”建造UI界面"},
    {"点击关闭“", "”建造UI界面"},
    {"点击“", "”查看详情"},
    {"点击“", "”UI升级"},
    {"点击“", "”UI取消建造"},
    {"点击“", "”UI立即完成"},
    {"点击“", "”详情界面升级按钮"},
    {"点击“", "”详情界面取消建造"},
    {"点击“", "”详情界面立即完成"},
    {"点击关闭“", "”详情界面"},
    {"点击“", "”升级界面关闭按钮"},
    {"弹出“", "”升级界面"},
    {"点击知道了关闭“", "”升级界面"},
    {"弹出“", "”升级晶石不足弹窗"},
    {"“", "”升级中"},
    {"点击完成“", "”升级"},
}};

// Looks an enum value up in its table and gives null when the value has no entry, which the
// callers take as nothing to report. With 11 entries, 10 gives the last one, while 11 and -1 give
// null.
template <class E, size_t N, class T>
const T* Entry(const std::array<T, N>& table, E value) {
    // Widened to a signed type so that a negative value fails the range check instead of turning
    // into a huge index.
    auto i = static_cast<int64_t>(value);
    return i >= 0 && i < static_cast<int64_t>(N) ? &table[static_cast<size_t>(i)] : nullptr;
}

// "{0}" replaced by the value.
std::string Format(std::string pattern, const std::string& value) {
    // Each search starts again at the front, so the value must not contain "{0}" itself or the
    // loop would not end. The caller passes a decimal number. A pattern without the mark comes
    // back unchanged.
    for (size_t at; (at = pattern.find("{0}")) != std::string::npos;) pattern.replace(at, 3, value);
    return pattern;
}

// The label of a building, or none for a building that is not reported.
// Both the ship and the technology building use the default label.
enum class LabelKind { Default, Label, Unreported };

// Type and id together are the key, as the same id stands for different things under different
// types: 11 is a cannon under BuildEnergy and a cannon base under BuildFloor.
struct BuildLabelRow {
    BuildType type;
    int32_t id;
    const char* label;  // null: the default label
};

// A building without a row here is not reported at all, so a new one needs a row. The BuildFloor
// ids are one below the building that the base carries: floor 11 is the base of the second cannon,
// which is BuildEnergy 12. The base texts have no "{0}" and so show no level.
constexpr BuildLabelRow kBuildLabels[] = {
    {BuildType::BuildShip, 0, nullptr},
    {BuildType::BuildEnergy, 0, nullptr},
    {BuildType::BuildEnergy, 11, "第一个能量炮,Lv{0}"},
    {BuildType::BuildEnergy, 12, "第二个能量炮,Lv{0}"},
    {BuildType::BuildEnergy, 13, "第三个能量炮,Lv{0}"},
    {BuildType::BuildEnergy, 17, "第一个炼晶器,Lv{0}"},
    {BuildType::BuildEnergy, 18, "第二个炼晶器,Lv{0}"},
    {BuildType::BuildEnergy, 19, "第三个炼晶器,Lv{0}"},
    {BuildType::BuildEnergy, 20, "第一个休息舱,Lv{0}"},
    {BuildType::BuildEnergy, 21, "第二个休息舱,Lv{0}"},
    {BuildType::BuildEnergy, 23, "第一个食物存储舱,Lv{0}"},
    {BuildType::BuildEnergy, 24, "第二个食物存储舱,Lv{0}"},
    {BuildType::BuildEnergy, 25, "第三个食物存储舱,Lv{0}"},
    {BuildType::BuildCrop, 0, "第一块种植区,Lv{0}"},
    {BuildType::BuildCrop, 1, "第二块种植区,Lv{0}"},
    {BuildType::BuildCrop, 4, "第一块养殖区,Lv{0}"},
    {BuildType::BuildCrop, 5, "第二块养殖区,Lv{0}"},
    {BuildType::BuildFloor, 11, "第二个能量炮基座"},
    {BuildType::BuildFloor, 12, "第三个能量炮基座"},
    {BuildType::BuildFloor, 17, "第二个炼晶器基座"},
    {BuildType::BuildFloor, 18, "第三个炼晶器基座"},
    {BuildType::BuildFloor, 20, "第二个休息舱基座"},
    {BuildType::BuildFloor, 22, "第一个食物存储舱基座"},
    {BuildType::BuildFloor, 23, "第二个食物存储舱基座"},
    {BuildType::BuildFloor, 24, "第三个食物存储舱基座"},
};

// Writes the label only when it returns Label; for the other two results the caller's string stays
// as it was.
LabelKind BuildLabel(const BuildingConfigData& data, std::string& label) {
    for (const auto& row : kBuildLabels) {
        // The config row stores its type as a plain number, hence the cast. Both fields must
        // match.
        if (static_cast<int32_t>(row.type) != data.type || row.id != data.id) continue;
        if (!row.label) return LabelKind::Default;
        label = row.label;
        return LabelKind::Label;
    }
    return LabelKind::Unreported;
}

}  // namespace

// A value outside the table is dropped silently.
void GameMgr::DoGalaxyStatistics(GalaxyStatisticsEnum statisticsEnum, const std::string& name) {
    const NamedText* text = Entry(kGalaxyTexts, statisticsEnum);
    if (!text) return;
    const std::string value = text->With(name);
    SDKControl::Instance()->DoStatisticsEvent(kUserAction, value);
    // This one step is also a guide step. The user action goes out on each call, the guide event
    // only the first time, because DoGuideStatistics passes through SendOnce.
    if (statisticsEnum == GalaxyStatisticsEnum::Galaxy31) DoGuideStatistics(value);
}

void GameMgr::DoAutoProductionStatistics(AutoProductionStatisticsEnum statisticsEnum, const std::string& name) {
    const NamedText* text = Entry(kAutoProductionTexts, statisticsEnum);
    if (text) SDKControl::Instance()->DoStatisticsEvent(kUserAction, text->With(name));
}

// The name is accepted to match the sibling methods but has no effect on the text.
void GameMgr::DoBattleStatistics(BattleStatisticsEnum statisticsEnum, const std::string& /*name*/) {
    const char* const* text = Entry(kBattleTexts, statisticsEnum);
    if (text) SDKControl::Instance()->DoStatisticsEvent(kUserAction, *text);
}

// Chooses the label and leaves the text of the action to SwitchBuildStatistics. Leaving out the
// last argument is what asks for the default label.
void GameMgr::DoBuildStatistics(const BuildingConfigData& data, const ConstructInfo& info,
                                StatisticsEnum statisticsEnum) {
    std::string label;
    switch (BuildLabel(data, label)) {
        case LabelKind::Default: SwitchBuildStatistics(data, info, statisticsEnum); break;
        case LabelKind::Label: SwitchBuildStatistics(data, info, statisticsEnum, label); break;
        case LabelKind::Unreported: break;
    }
}

void GameMgr::SwitchBuildStatistics(const BuildingConfigData& data, const ConstructInfo& info,
                                    StatisticsEnum statisticsEnum, const std::optional<std::string>& configName) {
    const Wrap* wrap = Entry(kBuildWraps, statisticsEnum);
    if (!wrap) return;
    // The reported level is one above the stored one, so a stored 0 is shown as Lv1. Widening
    // before the addition keeps it from overflowing 32 bits.
    const std::string level = std::to_string(static_cast<int64_t>(info.level) + 1);
    // With a stored level of 2, BuildEnergy 11 becomes 第一个能量炮,Lv3, and a building with the default
    // label becomes Lv3 followed by its chinaName. Wrap 0 then turns the first into
    // 点击“第一个能量炮,Lv3”.
    const std::string label = configName ? Format(*configName, level) : Format("Lv{0}", level) + data.chinaName;
    SDKControl::Instance()->DoStatisticsEvent(kUserAction, wrap->prefix + label + wrap->suffix);
}

// The text alone is the preference key and the event id is not part of it. The guide, behaviour
// and authentication reports therefore share one set of keys, and a text sent through one of them
// is not sent again through another.
void GameMgr::SendOnce(const char* eventId, const std::string& value) {
    // One preference per text: 1 until sent, then 0.
    if (engine::Preferences::GetInt(value, 1) != 1) return;
    // Marked before the event is handed over, so a text counts as sent whatever becomes of the
    // event.
    engine::Preferences::SetInt(value, 0);
    SDKControl::Instance()->DoStatisticsEvent(eventId, value);
}

void GameMgr::DoGuideStatistics(const std::string& value) { SendOnce("guide_action", value); }
void GameMgr::DoUserBehaviourStatistics(const std::string& value) { SendOnce("User_Behavior", value); }
void GameMgr::DoAuthenticationStatistics(const std::string& value) { SendOnce("Real_Authentication", value); }

// Other channels return before anything is sent. A missing value goes out as an empty map, so the
// bridge gets a map in either case.
void GameMgr::DoGameStatisticsEvent(const std::string& eventId, const std::optional<TextMap>& value) {
    const ChannelEnum channel = App::Instance()->channelEnum;
    if (channel != ChannelEnum::Product && channel != ChannelEnum::Pellora) return;
    SDKControl::Instance()->DoPelloraGameStatisticsEvent(eventId, value.value_or(TextMap{}));
}

// Wraps the two strings as a single entry, str1 the key and str2 the value, and goes through the
// overload above so that the channel check applies here too.
void GameMgr::DoGameStatisticsEvent(const std::string& eventId, const std::string& str1, const std::string& str2) {
    DoGameStatisticsEvent(eventId, TextMap{{str1, str2}});
}

}  // namespace game
