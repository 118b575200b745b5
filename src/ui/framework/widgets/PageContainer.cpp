/*
 * Turns pages on button clicks and keeps the controls in step. Turn checks the target page,
 * ShowPage records it and gives its index range to the callback stored by Init, and UpdateUI
 * redraws last, from whatever state the callback left.
 */
#include "ui/framework/widgets/PageContainer.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

void PageContainer::OnFirstFrame()
{
    PreviousBtn->Clicked.Add(this, [this] { Turn(-1); });
    NextBtn->Clicked.Add(this, [this] { Turn(1); });
}

void PageContainer::Turn(int pages)
{
    if (const int page = CurrentPage + pages; page >= 0 && page < MaxPage())
        ShowPage(page);
    else
        UpdateUI();
}

void PageContainer::ShowPage(int page)
{
    CurrentPage = page;
    // A copy, since the callback may start over with another list.
    const auto showRange = _showRange;
    const auto [first, end] = PageRange(page);
    showRange(first, end);
    UpdateUI();
}

std::pair<int, int> PageContainer::PageRange(int page) const
{
    // With 6 to a page and 14 items, page 2 gives 12 to 14, and page 3 gives 14 to 14, an empty
    // range.
    const int first = std::clamp(page * ElementPerPage, 0, _count);
    return {first, std::clamp((page + 1) * ElementPerPage, first, _count)};
}

void PageContainer::UpdateUI()
{
    NextBtn->GetObject()->SetActive(CurrentPage + 1 != MaxPage());
    PreviousBtn->GetObject()->SetActive(CurrentPage != 0);
    Details->SetText(fmt::format(fmt::runtime(Format), CurrentPage + 1, MaxPage()));
}

DESCRIBE(PageContainer)
{
    Base<Component>();
    FIELDS(ElementPerPage, Format, Details, PreviousBtn, NextBtn);
}
