#pragma once
// A one-line text entry. Pressing it focuses it; while focused it takes the
// text typed each frame (Input::inputString): "\b" erases the last
// character, "\n" ends the edit. Ending the edit (Enter, pressing elsewhere,
// deactivation) sends onEndEdit with the text.

#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    const std::string& text() const { return mText; }
    // Sends onValueChanged when the text changes.
    void SetText(const std::string& t) { Set(t, true); }
    void SetTextWithoutNotify(const std::string& t) { Set(t, false); }
    // Characters at most (0: no limit).
    int32_t characterLimit() const { return mCharacterLimit; }
    void SetCharacterLimit(int32_t n) { mCharacterLimit = n < 0 ? 0 : n; }
    ContentType contentType() const { return mContentType; }
    void SetContentType(ContentType t) { mContentType = t; }
    bool readOnly() const { return mReadOnly; }
    void SetReadOnly(bool v) { mReadOnly = v; }
    Text* textComponent() const { return mTextComponent.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return mPlaceholder.get(); }
    void SetPlaceholder(Graphic* g);

    bool isFocused() const { return mFocused; }
    void ActivateInputField();
    void DeactivateInputField();

    UiEvent<const std::string&>& onValueChanged() { return mOnValueChanged; }
    UiEvent<const std::string&>& onEndEdit() { return mOnEndEdit; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override;
    void LateUpdate() override;
    void VisitFields(Visitor& v) override;

private:
    void Set(const std::string& t, bool sendCallback);
    void UpdateLabel();
    bool Accepts(const std::string& current, const std::string& ch) const;

    std::string mText;
    int32_t mCharacterLimit = 0;
    ContentType mContentType = ContentType::Standard;
    bool mReadOnly = false;
    Ref<Text> mTextComponent;
    Ref<Graphic> mPlaceholder;
    bool mFocused = false;
    UiEvent<const std::string&> mOnValueChanged, mOnEndEdit;
};

}  // namespace engine
