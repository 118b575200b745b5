#include "features/contests/views/ContestView.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "ui/framework/viewkit/UICollectionView.h"

void ContestView::BindResult(BindingSet<Screen>& set)
{
    set.Text(ResultTitleLabel, &Screen::ResultTitle);
    set.Text(ResultRankLabel, &Screen::ResultRankText);
    set.Text(ResultScoreLabel, &Screen::ResultScoreText);
    set.Text(ResultRewardLabel, &Screen::ResultRewardText);
    set.Click(CollectButton, &Screen::CollectCommand);
    set.Active(CollectButton, &Screen::CanCollect);
    set.Active(CollectedTag, &Screen::IsCollected);
    set.Click(CloseResultButton, &Screen::CloseResultCommand);
    set.Click(WinnerItemsButton, &Screen::ShowWinnerItemsCommand);
    set.Active(WinnerItemsButton, &Screen::HasWinnerItems);
    set.Items(TopTenList, &Screen::TopTenList);
    set.Active(ResultSpinner, &Screen::IsPairLoading);
    set.Call(this, [this](Handle<Texture2D> texture) { ShowPicture(EntryPicture, texture); }, &Screen::EntryTexture);
    set.Call(this, [this](Handle<Texture2D> texture) { ShowPicture(WinnerPicture, texture); }, &Screen::WinnerTexture);
}
