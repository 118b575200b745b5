#include "bundles/QoxaBundleUpdateService.State.h"

#include "bundles/BundleInfoDB.h"
#include "bundles/MainThreadPost.h"
#include "bundles/NewBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/user/UserUnlockItem.h"
#include "features/settings/AlertView.h"
#include "features/store/SpecialDealService.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/time/Stopwatch.h"
#include "services/analytics/StatisticsService.h"
#include "ui/framework/interaction/AlertFactory.h"

namespace Korrin::Services {

namespace {

/// The steps of working out what to fetch.
constexpr int CalculatingSteps = 3;

/// The files of what the player has unlocked, and of the props under her products.
std::vector<std::string> OwnedFiles(::UserDataService& player)
{
    std::vector<std::string> files;
    for (const auto& [key, unlock] : player.UserUnlockItemDict()) {
        const int id = unlock->UnlockId;
        switch (UnlockTypeOf(unlock->UnlockType.Get())) {
        case UnlockTypeEnum::Item:
            if (const auto item = player.GetItem(id); item && item->AssetType == "vorn") {
                files.push_back(item->VornFileName());
                files.push_back(item->Thumbnail());
            }
            break;
        case UnlockTypeEnum::Furniture:
            if (const auto furniture = player.GetFurniture(id)) {
                files.push_back(furniture->StreamingBundlePath());
                files.push_back(furniture->GetThumbnail());
            }
            break;
        case UnlockTypeEnum::Wallpaper:
            if (const auto wallpaper = player.GetWallpaper(id)) {
                files.push_back(wallpaper->StreamingBundlePath());
                files.push_back(wallpaper->WallpaperThumbnail());
            }
            break;
        case UnlockTypeEnum::Pose:
            if (const auto pose = player.GetPose(id)) {
                files.push_back(pose->StreamingAssetPath());
                files.push_back(pose->Thumbnail());
            } else {
                Log::Error("pose is null , pose id {}", id);
            }
            break;
        case UnlockTypeEnum::Expression:
            if (const auto expression = player.GetExpression(id)) {
                files.push_back(expression->StreamingAssetPath());
                files.push_back(expression->Thumbnail());
            }
            break;
        case UnlockTypeEnum::Occasion: files.push_back(fmt::format("Occasions/icon/{}.png", id)); break;
        default: break;
        }
    }
    // The props that the player's products stand on.
    for (const auto& [productId, owned] : player.UserAssetDict()) {
        const auto product = player.GetProduct(productId);
        const auto props = product && product->PropsId >= 1 ? player.GetProps(product->PropsId) : nullptr;
        if (!props)
            continue;
        files.push_back(props->Thumbnail());
        for (const auto& bundle : props->BundleNames())
            if (!bundle.empty())
                files.push_back(fmt::format("{}.ggl.assetbundle", bundle));
    }
    return files;
}

void Report(const std::string& event)
{
    StatisticsService::Instance()->LogEvent("QOXABUS", {{"Event", event}});
}

}

void QoxaBundleUpdateService::CheckAndDownloadBundles_Threaded(int targetLevel, Action callback)
{
    Report("CheckAndDownloadBundles Call");
    StartRecovery(targetLevel, std::move(callback), OnFailure::OfferRetry);
}

void QoxaBundleUpdateService::CheckAndDownloadBundles(int targetLevel, Action callback)
{
    StartRecovery(targetLevel, std::move(callback), OnFailure::StaySilent);
}

/// The player's state is read on the main thread; only the transfers run on workers.
void QoxaBundleUpdateService::StartRecovery(int targetLevel, Action callback, OnFailure onFailure)
{
    Report(fmt::format("CheckAndDownloadBundles Start:{}", targetLevel));
    IsCalculatingOutdatedBundle = true;
    IsCalculatingOutdatedBundleComplate = false;
    _state->CalculatingStep = 0;
    _state->RecoveryTotal = 0;
    _state->RecoveryDone = 0;
    Vessa::Net::HandToMainThread(RecoverFiles(targetLevel, std::move(callback), onFailure));
}

Routine QoxaBundleUpdateService::RecoverFiles(int targetLevel, Action callback, OnFailure onFailure)
{
    Names tags = {BundleInfoDB::InitialTag};
    for (int level = 1; level <= targetLevel; ++level)
        tags.push_back(fmt::format("level-{}", level));
    _state->CalculatingStep = 1;
    co_yield EndOfFrame{};
    if (const auto player = ::UserDataService::Instance())
        for (const auto& boutique : player->BoutiqueList())
            if (boutique->UnlockLevel <= targetLevel)
                tags.push_back(fmt::format("shop-{}", boutique->BoutiqueId));
    _state->CalculatingStep = 2;
    co_yield EndOfFrame{};
    const auto watch = Stopwatch::StartNew();

    Names names;
    const auto catalogue = BundleInfoDB::Instance();
    std::set<std::string> judged;
    bool hasFailed = false;
    const auto judge = [&](const std::string& bundle) {
        if (!judged.insert(bundle).second)
            return;
        for (const auto& name : NewBundleUpdateService::GetOutdatedBundleZipName(bundle, ""))
            if (std::ranges::find(names, name) == names.end())
                names.push_back(name);
    };
    try {
        // What the player owns, wherever its level is: a restored save may hold more than its level brings.
        if (const auto player = ::UserDataService::Instance()) {
            const Names owned = OwnedFiles(*player);
            for (const auto& bundle : catalogue->GetBundleNamesByFileNames(owned))
                judge(bundle);
        }
        co_yield EndOfFrame{};
        for (const auto& tag : tags) {
            const auto rows = catalogue->GetBundleInfosByTag(tag);
            for (const auto& row : *rows)
                judge(row.BundleName);
            co_yield EndOfFrame{};
        }
    } catch (const std::exception& error) {
        Log::Exception(error);
        hasFailed = true;
    }
    // What could not be worked out is offered again, so that the boot screen never waits for ever.
    if (hasFailed) {
        if (onFailure == OnFailure::OfferRetry)
            AlertView::Show(AlertFactory::CreateUnknownFailedAlert("5003"),
                            Weak(this, [this, targetLevel, callback, onFailure](const auto&) {
                                StartRecovery(targetLevel, callback, onFailure);
                            }));
        co_return;
    }
    CheckAndDownloadSpecialDeal();
    _state->CalculatingStep = CalculatingSteps;
    _state->RecoveryTotal = static_cast<int>(names.size());
    IsCalculatingOutdatedBundle = false;
    IsCalculatingOutdatedBundleComplate = true;
    Log::Info("Recovery fetches {} names", names.size());
    const std::function<void(float)> onShare = Weak(this, [this](float share) {
        _state->RecoveryDone = static_cast<int>(share * static_cast<float>(_state->RecoveryTotal.load()) + 0.5f);
    });
    // A recovery that fails for good is offered again, and stays in recovery mode until it has succeeded.
    Log::Info("call download start");
    DownloadAll(names,
                Weak(this,
                     [this, onFailure, onShare, callback](const Names& missing) {
                         if (onFailure == OnFailure::OfferRetry)
                             OfferRetry(missing, onShare, callback);
                     }),
                onShare, callback);
    Log::Info("call download complete : {}", watch.ElapsedMilliseconds());
    Report("CheckAndDownloadBundles Done(New)");
}

std::string QoxaBundleUpdateService::GetCalculatingProgress() const
{
    return fmt::format("{}/{}", _state->CalculatingStep.load(), CalculatingSteps);
}

std::string QoxaBundleUpdateService::GetDownloadFilesStatus() const
{
    return fmt::format("{}/{}", _state->RecoveryDone.load(), _state->RecoveryTotal.load());
}

float QoxaBundleUpdateService::GetDownloadProgress(bool /*showProgressLog*/)
{
    const int total = _state->RecoveryTotal;
    return total > 0 ? static_cast<float>(_state->RecoveryDone.load()) / static_cast<float>(total) : 1;
}

}

namespace Korrin::Services {

/// On the main thread, which owns the deal service and the player's deals.
void QoxaBundleUpdateService::CheckAndDownloadSpecialDeal()
{
    const auto game = GameController::Instance();
    const auto deals = game ? game->SpecialDealService : nullptr;
    if (!deals)
        return;
    for (const int id : deals->GetBoughtOrSeenSepcialDeals())
        DownloadSpecialDeal(id, {});
    deals->OnStartSession();
}

}
