#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

namespace Korrin::Services {
class DialogCharacter;
}
namespace Vessa::WebService {
class IStateAndProgress;
}

/// The small bar that follows another player's figure while the items of her outfit arrive, and that dresses her when
/// they are all there. Its owner (the status bar's outfit view, the profile panel) makes the view from
/// "Views/UI/DownloadProgressView" and gives it this view model.
class DownloadProgressViewModel : public BaseViewModel {
public:
    /// Runs when the download has finished.
    std::function<void()> OnDownLoadFinish;
    /// Whether the popup shows.
    Property<bool> IsDownloading{this, "IsDownloading"};
    /// Whose download is shown: the bundle progress of the figure when there is one, else its own figure.
    Ptr<Korrin::Services::DialogCharacter> Character;

    /// Replaces the figure and the finishing action of an earlier call.
    void StartLoadAvatarItems(const Ptr<Korrin::Services::DialogCharacter>& character,
                              std::function<void()> onDownLoadFinish);
    /// From 0 to 1.
    float CurrentProgress() const;

    Command FinishDownlaodCommand{this, &DownloadProgressViewModel::DoFinishDownload};
    Command HideDownlaodCommand{this, [this] { IsDownloading = false; }};
    Command ShowDownlaodCommand{this, [this] { IsDownloading = true; }};

    void DoFinishDownload();
    /// The four lines that a failed download writes to the error log.
    static std::string ErrorText(Vessa::WebService::IStateAndProgress& progress);

private:
    void OnBundleError(Vessa::WebService::IStateAndProgress& progress);

    Subscription _errorHook;
};
