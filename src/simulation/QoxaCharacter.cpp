/*
 * Builds, drives and takes apart a character: the data of its definition joined to a figure that a
 * spawner supplies. The constructor makes the equipment controller, body, animator and mind in
 * that order; StartAI later sets the mind going and DespawnAI stops it. Clothes go through the
 * equipment controller, either in one call or as a routine that pauses between steps. Despawn
 * strips the figure, hands it to a callback and clears the handles, after which the character
 * lives on as data, so callers have to allow for a missing figure.
 */
#include "simulation/QoxaCharacter.h"

#include "assets/vorn/VornRootComponent.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "characters/animation/AnimationController.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "data/boutique/Occasions.h"
#include "data/catalogue/Character.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "kits/behaviour/Mind.h"
#include "kits/paths/PathFollower.h"
#include "runtime/Log.h"
#include "simulation/CharacterQueue.h"
#include "simulation/CharacterService.h"
#include "simulation/ai/CharacterAIModelComponent.h"
#include "simulation/ai/PathFollowing.h"

using namespace Korrin::Services;
using Vessa::VessaDebugTrace;
using Vessa::Vorn::CosmeticPart;

namespace {

// The first id is 1, so 0 is never given out. The counter is a plain static, so characters must
// not be created on two threads at once.
int NextInstanceId()
{
    static int counter = 0;
    return ++counter;
}

/// The mip level and least size of a figure's body, and its pool. The head takes the meshes that go with the body's
/// mip level, and its pictures whole.
struct FigureDetails {
    int MipLevel = 0;
    int MinTextureRes = 0;
    std::string_view Pool = AssetVornService::AssetSpawnPoolName;
};

FigureDetails FigureDetail(QoxaCharacter::Quality quality)
{
    using Quality = QoxaCharacter::Quality;
    // Boutique and dialog figures share mip level 7 and differ in the least texture size, 64
    // against 128, and in the pool. Any other quality gets level 0, which also turns off the
    // reduced meshes of the head.
    if (quality == Quality::BOUTIQUE)
        return {7, 64, AssetVornService::AssetBoutiqueSpawnPoolName};
    if (quality == Quality::DIALOG)
        return {7, 128};
    return {};
}

AssetVornService::ErrorCallback MissingFile()
{
    // Finds the game at the moment a file is reported missing, so the callback can outlast the
    // call that it was made for.
    return [](const std::string& file) {
        if (const Handle<GameController> game = GameController::Instance(); game && game->QoxaBundleUpdateService)
            game->QoxaBundleUpdateService->DownloadMissingFile(file);
    };
}

std::string ChooseMind(QoxaCharacter::CharacterType type)
{
    using Type = QoxaCharacter::CharacterType;
    if (type == Type::Customer || type == Type::UniqueCustomer)
        return "ShoppingDogAI2";
    // Whatever is neither a customer nor a feeder gets the staff mind; CreateAI turns the
    // remaining types away before it asks.
    return type == Type::Feeder ? "FeederAI3" : "StaffAI2";
}

/// The template of a mind: from the scene's cache, or else from the resources.
Handle<SceneObject> LoadMindFromAICache(const std::string& mind)
{
    static Handle<AICacheComponent> cache;
    static bool looked = false;
    // A cache once found is kept for later calls. While there is none, each call searches again
    // and warns again.
    if (!looked || !cache) {
        looked = true;
        cache = AICacheComponent::Find();
        if (!cache)
            Log::Warning("Mind={} Cannot find AICache", mind);
    }
    Handle<SceneObject> found;
    if (cache) {
        found = cache->Find(mind);
        if (!found)
            Log::Warning("Mind={} Cannot find from AICache, please set up", mind);
    }
    // Reached both without a cache and when the cache lacks this mind. The result can still be
    // null, and CreateAI then leaves the character without a mind.
    if (!found) {
        Log::Warning("Mind={} Fallback to load from Resources", mind);
        found = Resources::Load<SceneObject>(AICacheComponent::ResourceFolder + mind);
        if (!found)
            Log::Error("Mind={} Failed to load", mind);
    }
    return found;
}

}

