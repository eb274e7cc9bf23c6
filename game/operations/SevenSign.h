#pragma once
// The seven-day sign-in of the main screen: one more sign-in day per run on a
// later day, claims paid oldest first, plainly or doubled by an ad.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/SignRows.h"
#include "game/operations/OfferUtil.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

struct SevenSignData {
    int32_t SignIndex = 1;
    int32_t GetSignIndex = 0;
    bool IsMonthSign = false;
    DateTime currentTime;

    void VisitFields(engine::Visitor& v) {
        // The day of the sign-in, counted on past the seventh.
        v("SignIndex", SignIndex, engine::AtLeast(1));
        v("GetSignIndex", GetSignIndex, engine::Range(0, 7));
        v("IsMonthSign", IsMonthSign);
        v("currentTime", currentTime);
    }
};

class SevenSignControl : public OfferControl<SevenSignControl, SevenSignData> {
public:
    static constexpr const char* Local_Key = "SevenSign_Key";

    void LoadData();
    bool CanGetAward() const;
    // Pays the next claim from the item `origin`; doubled by the ad.
    void GetAward(engine::Transform* origin);
    void GetDoubleAward(engine::Transform* origin);
    // "3" gives "三"; a text not among "1".."9" gives "".
    static std::string OneBitNumberToChinese(const std::string& num);
    // The first row in file order with that id, or null.
    std::shared_ptr<SignConfigData> mConfigdata(int32_t id) const;

private:
    friend class OfferControl<SevenSignControl, SevenSignData>;
    SevenSignControl() = default;
    void Pay(engine::Transform* origin, int32_t factor);
};

class SevenSignDlg : public BaseLayer {
public:
    engine::Ref<engine::Button> closeBtn, getBtn, adBtn;
    engine::Ref<engine::Transform> titleText, weekContent, monthContent, tommoraw;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    float ShowAni() override;
    float HideAni() override;
    void Refresh();
    void OnCloseBtn();
    void OnGetBtn();
    void OnAdBtn();

private:
    engine::Transform* DayItem(int32_t index) const;
};

// One day of the board; `index` (0 to 6) comes with the template.
class SignItem : public engine::Behaviour {
public:
    int32_t index = 0;

    void RefrishiUi();
    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
