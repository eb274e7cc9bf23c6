/*
 * Shows what a technology level brings and, on closing, sets off what follows from the level
 * reached. InitProperty finds the parts and loads the entry template; OnShow picks the level's row
 * into nextData, and UpdateData builds three sections from it, with an UnlockGrid for each entry.
 * The cached parts are tested before use, so a missing one leaves a gap instead of stopping the
 * dialog. OnCloseBtClick changes the layers first and then runs the guide, limited-time and
 * day-task steps.
 */
#include "game/architecture/TechnologyUpperPreviewDlg.h"

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureFigures.h"
#include "game/architecture/ArchitectureParts.h"
#include "game/architecture/ArchitectureGuide.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/config/ConfigManager.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserData.h"
#include "game/guide/GuideManager.h"
#include "game/operations/LimitTimeControl.h"
#include "game/tasks/DayTaskControl.h"
#include "game/tasks/TaskDlgs.h"
#include "game/ui/Extend.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(TechnologyUpperPreviewDlg);
ENGINE_REGISTER_CLASS(UnlockGrid);

// ---- entry ----

void UnlockGrid::Init(const UnlockArchitectureInfo& info, int32_t showType) {
    // The parts are cached before RefreshUI, which works only on these references and can
    // therefore be called again with other data.
    engine::Transform* root = transform();
    icon = ChildPart<engine::Image>(root, "Bg/Icon");
    beforeText = ChildPart<engine::Text>(root, "Bg/Layout/BeforeText");
    afterText = ChildPart<engine::Text>(root, "Bg/Layout/AfterText");
    upImage = ChildNode(root, "Bg/Layout/UpImage");
    RefreshUI(info, showType);
}

void UnlockGrid::RefreshUI(const UnlockArchitectureInfo& info, int32_t showType) {
    const auto type = static_cast<ArchitectureType>(info.type);
    // The picture is that of level 1, whatever counts the entry shows.
    if (engine::Image* img = icon.get()) img->SetSprite(LevelPicturePath(type, 1));
    engine::GameObject* after = afterText.get() ? afterText.get()->gameObject() : nullptr;
    // The second count and upImage are switched off first and come back only for counts, so an
    // entry refreshed from counts to a name keeps nothing of its old look.
    if (after) after->SetActive(false);
    if (engine::GameObject* up = upImage.get()) up->SetActive(false);
    if (showType == 0) {
        auto row = ArchitectureManager::Instance()->GetArchitectureConfigData(type);
        if (engine::Text* t = beforeText.get()) t->SetText(row ? row->name : std::string());
    } else {
        if (engine::Text* t = beforeText.get()) t->SetText(std::to_string(info.beforeCount));
        if (engine::Text* t = afterText.get()) t->SetText(std::to_string(info.afterCount));
        if (after) after->SetActive(true);
        if (engine::GameObject* up = upImage.get()) up->SetActive(true);
    }
    // Done last, when texts and visibility are final; a layout rebuilt earlier would be measured
    // on the old content.
    for (engine::Transform* t : {beforeText.get() ? beforeText.get()->transform() : nullptr,
                                 afterText.get() ? afterText.get()->transform() : nullptr,
                                 upImage.get() ? upImage.get()->transform() : nullptr})
        RebuildLayoutOf(t);
}

// ---- dialog ----

void TechnologyUpperPreviewDlg::InitProperty() {
    ClosableDlg::InitProperty();
    engine::Transform* root = transform();
    iconImg = ChildPart<engine::Image>(root, "PreviewBg/IconBg/IconImg");
    levelTex = ChildPart<engine::Text>(root, "PreviewBg/IconBg/LevelTex");
    content = engine::Ref<engine::Transform>(root->Find("PreviewBg/Scroll View/Viewport/Content"));
    engine::Transform* c = content.get();
    // Each section is a list and its title, both under the content node. Without that node the
    // three lists stay empty and UpdateData adds no entries.
    unlockNewArchitecture = engine::Ref<engine::Transform>(c ? c->Find("UnlockArchitectureGroup") : nullptr);
    unlockArchitectureCount = ChildNode(c, "UnlockArchitectureCount");
    addArchitectureGroup = engine::Ref<engine::Transform>(c ? c->Find("AddArchitectureGroup") : nullptr);
    addArchitectureCount = ChildNode(c, "AddArchitectureCount");
    unlockLevelGroup = engine::Ref<engine::Transform>(c ? c->Find("UnlockLevelGroup") : nullptr);
    unlockLevel = ChildNode(c, "UnlockLevel");
    database = ConfigManager::Instance().GetDatabase<TechnologyArchitectureConfigDatabase>();
    unlockGridPre = engine::Resources::Load<engine::PrefabAsset>(GridPath);
    // A missing template is only logged here. UpdateData tests for it again, adds no entries and
    // hides the sections with their titles.
    if (!unlockGridPre || !unlockGridPre->prefab)
        engine::Log::Error(std::string("TechnologyUpperPreviewDlg: the entry template \"") + GridPath + "\" is missing");
    if (auto close = ChildPart<engine::Button>(root, "PreviewBg/CloseButton"); close.get())
        close.get()->onClick().AddListener(this, [this] { OnCloseBtClick(); });
}