QoxaCharacter::QoxaCharacter(CharacterType type, const Spawner& spawner, Ptr<DB::Character> definition,
                             Handle<AssetVornService> packages, Quality quality, const std::string& name,
                             bool compressBodyTexture)
    : CharacterInstanceId(NextInstanceId()), CompressBodyTexture(compressBodyTexture),
      _definition(std::move(definition)), _packages(std::move(packages)), _type(type)
{
    // A name passed in replaces both names of the definition. The parameter `definition` has been
    // moved from by now, so the member is read instead.
    Name = !name.empty() ? name : (_definition ? _definition->Name : std::string());
    DisplayName = !name.empty() ? name : (_definition ? _definition->DisplayName : std::string());
    // Without a spawner, or when it gives nothing, the character is data only: its names and
    // chances can be read, and Dress merely remembers the items.
    if (!spawner)
        return;
    CharacterComponent = spawner();
    if (!CharacterComponent)
        return;
    CharacterComponent->GetObject()->SetName(
        fmt::format("{} {}", _definition ? _definition->Name : std::string(), CharacterInstanceId));
    // The equipment controller has to come first, because CreateBody reads the quality from it.
    CreateEquipmentController(quality);
    CreateBody();
    CreateAnimator();
    CreateAI();
}

bool QoxaCharacter::IsYou() const
{
    return _definition && _definition->CharacterId == 1;
}

// This and the other getters that read the definition give zero or an empty string when there is
// none, so a 0 can also mean that the character has no definition.
int QoxaCharacter::CharacterId() const
{
    return _definition ? _definition->CharacterId : 0;
}

int QoxaCharacter::BoutiqueId() const
{
    return _definition ? _definition->BoutiqueId : 0;
}

std::string QoxaCharacter::Gender() const
{
    return _definition ? _definition->Gender : std::string();
}

std::string QoxaCharacter::CharacterTypeInCharacter() const
{
    return _definition ? _definition->CharacterType : std::string();
}

float QoxaCharacter::CashChance() const
{
    return _definition ? _definition->CashChance : 0;
}

float QoxaCharacter::GemChance() const
{
    return _definition ? _definition->GemChance : 0;
}

float QoxaCharacter::TicketChance() const
{
    return _definition ? _definition->TicketChance : 0;
}

float QoxaCharacter::XPChance() const
{
    return _definition ? _definition->XPChance : 0;
}

float QoxaCharacter::RewardFactor() const
{
    return _definition ? _definition->RewardFactor : 0;
}

// The occasion comes from AssistMode and not from the definition; 0 means that no assist mode is
// set.
int QoxaCharacter::OccasionId() const
{
    return AssistMode ? AssistMode->OccasionId : 0;
}

int QoxaCharacter::OccasionRewardfactor() const
{
    return AssistMode ? AssistMode->OccasionRewardfactor : 0;
}

// Null before a figure is given and again after Despawn, so the result has to be checked.
Handle<SceneObject> QoxaCharacter::GetObject() const
{
    return CharacterComponent ? CharacterComponent->GetObject() : nullptr;
}

Handle<Transform> QoxaCharacter::GetTransform() const
{
    return CharacterComponent ? CharacterComponent->GetTransform() : nullptr;
}

Handle<Transform> QoxaCharacter::FindLocator(const std::string& name) const
{
    if (!CharacterComponent || !CharacterComponent->Body())
        return {};
    // The name must match a key of the body's bones exactly; an unknown one gives null.
    const auto& bones = CharacterComponent->Body()->Bones;
    const auto found = bones.find(name);
    return found != bones.end() ? found->second : nullptr;
}

// The scale goes on the head's parent and not on the head itself, so it applies to everything
// below that parent. Without a parent nothing changes.
void QoxaCharacter::SetHeadScale(float scale)
{
    if (CharacterComponent && CharacterComponent->Head())
        if (const Handle<Transform> parent = CharacterComponent->Head()->GetTransform()->Parent())
            parent->SetLocalScale({scale, scale, scale});
}

