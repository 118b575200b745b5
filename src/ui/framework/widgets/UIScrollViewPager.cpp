/*
 * Listens for the end of a drag, turns the content's position and momentum into a page for each
 * axis, and springs the scroll view to it. Code may also call `MoveToPage` directly, once the
 * scroll view is set. Both ways end in the same clamping, and the receiver hears of a page only
 * when it differs from the current one.
 */
#include "ui/framework/widgets/UIScrollViewPager.h"

#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/SpringPanel.h"
#include "runtime/reflection/Describe.h"

namespace {

constexpr float FlickMomentum = 0.1f;
constexpr float SpringStrength = 13;
/// Pages nearer than this, squared, are the same page.
constexpr float SamePage = 9.9999994e-11f;

/// The distance and the momentum count towards the later pages.
float PageAfterDrag(float distance, float momentum, float pageSize, float currentPage)
{
    if (pageSize <= 0)
        return 0;
    // With pages of 200, a drag to 320 gives 1.6 and so page 2. A drag to 60 rounds back to page
    // 0, and only then, if that is the current page, does a flick add or take one page.
    const float nearest = std::round(distance / pageSize);
    return nearest == currentPage && std::abs(momentum) > FlickMomentum ? nearest + std::copysign(1.0f, momentum)
                                                                        : nearest;
}

}

void UIScrollViewPager::OnFirstFrame()
{
    if (!UIScrollViewPanel)
        UIScrollViewPanel = GetComponentInParent<Ui::ScrollView>();
    if (UIScrollViewPanel)
        UIScrollViewPanel->DragFinished.Add(this, &UIScrollViewPager::OnDragFinished);
}

void UIScrollViewPager::OnDragFinished()
{
    if (!IsEnabled())
        return;
    const Vector2 position = UIScrollViewPanel->ContentPosition();
    const Vector2 momentum = UIScrollViewPanel->Momentum();
    // Content moves left and up towards later pages, so X is negated and Y is not.
    MoveToPage({PageAfterDrag(-position.X, -momentum.X, PageSize.X, CurrentPage.X),
                PageAfterDrag(position.Y, momentum.Y, PageSize.Y, CurrentPage.Y)});
}

void UIScrollViewPager::MoveToPage(Vector2 targetPage)
{
    // Three children allow pages 0 to 2, on both axes alike. An empty container leaves page 0.
    const float last =
        Container ? static_cast<float>(std::max(Container->GetTransform()->ChildCount() - 1, 0)) : Ui::Unbounded;
    const Vector2 page{std::clamp(targetPage.X, 0.0f, last), std::clamp(targetPage.Y, 0.0f, last)};

    UIScrollViewPanel->ClearMomentum();
    const Vector3 place{-PageSize.X * page.X, PageSize.Y * page.Y,
                        UIScrollViewPanel->GetTransform()->LocalPosition().Z};
    // The spring starts even when the page stays the same, since a short drag must still snap
    // back.
    Ui::SpringPanel::Begin(UIScrollViewPanel->GetObject(), place, SpringStrength);

    if ((page - CurrentPage).SqrMagnitude() < SamePage)
        return;
    // Stored before the message goes out, so that a receiver that reads `CurrentPage` finds the
    // new page.
    CurrentPage = page;
    if (!FunctionName.empty())
        (EventReceiver ? EventReceiver : GetObject())->SendMessage(FunctionName, Value::From(page));
}

DESCRIBE(UIScrollViewPager)
{
    Base<Component>();
    FIELDS(UIScrollViewPanel, Container, PageSize, CurrentPage, EventReceiver, FunctionName);
    Mark(OptionalReferences{{"UIScrollViewPanel", "Container", "EventReceiver"}});
}
