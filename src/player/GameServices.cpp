/*
 * Hands out the game controller's services to code that may run while there is no controller. Each
 * call asks GameController::Instance() afresh and keeps nothing, so an answer can change once the
 * controller appears. Until then the pointer lookups return null, which callers must test for;
 * StartProfile and EndProfile go to static functions and need no instance.
 */
#include "player/GameServices.h"

#include "controller/GameController.h"
#include "foundation/config/ABTestService.h"

namespace GameServices {

using namespace Korrin::Services;

namespace {

// Takes a pointer to member, which fits services the controller holds as data members. MainMenu()
// and Quests() reach theirs through a method, so they make the null test themselves.
template <class Service> Ptr<Service> Held(Ptr<Service> GameController::* service)
{
    const auto game = GameController::Instance();
    return game ? (*game).*service : nullptr;
}

}

Ptr<AdsOfferService> AdsOffers()
{
    return Held(&GameController::AdsOfferService);
}

Ptr<QoxaBundleUpdateService> Bundles()
{
    return Held(&GameController::QoxaBundleUpdateService);
}

Ptr<ContestService> Contests()
{
    return Held(&GameController::ContestService);
}

Ptr<FurnitureService> Furniture()
{
    return Held(&GameController::FurnitureService);
}

Ptr<QoxaGooglePlayGameServices> GamePlatform()
{
    return Held(&GameController::QoxaGooglePlayGameServices);
}

Ptr<IMainMenu> MainMenu()
{
    const auto game = GameController::Instance();
    return game ? game->MainMenu() : nullptr;
}

Ptr<MysteryService> Mystery()
{
    return Held(&GameController::MysteryService);
}

Ptr<QuestService> Quests()
{
    const auto game = GameController::Instance();
    return game ? game->QuestService() : nullptr;
}

int CurrentBoutiqueId()
{
    return GameController::Instance() ? GameController::Instance()->CurrentBoutiqueId : 1;
}

bool IsDailySpecialLocked()
{
    return GameController::Instance() && GameController::Instance()->IsDailySpecialLocked();
}

bool IsMysteryLocked()
{
    return GameController::Instance() && GameController::Instance()->IsMysteryLocked();
}

void StartProfile(const std::string& tag)
{
    GameController::StartProfile(tag);
}

void EndProfile(const std::string& tag)
{
    GameController::EndProfile(tag, false);
}

bool IsInTestGroupB(const std::string& test)
{
    const auto tests = Held(&GameController::ABTestService);
    // The group is read only once the test is known to be enabled, and a missing service counts as
    // not being in group B.
    return tests && tests->IsABTestEnable(test) && tests->GetUserTestGroup(test) == "B";
}

}
