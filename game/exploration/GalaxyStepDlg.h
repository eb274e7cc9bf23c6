#pragma once
// The frame of the two galaxy event dialogs: every page of type Content under
// the dialog (inactive ones too), one shown at a time by step, a background
// "Bg" sized per step, and a show while open that switches the page.

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoroutineManager.h"
#include "game/core/SoundManager.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/Extend.h"

namespace game {

template <class Content>
class GalaxyStepDlg : public BaseLayer {
public:
    std::vector<engine::Ref<Content>> contents;
    engine::Ref<Content> showContent;
    engine::Ref<engine::RectTransform> bgRect;

    void InitProperty() override {
        BaseLayer::InitProperty();
        contents.clear();
        for (Content* page : gameObject()->template GetComponentsInChildren<Content>(true)) {
            contents.emplace_back(page);
            page->gameObject()->SetActive(false);
        }
        bgRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()->Find("Bg")));
    }
    float ShowAni() override {
        CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(transform()));
        return 0.4f;
    }
    float HideAni() override {
        CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(transform()));
        return 0.4f;
    }
    bool ShowsAgainWhenOpen() const override { return true; }

protected:
    // The first page of exactly that kind, or null.
    template <class Page>
    Page* FirstPage() const {
        for (const auto& ref : contents)
            if (auto* page = dynamic_cast<Page*>(ref.get())) return page;
        return nullptr;
    }
    // The background's size and anchored position, and its sprite when one is named.
    void SetBg(const glm::vec2& size, const glm::vec2& pos, const std::string& sprite = "") {
        engine::RectTransform* bg = bgRect.get();
        if (!bg) return;
        bg->SetSizeDelta(size);
        bg->SetAnchoredPosition(pos);
        if (sprite.empty()) return;
        if (auto* image = bg->gameObject()->template GetComponent<engine::Image>()) image->SetSprite(sprite);
    }
    void HideShown() {
        if (Content* page = showContent.get()) page->gameObject()->SetActive(false);
    }
    // Shows `page` with its argument (none: no page), then the window sound.
    void ShowPage(Content* page, const std::any& args) {
        showContent = engine::Ref<Content>(page);
        if (page) {
            page->gameObject()->SetActive(true);
            page->Show(args);
        }
        SoundManager::Instance()->Play("ShowWindow");
    }
    // The dialog's argument as {step, args}: none is the first step, a bare
    // step is wrapped; any other type is a programming error.
    template <class Args, class Step>
    Args ArgsOf(const std::any& arg) const {
        if (!arg.has_value()) return Args{};
        if (const auto* step = std::any_cast<Step>(&arg)) return Args{*step, {}};
        if (const auto* args = std::any_cast<Args>(&arg)) return *args;
        throw std::invalid_argument(GetTypeName() + " is shown with a step, its arguments or nothing, not a " +
                                    arg.type().name());
    }
};

}  // namespace game
