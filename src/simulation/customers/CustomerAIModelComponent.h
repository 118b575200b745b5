#pragma once

#include "simulation/ai/CharacterAIModelComponent.h"
#include "simulation/ai/RemoveSelfOnSubscribedEventGroup.h"

namespace Korrin::Models::DB {
class Product;
class ProductBehaviour;
}

/// A product in a shopper's hands or cart, and where it was taken from. Taking it leaves the stock alone.
class CustomerHeldProduct : public Object {
public:
    CustomerHeldProduct(Ptr<Korrin::Models::DB::Product> product, Ptr<Korrin::Models::DB::UserFurniture> takenFrom)
        : Product(std::move(product)), TakenFrom(std::move(takenFrom))
    {
    }

    const Ptr<Korrin::Models::DB::Product> Product;
    const Ptr<Korrin::Models::DB::UserFurniture> TakenFrom;
};

class CustomerGizmoState : public GizmoState {
public:
    void Exit() { SetText("Exiting"); }
    void Despawn() { SetText("????"); }
    void VisitFurniture(const Ptr<Korrin::Models::DB::UserFurniture>& furniture);
    void QueueForFurniture(const Ptr<Korrin::Models::DB::UserFurniture>& furniture);
    void DoFurnitureAction(const Ptr<Korrin::Models::DB::UserFurniture>& furniture);
};

/// A shopper's mind: what it still finds worth a look, what it carries and what is in its cart, and what it does
/// next. It also carries out the picking up, the trying on and the paying.
class CustomerAIModelComponent : public CharacterAIModelComponent {
public:
    enum class Behaviour { EXAMINE, TRY, PAY, VISIT, EXIT };
    using Product = Ptr<Korrin::Models::DB::Product>;
    using FurnitureGroup = RemoveSelfOnSubscribedEventGroup<UserFurniture>;

    static constexpr int MAX_VISIT = 3;
    static constexpr float VISIT_CHANCE = 0.3f;
    static constexpr float EXAMINE_DISTANCE = Forever;
    static constexpr float BUY_CHANCE = 0.8f;

    /// A member of staff has taken up the work at the register.
    bool HasBeenServedAtRegister = false;

    FurnitureGroup& FurnituresToVisit();
    FurnitureGroup& InterestingFurnitures();
    const std::vector<Ptr<CustomerHeldProduct>>& AssetsToBuy() const { return _assetsToBuy; }
    CustomerGizmoState& GizmoState();

    /// Those that hold stock.
    static std::vector<UserFurniture> GetInterestingFurnitures(const std::vector<UserFurniture>& furnitures);
    static bool IsWorthToVisit(const UserFurniture& furniture);
    void UpdateInterestingFurnitures();
    bool HasInterestingFurnitureWithinRange(Vector3 customer);
    bool ShouldContinueToVisit(Vector3 customer);
    void EmptyShoppingCart() { _assetsToBuy.clear(); }

    Behaviour GetBehaviour(Vector3 customer);
    bool ShouldExit();
    void ExitImmediately() override;

    Handle<FurnitureView> FindClosestInterestingFurniture(Vector3 customer);
    Handle<FurnitureView> FindNextFurnitureToVisit(Vector3 customer);
    /// Gives up the need for help, and says whether the furniture to visit was on the list.
    bool VisitFurniture();
    void OnTargetFurnitureChanged();
    void MarkTargetFurnitureUninteresting();
    bool IsTargetFurnitureEmpty() const;
    bool IsTargetFurnitureInteresting();
    /// A register offers only its spot of the least local z.
    Spots GetPotentialSpots(const Handle<FurnitureView>& view) override;
    int GetQueuePriority() const override { return 0; }

    bool ShouldPickUpInterestingAsset();
    void PickUpInterestingAsset();
    bool IsCarrying() const { return static_cast<bool>(_carriedProduct); }
    Product GetCarriedProduct() const;
    void ClearCarriedAsset(bool returnProductToRack);
    bool TryOnCarriedAsset();
    void StopCurrentTask() override;

    Handle<FurnitureView> FindTryingFurniture();
    Handle<FurnitureView> FindRandomCashRegister();
    void RequestStaffAtTargetRegister();
    void PayForAssets();

    Product GetTargetProduct() const;
    std::string GetTargetProductVornFileName() const;
    Ptr<Korrin::Models::DB::ProductBehaviour> GetProductBehaviour(const Product& product) const;
    int TryingFurnitureTypeOf(const Product& product) const;

    void Spawn() override;
    void Despawn() override;
    std::string GetGizmoStateString() const override;

private:
    /// The coins that a sale brings, the tip among them.
    struct Sale {
        int Total = 0;
        int Tip = 0;
    };
    /// What PayForAssets writes to the save, inside one commit of it.
    Sale Pay();
    /// What the player sees and hears of a sale, once the save holds it.
    void ShowPayment(const Sale& sale);
    std::function<void()> OnTargetChanged();

    Ptr<FurnitureGroup> _furnituresToVisit;
    Ptr<FurnitureGroup> _interestingFurnitures;
    std::vector<Ptr<CustomerHeldProduct>> _assetsToBuy;
    bool _shouldExit = false;
    UserFurniture _targetFurnitureToVisit;
    Ptr<CustomerHeldProduct> _carriedProduct;
    Ptr<CustomerGizmoState> _gizmoState;
};

/// Marks the model's place in a shopper's mind.
class CustomerAIModel : public CharacterAIModel {};
