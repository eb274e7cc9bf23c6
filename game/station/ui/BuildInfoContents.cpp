/*
 * Fills the body of the building details dialog and answers whether the next step is unlocked and
 * can be paid. Each content finds its widgets in Init, takes the row and record in SetDataAndInfo
 * and draws in UpdateContent. Contents with a level table look up the current and next rows while
 * drawing, and their checks and refunds read that stored next row, so UpdateContent has to come
 * first. Floors take their price from the building row instead. The build panel's own block is
 * embedded for the needs and price, and floors and technology also fill a container with one item
 * per level or unlock.
 */
#include "game/station/ui/BuildInfoContents.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppData.h"
#include "game/core/GameMgr.h"
#include "game/core/res/ResManager.h"
#include "game/operations/SDKControl.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/ui/BuildInfoDlg.h"
#include "game/ui/CameraManager.h"
#include "game/ui/CommonDlgs.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"
#include "game/ui/UIGlobal.h"

namespace game {

namespace {
// Gives an empty Ref when the node or component is missing; the helpers below accept the null
// pointer that comes from it.
template <class T>
engine::Ref<T> InfoChild(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}
// Takes the component base, so texts, images and whole blocks can be switched alike; it is the
// game object that is toggled.
void InfoSetActive(engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}
void InfoSetText(engine::Text* t, const std::string& text) {
    if (t) t->SetText(text);
}
// The sprite comes through a callback, which holds a Ref instead of the raw pointer: an item
// destroyed in the meantime is skipped, as is a missing sprite.
void InfoSprite(engine::Image* image, const std::string& name) {
    engine::Ref<engine::Image> target(image);
    ResManager::Instance()->GetAssetByName<engine::SpriteAsset>(name, [target](std::shared_ptr<engine::SpriteAsset> sprite) {
        if (engine::Image* img = target.get(); img && sprite) img->SetSprite(sprite->path);
    });
}
// The copy is made without a parent, so the caller has to attach it to a container. Null, with a
// log entry, means the template could not be loaded.
engine::GameObject* InfoTemplate(const std::string& path) {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!asset || !asset->prefab) {
        engine::Log::Error("BuildInfoDlg: the template \"" + path + "\" cannot be loaded");
        return nullptr;
    }
    return engine::Instantiate(*asset->prefab, nullptr);
}
const char* const kFloorBuildPath = "Prefabs/UI/Dlg/BuildInfoDlg/FloorBuild";
const char* const kLittleBuildPath = "Prefabs/UI/Dlg/BuildInfoDlg/LittleBuild";
}  // namespace

// ---- BaseBuildInfoContent ----

void BaseBuildInfoContent::Init(BuildInfoDlg* infoDlg) {
    // Derived contents call this before their own lookups.
    dlg = engine::Ref<BuildInfoDlg>(infoDlg);
    introduceText = InfoChild<engine::Text>(transform(), "IntroduceText");
    // The build panel's block for this machine type, writing this dialog's price.
    engine::Transform* at = transform()->Find("Content");
    const char* block = BlockClass();
    // A content without a block class simply has no price block, and one that already has a block
    // does not get a second.
    if (!at || !block || uiContent) return;
    if (auto* c = dynamic_cast<BaseBuildUIContent*>(at->gameObject()->AddComponent(block))) {
        // The block finds its widgets first and is then told which dialog it belongs to; it is
        // kept only after both.
        c->Init();
        c->SetInfoDlg(infoDlg);
        uiContent = engine::Ref<BaseBuildUIContent>(c);
    }
}

void BaseBuildInfoContent::SetDataAndInfo(std::shared_ptr<BuildingConfigData> configData,
                                          std::shared_ptr<ConstructInfo> constructInfo) {
    data = std::move(configData);
    info = std::move(constructInfo);
    // Passes on the members, because the parameters have been moved from. The block and this
    // content thus work on the same row and record.
    if (BaseBuildUIContent* c = uiContent.get()) c->SetDataAndInfo(data, info);
}

// First half of each redraw: the introduction is hidden here, and ShowIntroduction brings it back
// for the current-level view.
void BaseBuildInfoContent::UpdateContent(bool) { InfoSetActive(introduceText.get(), false); }

// Only metal is compared with the stock; other goods in the list are passed over. Exactly enough
// is accepted: with 100 metal a count of 100 passes, while 101 shows the tip and returns false. An
// empty list passes.
bool BaseBuildInfoContent::CheckGoods(const std::vector<GoodsInfo>& goodInfoArr) {
    for (const GoodsInfo& goods : goodInfoArr) {
        if (static_cast<GoodsType>(goods.type) != GoodsType::Metal) continue;
        if (AppData::Instance()->metal < goods.count) {
            LackGoodsTip(GoodsType::Metal);
            return false;
        }
    }
    return true;
}

