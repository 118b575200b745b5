#include "bundles/QoxaBundleUpdateService.State.h"

#include "bundles/BundleInfoDB.h"
#include "bundles/MainThreadPost.h"
#include "bundles/NewBundleUpdateService.h"
#include "data/boutique/Boutique.h"
#include "features/settings/AlertFactory.h"
#include "features/settings/AlertView.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"

namespace Korrin::Services {

namespace {

/// The steps of working out what to fetch.
constexpr int CalculatingSteps = 3;

}

void QoxaBundleUpdateService::CheckAndDownloadBundles_Threaded(int targetLevel, Action callback)
{
    StartRecovery(targetLevel, std::move(callback), OnFailure::OfferRetry);
}

void QoxaBundleUpdateService::CheckAndDownloadBundles(int targetLevel, Action callback)
{
    StartRecovery(targetLevel, std::move(callback), OnFailure::StaySilent);
}

/// The player's state is read on the main thread; only the transfers run on workers.
void QoxaBundleUpdateService::StartRecovery(int targetLevel, Action callback, OnFailure onFailure)
{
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

    Names names;
    const auto catalogue = BundleInfoDB::Instance();
    std::set<std::string> judged;
    bool hasFailed = false;
    try {
        for (const auto& tag : tags) {
            for (const auto& row : *catalogue->GetBundleInfosByTag(tag)) {
                if (!judged.insert(row.BundleName).second)
                    continue;
                for (const auto& name : NewBundleUpdateService::GetOutdatedBundleZipName(row.BundleName, ""))
                    if (std::ranges::find(names, name) == names.end())
                        names.push_back(name);
            }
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
    _state->CalculatingStep = CalculatingSteps;
    _state->RecoveryTotal = static_cast<int>(names.size());
    IsCalculatingOutdatedBundle = false;
    IsCalculatingOutdatedBundleComplate = true;
    Log::Info("Recovery fetches {} names", names.size());
    const std::function<void(float)> onShare = Weak(this, [this](float share) {
        _state->RecoveryDone = static_cast<int>(share * static_cast<float>(_state->RecoveryTotal.load()) + 0.5f);
    });
    // A recovery that fails for good is offered again, and stays in recovery mode until it has succeeded.
    DownloadAll(names,
                Weak(this,
                     [this, onFailure, onShare, callback](const Names& missing) {
                         if (onFailure == OnFailure::OfferRetry)
                             OfferRetry(missing, onShare, callback);
                     }),
                onShare, callback);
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
