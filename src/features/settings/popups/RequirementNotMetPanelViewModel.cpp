/*
 * Fills the panel with the explained requirement's message and a row for each visible product that
 * belongs to the player's level. Init builds the list, and OK closes the panel and then brings up
 * the contest indicator. Closing restores the header, while reporting to the opener waits until
 * disposal.
 */
#include "features/settings/popups/RequirementNotMetPanelViewModel.h"

#include "controller/GameController.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/contests/ContestRequirement.h"
#include "data/user/UserData.h"
#include "foundation/sqlite/TableQuery.h"
#include "player/UserDataService.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "ui/mainmenu/GameMessages.h"

void RequirementNotMetPanelViewModel::Init()
{
    const auto data = UserDataService();
    const auto requirements =
        data->Table<DB::ContestRequirement>()
            .Where(&DB::ContestRequirement::ContestRequirementId, DB::ContestRequirement::ExplainedId)
            .ToList();
    // No matching requirement leaves the message unset; if there are several, the first one is
    // used.
    if (!requirements.empty())
        RequirementNotMetMessage = requirements.front()->Message;

    for (const auto& [id, product] : data->ProductList()) {
        // The level has to match exactly: at level 7, products of levels 6 and 8 are both skipped,
        // so the list holds what this level unlocks and not everything unlocked so far.
        if (product->UnlockLevel != data->UserData()->UserLevel || product->IsHidden)
            continue;
        const auto row = New<RequirementNotMetElementViewModel>();
        row->ProductName = product->Name;
        // The brand is carried but not shown: a product of an unknown one is still listed.
        if (const auto brand = data->GetBrand(product->BrandId))
            row->BrandName = brand->DisplayName;
        // An item that is missing shows no picture, but is no absent one: the placeholder stays away.
        if (product->IsObjectDownloaded()) {
            const auto item = data->GetItem(product->ItemId);
            row->Thumbnail = item ? item->Thumbnail() : std::string();
        }
        UnlockList.Add(row);
    }
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("LevelUp");
}

void RequirementNotMetPanelViewModel::SelectOk()
{
    // Runs the override below, so the header's restore message goes out before the indicator panel
    // is asked for.
    DoClose();
    GameController::Instance()->ShowContestIndicatorPanel();
}

// The restore sits here rather than in SelectOk so that other callers of DoClose bring the header
// back too.
bool RequirementNotMetPanelViewModel::DoClose()
{
    Publish(HeaderUIMessage::Restore());
    return BaseViewModel::DoClose();
}

void RequirementNotMetPanelViewModel::Dispose()
{
    ReportToOpener();
    BaseViewModel::Dispose();
}