// Metal is the one type with a tip; a call for another type does nothing and is not reported.
void BaseBuildInfoContent::LackGoodsTip(GoodsType type) {
    if (type != GoodsType::Metal) return;
    UIManager::Instance()->ShowLayer<LittleTipDlg>(GoodsType::Metal);
    SDKControl::Instance()->DoStatisticsEvent("user_action", "弹出“建筑”升级晶石不足弹窗");
}

// Uses the build panel's own message, so both places tell the player the same.
void BaseBuildInfoContent::LackWorldLevel(bool isTechnology) { BaseBuildUIContent::LackWorldLevel(isTechnology); }

void BaseBuildInfoContent::ReturnBuildGoods(const std::vector<GoodsInfo>& goodsInfos) {
    BaseBuildUIContent::ReturnBuildGoods(goodsInfos);
}

// Writes the text even while it is hidden, so it is ready when the current-level view shows it.
void BaseBuildInfoContent::UpdateIntroduceText(const std::string& introduce) {
    InfoSetText(introduceText.get(), "简介:" + introduce);
}

// Has to be the last step of an UpdateContent: the block is refreshed first, and refreshing it
// after the switch below could undo the hiding.
void BaseBuildInfoContent::ShowIntroduction(bool isOnlyCurLevel) {
    // The block first: the next step's needs and the price, hidden again in the current-level view.
    if (BaseBuildUIContent* c = uiContent.get()) c->UpdateContent();
    if (data) UpdateIntroduceText(data->desc);
    if (!isOnlyCurLevel) return;
    // The block and the introduction take turns: the current-level view has no next step to price,
    // so the description stands there instead.
    InfoSetActive(uiContent.get(), false);
    InfoSetActive(introduceText.get(), true);
}

// ---- the property pattern ----

template <class Database>
void LevelInfoContent<Database>::Init(BuildInfoDlg* infoDlg) {
    BaseBuildInfoContent::Init(infoDlg);
    // Node names count from 1 and the vectors from 0: PropertyItem1 holds the texts at index 0.
    // Entries are appended, so index i matches value i of Values() as long as Init runs once.
    for (size_t i = 1; i <= RowCount(); ++i) {
        const std::string item = "PropertyItem" + std::to_string(i) + "/";
        curPropertyTexts.push_back(InfoChild<engine::Text>(transform(), item + "PropertyText1"));
        nextPropertyTexts.push_back(InfoChild<engine::Text>(transform(), item + "PropertyText2"));
        arrowImgs.push_back(InfoChild<engine::Image>(transform(), item + "ArrowImg"));
    }
    SetDataBase();
}

template <class Database>
void LevelInfoContent<Database>::SetDataBase() {
    // The shared table is read through the config manager, which loads it once.
    (void)ConfigManager::Instance().GetDatabase<Database>();
}

// Rows are keyed by the level as decimal text, so level 0 is "0". A null result is treated by the
// callers as a level that does not exist.
template <class Database>
std::shared_ptr<typename LevelInfoContent<Database>::Row> LevelInfoContent<Database>::LevelRow(int32_t level) const {
    auto table = ConfigManager::Instance().GetDatabase<Database>();
    return table ? table->GetDataByKey(std::to_string(level)) : nullptr;
}

// Puts the current values beside the next ones. A bunker not yet built shows "0" on the left and
// the limit of row "0" on the right; the current-level view leaves out the right side and the
// arrows.
template <class Database>
void LevelInfoContent<Database>::UpdateContent(bool isOnlyCurLevel) {
    BaseBuildInfoContent::UpdateContent(isOnlyCurLevel);
    // No record counts as not built, which makes row "0" the next step.
    const int32_t level = info ? info->level : -1;
    curData = LevelRow(level);
    nextData = LevelRow(level + 1);
    // Without a current row each property reads "0", so the gain of the first build can still be
    // compared.
    const std::vector<std::string> cur = curData ? Values(*curData) : std::vector<std::string>(RowCount(), "0");
    // Bounded by both the row count and the number of values, so a Values() that returns fewer
    // leaves the remaining texts untouched.
    for (size_t i = 0; i < RowCount() && i < cur.size(); ++i) InfoSetText(curPropertyTexts[i].get(), cur[i]);
    if (nextData) {
        const std::vector<std::string> next = Values(*nextData);
        for (size_t i = 0; i < RowCount() && i < next.size(); ++i) InfoSetText(nextPropertyTexts[i].get(), next[i]);
    }
    // At the best level there is nothing to compare with, so the next texts, which may still hold
    // older values, are hidden together with the arrows.
    const bool showNext = !(dlg && dlg->isMaxLevel) && !isOnlyCurLevel;
    for (const auto& t : nextPropertyTexts) InfoSetActive(t.get(), showNext);
    for (const auto& a : arrowImgs) InfoSetActive(a.get(), showNext);
    ShowIntroduction(isOnlyCurLevel);
}