void QoxaCharacter::CreateEquipmentController(Quality quality)
{
    // A figure that already has a controller keeps it, and only its settings are replaced.
    EquipmentController = CharacterComponent->GetObject()->GetOrAddComponent<Services::EquipmentController>();
    EquipmentController->SetQuality(quality);
    if (const Handle<GameController> game = GameController::Instance())
        EquipmentController->GameController = game;
    EquipmentController->AssetVornService = _packages;
    EquipmentController->CharacterComponent = CharacterComponent;
    // The lambdas call virtual methods when an item changes, long after construction, so an
    // override such as the one in DialogCharacter is reached.
    EquipmentController->EquippedAsset.Add(this, [this](const Ptr<Equipment>& e) { EquippedAsset(e); });
    EquipmentController->UnequippedAsset.Add(this, [this](const Ptr<Equipment>& e) { UnequippedAsset(e); });
}

// A figure that comes with a body is left as it is. Any exception is caught and logged here, so
// the constructor goes on and the character may end up without a body or a head.
void QoxaCharacter::CreateBody()
{
    if (CharacterComponent->Body())
        return;
    try {
        const FigureDetails detail = FigureDetail(EquipmentController->EquipmentQuality());
        CharacterComponent->SetBody(_packages->SpawnBody(MissingFile(), IsMale(), detail.MipLevel, detail.MinTextureRes,
                                                         CompressBodyTexture, detail.Pool));
        CharacterComponent->SetHead(_packages->SpawnHead(MissingFile(), CompressBodyTexture, detail.MipLevel > 0));
        const auto body = CharacterComponent->Body();
        const auto head = CharacterComponent->Head();
        // With either one missing, the adjustments below are skipped and no local transform is
        // stored.
        if (!body || !head)
            return;
        SetHeadScale(0.93f);
        for (const auto& renderer : head->GetComponentsInChildren<Renderer>(true)) {
            // These two renderers, recognised by name alone, get a position and a scale of their
            // own; a head without them is left unchanged.
            if (renderer->Name() == "tooth_up.0") {
                renderer->GetTransform()->SetLocalPosition({0, 0.001f, -0.005f});
                renderer->GetTransform()->SetLocalScale({1.6f, 2.1f, 1.5f});
            } else if (renderer->Name() == "tooth_up01.0") {
                renderer->GetTransform()->SetLocalPosition({0, 0.0001f, -0.0098f});
                renderer->GetTransform()->SetLocalScale({1.35f, 1.7f, 1});
            }
        }
        body->GetTransform()->SetLocalEulerAngles({0, 180, 0});
        body->GetObject()->SetActive(true);
        head->GetObject()->SetActive(true);
        // This has to follow the activation above, which would otherwise show both parts again.
        // What a pet wears is not touched here.
        if (IsPet()) {
            if (const Handle<Transform> girl = body->GetTransform()->Find("girl_body"))
                girl->GetObject()->SetActive(false);
            head->GetObject()->SetActive(false);
        }
        // Stored last, so that the half turn of the body is already in place.
        CharacterComponent->StoreLocalTransform();
    } catch (const std::exception& error) {
        Log::Error("CreateBody Fail {}", error.what());
    }
}

void QoxaCharacter::CreateAnimator()
{
    try {
        const Handle<SceneObject> object = CharacterComponent->GetObject();
        // Customers, staff and feeders are animated through an AnimationController, set up for
        // their kind. All others get a plain clip player, unless the object already has one.
        if (IsCustomer() || IsStaff() || IsFeeder()) {
            const auto controller = object->GetOrAddComponent<AnimationController>();
            controller->AssetVornService = _packages;
            if (IsStaff())
                controller->InitStaffCharacter();
            else if (IsFeeder())
                controller->InitFeederCharacter();
            else
                controller->InitCustomerCharacter();
        } else if (!object->GetComponent<::Animation>()) {
            object->AddComponent<::Animation>();
        }
        // The figure is given whatever clip player and animator the object has by now, including
        // any that it came with.
        if (const auto animation = object->GetComponent<::Animation>())
            CharacterComponent->Animation = animation;
        if (const auto animator = object->GetComponent<::Animator>())
            CharacterComponent->Animator = animator;
    } catch (const std::exception& error) {
        Log::Error("CreateBody Fail {}", error.what());
    }
}

