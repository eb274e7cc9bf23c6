#include "game/ui/HeaderDlg.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/PoolManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(HeaderDlg);
ENGINE_REGISTER_CLASS(BaseHeaderBtn);
ENGINE_REGISTER_CLASS(CompleteBtn);
ENGINE_REGISTER_CLASS(BeyondBtn);

const char* HeaderStateName(HeaderState state) {
    static const char* const names[] = {
        "None",     "Free",        "BuildRun",        "BuildWork",   "Dizziness", "Happy",
        "Help",     "Idle",        "Maintain",        "Sad",         "Sleep",     "Worry",
        "CompleteBtn", "LevelUp",  "LevelUpComplete", "CollectCrop", "CountDown", "CollectRun",
        "CollectMachineMetal", "RepairBtn", "BeyondBtn", "CustomerBubble", "UnlockBtn", "SpecialCustomerBubble",
        "ResCustomerBubble"};
    auto i = static_cast<int32_t>(state);
    return i >= 0 && i < static_cast<int32_t>(std::size(names)) ? names[i] : "None";
}

void BaseHeaderBtn::Init(HeaderState headerState, engine::Transform* anchor, Action handle) {
    state = headerState;
    partPos = engine::Ref<engine::Transform>(anchor);
    clickHandel = std::move(handle);
    if (engine::Transform* t = transform()->Find("Text"))
        tipText = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    if (!mBound) {
        mBound = true;
        if (auto* button = gameObject()->GetComponentInChildren<engine::Button>(true))
            button->onClick().AddListener(this, [this] { Click(); });
    }
    gameObject()->SetActive(true);
}

void BaseHeaderBtn::Click() {
    if (clickHandel) clickHandel();
}

void BaseHeaderBtn::RecycleSelf() {
    if (gameObject()->name().find("UnlockBtn") != std::string::npos) {
        engine::Object::Destroy(gameObject());
        return;
    }
    PoolManager::Instance()->PushItem(gameObject()->name(), gameObject(), 0);
}

void BaseHeaderBtn::SetText(const std::string& value) {
    if (engine::Text* text = tipText.get()) {
        text->gameObject()->SetActive(true);
        text->SetText(value);
    }
}

void HeaderDlg::InitProperty() {
    if (engine::Transform* t = transform()->Find("LevelUp")) levelUp = engine::Ref<engine::Transform>(t);
}

void HeaderDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    isShow = true;
}

BaseHeaderBtn* HeaderDlg::ShowClickStateHeader(HeaderState state, engine::Transform* partPos, Action handle) {
    if (!isShow) UIManager::Instance()->ShowLayer<HeaderDlg>();
    return CreateCompleteBtn(state, partPos, std::move(handle));
}

engine::GameObject* HeaderDlg::SelectClickProgress(HeaderState state) {
    const std::string name = HeaderStateName(state);
    engine::Ref<engine::Transform> self(transform());
    engine::GameObject* go = PoolManager::Instance()->GetItem(
        name,
        [self, name]() -> engine::GameObject* {
            const std::string path = "Prefabs/UI/HeaderPrefab/" + name;
            auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
            if (!asset || !asset->prefab) {
                engine::Log::Error("HeaderDlg: the header template \"" + path + "\" cannot be loaded");
                return nullptr;
            }
            engine::GameObject* made = engine::Instantiate(*asset->prefab, self.get());
            if (made) made->transform()->SetPosition({10000, 0, 0});
            return made;
        },
        false);
    if (go) go->SetName(name);
    return go;
}

BaseHeaderBtn* HeaderDlg::CreateCompleteBtn(HeaderState state, engine::Transform* partPos, Action handle) {
    engine::GameObject* go = SelectClickProgress(state);
    if (!go) return nullptr;
    go->transform()->SetParent(transform(), false);
    BaseHeaderBtn* btn = go->GetComponent<BaseHeaderBtn>();
    if (!btn) {
        if (state == HeaderState::BeyondBtn) btn = go->AddComponent<BeyondBtn>();
        else btn = go->AddComponent<CompleteBtn>();
    }
    if (state == HeaderState::LevelUp && levelUp) go->transform()->SetParent(levelUp.get(), false);
    btn->Init(state, partPos, std::move(handle));
    return btn;
}

}  // namespace game
