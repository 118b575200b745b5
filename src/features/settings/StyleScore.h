#pragma once

#include "data/Rows.h"
#include "engine/scene/Component.h"

namespace Ui {
class Label;
}

/// A style's name and score, in the colour of that style.
class StyleScore : public Component {
public:
    Handle<Ui::Label> StyleTagName, StyleTagScore;

    /// None, or one without a score, hides both labels.
    void SetStyleTag(const Ptr<DB::StyleTag>& tag);
    static std::string FirstLetterToUpper(const std::string& text);
};
