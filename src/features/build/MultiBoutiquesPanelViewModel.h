#pragma once

#include "data/Rows.h"
#include "features/orders/PaymentGate.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// One boutique of the map: locked by level, to be bought, or open; the one in play; and its orders ready to collect.
class MultiBoutiquesElementViewModel : public BaseViewModel {
public:
    using Callback = std::function<void(const Ptr<DB::Boutique>&)>;

    MultiBoutiquesElementViewModel(Ptr<DB::Boutique> boutique, bool isCurrentBoutique, Callback selectedCB);

    const Ptr<DB::Boutique> Boutique;

    /// Copied without notice; the lock flags below announce.
    const std::string& BoutiqueName() const { return _boutiqueName; }
    int BoutiqueLockLevel() const { return _boutiqueLockLevel; }
    /// In gems for a gem boutique, else in coins.
    int BoutiqueLockCost() const { return _boutiqueLockCost; }
    Property<bool> IsLocked{this, "IsLocked"};
    Property<bool> IsLevelLocked{this, "IsLevelLocked"};
    Property<bool> IsBuyLocked{this, "IsBuyLocked"};
    Property<int> NotificationCount{this, "NotificationCount"};
    Property<bool> IsCurrentBoutique{this, "IsCurrentBoutique"};
    Property<bool> IsGemBoutique{this, "IsGemBoutique"};
    /// Highlighted, until the map is left.
    Property<bool> IsAnimated{this, "IsAnimated"};
    ComputedProperty<std::string> BoutiqueIconName{this, "BoutiqueIconName", &MultiBoutiquesElementViewModel::IconName};
    /// Empty for a boutique without its own picture.
    std::string BoutiqueThumbnail() const;

    Command SelectBoutiqueCommand{this, &MultiBoutiquesElementViewModel::SelectBoutique};

    void UpdateElement();
    void RefreshAfterBuy() { UpdateElement(); }

    /// The time that a boutique stays open: "1d2h3m", "45s", or "Expiring soon!" once it is up.
    static std::string TimeLeftText(double secondsLeft);

private:
    void SelectBoutique();
    std::string IconName() const;

    std::string _boutiqueName;
    int _boutiqueLockLevel = 0;
    int _boutiqueLockCost = 0;
    Callback _selectedCB;
};

/// The map, tab 4 of the main menu: the boutiques open now, with the way into each, and a count of ready orders
/// every 30 seconds, for the cells and, for the other boutiques, the main menu's map button. The main menu makes the
/// one instance and keeps it.
class MultiBoutiquesPanelViewModel : public BaseViewModel {
public:
    using Cell = Ptr<MultiBoutiquesElementViewModel>;

    static constexpr float CheckOrderInterval = 30;

    MultiBoutiquesPanelViewModel() = default;

    /// Replaced whole by each reload.
    ObservableList<Cell> BoutiqueList;
    Property<bool> IsLoading{this, "IsLoading"};
    Property<bool> ShowLoadingBar{this, "ShowLoadingBar"};
    /// In percent.
    Property<int> LoadingProcess{this, "LoadingProcess"};
    Property<std::string> SplashImageName{this, "SplashImageName"};
    /// Ready orders in the boutiques other than the one in play.
    Property<int> TotalReadyCount{this, "TotalReadyCount"};
    /// Whether a boutique has been bought here.
    bool boutiqueUnlocked = false;
    Command BackCommand{this, &MultiBoutiquesPanelViewModel::Back};

    void Init();
    void ReloadBoutiqueList();
    /// On the main thread; the game tick runs it every 30 seconds.
    void CheckForReadyOrders();
    void OnEnter();
    void OnLeave();
    void SelectedBoutique(const Ptr<DB::Boutique>& boutique);
    /// The boutique in play, loaded again.
    void ReloadBoutique();
    void HighlightBoutique(const Ptr<DB::Boutique>& boutique);
    void Dispose() override;

private:
    bool LoadBoutique(const Ptr<DB::Boutique>& boutique);
    void OnBought(const Ptr<DB::Boutique>& boutique, Price price);
    void OnTick(float time);
    void Back();

    bool _hasEnteredMap = false;
    float _lastCheckTime = 0;
    PaymentGate _payments;
};
