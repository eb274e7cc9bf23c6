/*
 * Presents a rise of the world level: its texts, the technology icon and one cell per reward.
 * InitProperty looks up the widgets once, OnShow fills them from WorldData, and ShowAni adds the
 * festive parts that OnHide takes away again. Pressing the close button hides the layer through
 * UIManager and then raises "EventTechnologyLevelUp". A callback passed in with the arguments runs
 * one second after OnHide. The stored level counts from zero, so the texts add 1 to it.
 */
#include "game/station/buildings/WorldLevelUpDlg.h"

#include "engine/assets/Asset.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/res/ResManager.h"
#include "game/operations/SDKControl.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/WorldProgress.h"
#include "game/ui/Extend.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(WorldLevelUpDlg);

namespace {
void SetChildActive(engine::Transform* root, const char* path, bool active) {
    if (engine::Transform* t = root->Find(path)) t->gameObject()->SetActive(active);
}
// Only the first "{0}" is replaced, and a pattern without one comes back unchanged. A stored
// worldLevel of 2 is passed in as 3, so the mark becomes "3".
std::string Formatted(const std::string& pattern, int32_t n) {
    std::string text = pattern;
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}
}  // namespace

const std::map<GoodsType, std::string>& WorldLevelUpDlg::goodsSpInfos() {
    static const std::map<GoodsType, std::string> infos = {{GoodsType::Metal, "jinshi"},
                                                          {GoodsType::Diamond, "zuanshi"},
                                                          {GoodsType::Food, "tu_shiwu"},
                                                          {GoodsType::Energy, "tu_nengyuan"}};
    return infos;
}

// A child that is not found leaves its reference empty, and the later methods test each reference
// before use. A changed layout therefore loses a widget instead of stopping the dialog.
void WorldLevelUpDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    if (engine::Transform* t = root->Find("Bg/LevelText")) levelText = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    if (engine::Transform* t = root->Find("TechnologyText")) {
        technologyText = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
        if (engine::Transform* img = t->Find("Image"))
            technologyimg = engine::Ref<engine::Image>(img->gameObject()->GetComponent<engine::Image>());
    }
    reward = engine::Ref<engine::Transform>(root->Find("Reward"));
    originRewardGoodsTrans = engine::Ref<engine::Transform>(root->Find("Reward/RewardGoods"));
    rewardTrans.clear();
    // The template doubles as the first cell, so a single reward needs no copy. It starts hidden
    // like the others until UpdateRewardData has something to put in it.
    if (originRewardGoodsTrans) rewardTrans.push_back(originRewardGoodsTrans);
    for (const auto& cell : rewardTrans)
        if (engine::Transform* t = cell.get()) t->gameObject()->SetActive(false);
    if (engine::Transform* t = root->Find("CloseBt"))
        if (auto* button = t->gameObject()->GetComponent<engine::Button>()) button->onClick().AddListener(this, [this] { CloseBt(); });
    if (engine::Transform* t = root->Find("Progress")) worldProgress = engine::Ref<WorldProgress>(t->gameObject()->GetComponent<WorldProgress>());
}

void WorldLevelUpDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    transform()->SetAsLastSibling();
    // For a stored level of 1 the dialog shows level "2", names technology level 3 and loads the
    // icon "keyanshi3".
    const int32_t worldLevel = WorldData::Instance()->worldLevel;
    if (engine::Text* t = levelText.get()) t->SetText(std::to_string(worldLevel + 1));
    SDKControl* sdk = SDKControl::Instance();
    // A stored level of 1 is shown as level 2. This case alone turns on the description picture,
    // and it has a statistics text of its own.
    if (worldLevel == 1) {
        SetChildActive(transform(), "Progress/DescImage", true);
        sdk->DoStatisticsEvent("user_action", "首次弹出“文明等级2”升级界面");
    } else {
        SetChildActive(transform(), "Progress/DescImage", false);
        sdk->DoStatisticsEvent("user_action", Formatted("弹出“文明等级升至{0}级”界面", worldLevel + 1));
    }
    if (engine::Text* t = technologyText.get()) t->SetText("科技研究室可升至" + std::to_string(worldLevel + 2) + "级");
    SetGoodsIcon("keyanshi" + std::to_string(worldLevel + 2), technologyimg.get());
    UpdateRewardData();
    // Refresh also initialises the widget on its first call, so no separate Init is needed here.
    if (WorldProgress* progress = worldProgress.get()) progress->Refresh();
}