void QoxaCharacter::CreateAI()
{
    if (!IsCustomer() && !IsStaff() && !IsFeeder())
        return;
    const Handle<SceneObject> object = CharacterComponent->GetObject();
    // A figure may already carry a mind, in which case the object above its model is taken as the
    // instance. Otherwise a copy of the template is hung 1.5 units above the figure's origin.
    _model = object->GetComponentInChildren<CharacterAIModelComponent>(true);
    if (_model) {
        _aiInstance = _model->GetTransform()->Parent()->GetObject();
    } else {
        const std::string mind = ChooseMind(_type);
        const Handle<SceneObject> original = LoadMindFromAICache(mind);
        if (!original)
            return;
        _aiInstance = Instantiate(original, object->GetTransform());
        _aiInstance->GetTransform()->SetLocalPosition({0, 1.5f, 0});
        _aiInstance->GetTransform()->SetLocalRotation(Quaternion::Identity);
        _model = _aiInstance->GetComponentInChildren<CharacterAIModelComponent>(true);
    }
    if (!_model) {
        Log::Error("The mind of {} has no model", Name);
        return;
    }
    _model->SetCharacter(Self(this));
    _mind = _aiInstance->GetComponentInChildren<Ai::Mind>(true);
    // Kept inactive until StartAI, which first gives it a position and a filled memory.
    if (_mind)
        _mind->Active = false;
    if (IsCustomer()) {
        const Handle<GameController> game = GameController::Instance();
        // NeedAssist works once: the first customer created while it is set takes the request and
        // clears it, so the next customer does not get it as well.
        if (game && game->NeedAssist) {
            game->CharacterService->HasAssist = true;
            _model->NeedAssist = true;
            game->NeedAssist = false;
        }
    }
}

void QoxaCharacter::StartAI(Vector3 spawnPosition)
{
    if (!CharacterComponent)
        return;
    GetTransform()->SetPosition(spawnPosition);
    const Handle<SceneObject> object = GetObject();
    // An old target would send her off from the new position, so it is cleared and the follower
    // stopped before the mind starts.
    if (const auto follower = object->GetComponentInChildren<AstarAIPath>(true)) {
        follower->TargetPosition.reset();
        follower->Stop();
        follower->Root = GetTransform();
    }
    if (const auto link = object->GetComponentInChildren<AIPathSetAnimatorSpeed>(true))
        link->Animator = CharacterComponent->Animator;
    // The reset has to come before the memory is filled, because it clears the memory; after it,
    // root and animator would be lost. The behaviour is enabled last, when its nodes can find
    // both.
    ResetAI();
    if (_mind) {
        _mind->Body = object;
        _mind->Memory.Set("root", object);
        if (CharacterComponent->Animator)
            _mind->Memory.Set("animator", CharacterComponent->Animator->GetObject());
        _mind->EnableBehaviour();
    }
}

void QoxaCharacter::PrepareAI()
{
    if (_mind && !_mind->Tree.empty())
        _mind->Root();
}

void QoxaCharacter::ResetAI()
{
    if (!_mind)
        return;
    _mind->Reset();
    _mind->Memory.Clear();
}

// Mind, model and figure all stay in place, only stopped and emptied, so StartAI can run again.
// Despawn is what removes them.
void QoxaCharacter::DespawnAI()
{
    // The running nodes give back what they hold before the model forgets its queue and targets.
    if (_mind)
        _mind->DisableBehaviour();
    if (_model)
        _model->Despawn();
    ResetAI();
}

// This and the two queries below read flags of the model, and give false for a character without
// one.
bool QoxaCharacter::AssistTask() const
{
    return _model && _model->AssistTask;
}