void TechnologyUpperPreviewDlg::OnShow(const std::any& obj) {
    ClosableDlg::OnShow(obj);
    // Only the presence of the argument counts, not its value: at technology level 4 the dialog
    // shows level 5 with one and level 4 without.
    const int32_t level = UserData::Instance()->technologyLevel + (obj.has_value() ? 1 : 0);
    if (!database) database = ConfigManager::Instance().GetDatabase<TechnologyArchitectureConfigDatabase>();
    // The table is keyed by the level as text. A level without a row leaves nextData null, which
    // UpdateData shows as three hidden sections.
    nextData = database ? database->GetDataByKey(std::to_string(level)) : nullptr;
    // Puts the content back to its start, so a scroll position left from an earlier show does not
    // carry over.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(content.get())) rect->SetAnchoredPosition({0, 0});
    BaseArchitecture* centre = ArchitectureManager::Instance()->GetArchitectureData(
        static_cast<int32_t>(ArchitectureType::Technology), 0);
    // The stage chooses the picture only. Without a technology building it is held at 9, so level
    // 12 would take picture 9 while the text still says 12.
    const int32_t stage = centre ? centre->GetMaxLevel(level) : std::min(level, 9);
    if (engine::Image* img = iconImg.get()) img->SetSprite(LevelPicturePath(ArchitectureType::Technology, stage));
    if (engine::Text* t = levelTex.get()) t->SetText("等级" + std::to_string(level));
    UpdateData();
    GuideStepStart(GuideMainStep::LevelUpTechnology, 7, true);
}

void TechnologyUpperPreviewDlg::UpdateData() {
    struct Section {
        engine::Transform* list;
        engine::GameObject* title;
        const std::vector<UnlockArchitectureInfo>* entries;
        int32_t showType;
        bool byBefore;
    };
    static const std::vector<UnlockArchitectureInfo> none;
    // byBefore names the count that must not be 0 for an entry to appear: beforeCount for the new
    // types, afterCount for the other two sections. An entry going from 0 to 2 is thus left out of
    // the first section but shown in the others. The empty list replaces a missing row, so the
    // loop below needs no null test.
    const Section sections[] = {
        {unlockNewArchitecture.get(), unlockArchitectureCount.get(), nextData ? &nextData->unlockNewArchitecture : &none,
         0, true},
        {addArchitectureGroup.get(), addArchitectureCount.get(), nextData ? &nextData->addArchitectureCount : &none, 2,
         false},
        {unlockLevelGroup.get(), unlockLevel.get(), nextData ? &nextData->unlockArchitectureLevel : &none, 1, false},
    };
    for (const Section& s : sections) {
        bool any = false;
        if (s.list) {
            // The entries of the last show go at once, so they are never counted again.
            const auto old = s.list->Children();
            // Walks a list taken beforehand, from the last child to the first, because each
            // destruction changes the parent's children.
            for (auto it = old.rbegin(); it != old.rend(); ++it) engine::Object::DestroyImmediate((*it)->gameObject());
            for (const auto& entry : *s.entries) {
                if ((s.byBefore ? entry.beforeCount : entry.afterCount) == 0) continue;
                if (!unlockGridPre || !unlockGridPre->prefab) break;
                engine::GameObject* go = engine::Instantiate(*unlockGridPre->prefab, s.list);
                if (!go) break;
                go->AddComponent<UnlockGrid>()->Init(entry, s.showType);
                RebuildLayoutOf(s.list);
                any = true;
            }
            // A section whose entries were all skipped, or could not be made, disappears together
            // with its title.
            s.list->gameObject()->SetActive(any);
        }
        if (s.title) s.title->SetActive(any);
    }
}

float TechnologyUpperPreviewDlg::ShowAni() {
    // The animation is handed to CoroutineManager and not started on the dialog itself.
    CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(transform()));
    SoundManager::Instance()->Play("ShowWindow");
    return 1;
}

float TechnologyUpperPreviewDlg::HideAni() {
    CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(transform()));
    SoundManager::Instance()->Play("CloseButton");
    return 1;
}

void TechnologyUpperPreviewDlg::AllowMaterialGuide() {
    GuideManager* guide = GuideManager::Instance();
    guide->SetExhibitionValue();
    if (guide->IsStartMainGuide(GuideMainStep::MaterialCollection, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::MaterialCollection, 0);
    // Sent whether or not the material guide starts; only the sub-step event above depends on that
    // check.
    EventManager::Instance()->TriggerEvent("ConvertBt_Show");
}

void TechnologyUpperPreviewDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager* ui = UIManager::Instance();
    if (auto* tasks = ui->GetLayer<MainTaskLayer>()) ui->HideLayer(tasks);
    ui->HideLayer(this);
    ui->ShowLayer<MainLayer>();
    GuideStepOver(GuideMainStep::LevelUpTechnology, 7, true);
    // This is the level reached, not the one previewed. After a preview opened with an argument at
    // level 4 the dialog showed 5, but 4 is read here and the material guide is not let in.
    const int32_t level = UserData::Instance()->technologyLevel;
    if (level == 5) AllowMaterialGuide();
    LimitTimeControl::Instance()->TechnologyTrigger();
    DayTaskControl::Instance()->AddDayTaskItem(level);
}

}  // namespace game
