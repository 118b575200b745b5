#pragma once

#include "characters/equipment/EquipmentController.h"
#include "engine/math/Vector3.h"
#include "runtime/Property.h"

class CharacterAIModelComponent;
class SceneObject;
class Transform;
template <class T> class CharacterQueue;

namespace Ai {
class Mind;
}

namespace Korrin::Services {

/// One character: its definition, its figure and, in the boutique, its mind. The character service makes and removes
/// them. It is born undressed. One made without a spawner, or despawned, has its data only.
class QoxaCharacter : public Object, public Observable {
public:
    enum class CharacterType { None, Staff, Customer, Dialog, Othographic, UniqueCustomer, Feeder };
    using Figure = Handle<Vessa::Vorn::CharacterComponent>;
    using Spawner = std::function<Figure()>;
    using Quality = Services::EquipmentController::EquipmentQualityEnum;

    /// Without a name it goes by those of its definition. Its figure's object is named by the definition's name and
    /// the instance id.
    QoxaCharacter(CharacterType type, const Spawner& spawner, Ptr<DB::Character> definition,
                  Handle<AssetVornService> packages, Quality quality, const std::string& name = {},
                  bool compressBodyTexture = false);

    /// Unique in the process.
    const int CharacterInstanceId;
    Figure CharacterComponent;
    Handle<Services::EquipmentController> EquipmentController;
    std::string Name;
    std::string DisplayName;
    /// Asked of the body and head as they spawn: a 32-bit system compresses their pictures.
    const bool CompressBodyTexture;
    /// Nothing rates a character's style yet: these stay 0 and empty.
    int StyleScore = 0;
    std::string StyleName;
    /// Of a temporary character.
    int ContestId = 0;
    Property<bool> Show{this, "Show", true};

    /// What a customer wants help with.
    Ptr<DB::Occasions> AssistMode;
    bool HasVideoAd = false;
    bool Assisted = false;
    bool Adviced = false;

    CharacterType Type() const { return _type; }
    bool IsCustomer() const { return _type == CharacterType::Customer || _type == CharacterType::UniqueCustomer; }
    bool IsStaff() const { return _type == CharacterType::Staff; }
    bool IsFeeder() const { return _type == CharacterType::Feeder; }
    bool IsDialog() const { return _type == CharacterType::Dialog; }
    /// The player's own avatar.
    bool IsYou() const;

    // Of the definition, and 0 or empty without one.
    const Ptr<DB::Character>& Definition() const { return _definition; }
    int CharacterId() const;
    int BoutiqueId() const;
    std::string Gender() const;
    bool IsMale() const { return Gender() == "M"; }
    bool IsPet() const { return Gender() == "PET"; }
    std::string CharacterTypeInCharacter() const;
    float CashChance() const;
    float GemChance() const;
    float TicketChance() const;
    float XPChance() const;
    float RewardFactor() const;

    // Of the assist mode, and 0 without one.
    int OccasionId() const;
    int OccasionRewardfactor() const;

    // The figure

    Handle<SceneObject> GetObject() const;
    Handle<Transform> GetTransform() const;
    /// A bone of the body, or none.
    Handle<Transform> FindLocator(const std::string& name) const;
    void SetHeadScale(float scale);
    void ShowCharacter(bool show);
    /// Without a figure, what it was given to wear.
    ItemList EquippedItems() const;
    /// Puts an outfit on a figure that wears nothing, ready to be seen.
    void Dress(const ItemList& items);
    /// The same, a step a frame when its driver steps it once a frame: each piece, then her colours and face, then the
    /// skin of the body and of the head (each make-up layer and each material in a step of its own), then her heels
    /// and the clips of what she wears.
    Routine DressInSteps(ItemList items);
    /// Reads the packages of a figure's body and then of her head, a step each, for the next character made at this
    /// quality to take.
    static Routine PrepareFigure(Handle<Services::AssetVornService> packages, bool isMale, Quality quality);
    /// Makes it wear exactly these, and gives the parts of the skin that changed.
    virtual Vessa::Vorn::CosmeticPart SyncItems(const ItemList& items, bool refreshAllMaterial);
    /// Takes the figure apart, and hands what is left to `despawn`.
    void Despawn(const std::function<void(Figure)>& despawn);

    // The mind. Its flags (`NeedAssist`, `WaitForAssist`, ...) are those of the model.

    const Handle<CharacterAIModelComponent>& AIModel() const { return _model; }
    template <class Model> Handle<Model> GetAI() const { return _model.template As<Model>(); }
    void StartAI(Vector3 spawnPosition);
    /// Builds her mind's tree now, which its first tick would otherwise do.
    void PrepareAI();
    void ResetAI();
    /// Stops the mind, and gives back all that it has claimed.
    void DespawnAI();
    /// These are false without a mind.
    bool AssistTask() const;
    bool HasShopperAssist() const;
    bool HasShopperAdvice() const;
    /// Who is waiting for this character.
    Ptr<::CharacterQueue<CharacterAIModelComponent>> CharacterQueue();

protected:
    virtual void EquippedAsset(const Ptr<Equipment>&) {}
    virtual void UnequippedAsset(const Ptr<Equipment>&) {}

    Ptr<DB::Character> _definition;
    Handle<AssetVornService> _packages;

private:
    void CreateEquipmentController(Quality quality);
    void CreateBody();
    void CreateAnimator();
    void CreateAI();

    CharacterType _type;
    ItemList _itemsWithoutFigure;
    Handle<SceneObject> _aiInstance;
    Handle<CharacterAIModelComponent> _model;
    Handle<Ai::Mind> _mind;
    Ptr<::CharacterQueue<CharacterAIModelComponent>> _characterQueue;
};

}
