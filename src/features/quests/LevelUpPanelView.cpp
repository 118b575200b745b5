#include "features/quests/LevelUpPanelViewModel.h"

#include <algorithm>

#include "data/user/UserData.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

class LevelUnlockElementView : public BaseCollectionViewCell<UnlockElementViewModel> {
public:
    Handle<Ui::Label> NameLabel, BrandLabel;
    Handle<Ui::Picture> Thumbnail;
    Handle<Ui::Widget> Placeholder, QuestLock;

private:
    using Cell = UnlockElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Text(NameLabel, [](const Cell& cell) { return cell.Name; });
        set.Text(BrandLabel, [](const Cell& cell) { return cell.BrandName; });
        set.Picture(Thumbnail, [](const Cell& cell) { return cell.Thumbnail; });
        set.Active(Thumbnail, [](const Cell& cell) { return !cell.Thumbnail.empty(); });
        set.Active(Placeholder, [](const Cell& cell) { return cell.Thumbnail.empty(); });
        set.Active(QuestLock, [](const Cell& cell) { return cell.IsQuestLocked; });
    }
};

class LevelUpPanelView : public BaseCollectionViewController<LevelUpPanelViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Button> CollectButton;
    Handle<Ui::Label> CoinLabel, GemLabel, TitleLabel, LevelUpMessageLabel;
    Handle<Ui::Widget> UnlockGroup;

private:
    using Panel = LevelUpPanelViewModel;

    void Bind(BindingSet<Panel>& set) override
    {
        set.Format(TitleLabel, "You Reached Level {0}!",
                   [](const Panel& panel) -> int { return panel.UserDataService()->UserData()->UserLevel; });
        set.Text(CoinLabel, [](const Panel& panel) { return panel.RewardCoins; });
        set.Text(GemLabel, [](const Panel& panel) { return panel.RewardGems; });
        set.Click(CollectButton, &Panel::CloseCommand);
        set.Text(LevelUpMessageLabel, &Panel::LevelUpMessage);
        set.Active(LevelUpMessageLabel, &Panel::LevelUpMessage, [](const std::string& text) { return !text.empty(); });
        set.Items(CollectionView, &Panel::UnlockList);
        UnlockGroup->GetObject()->SetActive(ViewModel()->UnlockList.Count() > 0);
        if (Ui::RectTransform* row = Ui::RectTransform::Of(*CollectionView->GetObject()))
            row->Resized.Add(this, &LevelUpPanelView::CentreUnlocks);
    }

    // A short row of new things stands in the middle of the popup; a long one scrolls across its whole width.
    void CentreUnlocks()
    {
        Ui::RectTransform* row = Ui::RectTransform::Of(*CollectionView->GetObject());
        const Handle<Transform> scroller = CollectionView->GetObject()->GetTransform()->Parent();
        const Handle<Transform> viewport = scroller ? scroller->Parent() : Handle<Transform>();
        Ui::RectTransform* box = viewport ? Ui::RectTransform::Of(*viewport->GetObject()) : nullptr;
        Ui::RectTransform* inside = scroller ? Ui::RectTransform::Of(*scroller->GetObject()) : nullptr;
        Ui::RectTransform* group = Ui::RectTransform::Of(*UnlockGroup->GetObject());
        if (row && box && inside && group && group->Width() > 0)
            box->SetWidth(std::min(row->Width() + inside->Rules().Padding.Sum().X, group->Width()));
    }
};

DESCRIBE(LevelUnlockElementView)
{
    Base<BaseCollectionViewCell<UnlockElementViewModel>>();
    FIELDS(NameLabel, BrandLabel, Thumbnail, Placeholder, QuestLock);
}

DESCRIBE(LevelUpPanelView)
{
    Base<BaseCollectionViewController<LevelUpPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/LevelUpPanelView"));
    FIELDS(CollectButton, CoinLabel, GemLabel, TitleLabel, LevelUpMessageLabel, UnlockGroup);
}
