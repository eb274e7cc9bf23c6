/*
 * Runs one quiz question from display to result. Awake binds the child widgets by path, Show loads
 * a row and resets the buttons, and a click or the timeout ends in OnClick, which judges the
 * choice, colours the buttons and starts ShowResult. The flag isSelect closes that path after a
 * choice, and isTeach opens it again after a wrong one. Judging relies on the button objects'
 * names beginning with their answer letter.
 */
#include "game/exploration/AnswerQuestionContent.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/exploration/QuestionDlg.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(AnswerQuestionContent);

namespace {

constexpr float kAnswerPraiseTime = 1.5f;

// The button's look: its sprite, and its mark "Mask" shown with `mark` or hidden.
void SetAnswerLook(engine::Button* btn, const std::string& sprite, const std::string& mark) {
    if (auto* image = btn->gameObject()->GetComponent<engine::Image>()) image->SetSprite(GalaxyEventContent::SpritePath(sprite));
    engine::Transform* mask = btn->transform()->Find("Mask");
    // A button without this child changes its own sprite and nothing else.
    if (!mask) return;
    mask->gameObject()->SetActive(!mark.empty());
    if (auto* image = mask->gameObject()->GetComponent<engine::Image>(); image && !mark.empty())
        image->SetSprite(GalaxyEventContent::SpritePath(mark));
}

void WriteAnswerText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

void AnswerQuestionContent::Awake() {
    BaseQuestionContent::Awake();
    engine::Transform* root = transform();
    auto text = [root](const char* path) { return engine::Ref<engine::Text>(Extension::CsGetComponent<engine::Text>(root, path)); };
    auto button = [root](const char* path) { return engine::Ref<engine::Button>(Extension::CsGetComponent<engine::Button>(root, path)); };
    contentText = text("ContentText");
    goodText = text("GoodText");
    answerAButton = button("Answers/ABtn");
    answerBButton = button("Answers/BBtn");
    answerCButton = button("Answers/CBtn");
    answerDButton = button("Answers/DBtn");
    answerAContent = text("Answers/ABtn/Text");
    answerBContent = text("Answers/BBtn/Text");
    answerCContent = text("Answers/CBtn/Text");
    answerDContent = text("Answers/DBtn/Text");
    for (engine::Button* b : Buttons()) {
        if (!b) continue;
        // The listener keeps a Ref and checks it at click time, so it does not depend on a raw
        // pointer taken during Awake.
        engine::Ref<engine::Button> self(b);
        b->onClick().AddListener(this, [this, self] {
            if (engine::Button* clicked = self.get()) OnClick(clicked);
        });
    }
}

void AnswerQuestionContent::Update() { recodeTime += engine::Time::deltaTime(); }

void AnswerQuestionContent::Show(const std::any& info) {
    engine::Log::Info(std::string("AnswerQuestionContent:") + (isTeach ? "True" : "False"));
    // Teaching skips the base Show, and with it the countdown, so the clock's text has to be
    // hidden here.
    if (isTeach) {
        if (engine::Text* t = timeText.get()) t->gameObject()->SetActive(false);
    } else {
        BaseQuestionContent::Show(info);
    }
    isSelect = false;
    const int32_t id = isTeach ? TeachQuestionId : IdOf(info);
    auto table = ConfigManager::Instance().GetDatabase<QuestionConfigDatabase>();
    // An id of -1 draws a random row and other ids are looked up. With no table or no match the
    // row stays null; that is logged below, and a choice is then judged wrong because there is no
    // answer to compare.
    questionConfigData = !table ? nullptr
                         : id == -1 ? table->GetRandomConfigData()
                                    : table->GetConfigData([id](const QuestionConfigData& row) { return row.id == id; });
    if (const QuestionConfigData* row = questionConfigData.get()) {
        WriteAnswerText(contentText, row->content);
        WriteAnswerText(answerAContent, row->answerA);
        WriteAnswerText(answerBContent, row->answerB);
        WriteAnswerText(answerCContent, row->answerC);
        WriteAnswerText(answerDContent, row->answerD);
    } else {
        engine::Log::Error("AnswerQuestionContent: no question " + std::to_string(id));
    }
    for (engine::Button* b : Buttons())
        if (b) SetBtnNormal(b);
    if (engine::Text* t = goodText.get()) t->gameObject()->SetActive(false);
    GameMgr::Instance()->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy29);
    // Update adds to this without pause, so it is zeroed once the page is filled; the time sent in
    // OnClick then counts from this display.
    recodeTime = 0;
}

