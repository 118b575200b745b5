#pragma once

#include <functional>
#include <string>

/// What the player's data asks of the main menu, which stands above it. The game sets them as it starts; until then,
/// and whenever no menu is open, each does nothing and answers as a menu just opened would.
struct MenuServices {
    /// Whether a main menu is open to hear the rest.
    std::function<bool()> IsOpen;
    /// True throughout the player's very first session.
    std::function<bool()> IsFirstLaunch;
    /// The video offer's countdowns, in game ticks: what is left of the offer on show, and the wait for the next.
    std::function<int()> ShownOfferTicks;
    std::function<void(int ticks)> SetShownOfferTicks;
    std::function<int()> NextOfferTicks;
    std::function<void(int ticks)> SetNextOfferTicks;
    /// A new offer is drawn: the menu fetches its pictures and then shows it.
    std::function<void()> OfferDrawn;
    /// Opens the full-screen loading panel of a saved boutique, which lays out the furniture given.
    std::function<void(int boutiqueId, const std::string& furniture)> LoadBoutiqueSlot;

    static const MenuServices& Get();
    /// Each empty function of `services` keeps the closed menu's answer.
    static void Set(MenuServices services);
};
