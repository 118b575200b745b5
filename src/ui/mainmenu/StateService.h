#pragma once

#include "kits/binding/Messenger.h"
#include "ui/mainmenu/ChangeStateMessage.h"

namespace Korrin::Services {

/// Asks the main menu for another main state. Each call returns when the change is complete, and may be made from
/// inside another change. Ids of 0 open a screen on its default content. Main thread only.
class StateService : public Object {
public:
    static Ptr<StateService> Instance();

    void GoToNormalState(std::function<void()> callback = {});
    void GoToOrderState(int productId = 0, int brandId = 0, int categoryId = 0);
    void GoToDecorateState(int furnitureId = 0, int typeId = 0, int manufacturerId = 0, int taskId = 0,
                           bool showContestIndicator = false, bool showContestTip = false);
    void GoToDailySpecialDressupStaffState(const Ptr<QoxaCharacter>& character);
    void GoToFashionDressUpStaffState(const Ptr<QoxaCharacter>& character, int productId = 0, int brandId = 0,
                                      int categoryId = 0);
    void GoToLookDressUpStaffState(const Ptr<QoxaCharacter>& character, int youCustId = 0, int brandId = 0,
                                   int categoryId = 0);
    void GoToDressUpContestState(const Ptr<QoxaCharacter>& character, int contestId, bool showContestTip = false);
    void GoToDressUpMannequinState(int userFurnitureId, int productId = 0, int brandId = 0, int categoryId = 0);
    void GoToContestState(int contestId = 0, bool isSnapshot = false);
    /// Shows what waits in the `QueuePopupService`, and then returns to Normal.
    void GoToPopupState();
    void GoToMapState();
    void GoToBoostTipsState();
    void GoToBoostSoldOutState();
    void GoToAdsOfferState();

    /// Any message, through the messenger that the requests go by.
    template <class Message> static void Publish(const Message& message) { Messenger::Publish(message); }
};

}
