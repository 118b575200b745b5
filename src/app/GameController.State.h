#pragma once

#include "controller/GameController.h"
#include "runtime/OrderedMap.h"
#include "runtime/Signal.h"
#include "runtime/threading/ManualResetEvent.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <unordered_map>

class ScreenBlocker;
class SpawnPool;
namespace Vessa::Loader {
class PrefabLoader;
}

struct GameController::State {
    using PrefabLoader = Vessa::Loader::PrefabLoader;

    struct DelayedCall {
        int Frame = 0;
        Action CallBack;
    };

    /// What the boutique's camera had when the boutique was loaded.
    struct CameraStart {
        Vector3 MoveArea;
        Vector3 MaxMoveArea;
        Vector3 Offset;
        float Yaw = 0;
        float Pitch = 0;
    };

    DateTime StartTimeUtc;

    /// The quest service, which workers may read, and the gate that the start-up opens once it is ready.
    mutable std::mutex QuestMutex;
    Ptr<Korrin::Services::QuestService> Quests;
    ManualResetEvent QuestWait;
    mutable std::atomic<bool> IsFirstQuestWait{true};

    /// Tells the player of a change that a failed write took back; one notice at a time.
    Subscription FailedWrites;
    bool IsTellingOfFailedWrite = false;

    RoutineId GameTick;
    RoutineId FrameDelays;
    OrderedMap<std::string, std::function<void(float)>> TickActions;
    std::vector<DelayedCall> DelayedCalls;

    std::map<DB::GeneralConfigType, int> LevelGates;
    std::optional<std::map<int, int>> DailyQuestIds;

    Handle<::ScreenBlocker> Blocker;
    Handle<SceneObject> WebSearch;
    Handle<AskForAdviceView> AskForAdvice;
    Handle<ProfilePanelView> ProfilePanel;
    std::vector<Ptr<BaseViewModel>> ClubPanels;

    /// Of the shop, and of any previews of its expansion.
    std::vector<Ptr<PrefabLoader>> ShopLoaders;
    Ptr<PrefabLoader> ShopEnvironmentLoader;
    std::unordered_map<Handle<Transform>, Ptr<PrefabLoader>> PropLoaders;
    std::string LoadMessage;
    CameraStart Camera;

    /// Loads a template of a bundle within the call. Empty when the bundle lacks it.
    static Ptr<PrefabLoader> LoadPrefab(const std::string& bundleName, const std::string& prefabName);
    static Handle<SpawnPool> PropsPool();
    static void StartCamera(GameController& game, const Handle<Transform>& moveArea);
    static void FindCameras(GameController& game);
    static void ListenToDownloads(GameController& game);
    /// The quit's stop of the bundle services: the newer updater's pools while it is in use, then the library's
    /// channels and last the game bundle service's own pools.
    static void EndBundleWork(Korrin::Services::QoxaBundleUpdateService& bundles);
};