// Null stands for no choice. It can't match an answer, so it takes the wrong-answer path without
// shaking or reddening a button.
void AnswerQuestionContent::OnTimeUp() { OnClick(nullptr); }

void AnswerQuestionContent::OnClick(engine::Button* btn) {
    if (isSelect) return;
    GameMgr::Instance()->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy30);
    isSelect = true;
    const std::string answer = questionConfigData ? questionConfigData->answer : std::string();
    // Answer "B" matches the object "BBtn" by its first letter. The empty check is needed because
    // every name starts with an empty string, which would make any button right when no row was
    // found.
    const bool isRight = btn && !answer.empty() && btn->gameObject()->name().starts_with(answer);
    SoundManager* sound = SoundManager::Instance();
    if (isRight) {
        SetBtnRight(btn);
        sound->Play("Right");
        // One right answer ends the teaching, so a later Show on this page uses the id it is given
        // and the normal countdown.
        isTeach = false;
    } else {
        if (btn)
            if (auto* shake = btn->gameObject()->GetComponent<engine::Animator>()) shake->Play("ABtn");
        sound->Play("Wrong");
        // Reopening the gate and leaving here lets the player try again: the right button isn't
        // given away, no result is scheduled and no answer time is sent.
        if (isTeach) {
            isSelect = false;
            return;
        }
        SetBtnWrong(btn);
        // Null makes SetBtnRight look up the right button and mark it without the praise.
        SetBtnRight(nullptr);
    }
    StartCoroutine(ShowResult(isRight));
    SendStarStatistic("_QA_Time_Avg", UITool::FloatText(recodeTime));
}

engine::Routine AnswerQuestionContent::ShowResult(bool isRight) {
    // The wait is longer than the 1.5 s praise tween, so the praise has faded out before the
    // result layer appears.
    co_yield engine::WaitForSeconds(2);
    UIManager::Instance()->ShowLayer<QuestionDlg>(QuestionDlg::QuestionArgs{QuestionDlg::QuestionStep::ResultStep, isRight});
}

void AnswerQuestionContent::SetBtnNormal(engine::Button* btn) { SetAnswerLook(btn, "btn_lan", ""); }

std::string AnswerQuestionContent::PraiseText(int32_t first, int32_t second) {
    if (first == 0) return "完美!";
    return second == 0 ? "太棒啦!" : "干的漂亮!";
}

void AnswerQuestionContent::SetBtnRight(engine::Button* btn) {
    if (!btn) {
        btn = GetRightBtn();
    } else if (engine::Text* praise = goodText.get()) {
        engine::Transform* at = praise->transform();
        // Position and alpha are set afresh because an earlier praise left the text one unit
        // higher and fully transparent.
        at->SetPosition(btn->transform()->position());
        engine::Color c = praise->color();
        c.a = 1;
        praise->SetColor(c);
        const int32_t first = engine::Random::Range(0, 2);
        const int32_t second = engine::Random::Range(0, 2);
        praise->SetText(PraiseText(first, second));
        praise->gameObject()->SetActive(true);
        engine::DOMoveY(at, at->position().y + 1, kAnswerPraiseTime);
        // The tween finishes 1.5 s later, so its callback checks a Ref to the text before hiding
        // it.
        engine::Ref<engine::Text> shown(praise);
        engine::DOFade(praise, 0.0f, kAnswerPraiseTime).OnComplete([shown] {
            if (engine::Text* t = shown.get()) t->gameObject()->SetActive(false);
        });
    }
    if (btn) SetAnswerLook(btn, "btn_lv", "tu_btn_zhengque");
}

void AnswerQuestionContent::SetBtnWrong(engine::Button* btn) {
    if (btn) SetAnswerLook(btn, "btn_hong", "tu_btn_cuowu");
}

// Just the exact letters A to D lead to a button. With another answer or no row the result is
// null, and SetBtnRight then marks nothing.
engine::Button* AnswerQuestionContent::GetRightBtn() const {
    const std::string answer = questionConfigData ? questionConfigData->answer : std::string();
    if (answer == "A") return answerAButton.get();
    if (answer == "B") return answerBButton.get();
    if (answer == "C") return answerCButton.get();
    if (answer == "D") return answerDButton.get();
    return nullptr;
}

// Entries are null for buttons that Awake did not find, so callers test each one before use.
std::array<engine::Button*, 4> AnswerQuestionContent::Buttons() const {
    return {answerAButton.get(), answerBButton.get(), answerCButton.get(), answerDButton.get()};
}

void AnswerQuestionContent::VisitFields(engine::Visitor& v) {
    BaseQuestionContent::VisitFields(v);
    v("isTeach", isTeach);
}

}  // namespace game
