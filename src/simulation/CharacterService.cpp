/*
 * Makes, dresses, places, hides and removes the shoppers, staff, feeders and close-up figures. A
 * shopper usually enters through AddCustomerWhenReady, which reads her packages; Arrive then
 * builds her over several frames and LetIn adds her to CharacterList. Until then her id waits in
 * _arriving, so that she already counts towards the limit. Raising _visits or clearing
 * _shouldSpawnCustomers cancels arrivals under way, which check both after each pause. The assist
 * methods decide when a shopper needs help and draw her reward.
 */
#include "simulation/CharacterService.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/animation/AnimationModule.h"
#include "characters/equipment/EquipmentController.h"
#include "characters/materials/MaterialComponent.h"
#include "characters/materials/TattooRenderer.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "data/boutique/Occasions.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Item.h"
#include "data/economy/LevelConfig.h"
#include "data/user/TempCharacterEquipped.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserData.h"
#include "engine/animation/AnimationClip.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "kits/paths/PathFinder.h"
#include "kits/spawning/SpawnPool.h"
#include "runtime/Collections.h"
#include "runtime/MainThread.h"
#include "runtime/Random.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/Path.h"
#include "simulation/CharacterChangeEvent.h"
#include "simulation/FadeIn.h"
#include "simulation/FeederCharacter.h"
#include "simulation/OrthographicCharacter.h"
#include "simulation/StaffCharacter.h"
#include "simulation/ai/CharacterAIModelComponent.h"
#include "simulation/pets/FeederTaskManager.h"
#include "simulation/staff/StaffTaskManager.h"
#include "simulation/views/CharacterView.h"
#include "simulation/views/CharacterViewModel.h"
#include "world/grid/BaseGridSystem.h"

#include <algorithm>

