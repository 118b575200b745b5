#pragma once

namespace Korrin::Services {

/// What the game as a whole is doing; the main menu holds it.
enum class MainState {
    None,
    Normal,
    Order,
    Decorate,
    DressUpStaff,
    Popup,
    Contest,
    Map,
    Profile,
    BoostTips,
    BoostSoldOut,
    AdsOffer
};

}