// True without a next row, since there is no price to meet, and for a free build. Otherwise the
// next row's list goes to the base check, which also shows the tip.
template <class Database>
bool LevelInfoContent<Database>::CheckGoods() {
    if (!nextData || IsFreeBuild()) return true;
    return CheckGoods(nextData->expendGoods);
}

// Reaching the level is enough: a row that unlocks at 3 passes at technology level 3, while 2
// shows the message and returns false.
template <class Database>
bool LevelInfoContent<Database>::CheckTechnologyLevel() {
    if (!nextData || BuildGlobal::technologyLevel >= nextData->technologyUnlock) return true;
    LackWorldLevel(false);
    return false;
}

template <class Database>
void LevelInfoContent<Database>::ReturnBuildGoods() {
    // A free build paid nothing, so its cancel gives nothing back.
    if (nextData && !IsFreeBuild()) ReturnBuildGoods(nextData->expendGoods);
}

// The template's members are defined in this source, so each table used by a content must be
// instantiated here; a new one without its line would fail to link.
template class LevelInfoContent<GranaryConfigDatabase>;
template class LevelInfoContent<BunkerConfigDatabase>;
template class LevelInfoContent<RestRoomConfigDatabase>;
template class LevelInfoContent<MineFieldConfigDatabase>;
template class LevelInfoContent<GrazieryConfigDatabase>;
template class LevelInfoContent<CropConfigDatabase>;
template class LevelInfoContent<AccumulatorConfigDatabase>;
template class LevelInfoContent<TurretConfigDatabase>;

// The order of the values in each Values() is the order of the PropertyItem nodes, so here the
// single value lands in PropertyItem1.
std::vector<std::string> GranaryInfoContent::Values(const Row& row) const { return {std::to_string(row.accommodateCount)}; }

std::vector<std::string> BunkerInfoContent::Values(const Row& row) const { return {std::to_string(row.upperLimit)}; }

// Two values fill two rows: a countTime of 30 reads "30s" in the first, and the capacity goes to
// the second.
std::vector<std::string> RestRoomInfoContent::Values(const Row& row) const {
    return {std::to_string(row.countTime) + "s", std::to_string(row.accommodateCount)};
}

// The production time is a fractional number, so it goes through FloatText before the "s" is
// added.
std::vector<std::string> MineFieldInfoContent::Values(const Row& row) const {
    return {UITool::FloatText(row.productionTime) + "s", std::to_string(row.productionCount)};
}

std::vector<std::string> GrazieryInfoContent::Values(const Row& row) const {
    return {UITool::FloatText(row.productionTime) + "s", std::to_string(row.productionCount)};
}

std::vector<std::string> CropInfoContent::Values(const Row& row) const {
    return {UITool::FloatText(row.productionTime) + "s", std::to_string(row.productionCount)};
}

// The crop with id 0 costs nothing the first time. Its upgrades, from level 0 on, and crops with
// other ids are paid as usual.
bool CropInfoContent::IsFreeBuild() const { return info && info->id == 0 && info->level == -1; }

// Three values, so the dialog needs PropertyItem1 to PropertyItem3 for this type.
std::vector<std::string> AccumulatorInfoContent::Values(const Row& row) const {
    return {UITool::FloatText(row.productionTime) + "s", std::to_string(row.productionCount), std::to_string(row.accommodate)};
}

// ---- the building lists ----

void BuildRowLists::SetBuildDataArr() {
    // Each list is read only while it is empty, so repeated calls cost little, and a table that
    // was not available is tried again on the next call.
    if (sBuildDataArr.empty())
        if (auto table = ConfigManager::Instance().GetDatabase<EnergyBuildingConfigDatabase>())
            sBuildDataArr = table->GetAllDataArray();
    if (sCropDataArr.empty())
        if (auto table = ConfigManager::Instance().GetDatabase<CropBuildingConfigDatabase>())
            sCropDataArr = table->GetAllDataArray();
}