namespace Korrin::Services {

namespace {

Handle<GameController> Game()
{
    return GameController::Instance();
}

Vector3 FreePosition()
{
    const Handle<BaseGridSystem> grid = BaseGridSystem::Instance();
    return grid ? grid->GetRandomFreePosition() : Vector3(0.5f, 0, 0.5f);
}

// A missing place counts as the origin, so callers need no check of their own.
Vector3 PositionOf(const Handle<Transform>& place)
{
    return place ? place->Position() : Vector3::Zero;
}

/// How far from where a shopper comes in, and from the first stretch of her way to the door, others must be for her to
/// step in: two figures' shoulders and a little room between them. The stretch is a metre long.
constexpr float DoorClearance = 0.6f;
constexpr float FirstStretch = 1.0f;

/// The packages of an outfit, and apart from them those of its make-up, which are read as texture packages.
std::pair<std::vector<std::string>, std::vector<std::string>> PackagesOf(const ItemList& outfit)
{
    // Items that are no Vorn asset have no package to read and are left out; each other item goes
    // into exactly one of the two lists.
    std::vector<std::string> packages, makeUp;
    for (const auto& item : outfit)
        if (item->IsVornAsset())
            (EquipmentController::GetCosmeticPart(*item) == EquipmentController::CosmeticPart::None ? packages : makeUp)
                .push_back(item->VornFileName());
    return {std::move(packages), std::move(makeUp)};
}

/// Pictures read ahead are shrunk on the workers to the sizes that they are worn at in the boutique, and the make-up
/// to those of its layers.
std::pair<AssetVornService::Detail, AssetVornService::Detail> BoutiqueDetails()
{
    // The order matters to the callers, which unpack the pair as clothes first and make-up second.
    const auto preset = EquipmentController::PresetFor(EquipmentController::EquipmentQualityEnum::BOUTIQUE);
    return {{preset.MaxMipLevel, preset.MaxTextureResolution},
            {MaterialComponent::MostHalvings, TattooRenderer::RTTargetWidth(preset.Rendering.RTQuality, true)}};
}

// Heights are ignored. `length` holds the squared length, so `t` is the share of the way at which
// the nearest point lies, kept between 0 and 1. For a segment from (0, 0, 0) to (1, 0, 0) and a
// point (2, 5, 1), `t` is 2 cut to 1 and the distance is that of (1, 0, 1), about 1.41. A segment
// without length gives the distance to `from`.
float FlatDistanceToSegment(Vector3 point, Vector3 from, Vector3 to)
{
    const Vector3 along = (to - from).WithY(0), offset = (point - from).WithY(0);
    const float length = along.SqrMagnitude();
    const float t = length > 0 ? std::clamp(Vector3::Dot(offset, along) / length, 0.0f, 1.0f) : 0;
    return (offset - along * t).Magnitude();
}

}

CharacterService::CharacterService(Ptr<::UserDataService> player, Handle<AssetVornService> packages)
    : _player(std::move(player)), _packages(std::move(packages)), _staffTasks(New<StaffTaskManager>()),
      _feederTasks(New<FeederTaskManager>()), _changeEvent(New<::CharacterChangeEvent>())
{
}

// The pool is looked up when the figure is asked for, not when the spawner is made, so a spawner
// can be made before its pool exists. Without a pool, or without an object from it, the figure is
// empty.
QoxaCharacter::Spawner CharacterService::SpawnerOf(std::string kind)
{
    return [kind]() -> QoxaCharacter::Figure {
        const Handle<SpawnPool> pool = SpawnPool::Find(CharacterSpawnPoolName);
        if (!pool)
            return {};
        const Handle<SceneObject> object = pool->Spawn(kind);
        // An object from the pool may have been used before and still carry the component, so that
        // one is taken rather than a second added.
        return object ? object->GetOrAddComponent<Vessa::Vorn::CharacterComponent>() : nullptr;
    };
}

// Handed to Despawn as the way to give a figure back. If the pool has gone, the object is
// destroyed instead, or nobody would own it.
void CharacterService::DespawnFigure(QoxaCharacter::Figure figure)
{
    if (!figure)
        return;
    if (const Handle<SpawnPool> pool = SpawnPool::Find(CharacterSpawnPoolName))
        pool->Despawn(figure->GetObject());
    else
        ::Destroy(figure->GetObject());
}

void CharacterService::Destroy()
{
    // Shoppers still on their way compare this number with the one they started with, and give up
    // at their next step.
    ++_visits;
    // A character may have no figure, and then there is no object to destroy. Here figures are
    // destroyed outright, not given back to the pool as RemoveAllCharacters does.
    for (const auto& character : CharacterList)
        if (character->CharacterComponent)
            ::Destroy(character->GetObject());
    for (const auto& character : _dialogCharacters)
        if (character->CharacterComponent)
            ::Destroy(character->GetObject());
    CharacterList.Clear();
    _dialogCharacters.clear();
}

void CharacterService::SetCanDoNormalAction(bool value)
{
    _canDoNormalAction = value;
    RaisePropertyChanged("CanDoNormalAction");
}

bool CharacterService::CanSpawnCustomer() const
{
    // Shoppers on their way count as present, or several could be asked for before the first one
    // shows. With a limit of 10, 8 in the list and 2 arriving, the test is 10 < 10 and nobody more
    // may come. Staff and feeders are in the list and use up the same limit.
    return _shouldSpawnCustomers && CharacterList.Count() + ArrivingCount() < _player->GetMaxCharacter();
}

int CharacterService::GetCustomerCount() const
{
    return ArrivingCount() +
           static_cast<int>(std::ranges::count_if(CharacterList, [](const auto& c) { return c->IsCustomer(); }));
}

std::vector<int> CharacterService::CustomerIdsPresent() const
{
    // Begins with those on their way, who are not in CharacterList yet. An id occurs twice if two
    // visits of the same character overlap.
    std::vector<int> ids = _arriving;
    for (const auto& character : CharacterList)
        if (character->IsCustomer())
            ids.push_back(character->CharacterId());
    return ids;
}

// Erases one entry, not all equal ones, because another visit of the same character may still be
// on its way. An id that is not there is ignored.
void CharacterService::Arrived(int characterId)
{
    if (const auto arrival = std::ranges::find(_arriving, characterId); arrival != _arriving.end())
        _arriving.erase(arrival);
}

ItemList CharacterService::OutfitForVisit(const DB::Character& definition) const
{
    const auto defaults = _player->GetItemListForCharacter(definition.CharacterId);
    return ItemList(defaults.begin(), defaults.end());
}

void CharacterService::AddCustomerWhenReady(const Ptr<DB::Character>& definition, bool hasVideoAd)
{
    const Handle<GameController> game = Game();
    // Without a package service there is nothing to read ahead, so she is made at once. For a null
    // definition or under NoCustomer, AddCustomer returns without making anybody.
    if (!definition || !_packages || (game && game->NoCustomer))
        return AddCustomer(definition, hasVideoAd);
    const ItemList outfit = OutfitForVisit(*definition);
    auto [packages, makeUp] = PackagesOf(outfit);
    // What the controller asked of this visit goes with her, as AddCustomer would have taken it now: another visit
    // asked for before she is made has its own.
    const bool needAssist = game ? std::exchange(game->NeedAssist, false) : false;
    const bool assistTask = game ? game->AssistTask : false;
    const Ptr<DB::Occasions> assistMode = game ? std::exchange(game->AssistMode, nullptr) : nullptr;
    // Entered before the read begins, so that the callback finds the id to remove however soon it
    // runs.
    _arriving.push_back(definition->CharacterId);
    // Copied before the two lists are moved into the preload call below; Arrive needs the names to
    // hold and release the packages.
    std::vector<std::string> held = packages;
    Append(held, makeUp);
    const auto [worn, layers] = BoutiqueDetails();
    // The callback ignores whether the read succeeded, so a missing package does not keep her
    // away. It carries the number of the visit as it was at the request, which shows whether the
    // characters were hidden or cleared in between.
    _packages->PreloadVorn(
        std::move(packages), {},
        Weak(this,
             [this, definition, outfit, hasVideoAd, needAssist, assistTask, assistMode, held, visit = _visits](bool) {
                 if (visit != _visits || !_shouldSpawnCustomers) {
                     Arrived(definition->CharacterId);
                     return;
                 }
                 StepArrival(Arrive(definition, outfit, hasVideoAd, visit, needAssist, assistTask, assistMode, held));
             }),
        AssetVornService::DownloadMissingFile, std::move(makeUp), worn, layers);
}

// A coroutine that StepArrival runs piece by piece. Its parameters are taken by value because they
// have to outlive the call that started it. After each pause the visit must be checked again, and
// each way out removes her id through Arrived; once she has been made, a cancelled visit also has
// to remove her through RemoveCustomer.
Routine CharacterService::Arrive(Ptr<DB::Character> definition, ItemList outfit, bool hasVideoAd, int visit,
                                 bool needAssist, bool assistTask, Ptr<DB::Occasions> assistMode,
                                 std::vector<std::string> packages)
{
    // Keeps the packages loaded while she is built, which takes longer than the preload callback
    // that led here.
    if (_packages)
        _packages->HoldPackages(packages);
    // Releases the same list on whichever way the coroutine ends. It captures its own handle and
    // copy of the names, so it does not depend on the service still being there.
    const ScopeExit release([held = _packages, packages] {
        if (held)
            held->ReleasePackages(packages);
    });
    // Her body and head are read a frame each; she is made of them in the next.
    if (const Handle<GameController> game = Game(); !game || !game->NoCustomer)
        for (const Routine figure =
                 QoxaCharacter::PrepareFigure(_packages, definition->IsMale(), QoxaCharacter::Quality::BOUTIQUE);
             figure.Step();) {
            co_yield Nothing{};
            // She has not been made yet, so her id is the only thing to take back.
            if (visit != _visits || !_shouldSpawnCustomers) {
                Arrived(definition->CharacterId);
                co_return;
            }
        }
    // Made with the controller's wishes for her visit, as they were when she was asked for, and dressed out of sight.
    const Handle<GameController> game = Game();
    // MakeCustomer reads these wishes from the controller and not from parameters, so they are put
    // back just before it runs. Another request may have changed them during the frames in
    // between.
    if (game) {
        game->NeedAssist = needAssist;
        game->AssistTask = assistTask;
        game->AssistMode = assistMode;
    }
    // NoCustomer is asked again, since it may have been set while her packages and figure were
    // being read.
    const Ptr<QoxaCharacter> character = game && game->NoCustomer ? nullptr : MakeCustomer(definition, hasVideoAd);
    // Her mind took the need for help, if it was made; no later shopper takes it from here.
    if (game)
        game->NeedAssist = false;
    if (!character) {
        Arrived(definition->CharacterId);
        co_return;
    }
    // Remembers whether she was hidden here, so that the end of the arrival shows her again only
    // in that case.
    const bool hidden = character->CharacterComponent && character->CharacterComponent->Body();
    if (hidden)
        character->ShowCharacter(false);
    const Routine dressing = character->DressInSteps(std::move(outfit));
    // The pause comes before the first dressing step, so making her and starting to dress her fall
    // in different frames.
    do {
        co_yield Nothing{};
        if (visit != _visits || !_shouldSpawnCustomers) {
            Arrived(definition->CharacterId);
            // She is not in CharacterList yet, but her mind and figure exist and have to be given
            // back.
            RemoveCustomer(character);
            co_return;
        }
    } while (dressing.Step());
    // Her mind's tree is built a frame before she walks in, not in the frame that she does.
    character->PrepareAI();
    co_yield Nothing{};
    if (visit != _visits || !_shouldSpawnCustomers) {
        Arrived(definition->CharacterId);
        RemoveCustomer(character);
        co_return;
    }
    // She waits on the street while somebody still stands or walks where she would step in, as a shopper does at a
    // door; one kept out for long comes in regardless.
    for (const float since = Time::SinceStart(); !IsDoorClear() && Time::SinceStart() - since < MostHeldAtDoor;) {
        co_yield Nothing{};
        if (visit != _visits || !_shouldSpawnCustomers) {
            Arrived(definition->CharacterId);
            RemoveCustomer(character);
            co_return;
        }
    }
    // No pause lies between this and LetIn, which adds her to the list, so no other frame sees her
    // counted twice or not at all.
    Arrived(definition->CharacterId);
    if (hidden)
        character->ShowCharacter(true);
    // The place is chosen now, not when the wait began: if the wait ran out with somebody still at
    // the door, she can step in beside them.
    LetIn(character, StepInPlace());
}

Vector3 CharacterService::StepInPlace() const
{
    const Handle<GameController> game = Game();
    if (!game || !game->SpawnPoint)
        return PositionOf(nullptr);
    const Vector3 spawn = game->SpawnPoint->Position();
    const Vector3 way = game->Entrance ? (game->Entrance->Position() - spawn).WithY(0) : Vector3::Zero;
    // With no entrance, or one right above the spawn point, there is no direction to normalise,
    // and the world's right serves as sideways.
    const Vector3 along = way.SqrMagnitude() > 1e-6f ? Vector3::Cross(Vector3::Up, way.Normalized()) : Vector3::Right;
    // Places must be walkable only if the spawn point itself is. Otherwise a spawn point off the
    // walkable floor, or a scene without an active path finder, would rule out places for no gain.
    const bool onFloor = PathFinder::Active() && PathFinder::NearestNode(spawn).IsWalkable;
    for (const float offset : {0.0f, DoorClearance, -DoorClearance, 2 * DoorClearance, -2 * DoorClearance}) {
        const Vector3 place = spawn + along * offset;
        const bool free = std::ranges::none_of(CharacterList, [&](const Ptr<QoxaCharacter>& character) {
            const Handle<Transform> body = character->GetTransform();
            return body && (body->Position() - place).WithY(0).Magnitude() < DoorClearance;
        });
        if (free && (!onFloor || PathFinder::NearestNode(place).IsWalkable))
            return place;
    }
    // When the five places are taken she comes in at the spawn point regardless; the search never
    // fails.
    return spawn;
}

// Nobody may be within 0.6 of the stretch that runs from the spawn point at most one metre towards
// the entrance. With the entrance 5 metres ahead, somebody 1.5 metres along the way is 0.5 from
// its end and blocks, while somebody at 1.7 does not. An entrance nearer than a metre ends the
// stretch there, and without a spawn point the door counts as clear.
bool CharacterService::IsDoorClear() const
{
    const Handle<GameController> game = Game();
    if (!game || !game->SpawnPoint)
        return true;
    const Vector3 from = game->SpawnPoint->Position();
    const Vector3 way = game->Entrance ? (game->Entrance->Position() - from).WithY(0) : Vector3::Zero;
    const Vector3 to = way.Magnitude() > FirstStretch ? from + way.Normalized() * FirstStretch : from + way;
    return std::ranges::none_of(CharacterList, [&](const Ptr<QoxaCharacter>& character) {
        const Handle<Transform> body = character->GetTransform();
        return body && FlatDistanceToSegment(body->Position(), from, to) < DoorClearance;
    });
}

// Runs one step and posts the rest to the main thread, so the work is spread out instead of
// filling one frame. The posted function holds the routine between steps; once Step returns false
// nothing is posted and the routine ends.
void CharacterService::StepArrival(Routine arrival)
{
    if (arrival.Step())
        MainThread::Post(Weak(this, [this, arrival] { StepArrival(arrival); }));
}

int CharacterService::GetStaffCount() const
{
    return static_cast<int>(std::ranges::count_if(CharacterList, [](const auto& c) { return c->IsStaff(); }));
}

// The direct way in: made, dressed and let in within one call, with the controller's wishes as
// they stand now. She never enters _arriving.
void CharacterService::AddCustomer(const Ptr<DB::Character>& definition, bool hasVideoAd)
{
    const Handle<GameController> game = Game();
    if (!definition || (game && game->NoCustomer))
        return;
    const ItemList outfit = OutfitForVisit(*definition);
    const Ptr<QoxaCharacter> character = MakeCustomer(definition, hasVideoAd);
    character->Dress(outfit);
    LetIn(character);
}

// Shared by both ways in. The result is neither dressed nor in CharacterList; the caller does the
// first and LetIn the second. Null comes back for a null definition alone.
Ptr<QoxaCharacter> CharacterService::MakeCustomer(const Ptr<DB::Character>& definition, bool hasVideoAd)
{
    if (!definition)
        return nullptr;
    const Handle<GameController> game = Game();
    const bool unique = definition->CharacterType == DB::CharacterType::UniqueCustomer;
    // A unique customer keeps her own name; others get a random name, a comma and the name of
    // their definition.
    const std::string name =
        unique ? definition->DisplayName : _player->GetRandomCustomerName() + ", " + definition->DisplayName;
    const auto character = New<QoxaCharacter>(
        unique ? QoxaCharacter::CharacterType::UniqueCustomer : QoxaCharacter::CharacterType::Customer,
        SpawnerOf("CharacterComponentCustomer"), definition, _packages, QoxaCharacter::Quality::BOUTIQUE, name, true);
    // The mode is cleared once she has it, so that the next shopper does not inherit it. The task
    // flag stays on the controller.
    if (game) {
        if (const auto& model = character->AIModel())
            model->AssistTask = game->AssistTask;
        character->AssistMode = game->AssistMode;
        game->AssistMode = nullptr;
    }
    character->HasVideoAd = hasVideoAd;
    return character;
}

// Without `at` she starts at the spawn point, or at the origin when there is none. From here on
// she is found through CharacterList, so her id must already have left _arriving.
void CharacterService::LetIn(const Ptr<QoxaCharacter>& character, std::optional<Vector3> at)
{
    const Handle<GameController> game = Game();
    CharacterList.Add(character);
    character->StartAI(at.value_or(PositionOf(game ? game->SpawnPoint : nullptr)));
    // Where she steps in may be in view: she comes into being over a moment there, not in one frame.
    if (character->CharacterComponent && character->CharacterComponent->Body())
        character->CharacterComponent->Body()->GetObject()->GetOrAddComponent<FadeIn>()->Restart();
}

// The pointer is taken by value to keep her alive after the list lets go of her, as her mind and
// figure are still to be removed. It also serves for a shopper who never reached the list.
void CharacterService::RemoveCustomer(Ptr<QoxaCharacter> character)
{
    if (!character)
        return;
    // Frees the single place for a request: while HasAssist is set, NeedAssist turns down further
    // ones unless the cheat is on.
    if (character->AIModel() && character->AIModel()->NeedAssist)
        HasAssist = false;
    CharacterList.Remove(character);
    character->DespawnAI();
    character->Despawn(&DespawnFigure);
}

// A definition with boutique 0 belongs to every boutique. Rows whose definition cannot be found
// are left out.
std::vector<Ptr<DB::UserCharacter>> CharacterService::StaffOf(int boutiqueId) const
{
    std::vector<Ptr<DB::UserCharacter>> staff;
    for (const auto& row : _player->UserCharacterList()) {
        const Ptr<DB::Character> definition = row->Character ? row->Character : _player->GetCharacter(row->CharacterId);
        if (definition && (definition->BoutiqueId == boutiqueId || definition->BoutiqueId == 0))
            staff.push_back(row);
    }
    return staff;
}

void CharacterService::LoadStaffByBoutiqueId(int boutiqueId)
{
    ReadClipsAhead();
    for (const auto& row : StaffOf(boutiqueId))
        AddStaff(row);
    // Released after the staff have been made, so that the packages read ahead are not dropped
    // just before they are needed. Emptying the list in the same step prevents a second release on
    // the next load.
    if (_packages && !_staffAhead.empty())
        _packages->ReleasePackages(std::exchange(_staffAhead, {}));
}

void CharacterService::ReadClipsAhead()
{
    Resources::Source().ReadAhead<AnimationClip>(AnimationModule::ClipFolder);
    // A product held is shown baked in the standing pose.
    Resources::Source().ReadAhead<AnimationClip>(Path::DirectoryName(AssetVornService::StandPose));
}

// Reads what the staff of a boutique wear before LoadStaffByBoutiqueId makes them, and keeps it
// held until that method lets go. It needs the package service, which is used unchecked here.
void CharacterService::ReadStaffAhead(int boutiqueId, std::function<void(bool)> done)
{
    ReadClipsAhead();
    std::vector<std::string> packages, makeUp;
    for (const auto& row : StaffOf(boutiqueId)) {
        auto [worn, wornMakeUp] = PackagesOf(StaffCharacter::WornInBoutique(GetOutfit(*_player, row->CharacterId)));
        Append(packages, worn);
        Append(makeUp, wornMakeUp);
    }
    // The read-ahead holds them only until `done`, and the staff are dressed some frames later.
    _packages->ReleasePackages(std::exchange(_staffAhead, packages));
    Append(_staffAhead, makeUp);
    _packages->HoldPackages(_staffAhead);
    const auto [worn, layers] = BoutiqueDetails();
    _packages->PreloadVorn(std::move(packages), {}, std::move(done), AssetVornService::DownloadMissingFile,
                           std::move(makeUp), worn, layers);
}

// Somebody added while the characters are hidden starts hidden too, and ShowCharacters brings them
// out with the rest.
void CharacterService::StartOnFreeSquare(QoxaCharacter& character)
{
    character.StartAI(FreePosition());
    if (!_shouldSpawnCustomers)
        character.ShowCharacter(false);
}

// A staff member has to be in both places: CharacterList for showing, hiding and clearing, and the
// task manager for being given work.
void CharacterService::AddStaff(const Ptr<DB::UserCharacter>& userCharacter)
{
    const auto staff = New<StaffCharacter>(userCharacter, SpawnerOf("CharacterComponentStaff"), _packages, _player,
                                           QoxaCharacter::Quality::BOUTIQUE, true);
    CharacterList.Add(staff);
    _staffTasks->AddStaff(staff);
    StartOnFreeSquare(*staff);
}

void CharacterService::AddFeeder(const Ptr<DB::Character>& definition)
{
    if (!definition)
        return;
    // A feeder wears the default items of the definition, and is dressed before the mind starts.
    const auto defaults = _player->GetItemListForCharacter(definition->CharacterId);
    const auto feeder = New<FeederCharacter>(SpawnerOf("CharacterComponentFeeder"), definition, _packages,
                                             QoxaCharacter::Quality::BOUTIQUE, "Feeder", true);
    feeder->Dress(ItemList(defaults.begin(), defaults.end()));
    CharacterList.Add(feeder);
    _feederTasks->AddFeeder(feeder);
    StartOnFreeSquare(*feeder);
}

void CharacterService::RemoveAllCharacters()
{
    // Shoppers still arriving are not in the list, so this number is what stops them.
    ++_visits;
    // Works on a copy, so the loop stays valid should despawning somebody change CharacterList.
    const std::vector<Ptr<QoxaCharacter>> characters(CharacterList.begin(), CharacterList.end());
    for (const auto& character : characters) {
        // Cleared while the model is still there, before DespawnAI takes the mind down.
        if (const auto& model = character->AIModel())
            model->ClearCharacterEquipmentGroup();
        character->DespawnAI();
        character->Despawn(&DespawnFigure);
    }
    CharacterList.Clear();
    // A shopper who was waiting for help has gone with the rest: the next boutique may ask again.
    HasAssist = false;
    _staffTasks->ClearAll();
    _feederTasks->ClearAll();
}

void CharacterService::HideCharacters()
{
    // The flag below is not enough by itself: if the characters were shown again before an
    // arrival's next check, it would be true once more and the old visit would go on.
    ++_visits;
    CanSelectCharacter = false;
    _shouldSpawnCustomers = false;
    for (const auto& character : CharacterList) {
        // The models note when and how they went out of sight; a character without a model is just
        // hidden.
        if (const auto& model = character->AIModel()) {
            model->OnNormalLeave = true;
            model->OnNormalEnterAgain = false;
            model->OnDisableTime = Time::SinceStart();
        }
        character->ShowCharacter(false);
    }
    IsShowingChataracter = false;
}

// Lets shoppers come again and reverses the marks that HideCharacters left on the models. Arrivals
// cancelled by the hiding do not resume; new ones have to be asked for.
void CharacterService::ShowCharacters(bool canSelectCharacter)
{
    _shouldSpawnCustomers = true;
    CanSelectCharacter = canSelectCharacter;
    for (const auto& character : CharacterList) {
        character->ShowCharacter(true);
        if (const auto& model = character->AIModel()) {
            model->OnNormalEnterAgain = true;
            model->OnNormalLeave = false;
        }
    }
    IsShowingChataracter = true;
}

bool CharacterService::HasUserUnlockStaff(int characterId) const
{
    return std::ranges::any_of(_player->UserCharacterList(),
                               [characterId](const auto& row) { return row->CharacterId == characterId; });
}

// Does nothing for an unknown character, one who is not staff, or one already unlocked, so a
// repeated call adds no second row.
void CharacterService::CreateStaff(int characterId)
{
    const Ptr<DB::Character> definition = _player->GetCharacter(characterId);
    if (!definition || definition->CharacterType != DB::CharacterType::Staff || HasUserUnlockStaff(characterId))
        return;
    Ptr<DB::UserCharacter> row;
    // The row and the default clothes are written as one unit, so that a staff member is not
    // stored with half an outfit.
    _player->Atomically([&] {
        row = New<DB::UserCharacter>();
        row->CharacterId = characterId;
        row->Character = definition;
        // Inserted before the clothes, whose rows refer to it by its UserCharacterId.
        row->Insert();
        _player->UserCharacterList().Add(row);
        for (const auto& item : _player->GetItemListForCharacter(characterId)) {
            const auto worn = New<DB::UserCharacterWornItem>();
            worn->UserCharacterId = row->UserCharacterId;
            worn->ItemId = item->ItemId;
            worn->Insert();
        }
    });
    const Handle<GameController> game = Game();
    // Only a member of the boutique now open walks in at once; others appear when
    // LoadStaffByBoutiqueId next finds their row.
    if (row && game && definition->BoutiqueId == game->CurrentBoutiqueId)
        AddStaff(row);
}

void CharacterService::RequestStaffTask(const Ptr<StaffTask>& task)
{
    _staffTasks->RequestStaffTask(task);
}

void CharacterService::RequestFeederTask(const Ptr<FeederTask>& task)
{
    _feederTasks->RequestFeederTask(task);
}

Ptr<StaffCharacter> CharacterService::GetStaffByCharacterId(int characterId) const
{
    return _staffTasks->GetCharacter(characterId);
}

Ptr<FeederCharacter> CharacterService::GetFeederByCharacterId(int characterId) const
{
    return _feederTasks->GetCharacter(characterId);
}

Ptr<StaffCharacter> CharacterService::AssistStaff() const
{
    return _staffTasks ? _staffTasks->AssistStaff : nullptr;
}

void CharacterService::RegisterCharacterView(Handle<CharacterView> view)
{
    CharacterViewList.push_back(std::move(view));
}

void CharacterService::UnregisterCharacterView(Handle<CharacterView> view)
{
    std::erase(CharacterViewList, view);
}

// A registered view may have been destroyed or have no character, and both are skipped. An empty
// handle means that no view shows this character.
Handle<CharacterView> CharacterService::GetCharacterViewByCharacterInstanceId(int instanceId) const
{
    for (const Handle<CharacterView>& view : CharacterViewList)
        if (view && view->Character() && view->Character()->CharacterInstanceId == instanceId)
            return view;
    return {};
}

void CharacterService::UpdateCharacterViewModelState()
{
    std::erase_if(CharacterViewList, [](const Handle<CharacterView>& view) { return !view; });
    // A copy is walked because updating a button may register or remove views. Each handle is
    // tested again, as an earlier update may have destroyed a later view.
    const std::vector<Handle<CharacterView>> views = CharacterViewList;
    for (const Handle<CharacterView>& view : views)
        if (const auto model = view ? view->ViewModel() : nullptr)
            model->UpdateButton();
}

// Assists

bool CharacterService::HasAvailableOccasion() const
{
    // Without a controller the boutique is 0, so only occasions tied to no boutique can match.
    const Handle<GameController> game = Game();
    const int level = _player->UserData()->UserLevel;
    const int boutique = game ? game->CurrentBoutiqueId : 0;
    for (const auto& occasion : _player->OccasionList()) {
        // Either the player's level opens an occasion, unless it starts deactivated, or an unlock
        // does, which also works below the level and for deactivated ones.
        const bool open = (level >= occasion->Level && !occasion->StartsDeactivated) ||
                          _player->HasUserUnlockItem(UnlockTypeEnum::Occasion, occasion->OccasionId);
        if (open && (occasion->BoutiqueId == 0 || occasion->BoutiqueId == boutique))
            return true;
    }
    return false;
}

// Draws a new random wait on each call before the VIP level adjusts it, so two calls with the same
// range can differ.
float CharacterService::AssistInterval(float shortest, float longest) const
{
    return _player->getVipAssistTime(_player->CurrentVipLevel(), Random::Shared().Range(shortest, longest));
}

// Tells whether a shopper should need help now, and as a side effect sets the controller's
// AssistTask to tell a task's request from an ordinary one. Tasks are weighed first and have a
// clock of their own. The cheat skips the clocks and the limit of one request, but still needs an
// available occasion, and leaves AssistTask as it was.
bool CharacterService::NeedAssist(int assistTaskCount)
{
    if (!HasAvailableOccasion())
        return false;
    if (CheatAssistEnabled)
        return true;
    const float now = _player->GameTime();
    // 0 means that a clock has not started. The first call starts both, so the waits count from
    // then and not from the beginning of game time.
    if (LastAssistTime == 0)
        LastAssistTime = now;
    if (LastAssistTaskTime == 0)
        LastAssistTaskTime = now;
    // One request at a time. This comes after the clocks are started, so they run even while
    // somebody is waiting for help.
    if (HasAssist)
        return false;
    const Handle<GameController> game = Game();
    if (assistTaskCount > 0) {
        // The last outcome chooses between two waits. If the wait is not over, the ordinary
        // request below still gets its chance.
        const float interval = LastAssistTaskSuccessful ? SuccessAssistTaskInterval() : FailAssistTaskInterval();
        if (interval <= now - LastAssistTaskTime) {
            if (game)
                game->AssistTask = true;
            return true;
        }
    }
    if (game)
        game->AssistTask = false;
    float interval = LastAssistSuccessful ? SuccessAssistInterval() : FailAssistInterval();
    const int successes = _player->UserData()->SuccessfulAssistCount;
    const Ptr<DB::LevelConfig> level = _player->CurrentLevelConfig();
    // Past the level's cap each further success doubles the wait. If the level's cap and the VIP
    // cap are both 5, 5 successes double it (2 to the power of 1) and 7 make it eight times as
    // long (2 to the power of 3). A higher VIP cap lowers the exponent.
    if (level && successes >= level->MaxAssistCap)
        interval *= std::pow(
            2.0f, float(successes - _player->getVipAssistCap(_player->CurrentVipLevel(), level->MaxAssistCap) + 1));
    return interval <= now - LastAssistTime;
}

// Works out what a shopper gives for being helped, without paying it out. A task's shopper gives
// assist coins with no draw, and no shopper gives an empty reward.
CharacterService::AssistReward CharacterService::HelpShopper(const Ptr<QoxaCharacter>& shopper)
{
    AssistReward reward;
    if (!shopper)
        return reward;
    if (shopper->AssistTask()) {
        reward.Reward.ShopperAssistCoinGain = _player->assistCoinsBonus(*shopper);
        return reward;
    }
    const float chances[] = {shopper->CashChance(), shopper->GemChance(), shopper->XPChance(), shopper->TicketChance()};
    // The chances are weights and need not add up to 1. With 50, 10, 30 and 10, a draw of 55
    // passes the first sum of 50 and stops at the second, 60, which gives index 1. Should rounding
    // leave the last sum below the draw, the index stays 0.
    const float draw = Random::Shared().Range(0.0f, chances[0] + chances[1] + chances[2] + chances[3]);
    int index = 0;
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        sum += chances[i];
        if (sum >= draw) {
            index = i;
            break;
        }
    }
    // The cheat overrides the draw once; the exchange empties it for the next shopper.
    if (CheatNextAssistReward)
        index = static_cast<int>(*std::exchange(CheatNextAssistReward, std::nullopt));
    // The order of the chances above must match the values of AssistRewardKind, since the index is
    // cast to it.
    reward.Kind = static_cast<AssistRewardKind>(index);
    // Amounts are filled in for indexes 0 and 2 here; 1 and 3 are told through Kind alone.
    if (index == 0)
        reward.Reward.ShopperAssistCoinGain = _player->assistCoinsBonus(*shopper);
    else if (index == 2)
        reward.Reward.ShopperAssistXpGain = _player->assistXPBonus(*shopper);
    return reward;
}

