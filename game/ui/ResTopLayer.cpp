/*
 * Keeps the labels of the wallet bar in step with the player's data. InitProperty looks up the
 * labels and the add button by path and subscribes the Update methods to the event bus, so each
 * event rewrites its own label; OnShow rewrites them all from UserData and WarehouseData.
 * InitProperty has to run first, because an unset label is skipped silently. CoinText and
 * CappedText do the formatting, and GetResFlyTarget tells dialogs such as SetDlg where their
 * reward icons should land.
 */
#include "game/ui/ResTopLayer.h"

#include <cstdlib>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserData.h"
#include "game/economy/WarehouseData.h"
#include "game/operations/OperationsDlgs.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(ResTopLayer);

namespace {

// Indexed by resource id minus 2, so id 5 picks entry 3, Magnesium. The order must follow the
// ResEnum values, and the length must cover ids 2 to 7, the range ShowResItems walks.
const char* const kGroups[] = {"HeadBg/ResGroup/Steel",     "HeadBg/ResGroup/Spar",
                               "HeadBg/ResGroup/Titanium",  "HeadBg/ResGroup/Magnesium",
                               "HeadBg/ResGroup/ConverterMaterial", "HeadBg/ResGroup/PaperChip"};

engine::Ref<engine::Text> Label(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<engine::Text>(t ? t->gameObject()->GetComponent<engine::Text>() : nullptr);
}

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

}  // namespace

// Below 10,000,000 the digits are walked from the left, and a comma goes in wherever the number of
// digits left is a multiple of three: 1234567 gets one before the 2 and one before the 5, giving
// 1,234,567. A value of 5 becomes 05. Negative values stay in this form however large they are,
// and their sign is added last so that it does not count as a digit.
std::string ResTopLayer::CoinText(int32_t coin) {
    if (coin >= 10000000) return UITool::ConvertNumToStr(coin);
    // Widened first, because the absolute value of the smallest int32_t does not fit in 32 bits.
    const int64_t value = coin;
    std::string digits = std::to_string(std::llabs(value));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::string ResTopLayer::CappedText(int32_t total, int32_t capacity) {
    return UITool::ConvertNumToStr(total) + "/" + UITool::ConvertNumToStr(capacity);
}

void ResTopLayer::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    scienceLevelText = Label(root, "HeadBg/LevelText");
    coinText = Label(root, "HeadBg/Coin/Text");
    diamondText = Label(root, "HeadBg/Diamond/Text");
    steelText = Label(root, "HeadBg/ResGroup/Steel/Text");
    sparText = Label(root, "HeadBg/ResGroup/Spar/Text");
    titaniumText = Label(root, "HeadBg/ResGroup/Titanium/Text");
    magnesiumText = Label(root, "HeadBg/ResGroup/Magnesium/Text");
    converterMaterialText = Label(root, "HeadBg/ResGroup/ConverterMaterial/Text");
    paperChipText = Label(root, "HeadBg/ResGroup/PaperChip/Text");
    if (engine::Transform* add = root->Find("HeadBg/Diamond/btnAdd")) {
        btnAdd = engine::Ref<engine::Button>(add->gameObject()->GetComponent<engine::Button>());
        if (engine::Button* b = btnAdd.get())
            b->onClick().AddListener(this, [] {
                SoundManager::Instance()->Play("Button");
                UIManager::Instance()->ShowLayer<BuyPropDig>();
            });
    }
    Subscribe(true);
}

// Subscribe goes through EventManager::Instance(), so the removal runs only while a manager still
// exists.
void ResTopLayer::OnDestroy() {
    if (EventManager::HasInstance()) Subscribe(false);
}

// One table serves both directions, so each handler is removed with the same key and method it was
// added with. The lambda takes the method as auto because the signatures differ: no argument, an
// int32_t or the resource list.
void ResTopLayer::Subscribe(bool add) {
    EventManager* em = EventManager::Instance();
    auto each = [&](const char* key, auto method) {
        if (add) em->AddEvent(key, this, method, EventOrderEnum::First);
        else em->DelEvent(key, this, method);
    };
    each("UpdateScienceLevel", &ResTopLayer::UpdateScienceLevel);
    each("UpdateCoin", &ResTopLayer::UpdateCoin);
    each("UpdateDiamond", &ResTopLayer::UpdateDiamond);
    each("UpdateSteel", &ResTopLayer::UpdateSteel);
    each("UpdateSpar", &ResTopLayer::UpdateSpar);
    each("UpdateTitanium", &ResTopLayer::UpdateTitanium);
    each("UpdateMagnesium", &ResTopLayer::UpdateMagnesium);
    each("UpdateConverterMaterial", &ResTopLayer::UpdateConverterMaterial);
    each("UpdatePaperChip", &ResTopLayer::UpdatePaperChip);
    each("AddUnlockRes", &ResTopLayer::ShowResItems);
}

void ResTopLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    UserData* user = UserData::Instance();
    ShowResItems(user->unlockResList);
    UpdateScienceLevel();
    UpdateCoin(user->coin);
    UpdateDiamond(user->diamond);
    UpdateSteel(user->steel);
    UpdateSpar(user->spar);
    UpdateTitanium(user->titanium);
    UpdateMagnesium(user->magnesium);
    UpdateConverterMaterial(user->converterMaterial);
    UpdatePaperChip(WarehouseData::Instance()->paperChip);
}

// Groups that are not in the list get hidden, so the AddUnlockRes event has to carry the full set
// of unlocked resources and not just the new one. An empty list hides all six.
void ResTopLayer::ShowResItems(const std::vector<ResEnum>& resEnums) {
    for (int32_t id = 2; id <= 7; ++id) {
        engine::Transform* group = transform()->Find(kGroups[id - 2]);
        if (!group) continue;
        bool unlocked = false;
        for (ResEnum r : resEnums) unlocked = unlocked || static_cast<int32_t>(r) == id;
        group->gameObject()->SetActive(unlocked);
    }
}

void ResTopLayer::UpdateScienceLevel() {
    Write(scienceLevelText, "科技" + std::to_string(UserData::Instance()->technologyLevel) + "级");
}
void ResTopLayer::UpdateCoin(int32_t coin) { Write(coinText, CoinText(coin)); }
void ResTopLayer::UpdateDiamond(int32_t diamond) { Write(diamondText, UITool::ConvertNumToStr(diamond)); }
// Only the total comes in as an argument. The capacity is read from UserData at this moment, so a
// changed capacity appears when this method next runs. Spar, titanium and magnesium work the same
// way.
void ResTopLayer::UpdateSteel(int32_t steel) {
    Write(steelText, CappedText(steel, UserData::Instance()->steelAccommodate));
}
void ResTopLayer::UpdateSpar(int32_t spar) { Write(sparText, CappedText(spar, UserData::Instance()->sparAccommodate)); }
void ResTopLayer::UpdateTitanium(int32_t titanium) {
    Write(titaniumText, CappedText(titanium, UserData::Instance()->titaniumAccommodate));
}
void ResTopLayer::UpdateMagnesium(int32_t magnesium) {
    Write(magnesiumText, CappedText(magnesium, UserData::Instance()->magnesiumAccommodate));
}
void ResTopLayer::UpdateConverterMaterial(int32_t count) {
    Write(converterMaterialText, UITool::ConvertNumToStr(count));
}
void ResTopLayer::UpdatePaperChip(int32_t count) { Write(paperChipText, std::to_string(count)); }

// Resources without a case of their own fly to the shared HeadIcon. The result is null when the
// layout lacks the node, so callers have to allow for that.
engine::Transform* ResTopLayer::GetResFlyTarget(ResEnum resEnum) const {
    const char* path = "HeadBg/ResGroup/HeadIcon";
    switch (resEnum) {
        case ResEnum::Coin: path = "HeadBg/Coin/Icon"; break;
        case ResEnum::Diamond: path = "HeadBg/Diamond/Icon"; break;
        case ResEnum::Steel: path = "HeadBg/ResGroup/Steel/Icon"; break;
        case ResEnum::Spar: path = "HeadBg/ResGroup/Spar/Icon"; break;
        case ResEnum::Titanium: path = "HeadBg/ResGroup/Titanium/Icon"; break;
        case ResEnum::Magnesium: path = "HeadBg/ResGroup/Magnesium/Icon"; break;
        case ResEnum::ConverterMaterial: path = "HeadBg/ResGroup/ConverterMaterial/Icon"; break;
        case ResEnum::PaperChip: path = "HeadBg/ResGroup/PaperChip/Icon"; break;
        default: break;
    }
    return transform()->Find(path);
}

}  // namespace game
