/*
 * Turns each request for a main state into a parameter object and publishes it in a
 * ChangeStateMessage. The service keeps no state of its own: the type of the parameter says which
 * state is wanted, and its fields say what to open there. The dress-up requests share one builder
 * and then add the ids that only they need, before the message goes out.
 */
#include "ui/mainmenu/StateService.h"

#include "kits/binding/Messenger.h"
#include "kits/binding/ServiceContainer.h"

namespace Korrin::Services {
namespace {

using SubState = ChangeToDressUpStateParameter::DressupSubState;
using ObjectType = ChangeToDressUpStateParameter::DressupObjectType;

// Every request leaves through here. The parameter must be filled in by now, as the message takes
// it over and is published at once.
void Request(Ptr<ChangeStateBaseParameter> param, std::function<void()> callback = {})
{
    StateService::Publish(ChangeStateMessage{std::move(param), std::move(callback)});
}

// For states asked for by type alone, with the parameter left at its defaults.
template <class Param> void Request(std::function<void()> callback = {})
{
    Request(New<Param>(), std::move(callback));
}

// Fills in what all dress-up requests have in common. SubState says who or what is dressed, and
// TargetObjectType what kind of item the screen opens on; the caller sets the matching id, such as
// ProductId for Product, before requesting.
Ptr<ChangeToDressUpStateParameter> DressUp(SubState subState, ObjectType target, const Ptr<QoxaCharacter>& character,
                                           int brandId = 0, int categoryId = 0)
{
    auto param = New<ChangeToDressUpStateParameter>();
    param->SubState = subState;
    param->TargetObjectType = target;
    param->Character = character;
    param->BrandId = brandId;
    param->CategoryId = categoryId;
    return param;
}

}

Ptr<StateService> StateService::Instance()
{
    return ServiceContainer::Resolve<StateService>();
}

// The one request that passes a callback on; the others send an empty one.
void StateService::GoToNormalState(std::function<void()> callback)
{
    Request<ChangeToNormalStateParameter>(std::move(callback));
}

void StateService::GoToOrderState(int productId, int brandId, int categoryId)
{
    const auto param = New<ChangeToOrderStateParameter>();
    param->ProductId = productId;
    param->BrandId = brandId;
    param->CategoryId = categoryId;
    Request(param);
}

void StateService::GoToDecorateState(int furnitureId, int typeId, int manufacturerId, int taskId,
                                     bool showContestIndicator, bool showContestTip)
{
    const auto param = New<ChangeToDecorateStateParameter>();
    param->FurnitureId = furnitureId;
    param->TypeId = typeId;
    param->ManuId = manufacturerId;
    param->TaskId = taskId;
    param->ShowContestIndicator = showContestIndicator;
    param->ShowContestTip = showContestTip;
    Request(param);
}

// Carries no item id: the DailySpecial target type and the character are all that is sent.
void StateService::GoToDailySpecialDressupStaffState(const Ptr<QoxaCharacter>& character)
{
    Request(DressUp(SubState::Staff, ObjectType::DailySpecial, character));
}

void StateService::GoToFashionDressUpStaffState(const Ptr<QoxaCharacter>& character, int productId, int brandId,
                                                int categoryId)
{
    const auto param = DressUp(SubState::Staff, ObjectType::Product, character, brandId, categoryId);
    param->ProductId = productId;
    Request(param);
}

// Differs from the fashion request in its target type, so the id goes into YouCustomizationId and
// ProductId keeps its default.
void StateService::GoToLookDressUpStaffState(const Ptr<QoxaCharacter>& character, int youCustId, int brandId,
                                             int categoryId)
{
    const auto param = DressUp(SubState::Staff, ObjectType::YouCustomization, character, brandId, categoryId);
    param->YouCustomizationId = youCustId;
    Request(param);
}

// The contest id stands in for a target item, hence the type None.
void StateService::GoToDressUpContestState(const Ptr<QoxaCharacter>& character, int contestId, bool showContestTip)
{
    const auto param = DressUp(SubState::Contest, ObjectType::None, character);
    param->ContestId = contestId;
    param->ShowContestTip = showContestTip;
    Request(param);
}

// A mannequin is identified by its user furniture id, so the character is null; whoever handles a
// dress-up parameter has to allow for that.
void StateService::GoToDressUpMannequinState(int userFurnitureId, int productId, int brandId, int categoryId)
{
    const auto param = DressUp(SubState::Mannequin, ObjectType::Product, nullptr, brandId, categoryId);
    param->UserFurnitureId = userFurnitureId;
    param->ProductId = productId;
    Request(param);
}

void StateService::GoToContestState(int contestId, bool isSnapshot)
{
    const auto param = New<ChangeToContestStateParameter>();
    param->ContestId = contestId;
    param->IsSnapshot = isSnapshot;
    Request(param);
}

// The request does not name a popup, so the entry has to be in the queue beforehand.
void StateService::GoToPopupState()
{
    Request<ChangeToPopupStateParameter>();
}

void StateService::GoToMapState()
{
    Request<ChangeToMapStateParameter>();
}

void StateService::GoToBoostTipsState()
{
    Request<ChangeToBoostTipsStateParameter>();
}

void StateService::GoToBoostSoldOutState()
{
    Request<ChangeToBoostSoldOutStateParameter>();
}

void StateService::GoToAdsOfferState()
{
    Request<ChangeToAdsOfferStateParameter>();
}

}
