#pragma once

class SceneObject;

/// A bubble over someone who moves about the floor on her own, as the pet: while it shows a button to tap it stays
/// over her, and the pieces' bubbles keep clear of it as of a shopper's who asks to be tapped.
class AskingBubble {
public:
    virtual ~AskingBubble() = default;
    /// The button it asks to be tapped with; none while it asks nothing.
    virtual const SceneObject* AskingButton() const = 0;

protected:
    AskingBubble() = default;
    AskingBubble(const AskingBubble&) = default;
    AskingBubble& operator=(const AskingBubble&) = default;
};
