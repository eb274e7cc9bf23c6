#pragma once
// The question with its four choices and thirty seconds to answer. The first
// choice is final: a right one turns green with a word of praise, a wrong one
// red with the right one marked, and running out of time counts as wrong;
// the result follows 2 s later. A teaching page (question 1061, no clock)
// lets a wrong choice be tried again.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "game/config/ExplorationRows.h"
#include "game/exploration/BaseQuestionContent.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class AnswerQuestionContent : public BaseQuestionContent {
public:
    static constexpr int32_t TeachQuestionId = 1061;

    bool isSelect = false;
    std::shared_ptr<QuestionConfigData> questionConfigData;
    bool isTeach = false;
    float recodeTime = 0;
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Text> goodText;
    engine::Ref<engine::Text> answerAContent;
    engine::Ref<engine::Text> answerBContent;
    engine::Ref<engine::Text> answerCContent;
    engine::Ref<engine::Text> answerDContent;
    engine::Ref<engine::Button> answerAButton;
    engine::Ref<engine::Button> answerBButton;
    engine::Ref<engine::Button> answerCButton;
    engine::Ref<engine::Button> answerDButton;

    void Awake() override;
    void Update() override;
    // The question's id, or none for a random one.
    void Show(const std::any& info) override;
    // A choice, or none when the time is up.
    void OnClick(engine::Button* btn);
    void OnTimeUp() override;
    void SetBtnNormal(engine::Button* btn);
    // The clicked button with its praise, or (none) the right one marked.
    void SetBtnRight(engine::Button* btn);
    void SetBtnWrong(engine::Button* btn);
    engine::Button* GetRightBtn() const;

    // The praise of two draws of 0 or 1: "完美!" for half of them, "太棒啦!"
    // and "干的漂亮!" for a quarter each.
    static std::string PraiseText(int32_t first, int32_t second);

    void VisitFields(engine::Visitor& v) override;

private:
    std::array<engine::Button*, 4> Buttons() const;
    engine::Routine ShowResult(bool isRight);
};

}  // namespace game
