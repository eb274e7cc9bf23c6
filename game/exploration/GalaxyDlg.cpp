/*
 * Shows the galaxy selection over a light that fades in and out. InitProperty collects the items
 * and wires the close button, OnShow records where the dialog was opened from and starts the
 * pulse, and OnHide pauses it. The recorded isHome then decides in OnClick between returning to
 * MainLayer and sending a statistic.
 */
#include "game/exploration/GalaxyDlg.h"

#include <stdexcept>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/exploration/GalaxyItem.h"
#include "game/operations/SDKControl.h"
#include "game/ui/Extension.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(GalaxyDlg);

void GalaxyDlg::VisitFields(engine::Visitor& v) {
    BaseLayer::VisitFields(v);
    v("sunLightImg", sunLightImg);
}

void GalaxyDlg::InitProperty() {
    BaseLayer::InitProperty();
    // Cleared first so that a repeated call does not list items twice; the true argument below
    // takes in inactive items as well.
    items.clear();
    for (GalaxyItem* item : gameObject()->GetComponentsInChildren<GalaxyItem>(true)) items.emplace_back(item);
    if (auto* bt = Extension::CsGetComponent<engine::Button>(transform(), "CloseBt"))
        bt->onClick().AddListener(this, [this] { OnClick(); });
}

void GalaxyDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    if (!obj.has_value()) {
        isHome = true;
    } else if (const bool* home = std::any_cast<bool>(&obj)) {
        isHome = *home;
    } else {
        throw std::invalid_argument(std::string("GalaxyDlg: the show argument is a bool or nothing, not ") +
                                    obj.type().name());
    }
    SunLightAni();
    SDKControl::Instance()->DoStatisticsEvent("user_action", std::string("弹出星系选择界面"));
}

void GalaxyDlg::SunLightAni() {
    if (!sequence) {
        sequence = engine::Tweens::NewSequence();
        // Without auto-kill the sequence outlives a pause and can be restarted at the next show.
        sequence.SetAutoKill(false).SetOwner(this);
        if (engine::Image* light = sunLightImg.get()) {
            // One cycle takes 6 seconds: 3 down to alpha 0.3, then 3 back up to 1; -1 repeats it
            // without end.
            sequence.Append(engine::DOFade(light, 0.3f, 3)).Append(engine::DOFade(light, 1, 3));
            sequence.SetLoops(-1);
        }
    }
    sequence.Restart(true);
}

void GalaxyDlg::OnHide() {
    // The endless loop would otherwise keep running behind the hidden dialog.
    sequence.Pause();
    BaseLayer::OnHide();
}

void GalaxyDlg::OnClick() {
    SoundManager::Instance()->Play("Button");
    UIManager* ui = UIManager::Instance();
    ui->HideLayer(this);
    if (isHome) ui->ShowLayer<MainLayer>();
    else GameMgr::Instance()->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy42);
}

}  // namespace game
