/*
 * Shows a style tag's name and score on two labels, or hides both when there is no tag or its
 * score is zero.
 */
#include "features/settings/StyleScore.h"

#include "data/catalogue/StyleTag.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

void StyleScore::SetStyleTag(const Ptr<DB::StyleTag>& tag)
{
    // The keys are matched against the tag's name as stored, in lower case; a name without an
    // entry leaves the labels' colour alone.
    static const std::map<std::string, Color> colors{
        {"casual", {0.97f, 0.31f, 0.12f, 1}}, {"classy", {0.16f, 0.67f, 0.89f, 1}}, {"cute", {1, 0.48f, 0.67f, 1}}};

    const bool isShown = tag && tag->Score != 0;
    for (const auto& label : {StyleTagName, StyleTagScore}) {
        label->GetObject()->SetActive(isShown);
        if (isShown && colors.contains(tag->TagName))
            label->SetColor(colors.at(tag->TagName));
    }
    if (isShown) {
        StyleTagName->SetText(FirstLetterToUpper(tag->TagName));
        StyleTagScore->SetText(std::to_string(tag->Score));
    }
}

std::string StyleScore::FirstLetterToUpper(const std::string& text)
{
    // Only the first letter changes: "casual" becomes "Casual".
    return text.empty() ? text : Strings::ToUpper(Strings::Left(text, 1)) + Strings::Substring(text, 1);
}

DESCRIBE(StyleScore)
{
    Base<Component>();
    FIELDS(StyleTagName, StyleTagScore);
}