void WorldLevelUpDlg::SetGoodsIcon(const std::string& name, engine::Image* image) {
    // The image is held by reference because the sprite may arrive after the dialog has been
    // destroyed. A null image or a sprite that failed to load leaves everything as it was.
    engine::Ref<engine::Image> target(image);
    ResManager::Instance()->GetAssetByName<engine::SpriteAsset>(name, [target](std::shared_ptr<engine::SpriteAsset> sprite) {
        engine::Image* img = target.get();
        if (!img || !sprite) return;
        img->SetSprite(sprite->path);
        img->SetNativeSize();
    });
}

void WorldLevelUpDlg::UpdateRewardData() {
    // Cells are kept and reused between showings, so all are hidden first. If the last level gave
    // three rewards and this one gives two, the third cell stays hidden.
    for (const auto& cell : rewardTrans)
        if (engine::Transform* t = cell.get()) t->gameObject()->SetActive(false);
    WorldData* world = WorldData::Instance();
    world->ReadXlsx();
    const WorldConfigData* row = world->worldConfigDatas.At(world->worldLevel);
    engine::Transform* origin = originRewardGoodsTrans.get();
    // A level without a row in the table shows no rewards at all, as the cells were hidden above.
    if (!row || !origin) return;
    size_t next = 0;
    for (const GoodsInfo& goods : row->rewardGoods) {
        // Rewards of zero or less are passed over without using up a cell, so the visible cells
        // have no gaps. Counts of 5, 0 and 8 fill cells 0 and 1.
        if (goods.count <= 0) continue;
        // Copies are made only when the existing cells run out, and they go under the template's
        // own parent and stay in the list for later showings.
        if (next >= rewardTrans.size()) {
            engine::GameObject* copy = engine::Instantiate(origin->gameObject(), origin->parent());
            rewardTrans.emplace_back(copy->transform());
        }
        engine::Transform* cell = rewardTrans[next++].get();
        if (!cell) continue;
        cell->gameObject()->SetActive(true);
        const auto icon = goodsSpInfos().find(static_cast<GoodsType>(goods.type));
        // A goods type that is not in the map keeps whatever picture the cell already has; its
        // count is still written.
        if (engine::Transform* image = cell->Find("Image"); image && icon != goodsSpInfos().end())
            SetGoodsIcon(icon->second, image->gameObject()->GetComponent<engine::Image>());
        if (engine::Transform* text = cell->Find("Text"))
            UITool::DisPoseText(text->gameObject()->GetComponent<engine::Text>(), static_cast<float>(goods.count));
    }
}

float WorldLevelUpDlg::ShowAni() {
    // "caidai2" and the technology icon are turned on in the callback handed to OpenAni, not at
    // once. OnHide turns both off so that the next opening starts without them.
    CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(transform(), [this] {
        SetChildActive(transform(), "caidai2", true);
        SoundManager::Instance()->Play("Win");
        if (engine::Image* img = technologyimg.get()) img->gameObject()->SetActive(true);
    }));
    return 1;
}

float WorldLevelUpDlg::HideAni() {
    CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(transform()));
    return 1;
}

void WorldLevelUpDlg::OnHide() {
    BaseLayer::OnHide();
    SetChildActive(transform(), "caidai2", false);
    if (engine::Image* img = technologyimg.get()) img->gameObject()->SetActive(false);
    // The pointer form of any_cast gives null when param is empty or holds another type, so a
    // dialog shown without arguments simply closes.
    const auto* args = std::any_cast<WorldLevelUpArgs>(&param);
    if (!args || !args->callBack) return;
    Action callBack = args->callBack;
    // The callback is passed as a parameter and not captured. A coroutine keeps its parameters in
    // its own frame, whereas captures belong to the lambda object, which is gone at the end of
    // this statement, long before the wait is over.
    CoroutineManager::Instance()->ExecuteOnce([](Action cb) -> engine::Routine {
        co_yield engine::WaitForSeconds(1);
        cb();
    }(callBack));
}

void WorldLevelUpDlg::CloseBt() {
    UIManager::Instance()->HideLayer<WorldLevelUpDlg>();
    EventManager::Instance()->TriggerEvent("EventTechnologyLevelUp");
    SDKControl::Instance()->DoStatisticsEvent(
        "user_action", Formatted("点击知道了关闭“文明等级升至{0}级”界面", WorldData::Instance()->worldLevel + 1));
}

}  // namespace game
