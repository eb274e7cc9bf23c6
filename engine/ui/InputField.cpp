/*
 * Turns the characters typed in a frame into the text of a focused field. A left click gives
 * focus, LateUpdate then edits a copy of the text and hands it to SetText, and a line break or
 * disabling the field ends the edit. Set applies the character limit and updates the label and
 * placeholder before listeners hear of the change.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_CLASS(InputField);

namespace {
// Counts the bytes that are not UTF-8 continuation bytes, so a two-byte "é" is one.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Drops continuation bytes up to and including their lead byte, so no partial character remains.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace

void InputField::SetTextComponent(Text* t) {
    mTextComponent = Ref<Text>(t);
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    mPlaceholder = Ref<Graphic>(g);
    UpdateLabel();
}

void InputField::Set(const std::string& t, bool sendCallback) {
    std::string value = t;
    if (mCharacterLimit > 0) {
        while (CodePoints(value) > static_cast<size_t>(mCharacterLimit)) PopCodePoint(value);
    }
    // Compared after trimming: with a limit of 3 and "abc" held, setting "abcd" changes nothing
    // and calls no one. A limit of 0 or less means none.
    if (value == mText) return;
    mText = value;
    UpdateLabel();
    if (sendCallback) mOnValueChanged.Invoke(mText);
}

void InputField::UpdateLabel() {
    if (Text* label = mTextComponent.get()) label->SetText(mText);
    if (Graphic* p = mPlaceholder.get()) p->SetEnabled(mText.empty());
}

void InputField::ActivateInputField() {
    if (mReadOnly || !isActiveAndEnabled() || !IsInteractable()) return;
    mFocused = true;
}

void InputField::DeactivateInputField() {
    if (!mFocused) return;
    // Cleared before the callback, so a listener that deactivates the field again does not raise a
    // second end of edit.
    mFocused = false;
    mOnEndEdit.Invoke(mText);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

bool InputField::Accepts(const std::string& current, const std::string& ch) const {
    if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x20) return false;
    if (mCharacterLimit > 0 && CodePoints(current) >= static_cast<size_t>(mCharacterLimit)) return false;
    // Multi-byte characters pass only for standard content.
    if (ch.size() != 1) return mContentType == ContentType::Standard;
    char c = ch[0];
    bool digit = c >= '0' && c <= '9';
    switch (mContentType) {
        case ContentType::Standard: return true;
        case ContentType::IntegerNumber: return digit || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            // Characters are only appended, so an empty text means the sign comes first. "-.5" can
            // be typed, but a second '.' is refused.
            return digit || (c == '-' && current.empty()) || (c == '.' && current.find('.') == std::string::npos);
        case ContentType::Alphanumeric: return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return false;
}

void InputField::LateUpdate() {
    if (!mFocused) return;
    const std::string& typed = Input::inputString();
    if (typed.empty()) return;
    // Working on a copy makes one change per frame: "x" with "ab\b" typed becomes "xa".
    std::string value = mText;
    bool end = false;
    for (size_t i = 0; i < typed.size() && !end;) {
        unsigned char b = static_cast<unsigned char>(typed[i]);
        size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        std::string ch = typed.substr(i, len);
        i += len;
        if (ch == "\b") PopCodePoint(value);
        else if (ch == "\n" || ch == "\r") end = true;
        else if (Accepts(value, ch)) value += ch;
    }
    // Stored before the edit ends, so the end callback gets the new text; anything typed after the
    // line break is dropped.
    SetText(value);
    if (end) DeactivateInputField();
}

void InputField::VisitFields(Visitor& v) {
    Selectable::VisitFields(v);
    v("text", mText);
    v("characterLimit", mCharacterLimit);
    v("contentType", mContentType);
    v("readOnly", mReadOnly);
    v("textComponent", mTextComponent);
    v("placeholder", mPlaceholder);
    // Reading bypasses Set, so the label and placeholder are refreshed here, without a change
    // callback.
    if (v.Reading()) UpdateLabel();
}

}  // namespace engine
