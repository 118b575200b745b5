#include "ui/framework/FrameworkTest.h"
#include "ui/framework/views/BaseNetworkViewController.h"

class ClubListViewModel : public BaseNetworkViewModel {
public:
    void Init() { LoadStatus = LoadingStatus::LOADING; }
};

class TestNetworkView : public BaseNetworkViewController<ClubListViewModel>, public IBnxModalVantorView {};

DESCRIBE(TestNetworkView)
{
    Base<BaseNetworkViewController<ClubListViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/Test/NetworkView"));
}

using NetworkScreenTest = FrameworkTest;

TEST_F(NetworkScreenTest, TheLoadingPanelStandsInForTheContentOnly)
{
    ShowBackdrop();
    const auto clubs = Show<ClubListViewModel>();
    Shot("loading");
    EXPECT_TRUE(IsVisible("\"Loading…\""));
    EXPECT_FALSE(IsVisible("ViewPanel"));
    EXPECT_TRUE(CanTap("CloseButton"));

    clubs->LoadStatus = LoadingStatus::FAIL;
    RunFrames();
    EXPECT_FALSE(IsVisible("\"Loading…\""));
    EXPECT_TRUE(IsVisible("ViewPanel"));
}