// Several rows can share a machine type; the first one stands for them all. Null means that no row
// has the type.
std::shared_ptr<BuildingConfigData> BuildRowLists::GetBuildData(MachineType machineType) const {
    auto first = [machineType](const std::vector<std::shared_ptr<BuildingConfigData>>& rows) {
        for (const auto& row : rows)
            if (static_cast<MachineType>(row->machineType) == machineType) return row;
        // Written as an explicit empty pointer so that both returns of the lambda have the same
        // type, which its deduced result requires.
        return std::shared_ptr<BuildingConfigData>();
    };
    // Crops and grazieries are looked for in the crop table first and fall back to the energy
    // table; other types go straight to the latter.
    if (machineType == MachineType::Crop || machineType == MachineType::Graziery)
        if (auto row = first(sCropDataArr)) return row;
    return first(sBuildDataArr);
}

// ---- FloorInfoContent ----

void FloorInfoContent::Init(BuildInfoDlg* infoDlg) {
    BaseBuildInfoContent::Init(infoDlg);
    buildContainer = engine::Ref<engine::Transform>(transform()->Find("BuildContainer"));
    // The lists must be filled before UpdateBuildContainer looks for the building that belongs to
    // the floor.
    rows.SetBuildDataArr();
}

// Finds the building type of a floor by its exact prefab name. A name that is not in the table
// counts as an accumulator, so a new floor needs its own entry to show another building.
MachineType FloorInfoContent::GetMachineType(const std::string& prefabName) {
    static const std::pair<const char*, MachineType> kTypes[] = {
        {"taikongcang", MachineType::RestRoom}, {"liangcang", MachineType::Granary}, {"kuangchang", MachineType::MineField},
        {"kuangcang", MachineType::Bunker},     {"paota", MachineType::Turret},      {"wuqi", MachineType::Weapon},
        {"hudun", MachineType::Shield}};
    for (const auto& [name, type] : kTypes)
        if (prefabName == name) return type;
    return MachineType::Accumulator;
}

void FloorInfoContent::UpdateContent(bool isOnlyCurLevel) {
    BaseBuildInfoContent::UpdateContent(isOnlyCurLevel);
    UpdateBuildContainer();
    ShowIntroduction(isOnlyCurLevel);
}

// Shows the pictures of all levels of the building that goes with this floor. Without a container,
// a row or a matching building the items are left as they are.
void FloorInfoContent::UpdateBuildContainer() {
    engine::Transform* container = buildContainer.get();
    if (!container || !data) return;
    auto buildData = rows.GetBuildData(GetMachineType(data->prefabName));
    if (!buildData) return;
    // Levels run from 0 to bestLevel, so a bestLevel of 3 needs four items, LV1 to LV4.
    const int32_t n = buildData->bestLevel + 1;
    if (container->childCount() != n) {
        // The counter moves on even if a template fails to load, so the loop ends; kMaxLevelItems
        // limits how many items are made.
        for (int32_t i = container->childCount(); i < n && i < kMaxLevelItems; ++i)
            if (engine::GameObject* item = InfoTemplate(kFloorBuildPath)) item->transform()->SetParent(container, false);
        // Goes from the end, because DestroyImmediate takes the child out at once and would shift
        // the indices of those after it.
        for (int32_t i = container->childCount() - 1; i >= n && i >= 0; --i)
            engine::Object::DestroyImmediate(container->GetChild(i)->gameObject());
    }
    // Runs over the children that are really there, which can be fewer than n. Item 0 gets the
    // icon name plus "1" and the caption "LV1".
    for (int32_t i = 0; i < container->childCount(); ++i) {
        engine::Transform* item = container->GetChild(i);
        if (engine::Transform* image = item->Find("Image"))
            InfoSprite(image->gameObject()->GetComponent<engine::Image>(), buildData->icon + std::to_string(i + 1));
        if (engine::Transform* text = item->Find("Text"))
            InfoSetText(text->gameObject()->GetComponent<engine::Text>(), "LV" + std::to_string(i + 1));
    }
}

// A floor's price and technology level come from the first step of its row. The pointer leads into
// data and holds only while that row is bound and its list unchanged; null means the row has no
// step.
const ExpendBuildInfo* FloorInfoContent::FirstStep() const {
    return data && !data->expendBuildInfo.empty() ? &data->expendBuildInfo.front() : nullptr;
}

// A floor without a step has no price and passes.
bool FloorInfoContent::CheckGoods() {
    const ExpendBuildInfo* step = FirstStep();
    return !step || CheckGoods(step->expendGoods);
}

// Compares with the first step only, whatever the floor's level; an equal technology level is
// enough.
bool FloorInfoContent::CheckTechnologyLevel() {
    const ExpendBuildInfo* step = FirstStep();
    if (!step || BuildGlobal::technologyLevel >= step->technologyLevel) return true;
    LackWorldLevel(false);
    return false;
}

