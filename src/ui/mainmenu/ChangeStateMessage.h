/*
 * Defines the message that asks for a change of main state, and a parameter type for each kind of
 * request. The sender creates the type for the state it wants, whose constructor fills in `State`,
 * and then sets the fields that matter. The message carries it as a pointer to the base, so the
 * receiver goes by `State` or the actual type to reach the rest.
 */
#pragma once

#include "runtime/Ptr.h"
#include "ui/mainmenu/MainState.h"

#include <functional>

namespace Korrin::Services {

class QoxaCharacter;

/// A request for a main state. An id of 0 means none.
struct ChangeStateBaseParameter {
    explicit ChangeStateBaseParameter(MainState state) : State(state) {}
    // Lets a request be destroyed through a pointer to the base, and makes `dynamic_cast` to the
    // actual type possible.
    virtual ~ChangeStateBaseParameter() = default;

    MainState State;
};

/// The requests for states that need to be told nothing more.
template <MainState state> struct ChangeToPlainStateParameter : ChangeStateBaseParameter {
    // Each state makes a type of its own, so these requests can be told apart by type as well as
    // by `State`.
    ChangeToPlainStateParameter() : ChangeStateBaseParameter(state) {}
};
using ChangeToNormalStateParameter = ChangeToPlainStateParameter<MainState::Normal>;
using ChangeToPopupStateParameter = ChangeToPlainStateParameter<MainState::Popup>;
using ChangeToMapStateParameter = ChangeToPlainStateParameter<MainState::Map>;
using ChangeToBoostTipsStateParameter = ChangeToPlainStateParameter<MainState::BoostTips>;
using ChangeToBoostSoldOutStateParameter = ChangeToPlainStateParameter<MainState::BoostSoldOut>;
using ChangeToAdsOfferStateParameter = ChangeToPlainStateParameter<MainState::AdsOffer>;

struct ChangeToOrderStateParameter : ChangeStateBaseParameter {
    ChangeToOrderStateParameter() : ChangeStateBaseParameter(MainState::Order) {}

    int ProductId = 0;
    int BrandId = 0;
    int CategoryId = 0;
};

struct ChangeToDecorateStateParameter : ChangeStateBaseParameter {
    ChangeToDecorateStateParameter() : ChangeStateBaseParameter(MainState::Decorate) {}

    int FurnitureId = 0;
    int TypeId = 0;
    /// The manufacturer.
    int ManuId = 0;
    int TaskId = 0;
    bool ShowContestIndicator = false;
    bool ShowContestTip = false;
};

struct ChangeToDressUpStateParameter : ChangeStateBaseParameter {
    enum class DressupSubState { Staff, Mannequin, Contest };
    /// What the screen opens on.
    enum class DressupObjectType { None, Product, YouCustomization, Pose, DailySpecial };

    // `State` starts as `DressUpStaff` whatever `SubState` is set to later; nothing here links the
    // two.
    ChangeToDressUpStateParameter() : ChangeStateBaseParameter(MainState::DressUpStaff) {}

    Ptr<QoxaCharacter> Character;
    int ProductId = 0;
    int BrandId = 0;
    int CategoryId = 0;
    int UserFurnitureId = 0;
    int ContestId = 0;
    int YouCustomizationId = 0;
    DressupSubState SubState = DressupSubState::Staff;
    DressupObjectType TargetObjectType = DressupObjectType::None;
    bool ShowContestTip = false;
    // Separate from `Character`: setting one does not fill in the other.
    int CharacterId = 0;
};

struct ChangeToContestStateParameter : ChangeStateBaseParameter {
    ChangeToContestStateParameter() : ChangeStateBaseParameter(MainState::Contest) {}

    int ContestId = 0;
    bool IsSnapshot = false;
};

/// Published by `StateService` and carried out by the main menu.
struct ChangeStateMessage {
    // A pointer, since a copy held as the base type would lose the fields of the derived request.
    Ptr<ChangeStateBaseParameter> Param;
    /// Runs after the change. May be empty.
    std::function<void()> CallBack;
};

}
