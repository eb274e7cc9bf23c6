/*
 * Checks that a dialog described as JSON becomes a working object tree and survives being written
 * back. Prefab::Parse reads the text and Instantiate builds it under the fixture's canvas; the
 * tests then look components up and compare their fields. The first test also sends the built
 * dialog through ObjectBuilder::Write, builds the result again and compares the two written forms.
 * The second gives a wrong enum name and expects the object to be built all the same, with the
 * error in the log.
 */
#include "UiFixture.h"
#include "engine/core/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

using namespace uitest;

namespace {

// A ref is a path below the template's root, such as Volume/Fill, with an optional component name.
// Fill lists no RectTransform of its own, yet the slider's fillRect must resolve to one.
const char* kTemplate = R"({"root": {
  "name": "SetDlg",
  "components": [
    {"class": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"class": "CanvasGroup", "fields": {"alpha": 0.5}},
    {"class": "Image", "fields": {"sprite": "Prefabs/UI/Sprite/di", "color": "#102030C0", "raycastTarget": false}}
  ],
  "children": [
    {"name": "Title", "components": [
      {"class": "RectTransform", "fields": {"anchoredPosition": [0, 300], "sizeDelta": [400, 60]}},
      {"class": "Text", "fields": {"text": "<b>设置</b>", "fontSize": 36, "alignment": "MiddleCenter"}}]},
    {"name": "OkBt", "components": [
      {"class": "RectTransform", "fields": {"anchoredPosition": [0, -200], "sizeDelta": [200, 80]}},
      {"class": "Image", "fields": {"sprite": "Prefabs/UI/Sprite/btn", "type": "Sliced"}},
      {"class": "Button", "fields": {"targetGraphic": {"ref": "OkBt", "component": "Image"}}}],
     "children": [{"name": "Text", "components": [{"class": "Text", "fields": {"text": "确定"}}]}]},
    {"name": "Volume", "components": [
      {"class": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": [300, 20]}},
      {"class": "Slider", "fields": {"value": 0.25, "fillRect": {"ref": "Volume/Fill"}}}],
     "children": [{"name": "Fill", "components": [{"class": "Image"}]}]},
    {"name": "Music", "components": [{"class": "Image"}, {"class": "Toggle", "fields": {"isOn": true, "interactable": false}}]},
    {"name": "InputField", "components": [
      {"class": "Image"},
      {"class": "InputField", "fields": {"text": "CODE1", "characterLimit": 8, "contentType": "Alphanumeric",
                                         "textComponent": {"ref": "InputField/Text"}}}],
     "children": [{"name": "Text", "components": [{"class": "Text"}]}]}
  ]}})";

}  // namespace

// The component T of the object at a path below `root`, or null.
template <class T>
T* At(GameObject* root, const std::string& path) {
    Transform* t = root->transform()->Find(path);
    return t ? t->GetComponent<T>() : nullptr;
}

TEST_F(UiFixture, DialogTemplateRoundTripsThroughThePrefabLoader) {
    auto prefab = Prefab::Parse(kTemplate, "SetDlg.json");
    ASSERT_TRUE(prefab);
    GameObject* dlg = Instantiate(*prefab, canvas->transform());
    ASSERT_TRUE(dlg);
    auto* rt = dynamic_cast<RectTransform*>(dlg->transform());
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->rect().size(), glm::vec2(1920, 1080));  // stretched over the canvas
    auto* group = dlg->GetComponent<CanvasGroup>();
    auto* image = dlg->GetComponent<Image>();
    ASSERT_TRUE(group && image);
    EXPECT_EQ(group->alpha(), 0.5f);
    EXPECT_FALSE(image->raycastTarget());
    // The last two digits of #102030C0 are the alpha: C0 is 192.
    EXPECT_NEAR(image->color().a, 192.0f / 255.0f, 1e-6f);

    auto* title = At<Text>(dlg, "Title");
    auto* ok = At<Button>(dlg, "OkBt");
    auto* okImage = At<Image>(dlg, "OkBt");
    auto* slider = At<Slider>(dlg, "Volume");
    auto* music = At<Toggle>(dlg, "Music");
    auto* input = At<InputField>(dlg, "InputField");
    ASSERT_TRUE(title && ok && okImage && slider && music && input);
    EXPECT_EQ(title->text(), "<b>设置</b>");
    EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(ok->targetGraphic(), okImage);
    EXPECT_EQ(okImage->type(), ImageType::Sliced);
    EXPECT_EQ(slider->value(), 0.25f);
    ASSERT_TRUE(slider->fillRect());
    // The slider shows its value through the fill's right anchor, so 0.25 there proves both that
    // the ref was resolved and that the value reached the fill.
    EXPECT_EQ(slider->fillRect()->anchorMax(), glm::vec2(0.25f, 1));
    EXPECT_TRUE(music->isOn());
    EXPECT_FALSE(music->interactable());
    ASSERT_TRUE(input->textComponent());
    // The template gives the child Text no string, so CODE1 can only have come from the field
    // through its ref.
    EXPECT_EQ(input->textComponent()->text(), "CODE1");
    EXPECT_EQ(input->contentType(), ContentType::Alphanumeric);

    // Its button works at once.
    int clicks = 0;
    ok->onClick().AddListener([&] { ++clicks; });
    // OkBt lies 200 below the centre of the stretched dialog, so this hits its middle.
    Tap(Centre() + glm::vec2(0, -200));
    EXPECT_EQ(clicks, 1);

    // Written back as data and built again, it is the same.
    Json written = ObjectBuilder::Write(dlg);
    auto again = Prefab::Parse(Json{{"root", written}}.dump(), "again.json");
    ASSERT_TRUE(again);
    GameObject* copy = Instantiate(*again, canvas->transform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(ObjectBuilder::Write(copy).dump(), written.dump());
    auto* copyOk = At<Button>(copy, "OkBt");
    ASSERT_TRUE(copyOk);
    // The first dialog is still alive under the same canvas, so the copy's button must be tied to
    // its own Image and not to that one's.
    EXPECT_EQ(copyOk->targetGraphic(), copyOk->GetComponent<Image>());
}

TEST_F(UiFixture, BadEnumNamesInATemplateAreReportedWithTheirField) {
    // Clears earlier lines, which could otherwise satisfy the searches below.
    Log::ClearLines();
    auto prefab = Prefab::Parse(
        R"({"root": {"name": "Bad", "components": [{"class": "Text", "fields": {"alignment": "Middle"}}]}})", "Bad.json");
    ASSERT_TRUE(prefab);
    GameObject* go = Instantiate(*prefab, canvas->transform());
    ASSERT_TRUE(go);
    auto* text = go->GetComponent<Text>();
    ASSERT_TRUE(text);
    // Middle is not an accepted name, so the alignment stays at UpperLeft. The log must name the
    // template, the field and at least one name that would be accepted.
    EXPECT_EQ(text->alignment(), TextAnchor::UpperLeft);
    EXPECT_TRUE(Log::Contains("Bad.json"));
    EXPECT_TRUE(Log::Contains("\"alignment\""));
    EXPECT_TRUE(Log::Contains("MiddleCenter"));
}