void FloorInfoContent::ReturnBuildGoods() {
    if (const ExpendBuildInfo* step = FirstStep()) ReturnBuildGoods(step->expendGoods);
}

// ---- TechnologyInfoContent ----

void TechnologyInfoContent::Init(BuildInfoDlg* infoDlg) {
    BaseBuildInfoContent::Init(infoDlg);
    buildContainer = engine::Ref<engine::Transform>(transform()->Find("BuildContainer"));
    rows.SetBuildDataArr();
}

void TechnologyInfoContent::UpdateContent(bool isOnlyCurLevel) {
    BaseBuildInfoContent::UpdateContent(isOnlyCurLevel);
    auto table = ConfigManager::Instance().GetDatabase<TechnologyConfigDatabase>();
    // A missing record counts as not built, so the next row is "0".
    const int32_t level = info ? info->level : -1;
    curData = table ? table->GetDataByKey(std::to_string(level)) : nullptr;
    nextData = table ? table->GetDataByKey(std::to_string(level + 1)) : nullptr;
    // The current-level view lists what the present level unlocked, the other what the next one
    // will. A missing row hides the container, as for the next level after the last one.
    UpdateBuildContainer(isOnlyCurLevel ? curData.get() : nextData.get());
    ShowIntroduction(isOnlyCurLevel);
}

void TechnologyInfoContent::UpdateBuildContainer(const TechnologyConfigData* showData) {
    engine::Transform* container = buildContainer.get();
    if (!container) return;
    container->gameObject()->SetActive(showData != nullptr);
    if (!showData) return;
    const int32_t n = static_cast<int32_t>(showData->unlockInfo.size());
    if (container->childCount() != n) {
        // The count grows only when an item is attached, so a failed template has to break out or
        // the loop would never end.
        while (container->childCount() < n) {
            engine::GameObject* item = InfoTemplate(kLittleBuildPath);
            if (!item) break;
            item->transform()->SetParent(container, false);
        }
        // Surplus items are kept hidden for a later level.
        for (int32_t i = container->childCount() - 1; i >= n; --i) container->GetChild(i)->gameObject()->SetActive(false);
    }
    // Switches items back on that an earlier, shorter list hid: after five unlocks and then three,
    // the last two wait hidden until a longer list needs them. The second bound covers items that
    // could not be made.
    for (int32_t i = 0; i < n && i < container->childCount(); ++i) {
        engine::Transform* item = container->GetChild(i);
        item->gameObject()->SetActive(true);
        UpdateLittleBuild(item, showData->unlockInfo[static_cast<size_t>(i)]);
    }
}

// Writes the count first, which needs no building row; picture and name follow only if one is
// found.
void TechnologyInfoContent::UpdateLittleBuild(engine::Transform* littleBuild, const UnlockInfo& unlockInfo) {
    if (engine::Transform* text = littleBuild->Find("Text"))
        InfoSetText(text->gameObject()->GetComponent<engine::Text>(), "+" + std::to_string(unlockInfo.count));
    const MachineInfo machine = GetIconName(unlockInfo.machineType);
    if (machine.icon.empty()) return;
    // The pictures are numbered by level, and the suffix "1" picks the first.
    if (engine::Transform* image = littleBuild->Find("Image"))
        InfoSprite(image->gameObject()->GetComponent<engine::Image>(), machine.icon + "1");
    if (engine::Transform* name = littleBuild->Find("MachineNameText"))
        InfoSetText(name->gameObject()->GetComponent<engine::Text>(), machine.name);
}

// An unknown type gives an empty MachineInfo, which the caller recognises by its empty icon.
TechnologyInfoContent::MachineInfo TechnologyInfoContent::GetIconName(MachineType machineType) const {
    auto row = rows.GetBuildData(machineType);
    return row ? MachineInfo{row->icon, row->chinaName} : MachineInfo{};
}

bool TechnologyInfoContent::CheckGoods() { return !nextData || CheckGoods(nextData->expendGoods); }

// Technology is held back by the world level, not by the technology level that the other contents
// compare with; the flag true selects the message for that case.
bool TechnologyInfoContent::CheckTechnologyLevel() {
    if (!nextData || WorldData::Instance()->worldLevel >= nextData->worldLevel) return true;
    LackWorldLevel(true);
    return false;
}

// Gives back the price of the stored next row, the list that CheckGoods tested; without a next row
// there is nothing to return.
void TechnologyInfoContent::ReturnBuildGoods() {
    if (nextData) ReturnBuildGoods(nextData->expendGoods);
}

}  // namespace game
