/*
 * Plays an automatic duel between the player's ship and an enemy ship. Show resets the page, and
 * Refresh picks both ships and starts DealFight, which alternates the turns: Strike works out the
 * harm, TakeStrike lets the struck side change it, and ReduceBloodAni flies the number before Land
 * takes the blood away. Blood normally changes in a tween callback while the routine waits, so
 * their timings depend on each other. The duel ends by opening the result step, or early through
 * the close and flee buttons, which stop the routine first.
 */
#include "game/exploration/FightEncounterContent.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/exploration/EncounterDlg.h"
#include "game/exploration/RiskShipManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(FightEncounterContent);

namespace {

// SetBars writes width and height together, so the fixed height has to be supplied with each new
// width.
constexpr float kFightBarHeight = 25;

template <class T>
engine::Ref<T> FightPart(engine::Transform* root, const char* path) {
    // A missing path gives an empty reference instead of an error, which is why the code using
    // these parts tests them first.
    engine::Transform* t = root->Find(path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

void ShowFightPart(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void ShowFightPart(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// "{0}/{1}" with both values rounded, halves to even.
std::string FightBloodText(float blood, float total) {
    return std::to_string(engine::Mathf::RoundToInt(blood)) + "/" + std::to_string(engine::Mathf::RoundToInt(total));
}

}  // namespace

void FightEncounterContent::Awake() {
    BaseEncounterContent::Awake();
    engine::Transform* root = transform();
    selfBloodBar = FightPart<engine::Image>(root, "SelfBlood/Bar");
    selfBloodBar_1 = FightPart<engine::Image>(root, "SelfBlood/Bar_1");
    selfBloodText = FightPart<engine::Text>(root, "SelfBlood/Text");
    selfTalkAni = FightPart<engine::Animator>(root, "SelfTalk");
    otherBloodBar = FightPart<engine::Image>(root, "OtherBlood/Bar");
    otherBloodBar_1 = FightPart<engine::Image>(root, "OtherBlood/Bar_1");
    otherBloodText = FightPart<engine::Text>(root, "OtherBlood/Text");
    otherTalkAni = FightPart<engine::Animator>(root, "OtherTalk");
    bloodText = FightPart<engine::Text>(root, "BloodText");
    boomAni = FightPart<engine::Animator>(root, "Boom");
    originDetailText = FightPart<engine::Text>(root, "Detail/OriginText");
    detailScrollRect = FightPart<engine::ScrollRect>(root, "Detail");
    detailContentTex = FightPart<engine::Text>(root, "Detail/ContentText");
    if (engine::Transform* group = root->Find("BtnGroup")) confirmObj = engine::Ref<engine::GameObject>(group->gameObject());
    // With no texts set beforehand, the origin text becomes the single entry that Show hides.
    if (fightDetails.empty() && originDetailText) fightDetails.push_back(originDetailText);
    if (auto close = FightPart<engine::Button>(root, "CloseBtn"))
        close->onClick().AddListener(this, [this] { OnClick(); });
    if (auto flee = FightPart<engine::Button>(root, "BtnGroup/FleeBtn"))
        flee->onClick().AddListener(this, [this] { OnCancelClick(); });
}

// Counts for as long as the page updates; Show sets it back to zero, so at the end of a duel it
// holds the seconds since the page was shown.
void FightEncounterContent::Update() { recodeTime += engine::Time::deltaTime(); }

void FightEncounterContent::Show(const std::any& info) {
    BaseEncounterContent::Show(info);
    enemyShipId = IdOf(info);
    // Clears the blood of an earlier fight before Refresh, which may return without setting new
    // values.
    selfBlood = otherBlood = 0;
    if (engine::Text* t = detailContentTex.get()) t->SetText("");
    ShowFightPart(bloodText.get(), false);
    for (const auto& text : fightDetails) ShowFightPart(text.get(), false);
    ShowFightPart(selfTalkAni.get(), false);
    ShowFightPart(otherTalkAni.get(), false);
    Refresh();
    GameMgr::Instance()->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy18);
    recodeTime = 0;
}

// Picks both ships, fills the bars and starts the duel. An id of -1 draws a random enemy, and
// another id needs a row of its own. If either ship is missing, enemyConfigData is left null and
// no fight starts.
void FightEncounterContent::Refresh() {
    auto enemies = ConfigManager::Instance().GetDatabase<EnemyShipConfigDatabase>();
    const int32_t id = enemyShipId;
    enemyConfigData = !enemies ? nullptr
                      : id == -1 ? enemies->GetRandomConfigData()
                                 : enemies->GetConfigData([id](const EnemyShipConfigData& row) { return row.id == id; });
    if (!enemyConfigData) {
        engine::Log::Error("FightEncounterContent: no enemy ship " + std::to_string(id) + "; the fight does not start");
        return;
    }
    // A ship set on the component wins over the row for the saved level. The row is copied into
    // mSelfShip, so the duel works on its own values.
    if (selfShipConfig) {
        mSelfShip = *selfShipConfig;
    } else if (auto row = RiskShipManager::ShipConfigOfSavedLevel()) {
        mSelfShip = *row;
    } else {
        // An enemy was found by now, but Land takes a null here as the sign that no fight is on.
        enemyConfigData = nullptr;
        engine::Log::Error("FightEncounterContent: no ship row for the station ship; the fight does not start");
        return;
    }
    selfBlood = mSelfShip.blood;
    otherBlood = enemyConfigData->blood;
    SetBars(true, false);
    SetBars(false, false);
    dealFightRoutine = StartCoroutine(DealFight());
    selfFightDetailsConfigDatas.clear();
    otherFightDetailsConfigDatas.clear();
    if (auto lines = ConfigManager::Instance().GetDatabase<FightDetailsConfigDatabase>()) {
        for (const auto& row : lines->GetAllDataList()) {
            // Rows with enemyId -1 are the player's lines. Of the others, only those of the
            // current enemy are kept.
            if (row->enemyId == -1) selfFightDetailsConfigDatas.push_back(row);
            else if (row->enemyId == enemyConfigData->id) otherFightDetailsConfigDatas.push_back(row);
        }
    }
    ShowFightPart(confirmObj.get(), true);
}

// Redraws one side from its current blood. The first bar jumps to the new width at once, while the
// second follows over one second if ease is set, so the loss stays visible for a moment. The enemy
// side reads enemyConfigData, which must not be null here.
void FightEncounterContent::SetBars(bool isSelf, bool ease) {
    const float blood = isSelf ? selfBlood : otherBlood;
    const float total = isSelf ? mSelfShip.blood : enemyConfigData->blood;
    const float width = isSelf ? selfBloodWidth : otherBloodWidth;
    // With 30 of 120 blood and a full width of 200 the bar gets 50. A total of zero gives an empty
    // bar instead of a division by zero.
    const glm::vec2 size(total > 0 ? blood / total * width : 0, kFightBarHeight);
    engine::Image* first = (isSelf ? selfBloodBar : otherBloodBar).get();
    engine::Image* second = (isSelf ? selfBloodBar_1 : otherBloodBar_1).get();
    if (auto* rect = first ? dynamic_cast<engine::RectTransform*>(first->transform()) : nullptr) rect->SetSizeDelta(size);
    if (auto* rect = second ? dynamic_cast<engine::RectTransform*>(second->transform()) : nullptr) {
        if (ease) engine::DOSizeDelta(rect, size, 1);
        else rect->SetSizeDelta(size);
    }
    if (engine::Text* text = (isSelf ? selfBloodText : otherBloodText).get()) text->SetText(FightBloodText(blood, total));
}

// Tosses a coin for the first turn, then alternates until one side has no blood left. Each turn
// shows a line, works out the harm after 0.75 s, sends it to the other side 1 s later and then
// waits 2 s.
engine::Routine FightEncounterContent::DealFight() {
    // Refresh starts this routine before it has gathered the talk lines; waiting a frame has them
    // in place for the first Talk.
    co_yield nullptr;
    bool selfTurn = engine::Random::value() < 0.5f;
    while (selfBlood > 0 && otherBlood > 0) {
        Talk(selfTurn, TurnLine);
        co_yield engine::WaitForSeconds(0.75f);
        const int32_t harm = selfTurn ? SelfAtk() : EnemyAtk();
        co_yield engine::WaitForSeconds(1);
        if (selfTurn) EnemyOnAtk(harm);
        else SelfOnAtk(harm);
        selfTurn = !selfTurn;
        if (selfBlood <= 0 || otherBlood <= 0) ShowFightPart(confirmObj.get(), false);
        // Must outlast the flight of the number, which lands its damage after about 1.2 s. With a
        // shorter wait the loop would test the blood from before the hit and begin another turn.
        co_yield engine::WaitForSeconds(2);
    }
    // Carries true if the player's ship survived. No wait follows, so the lines below still run in
    // the same step after the dialog has changed its page.
    UIManager::Instance()->ShowLayer<EncounterDlg>(
        EncounterDlg::EncounterArgs{EncounterDlg::EncounterStep::ResultStep, selfBlood > 0});
    ShowFightPart(selfTalkAni.get(), false);
    ShowFightPart(otherTalkAni.get(), false);
    // Reached only by a duel fought to its end: both buttons stop the routine earlier, so the time
    // of an abandoned fight is not sent.
    SendStarStatistic("_Battle_Time_Avg", UITool::FloatText(recodeTime));
}

int32_t FightEncounterContent::SelfAtk() { return Strike(true); }
int32_t FightEncounterContent::EnemyAtk() { return Strike(false); }
void FightEncounterContent::SelfOnAtk(int32_t harm) { TakeStrike(true, harm); }
void FightEncounterContent::EnemyOnAtk(int32_t harm) { TakeStrike(false, harm); }

// Returns the harm of one strike and changes no blood. Luck works as a percentage: at 20, a roll
// below 20 out of 100 is critical. With ce 50 and a line buff of 0.5 the result is 75. Without a
// critical line the buff stays 0 and the harm is plain ce.
int32_t FightEncounterContent::Strike(bool isSelf) {
    Talk(isSelf, StrikeLine);
    float buff = 0;
    const float luck = isSelf ? mSelfShip.luck : enemyConfigData->luck;
    if (engine::Random::Range(0.0f, 100.0f) < luck) {
        // A critical strike: its line replaces the strike line.
        if (auto line = FirstLine(isSelf, CriticalLine)) {
            Talk(isSelf, CriticalLine);
            buff = line->buff;
        }
        // Makes ReduceBloodAni show the blast instead of the bullet for this strike.
        isAttackLuck = true;
    }
    const float ce = isSelf ? mSelfShip.ce : enemyConfigData->ce;
    return engine::Mathf::RoundToInt((1 + buff) * ce);
}

// Here isSelf names the side that is hit, and its own luck decides whether the shield line
// applies. The factor is 1 + buff, so it takes a negative buff to lessen the harm: -0.4 turns 50
// into 30.
void FightEncounterContent::TakeStrike(bool isSelf, int32_t harm) {
    const float luck = isSelf ? mSelfShip.luck : enemyConfigData->luck;
    if (engine::Random::Range(0.0f, 100.0f) < luck) {
        if (auto line = FirstLine(isSelf, ShieldLine)) {
            Talk(isSelf, ShieldLine);
            harm = engine::Mathf::RoundToInt((1 + line->buff) * static_cast<float>(harm));
        }
    }
    engine::Image* bar = (isSelf ? selfBloodBar : otherBloodBar).get();
    engine::Transform* group = bar ? bar->transform()->parent() : nullptr;
    // The number lands later, when the page may be gone, so the callback holds a reference it can
    // test instead of a bare pointer.
    engine::Ref<FightEncounterContent> self(this);
    ReduceBloodAni(group, harm, isAttackLuck, [self, isSelf, harm] {
        if (FightEncounterContent* page = self.get()) page->Land(isSelf, harm);
    });
}

void FightEncounterContent::Land(bool isSelf, int32_t harm) {
    // A number still in flight from a fight that the page left for one
    // without an enemy changes nothing.
    if (!enemyConfigData) return;
    float& blood = isSelf ? selfBlood : otherBlood;
    // Stops at zero, so neither bar nor text goes negative: 12 blood and 30 harm leave 0, which
    // also ends the loop in DealFight.
    blood = std::max(0.0f, blood - static_cast<float>(harm));
    SetBars(isSelf, true);
    auto hit = FirstLine(false, HitLine);
    ShowDetail(hit ? hit->detail + "-" + std::to_string(harm) : std::string(), isSelf, false, false, harm);
}

// Flies the damage number from the struck side's start point to its target point and calls handel
// on arrival. The tweens before the callback take 0.45 + 0.25 + 0.25 + 0.25 = 1.2 s; lengthening
// them means checking the wait at the end of a turn in DealFight. The critical look depends on the
// isAttackLuck member, not on the unnamed parameter.
void FightEncounterContent::ReduceBloodAni(engine::Transform* bloodBar, int32_t harm, bool /*isLuck*/,
                                           std::function<void()> handel) {
    engine::Transform* start = bloodBar ? bloodBar->Find("StartPoint") : nullptr;
    engine::Transform* target = bloodBar ? bloodBar->Find("TargetPoint") : nullptr;
    engine::Transform* opposite = bloodBar ? bloodBar->Find("OppositePoint") : nullptr;
    engine::Text* number = bloodText.get();
    if (!start || !target || !opposite || !number) {
        // Without its anchors the number cannot fly: the damage lands at once.
        engine::Log::Error("FightEncounterContent: a bar group lacks its anchors or the damage number");
        handel();
        return;
    }
    engine::Transform* numberAt = number->transform();
    numberAt->SetPosition(start->position());
    number->SetText("-" + std::to_string(harm));
    number->gameObject()->SetActive(true);
    // Already at scale 0, the number does not change during the first tween below, which thus acts
    // as a 0.45 s pause for the bullet or blast.
    numberAt->SetLocalScale(glm::vec3(0));
    engine::Ref<engine::Animator> boom = boomAni;
    if (isAttackLuck) {
        // Cleared once used, so the next ordinary strike shows the bullet again.
        isAttackLuck = false;
        if (engine::Animator* blast = boom.get()) {
            blast->transform()->SetPosition(opposite->position());
            blast->gameObject()->SetActive(true);
            engine::Ref<engine::Animator> dialog;
            // The dialog's animator is looked up two levels above the page. If the page has no
            // such ancestor, the blast still plays, without the shake.
            if (engine::Transform* p = transform()->parent(); p && p->parent())
                dialog = engine::Ref<engine::Animator>(p->parent()->gameObject()->GetComponent<engine::Animator>());
            // The blast jumps from the opposite point to the struck side in 0.2 s and explodes
            // there, before the number starts to grow.
            engine::DOJump(blast->transform(), start->position(), 1, 1, 0.2f).OnComplete([dialog, boom] {
                if (engine::Animator* shake = dialog.get()) shake->Play("DlgShake");
                if (engine::Animator* b = boom.get()) b->Play("Boom");
            });
        }
    } else if (auto* bullet = start->gameObject()->GetComponent<engine::Animator>()) {
        bullet->Play("sendBullet");
    }
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(engine::DOScale(numberAt, 0.0f, 0.45f))
        .Append(engine::DOScale(numberAt, 1.2f, 0.25f))
        .Append(engine::DOScale(numberAt, 1.0f, 0.25f))
        .Append(engine::DOMove(numberAt, target->position(), 0.25f))
        .AppendCallback([handel, boom] {
            handel();
            if (engine::Animator* b = boom.get()) b->gameObject()->SetActive(false);
        })
        .Append(engine::DOScale(numberAt, 0.0f, 0.2f));
}

void FightEncounterContent::ShowDetail(const std::string& value, bool isSelf, bool /*isStart*/, bool /*isDelimiter*/,
                                       int32_t harm) {
    // Any harm other than 0 goes to the coloured damage text and value is ignored; the talk bubble
    // serves only a harm of 0.
    if (harm != 0) {
        ShowDetail(harm, isSelf);
        return;
    }
    if (value.empty() || value == " ") return;
    TalkAni((isSelf ? selfTalkAni : otherTalkAni).get(), value);
}

// The side given is the one that was hit. Each call replaces the text and colour of the hit before
// it.
void FightEncounterContent::ShowDetail(int32_t value, bool isSelf) {
    engine::Text* text = detailContentTex.get();
    if (!text) return;
    if (isSelf) {
        text->SetText("我方: 受到了来自敌方的攻击-" + std::to_string(value));
        text->SetColor(engine::Color(251 / 255.0f, 138 / 255.0f, 255 / 255.0f, 1));
    } else {
        text->SetText("敌方: 受到了来自玩家的攻击-" + std::to_string(value));
        text->SetColor(engine::Color(255 / 255.0f, 243 / 255.0f, 44 / 255.0f, 1));
    }
}

void FightEncounterContent::TalkAni(engine::Animator* ani, const std::string& value) {
    // Hiding both bubbles first leaves at most one on screen, so a new line also removes the other
    // side's.
    ShowFightPart(selfTalkAni.get(), false);
    ShowFightPart(otherTalkAni.get(), false);
    if (!ani) return;
    // Filled while the bubble is still hidden, so the words of an earlier line do not show up.
    if (auto* text = Extension::CsGetComponent<engine::Text>(ani->transform(), "TalkImg/TalkText")) text->SetText(value);
    ani->gameObject()->SetActive(true);
    ani->Play("duihuakuang");
}

const std::vector<std::shared_ptr<FightDetailsConfigData>>& FightEncounterContent::LinesOf(bool isSelf) const {
    return isSelf ? selfFightDetailsConfigDatas : otherFightDetailsConfigDatas;
}

// The first row of the type in database order wins, and later ones of the same type are not used.
// Null means the side has no such line; Strike, TakeStrike and Talk then skip the line and its
// buff.
std::shared_ptr<FightDetailsConfigData> FightEncounterContent::FirstLine(bool isSelf, int32_t type) const {
    for (const auto& row : LinesOf(isSelf))
        if (row && row->type == type) return row;
    return nullptr;
}

engine::Routine FightEncounterContent::HideTalkAni(engine::Animator* ani) {
    engine::Ref<engine::Animator> bubble(ani);
    co_yield engine::WaitForSeconds(1);
    if (engine::Animator* a = bubble.get()) engine::DOScale(a->transform(), glm::vec3(0), 0.3f).SetOwner(this);
}

void FightEncounterContent::Talk(bool isSelf, int32_t type) {
    if (auto line = FirstLine(isSelf, type)) TalkAni((isSelf ? selfTalkAni : otherTalkAni).get(), line->detail);
}

// Has to run before the dialog is left, or the routine would go on and open the result step after
// the player has gone. A number already in flight belongs to a tween, not to this routine, and can
// still land.
void FightEncounterContent::StopFight() {
    if (dealFightRoutine) StopCoroutine(dealFightRoutine);
}

void FightEncounterContent::OnClick() {
    StopFight();
    // The event waits for the tip's callback, whatever the answer, while OnCancelClick triggers it
    // at once.
    ShowTip(MissedText, [](bool) { EventManager::Instance()->TriggerEvent(CompleteEvent, false); });
    UIManager::Instance()->HideLayer<EncounterDlg>();
}

void FightEncounterContent::OnCancelClick() {
    StopFight();
    // Sends the same false as the close button does, with no tip in between.
    EventManager::Instance()->TriggerEvent(CompleteEvent, false);
    UIManager::Instance()->HideLayer<EncounterDlg>();
    GameMgr::Instance()->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy19);
}

// Adds the values that can be set from outside. Full widths are what SetBars scales from, and a
// selfShipConfig given here takes precedence in Refresh. A visited enemyShipId lasts only until
// Show replaces it with the id from its argument.
void FightEncounterContent::VisitFields(engine::Visitor& v) {
    BaseEncounterContent::VisitFields(v);
    v("selfBloodWidth", selfBloodWidth);
    v("otherBloodWidth", otherBloodWidth);
    v("enemyShipId", enemyShipId);
    v("selfShipConfig", selfShipConfig);
}

}  // namespace game
