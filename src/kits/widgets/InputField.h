#pragma once

#include "kits/widgets/CurrentWidget.h"
#include "kits/widgets/Element.h"
#include "kits/widgets/PointerHandler.h"

namespace Ui {

class Label;

/// A text that the player edits, with caret, selection and clipboard. Positions
/// count characters.
class InputField : public Element, public PointerHandler, public CurrentWidget<InputField> {
public:
    /// On a real change only, also one made by code.
    Signal<std::string> Changed;
    /// On Return.
    Signal<> Submitted;
    /// Gets the text so far, the position and a character; answers the character
    /// to insert, or 0 for none.
    std::function<char32_t(const std::string&, int, char32_t)> Validate;
    /// 0 is none.
    int CharacterLimit = 0;
    bool SelectAllOnFocus = false;
    /// Shift and Return then start a new line.
    bool Multiline = false;
    /// A secret: each character shows as a dot, and none is copied to the clipboard.
    bool Masked = false;
    Handle<Label> TextLabel;
    Handle<Label> PlaceholderLabel;

    std::string Text() const;
    /// Goes through the hook and the limit.
    void SetText(const std::string& text);
    std::string Placeholder() const;
    void SetPlaceholder(const std::string& text);
    bool IsFocused() const { return _focused; }
    void SetFocused(bool focused);
    int CaretPosition() const { return _caret; }
    /// Clamps, and ends the selection.
    void SetCaretPosition(int position) { MoveCaret(position, false); }
    void SelectAll();
    std::string SelectedText() const;
    void Submit();

    void OnPress(bool isDown) override;
    void OnDrag(Vector2 delta) override;
    void OnDoubleClick() override { SelectAll(); }
    void OnSelect(bool selected) override;
    bool KeepsDrags() const override { return true; }

protected:
    void OnDisable() override;

private:
    void OnFrame() override;
    void ReadEditingKeys();
    void ReadMovingKeys();
    void ReplaceSelection(const std::string& text);
    void Replace(int start, int end, const std::string& text);
    void MoveCaret(int position, bool selecting);
    int CharacterUnderPointer() const;
    int Length() const { return static_cast<int>(_text.size()); }
    void Show();

    std::u32string _text;
    int _caret = 0;
    int _selectionStart = 0;
    bool _focused = false;
    int _focusFrame = -1;
    float _blinkStart = 0;
};

} // namespace Ui