// Outfits and close-ups

ItemList CharacterService::GetOutfit(::UserDataService& player, int characterId)
{
    const Ptr<DB::Character> definition = player.GetCharacter(characterId);
    // Staff with a stored row wear what that row lists, even if it lists nothing. Staff without a
    // row, and other characters, wear their default items. A worn id without a known item is
    // skipped.
    if (definition && definition->CharacterType == DB::CharacterType::Staff)
        for (const auto& row : player.UserCharacterList())
            if (row->CharacterId == characterId) {
                ItemList items;
                for (const auto& worn : player.GetUserCharacterWornItemList(row))
                    if (const auto item = player.GetItem(worn->ItemId))
                        items.push_back(item);
                return items;
            }
    const auto defaults = player.GetItemListForCharacter(characterId);
    return ItemList(defaults.begin(), defaults.end());
}

std::vector<std::string> CharacterService::GetCharacterWearingIds(int characterId) const
{
    std::vector<std::string> ids;
    for (const auto& item : GetOutfit(*_player, characterId))
        ids.push_back(std::to_string(item->ItemId));
    return ids;
}

// Unlike GetCharacterWearingIds, this gives the ids of the 3D assets and not those of the items,
// in the same order.
std::vector<std::string> CharacterService::GetCharacterWearingAssetIds(int characterId) const
{
    std::vector<std::string> ids;
    for (const auto& item : GetOutfit(*_player, characterId))
        ids.push_back(std::to_string(item->AppLibrary3DAssetId));
    return ids;
}

