#pragma once

#include "data/Rows.h"
#include "runtime/OptionalText.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class IAssetTag;

/// One content row of a special deal or of a reward deal set: its thumbnail, name and tag line.
class DealElementViewModel : public BaseViewModel {
public:
    /// The deal's row when it is given, else the reward set's.
    DealElementViewModel(const Ptr<::UserDataService>& userDataService, const Ptr<DB::SpecialDealContent>& dealContent,
                         const Ptr<DB::RewardDealSetContent>& rewardContent);

    /// Absent for an entry of an unknown kind.
    Property<OptionalText> Info{this, "Info"};
    Property<std::string> Name{this, "Name"};
    /// Absent until the entry's picture has been downloaded.
    Property<OptionalText> ItemThumbnail{this, "ItemThumbnail"};

    /// "#Casual #Summer  #Red": the feature tags, then the colour tags.
    static std::string GetTag(::UserDataService& userDataService, const IAssetTag& object);
};
