#pragma once

#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

class DateTime;

/// The popup in which a player founds a club: it proposes a name, checks it, asks the club server and charges the
/// gems only once the club exists.
class ClubCreatePanelViewModel : public BaseNetworkViewModel {
public:
    struct Params {
        /// The popup state it was opened from; empty when opened directly.
        std::string FROM;
    };

    /// What a refusal that gives no reason says: the club server that gives none founds no club at all, so asking
    /// again would not help.
    static constexpr auto RefusedText = "New clubs can't be founded on this server. No gems were spent.";

    std::string FROM;
    Property<int> Gem{this, "Gem"};

    Command BackClickedCommand{this, &ClubCreatePanelViewModel::DoBackPanel};
    /// Takes the name.
    Command CreateClubCommand{this, &ClubCreatePanelViewModel::DoCreateClub};

    void Init(Params param);
    void Dispose() override;

    /// "Fashion Club " with the start of the player's id and a code of the time.
    static std::string ProposedName(const std::string& userId, const DateTime& now);
    /// Reads the text two digits at a time and writes each pair in hexadecimal: "2105" gives "155".
    static std::string ConvertStringToHex(const std::string& digits);
    /// The date as "yyMMddHHmmss", converted the same way: 2030-05-17 09:05:00 gives "1E511950".
    static std::string ConvertDateTimegToHex(const DateTime& date);

    void DoBackPanel();
    /// Back to the search where the panel came from there, as the back button that it shows then.
    bool DoBack() override;
    void DoCreateClub(const std::string& name);

private:
    void OnCreated(LoadingStatus status, const std::string& reason, const std::string& name);
    void OnSocialSetUp(LoadingStatus created, LoadingStatus setUp);

    std::string _SelfPopup;
};
