/*
 * Shows a club list's screen over a backdrop and checks how it follows its loading status. The
 * first test writes LoadStatus, runs frames, then reads the visible widgets and the statuses the
 * view noted in Heard. The second hands the screen a chat service through a factory and lets a
 * connection change close it.
 */
#include "features/clubs/ChatService.h"
#include "ui/framework/FrameworkTest.h"
#include "ui/framework/views/BaseNetworkViewController.h"

class ClubListViewModel : public BaseNetworkViewModel {
public:
    void Init() { LoadStatus = LoadingStatus::LOADING; }
};

class TestNetworkView : public BaseNetworkViewController<ClubListViewModel>, public IBnxModalVantorView {
public:
    // Static because the test never holds the view itself. It outlives a screen, so it is cleared
    // before one is shown.
    static inline std::vector<LoadingStatus> Heard;

protected:
    void OnLoadStatusChanged(LoadingStatus status) override { Heard.push_back(status); }
};

DESCRIBE(TestNetworkView)
{
    Base<BaseNetworkViewController<ClubListViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/Test/NetworkView"));
}

using NetworkScreenTest = FrameworkTest;

TEST_F(NetworkScreenTest, TheLoadingPanelStandsInForTheContentOnly)
{
    TestNetworkView::Heard.clear();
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
    // Two writes with no frame between them: both must be heard, so a view that looked at the
    // status once a frame would fail here.
    clubs->LoadStatus = LoadingStatus::LOADING;
    clubs->LoadStatus = LoadingStatus::EMPTY;
    RunFrames();
    EXPECT_FALSE(IsVisible("\"Loading…\""));
    EXPECT_TRUE(IsVisible("ViewPanel")) << "an empty list shows as loaded";
    EXPECT_EQ(TestNetworkView::Heard, (std::vector<LoadingStatus>{LoadingStatus::LOADING, LoadingStatus::FAIL,
                                                                  LoadingStatus::LOADING, LoadingStatus::EMPTY}))
        << "as it appears, then at every change";
}

TEST_F(NetworkScreenTest, AClubPanelClosesWhenTheChatDrops)
{
    const auto chat = New<ChatService>();
    ChatService::Factory = [chat] { return chat; };
    ShowBackdrop();
    const auto clubs = Show<ClubListViewModel>();
    ASSERT_EQ(BaseViewModel::GetVisibleViewModel(), clubs);
    chat->RaiseIsConnectedPropertyChanged();
    Settle();
    // The factory is static and holds the chat, so it is emptied again once the screen has
    // settled.
    ChatService::Factory = nullptr;
    EXPECT_NE(BaseViewModel::GetVisibleViewModel(), clubs) << "closed by its own close command";
}