// Close-ups

QoxaCharacter::Spawner CharacterService::DialogSpawner(int characterId) const
{
    // Men and pets have figures of their own.
    const auto definition = _player->GetCharacter(characterId);
    // An unknown character gets the ordinary close-up figure.
    const bool other = definition && (definition->IsMale() || definition->IsPet());
    return SpawnerOf(other ? "MaleCharacterComponentDialog" : "CharacterComponentDialog");
}

// The service keeps the character in _dialogCharacters until RemoveDialogCharacter or Destroy, so
// a caller who just drops the pointer does not get rid of it.
Ptr<DialogCharacter> CharacterService::CreateDialogCharacter(int characterId, DialogPosition position)
{
    const auto character = New<DialogCharacter>(characterId, DialogSpawner(characterId), _packages, _player, position,
                                                QoxaCharacter::Quality::DIALOG);
    _dialogCharacters.push_back(character);
    return character;
}

Ptr<DialogCharacter> CharacterService::CreateDialogCharacter(int characterId, const std::vector<std::string>& clothList,
                                                             DialogPosition position)
{
    const auto definition = _player->GetCharacter(characterId);
    // The clothes asked for are ignored for men and pets, who come as the other overload makes
    // them.
    if (definition && (definition->IsMale() || definition->IsPet()))
        return CreateDialogCharacter(characterId, position);
    const auto character = New<DialogCharacter>(characterId, SpawnerOf("CharacterComponentDialog"), _packages, _player,
                                                position, QoxaCharacter::Quality::DIALOG, clothList);
    _dialogCharacters.push_back(character);
    return character;
}

