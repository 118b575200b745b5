/*
 * Keeps one shared set of menu callbacks in which no function is left empty, so callers can invoke
 * them without a test. The set begins as Closed(), and Set() fills the gaps in what it is given
 * before it replaces the whole.
 */
#include "player/MenuServices.h"

namespace {

MenuServices Closed()
{
    return {
        .IsOpen = [] { return false; },
        .IsFirstLaunch = [] { return false; },
        .ShownOfferTicks = [] { return 0; },
        .SetShownOfferTicks = [](int) {},
        .NextOfferTicks = [] { return 0; },
        .SetNextOfferTicks = [](int) {},
        .OfferDrawn = [] {},
        .LoadBoutiqueSlot = [](int, const std::string&) {},
    };
}

MenuServices& TheServices()
{
    // Built on the first call, so even code that runs during static initialisation finds a full
    // set.
    static MenuServices services = Closed();
    return services;
}

template <class F> void Fill(F& function, F fallback)
{
    if (!function)
        function = std::move(fallback);
}

}

const MenuServices& MenuServices::Get()
{
    return TheServices();
}

void MenuServices::Set(MenuServices services)
{
    // Gaps are filled from a new closed set, not from the functions in use: after a second Set()
    // without IsOpen, IsOpen() answers false whatever the first one supplied.
    auto closed = Closed();
    Fill(services.IsOpen, std::move(closed.IsOpen));
    Fill(services.IsFirstLaunch, std::move(closed.IsFirstLaunch));
    Fill(services.ShownOfferTicks, std::move(closed.ShownOfferTicks));
    Fill(services.SetShownOfferTicks, std::move(closed.SetShownOfferTicks));
    Fill(services.NextOfferTicks, std::move(closed.NextOfferTicks));
    Fill(services.SetNextOfferTicks, std::move(closed.SetNextOfferTicks));
    Fill(services.OfferDrawn, std::move(closed.OfferDrawn));
    Fill(services.LoadBoutiqueSlot, std::move(closed.LoadBoutiqueSlot));
    TheServices() = std::move(services);
}
