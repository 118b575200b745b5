/*
 * Shows, hides and fills a speech bubble. An animated close only starts the tick's animation; its
 * end reaches OnDisappeared, which hands over to the owner's action.
 */
#include "ui/framework/widgets/BubbleText.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

void BubbleText::SetText(const std::string& text)
{
    if (Text)
        Text->SetText(text);
}

void BubbleText::SetActive(bool active, bool animate)
{
    // Without a tick, or when the bubble is already inactive, an animated close hides at once.
    if (!active && animate && BubbleTick && IsActive())
        BubbleTick->SetActive(true);
    else
        GetObject()->SetActive(active);
}

bool BubbleText::IsActive() const
{
    return GetObject()->IsActiveSelf();
}

void BubbleText::OnDisappeared()
{
    // Runs a copy, so the action may replace or clear OnDisappearedAction while it runs.
    if (const auto action = OnDisappearedAction)
        action();
}

DESCRIBE(BubbleText)
{
    Base<NotifyPropertyBehaviour>();
    FIELDS(Text, BubbleTick);
    METHODS(OnDisappeared);
    Mark(OptionalReferences{{"BubbleTick"}});
}
