/*
 * Holds the first-launch flag and two observable offer countdowns; both methods have empty bodies,
 * so a callback handed to the loading panel is not run.
 */
#pragma once

// TODO: not built yet

#include "runtime/Property.h"

enum class LoadType { BOUTIQUE, LOAD_BOUTIQUE_SLOT };

class MainMenuViewModel : public Object, public Observable {
public:
    bool isFirstLaunch = false;
    /// In game ticks.
    Property<int> AdsOfferRemainingGameTime{this, "AdsOfferRemainingGameTime"};
    Property<int> NextAdsOfferRemainingGameTime{this, "NextAdsOfferRemainingGameTime"};

    void HasAdsOffer() {}
    void ShowFullScreenLoadingPanel(LoadType, int, std::function<void()>, const std::string&) {}
};