bool QoxaCharacter::HasShopperAssist() const
{
    return _model && _model->RequestAssist;
}

bool QoxaCharacter::HasShopperAdvice() const
{
    return _model && _model->RequestAdvice;
}

// Made on the first call, so that characters nobody queues for never hold one.
Ptr<::CharacterQueue<CharacterAIModelComponent>> QoxaCharacter::CharacterQueue()
{
    if (!_characterQueue)
        _characterQueue = New<::CharacterQueue<CharacterAIModelComponent>>();
    return _characterQueue;
}

void QoxaCharacter::ShowCharacter(bool show)
{
    // Recorded before the checks, so the wish is kept even when there is no figure to carry it out
    // on.
    Show = show;
    if (!CharacterComponent) {
        VessaDebugTrace::TaggedError("QoxaCharacter", "Cannot show character. CharacterComponent is null.");
        return;
    }
    if (!CharacterComponent->Body()) {
        VessaDebugTrace::TaggedError("QoxaCharacter", "Cannot show character. CharacterComponent body is null.");
        return;
    }
    if (_model)
        _model->Timer().SetActive(show);
    // Only the body's object is switched, not the root, so components on the root stay active
    // while she is hidden.
    CharacterComponent->Body()->GetObject()->SetActive(show);
    // A shopper's or staff member's mind stands still while she is hidden; the feeder's runs on.
    if (_aiInstance && !IsFeeder())
        _aiInstance->SetActive(show);
}

ItemList QoxaCharacter::EquippedItems() const
{
    // Without a controller this is the list last given to Dress or SyncItems, so the outfit can be
    // read back even without a figure.
    return EquipmentController ? EquipmentController->GetEquippedItems() : _itemsWithoutFigure;
}

void QoxaCharacter::Dress(const ItemList& items)
{
    // Runs every step of the routine before returning, so the whole cost falls on this one call.
    DressInSteps(items).RunToEnd();
}

// The items come by value because the routine can outlive the call that made it, and a reference
// could dangle by the second step.
Routine QoxaCharacter::DressInSteps(ItemList items)
{
    if (!EquipmentController) {
        _itemsWithoutFigure = std::move(items);
        co_return;
    }
    // Taken apart between two steps, she is dressed no further.
    const Routine pieces = EquipmentController->EquipAllItemsSlowAsync(std::move(items), false, {});
    while (pieces.Step()) {
        co_yield Nothing{};
        if (!EquipmentController)
            co_return;
    }
    EquipmentController->ReloadJsonItems(CosmeticPart::All, false);
    co_yield Nothing{};
    if (!EquipmentController)
        co_return;
    for (const Routine body = EquipmentController->RefreshMaterialsInSteps(CosmeticPart::FullBody); body.Step();) {
        co_yield Nothing{};
        if (!EquipmentController)
            co_return;
    }
    for (const Routine head = EquipmentController->RefreshMaterialsInSteps(CosmeticPart::Head); head.Step();) {
        co_yield Nothing{};
        if (!EquipmentController)
            co_return;
    }
    // Heels and asset animations wait until all items are on. CharacterComponent needs no check of
    // its own, since Despawn clears it in the same call as the controller, which has just been
    // checked.
    EquipmentController->AdjustHeelHeight();
    EquipmentController->PlayAssetAnimations();
    CharacterComponent->IsUpdateHeel = true;
}

Routine QoxaCharacter::PrepareFigure(Handle<AssetVornService> packages, bool isMale, Quality quality)
{
    // The same details as CreateBody uses for this quality, so that what is prepared matches what
    // is spawned later.
    const FigureDetails detail = FigureDetail(quality);
    if (!packages)
        co_return;
    packages->PrepareBody(MissingFile(), isMale, detail.MipLevel, detail.MinTextureRes, detail.Pool);
    co_yield Nothing{};
    // Checked again because the service may have gone while the routine was paused.
    if (packages)
        packages->PrepareHead(MissingFile(), detail.MipLevel > 0);
}

