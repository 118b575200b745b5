#pragma once

#include "runtime/Routine.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

enum class LoadType;

/// Covers the screen while one boutique is unloaded and another is built, and then closes itself. When the other
/// cannot be built, the player is brought back to the one that she left.
class FullScreenLoadingPanelViewModel : public BaseViewModel {
public:
    struct Parameters {
        ::LoadType LoadType{};
        /// Of the boutique.
        int Id = 0;
        /// Runs when the boutique is ready.
        std::function<void()> Callback{};
        /// The saved layout, when a boutique slot is loaded.
        std::string UserFurnitureMetaStr{};
    };

    Property<bool> IsLoading{this, "IsLoading"};
    Property<bool> ShowLoadingBar{this, "ShowLoadingBar"};
    /// In percent.
    Property<int> LoadingProcess{this, "LoadingProcess"};
    std::string SplashImageName;
    std::string BoutiqueName;

    void Init(Parameters parameters);
    /// For the view to run, a step to a frame.
    Routine LoadBoutiqueEnumerator();
    /// Runs the journey through the main thread's dispatcher in place of the view, and names the screen for the
    /// analytics.
    void StartBoutiqueLoad();
    void Dispose() override;

private:
    void ReportProgress(int percent);
    /// Steps the current boutique's loading, one step a frame.
    Routine LoadCurrentBoutique();
    bool TryStep(const Routine& loading);
    void ReturnTo(int boutiqueId);
    void ReportArrival() const;

    Parameters _parameters;
    bool _hasFailed = false;
    bool _hasArrived = false;
};
