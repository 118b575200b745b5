#include "features/quests/LevelUpPanelViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

class LevelUnlockElementView : public BaseCollectionViewCell<LevelUnlockElementViewModel> {
public:
    Handle<Ui::Label> NameLabel, BrandLabel;
    Handle<Ui::Picture> Thumbnail;
    Handle<Ui::Widget> Placeholder;

private:
    using Cell = LevelUnlockElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Text(NameLabel, [](const Cell& cell) { return cell.Name; });
        set.Text(BrandLabel, [](const Cell& cell) { return cell.BrandName; });
        set.Picture(Thumbnail, [](const Cell& cell) { return cell.Thumbnail; });
        set.Active(Thumbnail, [](const Cell& cell) { return !cell.Thumbnail.empty(); });
        set.Active(Placeholder, [](const Cell& cell) { return cell.Thumbnail.empty(); });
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
        set.Format(TitleLabel, "You Reached Level {0}!", [](const Panel& panel) { return panel.Level; });
        set.Text(CoinLabel, [](const Panel& panel) { return panel.RewardCoins; });
        set.Text(GemLabel, [](const Panel& panel) { return panel.RewardGems; });
        set.Click(CollectButton, &Panel::CloseCommand);
        set.Text(LevelUpMessageLabel, &Panel::LevelUpMessage);
        set.Active(LevelUpMessageLabel, &Panel::LevelUpMessage, [](const std::string& text) { return !text.empty(); });
        set.Items(CollectionView, &Panel::UnlockList);
        UnlockGroup->GetObject()->SetActive(ViewModel()->UnlockList.Count() > 0);
    }
};

DESCRIBE(LevelUnlockElementView)
{
    Base<BaseCollectionViewCell<LevelUnlockElementViewModel>>();
    FIELDS(NameLabel, BrandLabel, Thumbnail, Placeholder);
}

DESCRIBE(LevelUpPanelView)
{
    Base<BaseCollectionViewController<LevelUpPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/LevelUpPanelView"));
    FIELDS(CollectButton, CoinLabel, GemLabel, TitleLabel, LevelUpMessageLabel, UnlockGroup);
}