CosmeticPart QoxaCharacter::SyncItems(const ItemList& items, bool refreshAllMaterial)
{
    if (!EquipmentController) {
        _itemsWithoutFigure = items;
        return CosmeticPart::None;
    }
    // Only the difference is applied. With A and B worn and B and C wanted, A is taken off, C is
    // put on and B is not touched. An empty list takes everything off.
    const ItemList worn = EquipmentController->GetEquippedItems();
    ItemList toRemove, toAdd;
    for (const auto& item : worn)
        if (std::ranges::find(items, item) == items.end())
            toRemove.push_back(item);
    for (const auto& item : items)
        if (!EquipmentController->IsEquipped(item))
            toAdd.push_back(item);
    const CosmeticPart removed = EquipmentController->UnequipItems(toRemove, false);
    const CosmeticPart added = EquipmentController->EquipAllItems(toAdd, false);
    // The union of the parts touched by either step. It is returned even when the refresh is not
    // asked for, so the caller can refresh just those parts later.
    const CosmeticPart changed = removed | added;
    EquipmentController->AdjustHeelHeight();
    if (changed != CosmeticPart::None && refreshAllMaterial)
        EquipmentController->RefreshMaterials(changed);
    EquipmentController->PlayAssetAnimations();
    return changed;
}

// A second call does nothing, because the first one clears CharacterComponent. The order inside
// matters: each part is emptied while the object that leads to it still exists.
void QoxaCharacter::Despawn(const std::function<void(Figure)>& despawn)
{
    if (!CharacterComponent)
        return;
    const Figure figure = CharacterComponent;
    const Handle<SceneObject> object = figure->GetObject();
    // Taken off whatever it hung from, such as the dialog camera, so that it no longer moves or
    // goes with that parent.
    object->GetTransform()->SetParent(nullptr);
    if (const auto animation = object->GetComponent<::Animation>()) {
        // The clips are reached through the player, so they are released before it is destroyed.
        // Clips that the service does not count, such as the joined ones of a dialog character,
        // are left to their owner.
        for (const Handle<AnimationClip>& clip : animation->Clips()) {
            if (_packages && _packages->IsReferenceCounted(clip))
                _packages->ReleaseAnimationClip(clip);
        }
        DestroyNow(animation);
    }
    if (const auto controller = object->GetComponent<AnimationController>()) {
        controller->Destroy();
        DestroyNow(controller);
    }
    // The mind may be in the middle of its own tick: it goes at the end of the frame, off the figure, so that the
    // figure's next wearer makes a new one.
    if (_aiInstance) {
        _aiInstance->SetActive(false);
        _aiInstance->GetTransform()->SetParent(nullptr);
        ::Destroy(_aiInstance);
    }
    if (EquipmentController) {
        // Undressing comes before the controller is destroyed, so UnequippedAsset can still be
        // called for the pieces, and before the body and head that they are worn on go.
        EquipmentController->UnequipAllItems(true);
        EquipmentController->AdjustHeelHeight();
        DestroyNow(EquipmentController);
        EquipmentController = nullptr;
    }
    // Her tattoos' composites are found through the body and head, so they go before them.
    figure->ClearTattooTemporaries();
    // A pooled figure would keep the skin, face and colours of this character: the next one gets a fresh body.
    if (const auto body = figure->Body())
        DestroyNow(body->GetObject());
    if (const auto head = figure->Head())
        DestroyNow(head->GetObject());
    // With these cleared, CreateBody does not stop at its first check and spawns a new body and
    // head for the next character.
    figure->SetBody(nullptr);
    figure->SetHead(nullptr);
    // The colours were applied to the body and head just destroyed; kept, they would pile up on the pooled figure
    // with every character that wears it.
    figure->MaterialCustomizers.clear();
    Show = false;
    // The figure is handed over only when it is stripped. While the callback runs, this character
    // still holds its own handles; they are cleared afterwards.
    if (despawn)
        despawn(figure);
    CharacterComponent = nullptr;
    _aiInstance = nullptr;
    _model = nullptr;
    _mind = nullptr;
}
