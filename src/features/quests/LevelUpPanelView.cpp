/*
 * Binds the level-up popup and its unlock cells to their view models, and fits the strip of
 * unlocks to its content. Bind wires the labels, the button and the list; from then on each resize
 * of the row runs CentreUnlocks, which sets the width of the box around it. The blocks at the end
 * describe both classes to reflection and give the panel its view path.
 */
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

class UnlockElementView : public BaseCollectionViewCell<UnlockElementViewModel> {
public:
    Handle<Ui::Label> AssetLabel, BrandLabel;
    Handle<Ui::Picture> ItemTexture;
    Handle<Ui::Widget> HiddenSprite, QuestLock;

private:
    using Cell = UnlockElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Text(AssetLabel, [](const Cell& cell) { return cell.ProductName; });
        set.Text(BrandLabel, [](const Cell& cell) { return cell.BrandName; });
        set.Picture(ItemTexture, [](const Cell& cell) { return cell.Thumbnail; });
        set.Active(ItemTexture, [](const Cell& cell) { return !cell.Thumbnail.empty(); });
        set.Active(HiddenSprite, [](const Cell& cell) { return cell.Thumbnail.empty(); });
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
        // The number comes from the player's data at the time of reading, not from the view
        // model's own Level.
        set.Format(TitleLabel, "You Reached Level {0}!",
                   [](const Panel& panel) -> int { return panel.UserDataService()->UserData()->UserLevel; });
        set.Text(CoinLabel, [](const Panel& panel) { return panel.RewardCoins; });
        set.Text(GemLabel, [](const Panel& panel) { return panel.RewardGems; });
        set.Click(CollectButton, &Panel::CloseCommand);
        set.Text(LevelUpMessageLabel, &Panel::LevelUpMessage);
        set.Active(LevelUpMessageLabel, &Panel::LevelUpMessage, [](const std::string& text) { return !text.empty(); });
        set.Items(CollectionView, &Panel::UnlockList);
        // Set once from the count at this moment and not bound, so the list has to be filled
        // before Bind runs for the group to show.
        UnlockGroup->GetObject()->SetActive(ViewModel()->UnlockList.Count() > 0);
        // The strip is fitted whenever the row reports a new size, as its width depends on the
        // cells laid out in it.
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
        // The box takes the row plus the scroller's padding, capped at the group. With a group of
        // 500 and padding of 20, a row of 300 gives 320, while a row of 700 gives 720 and is cut
        // to 500. A group without width yet is skipped, as the cap would shrink the box to
        // nothing.
        if (row && box && inside && group && group->Width() > 0)
            box->SetWidth(std::min(row->Width() + inside->Rules().Padding.Sum().X, group->Width()));
    }
};

DESCRIBE(UnlockElementView)
{
    Base<BaseCollectionViewCell<UnlockElementViewModel>>();
    FIELDS(AssetLabel, BrandLabel, ItemTexture, HiddenSprite, QuestLock);
}

DESCRIBE(LevelUpPanelView)
{
    Base<BaseCollectionViewController<LevelUpPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/LevelUpPanelView"));
    FIELDS(CollectButton, CoinLabel, GemLabel, TitleLabel, LevelUpMessageLabel, UnlockGroup);
}
