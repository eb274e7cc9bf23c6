/*
 * Runs the daily sign-in window on the record in UIData, where signIdx is the number of days
 * claimed and isSignToday blocks a second claim. InitProperty builds gridList in day order and
 * gives each cell its config row; OnShow redraws the cells. A click on the sign button first
 * reports and stops two timers, then hides the window, and the claim itself is made in the
 * callback of that hide. Showing, claiming and closing are also reported to the statistics.
 */
#include "game/operations/SignDlg.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/operations/OfferUtil.h"
#include "game/operations/RecodeTimeManager.h"
#include "game/operations/SDKControl.h"
#include "game/ui/CommonRewardDlg.h"
#include "game/ui/Extend.h"
#include "game/ui/UIData.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(SignDlg);

namespace {

void UserAction(const std::string& text) { SDKControl::Instance()->DoStatisticsEvent("user_action", text); }

// The first time only: the preference flag goes to 0 and both reports go out.
void FirstTime(const char* flag, const std::string& text) {
    // A missing flag reads as 1, so a new installation gets through once.
    if (engine::Preferences::GetInt(flag, 1) != 1) return;
    engine::Preferences::SetInt(flag, 0);
    UserAction(text);
    GameMgr::Instance()->DoGuideStatistics(text);
}

void ShowReward(const std::shared_ptr<SignConfigData>& data) {
    if (data) UIManager::Instance()->ShowLayer<CommonRewardDlg>(data->goods);
}

}  // namespace

void SignGrid::Init(std::shared_ptr<SignConfigData> row) { data = std::move(row); }

// The cell finds its day from its position among its siblings, so the children of "Grids" must
// stay in day order. With signIdx 2, cells 0 and 1 read as claimed, cell 2 is outlined and open,
// and cell 3 keeps its day title.
void SignGrid::UpdateGrid() {
    static const char* const kTitles[] = {"第一天", "第二天", "第三天", "第四天", "第五天", "第六天"};
    engine::Transform* root = transform();
    const int32_t idx = root->GetSiblingIndex();
    const int32_t signIdx = UIData::Instance()->signIdx;
    OfferShow(root->Find("OutlineImg"), false);
    if (idx >= 0 && idx < 6) OfferSetText(root, "TitleText", kTitles[idx]);
    if (idx < signIdx) {
        OfferShow(root->Find("Bg"), false);
        OfferSetText(root, "TitleText", "已领取");
    } else if (idx == signIdx) {
        OfferShow(root->Find("Bg/GreenBg"), true);
        OfferSetText(root, "TitleText", "领取");
        OfferShow(root->Find("OutlineImg"), true);
    }
}

// Relies on signIdx having been raised already, so that UpdateGrid draws this cell as claimed.
void SignGrid::Sign() {
    ShowReward(data);
    UpdateGrid();
}

void SignSeventhGrid::Sign() { ShowReward(data); }

void SignDlg::InitProperty() {
    BaseLayer::InitProperty();
    auto table = ConfigManager::Instance().GetDatabase<SignConfigDatabase>();
    if (table) table->Load();
    // Emptied first, so a repeated call does not list the cells twice.
    gridList.clear();
    if (engine::Transform* grids = OfferChild(transform(), "Grids"))
        for (engine::Transform* cell : grids->Children()) {
            auto* grid = cell->gameObject()->GetComponent<SignGrid>();
            gridList.push_back(grid ? grid : cell->gameObject()->AddComponent<SignGrid>());
        }
    // Appended after the ordinary cells, because a position in gridList is compared with signIdx:
    // behind six cells the seventh gets index 6.
    if (engine::Transform* seventh = OfferChild(transform(), "SeventhGrid")) {
        auto* grid = seventh->gameObject()->GetComponent<SignSeventhGrid>();
        gridList.push_back(grid ? grid : seventh->gameObject()->AddComponent<SignSeventhGrid>());
    }
    // Row keys are positions as text, "0" for the first day. Without a table or row a cell holds
    // null, and signing it shows no reward window.
    for (size_t i = 0; i < gridList.size(); ++i)
        gridList[i]->Init(table ? table->GetDataByKey(std::to_string(i)) : nullptr);
    OfferBind(transform(), "SignBt", this, [this] { OnSignBtClick(); });
    OfferBind(transform(), "CloseBt", this, [this] { OnCloseBtClick(); });
}

void SignDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    SoundManager::Instance()->Play("ShowWindow");
    for (ISignGrid* grid : gridList) grid->UpdateGrid();
    FirstTime("Key_Is_First_Show_Sign", "首次弹出七日签到界面");
    UserAction("弹出“每日签到”页面");
}

float SignDlg::ShowAni() {
    StartCoroutine(Extend::OpenAni(transform()));
    return 1;
}
float SignDlg::HideAni() { return OfferCloseAni(transform(), 0.5f); }

void SignDlg::OnSignBtClick() {
    SoundManager::Instance()->Play("Button");
    FirstTime("Key_Is_First_Get_Sign", "点击立即领取“第一天”签到奖励");
    UserAction("点击“每日签到”页面立即领取");
    // Both timers stop on a click even if today's sign-in is already done, since the checks come
    // after.
    RecodeTimeManager::Instance()->CtrlRecodeTime(RecodeTimeType::RecodeTime_StartGameToGuideOver, false);
    RecodeTimeManager::Instance()->CtrlRecodeTime(RecodeTimeType::RecodeTime_GuideTime, false);
    UIData* record = UIData::Instance();
    if (record->isSignToday) {
        OfferNotice("今日已签到");
        UserAction("弹出今日已签到UI提示");
        return;
    }
    // Every cell has been claimed: with seven cells, signIdx 7 ends here and the window stays
    // open.
    if (record->signIdx >= static_cast<int32_t>(gridList.size())) return;
    engine::Ref<SignDlg> self(this);
    UIManager::Instance()->HideLayer(this, [self] {
        SignDlg* dlg = self.get();
        UIData* ui = UIData::Instance();
        // The record is read again because this runs after the click handler's own check, and
        // signIdx is used as an index right below.
        if (!dlg || ui->signIdx >= static_cast<int32_t>(dlg->gridList.size())) return;
        ISignGrid* grid = dlg->gridList[static_cast<size_t>(ui->signIdx)];
        // The cell is picked with the old signIdx and signed after the increase: at 2 it takes
        // cell 2, and Sign then sees 3.
        ++ui->signIdx;
        ui->isSignToday = true;
        grid->Sign();
    });
}

void SignDlg::OnCloseBtClick() {
    FirstTime("Key_Is_First_Close_Sign", "首次点击关闭签到界面");
    UserAction("点击关闭按钮关闭“每日签到”页面");
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer(this);
}

}  // namespace game