Ptr<OrthographicCharacter> CharacterService::CreateOthographicCharacter(int characterId, DialogPosition position)
{
    const auto character = New<OrthographicCharacter>(characterId, DialogSpawner(characterId), _packages, _player,
                                                      position, QoxaCharacter::Quality::DIALOG);
    // Kept in the same list as the other close-ups, so removal and Destroy treat both alike.
    _dialogCharacters.push_back(character);
    return character;
}

// Emptied before the figure goes back, because the pool may hand that figure to another character.
// Taken by value, so the erase at the end cannot end its life too early.
void CharacterService::RemoveDialogCharacter(Ptr<DialogCharacter> character)
{
    if (!character)
        return;
    character->ResetToEmpty();
    character->Despawn(&DespawnFigure);
    std::erase(_dialogCharacters, character);
}

void CharacterService::RemoveOrthographicCharacter(const Ptr<OrthographicCharacter>& character)
{
    RemoveDialogCharacter(character);
}

// Makes a character for dressing up who wears the temporary outfit stored for this id. It has no
// spawner and joins no list of the service, so it belongs to the caller.
Ptr<QoxaCharacter> CharacterService::GetTempCharacter(int characterId, int contestId)
{
    const Ptr<DB::Character> definition = _player->GetCharacter(characterId);
    ItemList items;
    const auto temporary = _player->GetTempCharacterEquippedByCharacterId(characterId);
    for (const auto& row : temporary)
        if (const auto item = _player->GetItem(row->EquipId))
            items.push_back(item);
    // The test is on the stored rows, not on the items found. With no rows the defaults are worn
    // and also written as rows, so the next call finds them; rows whose items are unknown do not
    // bring the defaults back.
    if (temporary.empty()) {
        const auto defaults = _player->GetItemListForCharacter(characterId);
        items.assign(defaults.begin(), defaults.end());
        for (const auto& item : items) {
            const auto row = New<DB::TempCharacterEquipped>();
            row->CharacterId = characterId;
            row->EquipType = std::string("item");
            row->EquipId = item->ItemId;
            row->Insert();
        }
    }
    const auto character =
        New<QoxaCharacter>(QoxaCharacter::CharacterType::Customer, nullptr, definition, _packages,
                           QoxaCharacter::Quality::DRESSUP, definition ? definition->DisplayName : std::string(), true);
    character->Dress(items);
    character->ContestId = contestId;
    return character;
}

// An id below 1 is taken as 1, so 0 and -5 both ask for character 1. Somebody already in the
// boutique is returned as they are, with `contestId` unused; otherwise a new temporary character
// is made on each call.
Ptr<QoxaCharacter> CharacterService::GetAnyCharacterByCharacterId(int characterId, int contestId)
{
    const int id = std::max(characterId, 1);
    for (const auto& character : CharacterList)
        if (character->CharacterId() == id)
            return character;
    return GetTempCharacter(id, contestId);
}

}
