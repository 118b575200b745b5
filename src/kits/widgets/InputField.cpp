/*
 * Edits text with keys and pointer while its object is selected in the EventSystem. The text is
 * held as code points, and the caret and the selection's start are positions between them; when
 * the two are equal nothing is selected. Each edit goes through Replace, which filters the new
 * characters and raises Changed, and each caret move goes through MoveCaret, which ends in Show to
 * bring the labels up to date. OnFrame reads keys only while the field is focused.
 */
#include "kits/widgets/InputField.h"

#include "engine/scene/Time.h"
#include "engine/templates/TemplateBuilder.h"
#include "engine/templates/TemplateEvents.h"
#include "kits/widgets/EventSystem.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace Ui {
namespace {

constexpr float BlinkSeconds = 0.5f;

bool IsShortcut(Key key)
{
    return Input::IsControlHeld() && Input::WasTyped(key);
}

} // namespace

std::string InputField::Text() const
{
    return Strings::FromCodePoints(_text);
}

void InputField::SetText(const std::string& text)
{
    // The same text again leaves the caret alone and raises no Changed.
    if (text != Text())
        Replace(0, Length(), text);
}

std::string InputField::Placeholder() const
{
    return PlaceholderLabel ? PlaceholderLabel->Text() : std::string();
}

void InputField::SetPlaceholder(const std::string& text)
{
    if (PlaceholderLabel)
        PlaceholderLabel->SetText(text);
}

void InputField::SetFocused(bool focused)
{
    // Gives up only its own selection, so that unfocusing this field does not take the keys from
    // another object.
    if (focused)
        EventSystem::Select(GetObject());
    else if (EventSystem::SelectedObject() == GetObject())
        EventSystem::Select({});
}

void InputField::OnSelect(bool selected)
{
    _focused = selected;
    // Lets OnPress tell the press that brought the focus from later ones.
    _focusFrame = Time::FrameCount();
    if (selected && SelectAllOnFocus)
        SelectAll();
    else
        MoveCaret(Length(), false);
}

void InputField::OnDisable()
{
    SetFocused(false);
    // Called directly as well, so the focus state is reset even if this object was not the
    // selected one.
    OnSelect(false);
}

void InputField::SelectAll()
{
    _selectionStart = 0;
    // Selecting leaves the start at 0 while the caret goes to the end.
    MoveCaret(Length(), true);
}

std::string InputField::SelectedText() const
{
    const auto [first, last] = std::minmax(_caret, _selectionStart);
    return Strings::FromCodePoints(std::u32string_view(_text).substr(first, last - first));
}

void InputField::Submit()
{
    RaiseAsCurrent(this, Submitted);
}

int InputField::CharacterUnderPointer() const
{
    return TextLabel ? TextLabel->CharacterAt(TextLabel->Area().ScreenToLocalPoint(EventSystem::PointerPosition()))
                     : _caret;
}

void InputField::OnPress(bool isDown)
{
    // The press that focuses the field would otherwise collapse the selection that
    // SelectAllOnFocus has just made.
    if (isDown && !(SelectAllOnFocus && _focusFrame == Time::FrameCount()))
        MoveCaret(CharacterUnderPointer(), Input::IsShiftHeld());
}

void InputField::OnDrag(Vector2)
{
    MoveCaret(CharacterUnderPointer(), true);
}

void InputField::OnFrame()
{
    if (!_focused)
        return;
    // Needed in each frame for the caret to blink.
    Show();
    ReadMovingKeys();
    ReadEditingKeys();
}

void InputField::ReadMovingKeys()
{
    const bool selecting = Input::IsShiftHeld();
    // An arrow without Shift first goes to the selection's edge: with 2 to 5 selected, Left goes
    // to 2 and Right to 5, wherever the caret was.
    const bool collapses = !selecting && _caret != _selectionStart;
    if (Input::WasTyped(Key::LeftArrow))
        MoveCaret(collapses ? std::min(_caret, _selectionStart) : _caret - 1, selecting);
    else if (Input::WasTyped(Key::RightArrow))
        MoveCaret(collapses ? std::max(_caret, _selectionStart) : _caret + 1, selecting);
    else if (Input::WasTyped(Key::Home))
        MoveCaret(0, selecting);
    else if (Input::WasTyped(Key::End))
        MoveCaret(Length(), selecting);
    else if (IsShortcut(Key::A))
        SelectAll();
    else if (const int lines = Input::WasTyped(Key::UpArrow) - Input::WasTyped(Key::DownArrow);
             lines != 0 && TextLabel) {
        // Shifts the caret's point by one line and takes the character there. Up and Down together
        // give 0 and do not get here.
        const float step = static_cast<float>(lines * TextLabel->FontSize()) * TextLayout::LineHeight;
        MoveCaret(TextLabel->CharacterAt(TextLabel->CaretPoint(_caret) + Vector2{0, step}), selecting);
    }
}

