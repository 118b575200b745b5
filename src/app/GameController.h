/*
 * Holds the game-wide flags, settings and service pointers that other code reads through
 * Instance(), and answers its queries inline with constants. Instance() returns an empty handle,
 * so callers such as the row services and the poll's screen test check it and fall back to a
 * default of their own. As an IPropSource it hands out empty transforms, and its despawn calls
 * accept them without effect.
 */
#pragma once

// TODO: not built yet

#include "characters/equipment/IPropSource.h"
#include "runtime/Handle.h"
#include "runtime/time/DateTime.h"

#include <string>

class AdsOfferPanelViewModel;
class BaseViewModel;
class MainMenuViewModel;

namespace Korrin::Services {
// These types appear below only inside Ptr and WeakPtr, so declarations are enough and their
// headers stay out of this widely shared one.
class ABTestService;
class AdsOfferService;
class CharacterService;
class CloseUpCameraService;
class ContestService;
class FurnitureService;
class MysteryService;
class QoxaBundleUpdateService;
class QoxaGooglePlayGameServices;
class QuestService;
}

class GameController : public Object, public IPropSource {
public:
    static Handle<GameController> Instance() { return {}; }

    std::string FakeServerTime;
    // The member has the same name as its type and hides it from here on. The class keyword, like
    // the qualified names below, keeps the type reachable in the declaration.
    Ptr<class FirebaseRemoteConfigService> FirebaseRemoteConfigService;
    bool IsInitialized = false;
    bool IsSnapshotStat = false;
    bool IsSocialFeatureEnabled = false;
    static void Log(const std::string&) {}
    static void LogWarning(const std::string&) {}
    static void LogError(const std::string&) {}

    static void StartProfile(const std::string&) {}
    static void EndProfile(const std::string&, bool) {}

    Ptr<Korrin::Services::CloseUpCameraService> CloseUpCameraService;
    bool IsAlertViewShowing = false;

    Ptr<Korrin::Services::ABTestService> ABTestService;
    Ptr<Korrin::Services::AdsOfferService> AdsOfferService;
    Ptr<Korrin::Services::CharacterService> CharacterService;
    Ptr<Korrin::Services::ContestService> ContestService;
    Ptr<Korrin::Services::FurnitureService> FurnitureService;
    Ptr<Korrin::Services::MysteryService> MysteryService;
    Ptr<Korrin::Services::QoxaBundleUpdateService> QoxaBundleUpdateService;
    Ptr<Korrin::Services::QoxaGooglePlayGameServices> QoxaGooglePlayGameServices;
    Ptr<Korrin::Services::QuestService> QuestService;
    Ptr<::MainMenuViewModel> MainMenuViewModel;
    // Weak, so it does not keep a closed panel's model alive; it has to be locked and tested at
    // each use.
    WeakPtr<AdsOfferPanelViewModel> CurrentAdsOfferPanelViewModel;

    std::string FurnitureDownloadPath;
    int BundleDownloadLevel = 0;
    bool CheckFuturePackItem = false;
    bool NoCustomer = false;
    float SpwanCustomerExtraTimer = 0;

    int CurrentBoutiqueId() const { return 1; }
    int UnlockWatchAdLevel() const { return 1; }
    bool IsMysteryLocked() const { return true; }
    bool IsDailySpecialLocked() const { return true; }
    DateTime StartGameTimeInUTC() const { return {}; }
    void AddCustomer() {}

    Handle<Transform> SpawnAnimationProps(const std::string&) override { return {}; }
    void DespawnAnimationProps(Handle<Transform>) override {}
    Handle<Transform> SpawnPropsProduct(const std::string&, const std::string&) override { return {}; }
    void DespawnPropsProduct(Handle<Transform>) override {}

    void RegisterClubPanel(const Ptr<BaseViewModel>&) {}
    void UnregisterClubPanel(const Ptr<BaseViewModel>&) {}
};
