#pragma once

#include "features/clubs/ClubInfo.h"
#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

class ClubService;

/// The leader's editor of the own club: its name and description, and dismissing a club that has no other member.
class ClubInfoEditViewModel : public BaseNetworkViewModel {
public:
    struct Params {
        std::string PreviousState;
    };

    Params Parameter;
    /// The own club; notifies also when an edit is refused, so that the view shows the name it has.
    Property<Ptr<ClubInfo>> MyClubInfo{this, "MyClubInfo"};

    Command BackClickedCommand{this, &ClubInfoEditViewModel::DoBackPanel};
    Command LeaveCommand{this, &ClubInfoEditViewModel::DoLeave};
    /// Each takes the typed text.
    Command UpdateClubNameCommand{this, &ClubInfoEditViewModel::DoUpdateClubName};
    Command UpdateClubDescriptionCommand{this, &ClubInfoEditViewModel::DoUpdateClubDescription};

    void Init(Params param);
    void Dispose() override;
    bool DoClose() override;

    void DoUpdateClubName(const std::string& value);
    void DoUpdateClubDescription(const std::string& value);
    void DoBackPanel();
    /// As the back button, which the editor always shows.
    bool DoBack() override;
    void DoLeave();

private:
    void Update(const Ptr<ClubInfo>& changed, const std::string& event, const std::string& refusal);

    Ptr<::ClubService> _club;
    std::string _PreviousPopup;
};
