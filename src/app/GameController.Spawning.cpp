/*
 * Brings customers, feeders, cats and animation props into the boutique and takes props out again.
 * AddCustomer lets CustomerDraw choose who comes, guided by the open assist tasks, and hands the
 * result to CharacterService. Props have two separate lifetimes: animation props are borrowed from
 * a shared pool, while product props are instantiated from a loaded bundle whose loader is
 * remembered until they go. Each kind must be returned through its own despawn method.
 */
#include "app/GameController.State.h"

#include "app/CustomerDraw.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/loaders/PrefabLoader.h"
#include "data/catalogue/Character.h"
#include "data/quests/Task.h"
#include "data/user/UserTask.h"
#include "engine/resources/Resources.h"
#include "foundation/sqlite/TableQuery.h"
#include "kits/spawning/SpawnPool.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "simulation/CharacterService.h"
#include "simulation/QoxaCharacter.h"
#include "simulation/pets/PetView.h"
#include "world/FurnitureService.h"
#include "world/grid/BaseGridSystem.h"

Handle<SpawnPool> GameController::State::PropsPool()
{
    return SpawnPool::Find("SpawnPool (Props)");
}

// With the limit in use, reaching it is enough to stop: a limit of 5 admits a customer at 4
// present and none at 5.
void GameController::AddCustomer()
{
    // The clock's first tick comes before there is a boutique.
    if (NoCustomer || !SpawnPoint || !CharacterService->CanSpawnCustomer() ||
        (UseCustomerSpawnLimit && CharacterService->GetCustomerCount() >= CustomerSpawnLimit))
        return;

    // The draw is given the ids of customers already present, and the same draw serves the task
    // filter, the choice and the fallback.
    const CustomerDraw draw(UserDataService, CurrentBoutiqueId, CharacterService->CustomerIdsPresent());
    const auto tasks = Filter(GetUserAssistTaskList(), [&](const auto& task) { return draw.CanServe(*task); });
    AssistTask = false;
    NeedAssist = CharacterService->NeedAssist(static_cast<int>(tasks.size()));
    const auto visit = !NeedAssist                    ? draw.Shopper()
                       : AssistTask && !tasks.empty() ? draw.ShopperFor(*Random::Shared().Pick(tasks))
                                                      : draw.ShopperInNeed();
    // Taken from the visit before any substitution below, so a starter who replaces the drawn
    // character keeps the visit's occasion.
    AssistMode = visit.Occasion;

    auto character = visit.Character;
    // A character whose bundle for its unlock level is not downloaded is replaced by a starter.
    // The draw may yield none, hence the second null test before adding.
    if (character && !QoxaBundleUpdateService->IsItemDownloaded(character->UnlockLevel))
        character = draw.Starter();
    if (character)
        CharacterService->AddCustomerWhenReady(character);
}

// Takes a starter without building a draw, and applies none of the spawn limits of AddCustomer.
void GameController::AddFeeder()
{
    if (const auto character = CustomerDraw::AnyStarter(*UserDataService))
        CharacterService->AddFeeder(character);
}

void GameController::AddCat()
{
    const Vector3 place = BaseGridSystem::Instance().As<BaseGridSystem>()->GetRandomFreePosition();
    // The cat gets a random turn about the vertical axis only, so it stays upright.
    Instantiate(Resources::Require<SceneObject>(PetView::TemplatePath), place,
                Quaternion::Euler({0, Random::Shared().Range(0.0f, 360.0f), 0}));
}

std::vector<Ptr<DB::Task>> GameController::GetUserAssistTaskList() const
{
    std::vector<Ptr<DB::Task>> tasks;
    for (const auto& row :
         UserDataService->Table<DB::UserTask>().Where(&DB::UserTask::State, DB::UserTask::Started).ToList()) {
        // HasTask is asked first, so a user row whose task is no longer in the catalogue is
        // skipped.
        const auto task = UserDataService->HasTask(row->TaskId) ? UserDataService->GetTask(row->TaskId) : nullptr;
        // VariableD is the number of successes the task needs: with 3, rows at 0 to 2 are kept and
        // a row at 3 is left out.
        if (task && task->Type() == DB::TaskCode::AssistShopper && row->SuccessAssistTaskCount < task->VariableD)
            tasks.push_back(task);
    }
    return tasks;
}

void GameController::RegisterFurnitureView(Handle<FurnitureView> view)
{
    FurnitureService->RegisterFurnitureView(view);
}

void GameController::UnregisterFurnitureView(Handle<FurnitureView> view)
{
    FurnitureService->UnregisterFurnitureView(view);
}

void GameController::RegisterCharacterView(Handle<CharacterView> view)
{
    CharacterService->RegisterCharacterView(view);
}

void GameController::UnregisterCharacterView(Handle<CharacterView> view)
{
    CharacterService->UnregisterCharacterView(view);
}

Handle<SceneObject> GameController::GetPropsPrefab(const std::string& propsName)
{
    // The bare name is tried first and the first hit wins: "Hat", then "Animations/Hat", then
    // "Props/Hat". A name present in two folders resolves to the earlier one.
    for (const char* folder : {"", "Animations/", "Props/"}) {
        if (const auto original = Resources::Load<SceneObject>(folder + propsName))
            return original;
    }
    return {};
}

Handle<Transform> GameController::SpawnAnimationProps(const std::string& propsName)
{
    const auto pool = State::PropsPool();
    // A prefab the pool already knows is spawned by name, which avoids the folder search. An
    // unknown name is logged and gives an empty handle, so callers must test the result.
    if (pool->Contains(propsName))
        return pool->Spawn(propsName)->GetTransform();
    if (const auto original = GetPropsPrefab(propsName))
        return pool->Spawn(original)->GetTransform();
    ::Log::Info("missing propsName: {}", propsName);
    return {};
}

void GameController::DespawnAnimationProps(Handle<Transform> props)
{
    if (const auto pool = State::PropsPool(); pool && props)
        pool->Despawn(props->GetObject());
}

Handle<Transform> GameController::SpawnPropsProduct(const std::string& propsBundleName,
                                                    const std::string& propsResourcePath)
{
    const auto loader = State::LoadPrefab(propsBundleName, propsResourcePath);
    if (!loader)
        return {};
    const auto props = Instantiate(loader->Prefab())->GetTransform();
    // Keeps the loader under the instance's transform, which is how DespawnPropsProduct finds what
    // to unload.
    _state->PropLoaders[props] = loader;
    return props;
}

void GameController::DespawnPropsProduct(Handle<Transform> props)
{
    if (props)
        Destroy(props->GetObject());
    // The instance is destroyed before its bundle is unloaded. extract removes the entry as it
    // returns it, so a second call for the same props finds nothing and does not unload twice.
    if (const auto entry = _state->PropLoaders.extract(props))
        entry.mapped()->Unload();
}
