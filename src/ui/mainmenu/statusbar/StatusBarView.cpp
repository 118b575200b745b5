/*
 * Describes the bar's handles and the chat's rest x to reflection, on top of what the base view
 * describes.
 */
#include "ui/mainmenu/statusbar/StatusBarView.h"

DESCRIBE(StatusBarView)
{
    Base<BaseView<StatusBarViewModel>>();
    // `DownloadProgress` is left out because `StatusBarView::Bind` makes that popup itself.
    FIELDS(NormalStatus, DressupStatus, ChallengeStatus, StatusBarContainer, Background, RootPanel, CoinContainer,
           CoinContainer2, CoinContainer3, GemContainer, GemContainer2, GemContainer3, XPContainer, XPContainer2,
           XPContainer3, VIPContainer, VIPContainer2, VIPContainer3, VipBtn, VipBtn2, VipBtn3, SocialBtn, SocialBtn2,
           SocialBtn3, SocialNotify, SocialNotify2, SocialNotify3, MysteryBtn, DealCollectorBtn, ShareBoutiqueBtn,
           MysteryIndicator, LeftTopGrid, TopRightTable, DownloadProgressPosition, ChatContainer, ChatContainerPosX);
}