void InputField::ReadEditingKeys()
{
    const bool hasSelection = _caret != _selectionStart;
    // Comes before the edits, as X deletes the selection below.
    if ((IsShortcut(Key::C) || IsShortcut(Key::X)) && hasSelection && !Masked)
        Input::SetClipboard(SelectedText());

    // At most one of these edits runs in a frame. Typed text is passed over while Control is held,
    // so a shortcut's letter does not land in the field.
    if (!Input::TypedText().empty() && !Input::IsControlHeld())
        ReplaceSelection(Input::TypedText());
    else if (IsShortcut(Key::V))
        ReplaceSelection(Input::Clipboard());
    else if (hasSelection && (IsShortcut(Key::X) || Input::WasTyped(Key::Backspace) || Input::WasTyped(Key::Delete)))
        ReplaceSelection("");
    else if (Input::WasTyped(Key::Backspace))
        Replace(std::max(_caret - 1, 0), _caret, "");
    else if (Input::WasTyped(Key::Delete))
        Replace(_caret, std::min(_caret + 1, Length()), "");

    // The edits above raise Changed, and a handler may have destroyed this field.
    if (IsDestroyed() || !Input::WasPressed(Key::Return))
        return;
    if (Multiline && Input::IsShiftHeld())
        ReplaceSelection("\n");
    else
        Submit();
}

void InputField::ReplaceSelection(const std::string& text)
{
    Replace(std::min(_caret, _selectionStart), std::max(_caret, _selectionStart), text);
}

void InputField::Replace(int start, int end, const std::string& text)
{
    std::u32string edited = _text;
    edited.erase(start, end - start);
    for (char32_t character : Strings::ToCodePoints(text)) {
        // Counts what is left after the erasure: at a limit of 5, pasting "xyz" over 2 of 5
        // characters inserts "xy" and drops the rest.
        if (CharacterLimit > 0 && std::ssize(edited) >= CharacterLimit)
            break;
        if (character == '\t' || (character == '\n' && !Multiline))
            character = ' ';
        // Drops other control characters, so a pasted "\r\n" becomes one character.
        if (character < ' ' && character != '\n')
            continue;
        // Validate sees the text as edited so far and the place of this character. It may swap the
        // character, or drop it by returning 0.
        if (Validate)
            character = Validate(Strings::FromCodePoints(edited), start, character);
        if (character != 0)
            edited.insert(start++, 1, character);
    }
    const bool changed = edited != _text;
    _text = std::move(edited);
    // By now start lies behind the last character inserted. The event comes after this, so
    // handlers find text and caret up to date.
    MoveCaret(start, false);
    if (changed)
        RaiseAsCurrent(this, Changed, Text());
}

void InputField::MoveCaret(int position, bool selecting)
{
    // The clamp lets callers pass positions just outside the text, such as one before 0.
    _caret = std::clamp(position, 0, Length());
    if (!selecting)
        _selectionStart = _caret;
    // Restarting the blink shows the caret at once after a move.
    _blinkStart = Time::UnscaledSinceStart();
    Show();
}

void InputField::Show()
{
    if (const Handle<Widget> frame = GetComponent<Widget>())
        frame->SetOn(_focused);
    if (PlaceholderLabel)
        PlaceholderLabel->SetEnabled(_text.empty());
    if (!TextLabel)
        return;
    // Lit for the first half of each second: at 0.7 s it is dark, at 1.3 s lit again.
    const bool lit = Math::Repeat(Time::UnscaledSinceStart() - _blinkStart, 2 * BlinkSeconds) < BlinkSeconds;
    std::string shown;
    // One bullet for each code point, so positions in the label match those in the text.
    if (Masked)
        for (size_t i = 0; i < _text.size(); ++i)
            shown += "\u2022";
    TextLabel->SetText(Masked ? shown : Text());
    TextLabel->SetCaret(_focused ? std::optional(Label::Caret{_caret, _selectionStart, lit}) : std::nullopt);
}

} // namespace Ui

DESCRIBE(Ui::InputField)
{
    Base<Ui::Element>();
    FIELDS(CharacterLimit, SelectAllOnFocus, Multiline, Masked, TextLabel, PlaceholderLabel);
    Accessor("Value", &Type::Text, &Type::SetText);
    METHODS(Submit);
    Mark(TemplateEvents().Add("Changed", &Type::Changed).Add("Submitted", &Type::Submitted));
    Mark(OptionalReferences{{"TextLabel", "PlaceholderLabel"}});
}
