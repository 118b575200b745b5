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
    showRange(page * ElementPerPage, std::min((page + 1) * ElementPerPage, _count));
    UpdateUI();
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
