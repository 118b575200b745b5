#include "ui/mainmenu/statusbar/StatusBarView.h"

DESCRIBE(StatusBarView)
{
    Base<BaseView<StatusBarViewModel>>();
    FIELDS(NormalStatus, DressupStatus, ChallengeStatus, StatusBarContainer, Background, RootPanel, CoinLabel, GemLabel,
           LevelLabel, XpLabel, VipLevelLabel, CoinButton, GemButton, XpButton, VipBtn, SocialBtn, XpProgressBar,
           VipPtProgressBar, XpDetailsBox, VipContainer, MysteryBtn, DealCollectorBtn);
}
