/*
 * Runs the endless treasure event from download to reward. Init waits for the remote switches and
 * calls Start, which fetches the files; OnDownloaded then reads them, picks the current treasures
 * and has each prepared, and TryEnableFeature either publishes a prepared treasure or leaves it
 * waiting for OnLevelUp. Progress is two watermarks per treasure, the highest content id unlocked
 * and the highest claimed, held in a status object shared with the cells. The grant methods raise
 * these marks and Save writes them, to the save when it is open and otherwise through a queue to
 * the preferences.
 */
#include "features/events/EndlessTreasureService.h"

#include "bundles/LoadObject.h"
#include "bundles/TaskLoader.h"
#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "features/events/EndlessTreasureTool.h"
#include "features/events/EndlessTreasureView.h"
#include "features/seasonpass/FeatureFiles.h"
#include "features/seasonpass/RewardData.h"
#include "features/seasonpass/TimedFeature.h"
#include "features/store/QoxaIapService.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/time/TimeManager.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/formats/TypedJson.h"
#include "runtime/io/File.h"
#include "runtime/text/Parse.h"
#include "runtime/threading/Tasks.h"
#include "runtime/time/Recurrence.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "ui/framework/light/UIViewController.h"

#include <fmt/format.h>

#include <set>

namespace Taliko::EndlessTreasureEvent {

namespace {

/// The save keeps the progress, so that a claim and its rewards are one write; before the save is open, the
/// preferences do, as an older game kept it there.
Ptr<UserDataService> OpenSave()
{
    // Null both when there is no user data service and when it has no save yet. GetUserData and
    // Save both choose their store by this test, so progress is read from where it would be
    // written.
    const auto player = UserDataService::Instance();
    return player && player->HasSave() ? player : nullptr;
}

template <class T> T ReadFile(const std::string& relativePath)
{
    return SeasonPass::ReadFeatureFile<T>(EndlessTreasureTool::LocalPath(relativePath), "endless treasure");
}

std::optional<DateTime> Now()
{
    if (const auto clock = TimeManager::Instance())
        return clock->CurrentTime();
    return std::nullopt;
}

}

/// The preference writes, one after another in the order of the saves, off the main thread.
struct EndlessTreasureService::Writer {
    // Guards Waiting and Running, which Save touches on the main thread and Drain on a worker.
    std::mutex Lock;
    // Pairs of progress key and serialized status, oldest first. Two saves of one treasure are two
    // entries, and the later one is written last and wins.
    std::deque<std::pair<std::string, std::string>> Waiting;
    // True from the Save that starts a Drain until that Drain finds the queue empty or fails, so
    // at most one worker writes at a time and the order holds.
    bool Running = false;

    static void Drain(const std::shared_ptr<Writer>& writer)
    {
        for (;;) {
            std::pair<std::string, std::string> next;
            {
                const std::lock_guard guard(writer->Lock);
                if (writer->Waiting.empty()) {
                    // Cleared under the same lock as the empty check. Were the lock released
                    // between them, a Save could queue its text, see Running still true and start
                    // no worker, and the text would wait until some later Save.
                    writer->Running = false;
                    return;
                }
                next = std::move(writer->Waiting.front());
                writer->Waiting.pop_front();
            }
            // The write runs outside the lock, so a slow store does not hold up a Save on the main
            // thread.
            try {
                if (const auto preferences = Vessa::IO::Preferences::Instance())
                    preferences->SetString(next.first, next.second);
            } catch (const std::exception&) {
                // The pool logs the failure; the next save starts a writer again, and writes what still waits.
                const std::lock_guard guard(writer->Lock);
                writer->Running = false;
                throw;
            }
        }
    }
};

EndlessTreasureService::EndlessTreasureService() : _writer(std::make_shared<Writer>()) {}

EndlessTreasureService::~EndlessTreasureService() = default;

std::string EndlessTreasureService::Folder() const
{
    return fmt::format("{}/{}/", FeatureName, Version.Get());
}

void EndlessTreasureService::Init()
{
    Log::Info("EndlessTreasureService Init");
    EndlessTreasureNotifyService = New<class EndlessTreasureNotifyService>();
    newframework::UIViewController::Instance()->RegisterUILayer<EndlessTreasureView>(newframework::UILayer::Top);
    IsEnable = false;
    featureEnabled = false;
    // Nothing is fetched until the switches answer; until then the feature counts as off and
    // IsReady is false.
    SeasonPass::OnRemoteSwitches(this, [this](GameController& game) {
        using Tag = FirebaseRemoteConfigService::Tag;
        const auto& remote = *game.FirebaseRemoteConfigService;
        const bool enabled = remote.GetConfigValueByTag(Tag::ENABLE_ENDLESS_TREASURE).AsBool();
        // A version text that is no number becomes 0, so Folder then gives "EndlessTreasure/0/".
        const int version =
            static_cast<int>(TryParseLong(remote.GetConfigStringValueByTag(Tag::EndlessTreasure_VERSION)).value_or(0));
        Start(enabled, version);
    });
}

void EndlessTreasureService::Start(bool enabled, int version)
{
    // Start can be called without Init, and TryEnableFeature uses the notifier without testing it.
    if (!EndlessTreasureNotifyService)
        EndlessTreasureNotifyService = New<class EndlessTreasureNotifyService>();
    featureEnabled = enabled;
    // Set before the fetches, since Folder builds both the download path and the local path from
    // it.
    Version = version;
    _loader = New<TaskLoader>(TaskThread::Main);
    int step = 0;
    // Captures step by reference, which holds because it is read only while Add's arguments are
    // built, giving 1, 2 and 3 to the three files. The inner callbacks run after Start may have
    // returned, so they hold copies of key, file and readsConfig instead.
    const auto fetch = [this, &step](const char* key, const char* file, bool readsConfig) {
        _loader->Add(
            key, New<LoadObject>(++step,
                                 Weak(this,
                                      [this, key = std::string(key), file, readsConfig](const Ptr<TaskLoader>& tasks) {
                                          EndlessTreasureTool::Instance().DownloadFromFirebase(
                                              Folder() + file, Weak(this, [this, tasks, key, readsConfig] {
                                                  if (readsConfig) {
                                                      try {
                                                          SetEndlessTreasureConfig();
                                                      } catch (const Error& error) {
                                                          // Without its settings the treasure stays off in this run.
                                                          Log::Info("The endless treasure stays off: {}", error.what());
                                                          return;
                                                      }
                                                  }
                                                  // For the configuration this comes after its
                                                  // settings are read, so they are in place before the
                                                  // task counts as finished. The other two files are
                                                  // only downloaded here and are read in OnDownloaded.
                                                  tasks->FinishTask(key);
                                              }));
                                      }),
                                 1));
    };
    fetch("dowwnload_EndlessTreasure", EndlessTreasure::JsonName, false);
    fetch("dowwnload_EndlessTreasureContent", EndlessTreasureContent::JsonName, false);
    fetch("dowwnload_EndlessTreasureConfig", EndlessTreasureConfig::JsonName, true);
    _loader->Start(Weak(this, &EndlessTreasureService::OnDownloaded));
}

void EndlessTreasureService::OnDownloaded()
{
    try {
        SetCurrentEndlessTreasure();
        // The result is dropped on purpose: the call fills the cache, or throws here where the
        // failure keeps the feature off, rather than at the first use in play.
        ALLEndlessTreasureContents();
    } catch (const Error& error) {
        Log::Info("The endless treasure stays off: {}", error.what());
        return;
    }
    EndlessTreasureTobeNotified = {};
    // From here IsReady is true. It has to precede SetOwner, because GrantKeptPurchase refuses
    // every purchase until then, and the Download callbacks below, which dereference the
    // dictionary.
    TryEnableFeatureDict.emplace();
    // The steps' products are known now: a step paid in a run that ended before it was given is given here.
    if (const auto player = UserDataService::Instance())
        _takenBack = player->TakenBack.Subscribe(Weak(this, &EndlessTreasureService::ReadProgressBack));
    Korrin::Services::QoxaIapService::SetOwner("endless treasure",
                                               Weak(this, &EndlessTreasureService::GrantKeptPurchase));
    for (const auto& treasure : CurrentEndlessTreasure)
        treasure->Download(Weak(this, [this](const Ptr<EndlessTreasure>& prepared) {
            // Runs once per prepared treasure. One that fails, for example because the player's
            // level is too low, is kept under its id for OnLevelUp to try again.
            if (!TryEnableFeature(prepared))
                TryEnableFeatureDict->insert_or_assign(prepared->EndlessTreasureId, prepared);
        }));
}

void EndlessTreasureService::ReadProgressBack()
{
    // The marks are restored from the save alone; with none open, the status in play is left as it
    // is.
    if (!OpenSave())
        return;
    // Copied into the status in play, which the cells hold through their treasure.
    for (const auto& treasure : AllEndlessTreasureList)
        if (const auto status = treasure->CurrentEndlessTreasureStatus)
            GetUserData(*treasure, [&](const Ptr<UserEndlessTreasureStatus>& stored) {
                // Nothing stored means no progress, so both marks go back to 0. If a purchase had
                // raised the unlocked mark from 5 to 8 and the save still holds 5, it becomes 5
                // again.
                status->LastUnlockedContentId = stored ? stored->LastUnlockedContentId : 0;
                status->LastClaimededContentId = stored ? stored->LastClaimededContentId : 0;
            });
}

bool EndlessTreasureService::TryEnableFeature(const Ptr<EndlessTreasure>& ed)
{
    const auto setting = EndlessTreasureConfigDic.find(EndlessTreasureConfigTag::UnlockLevel);
    // A missing setting and one that is no number both give no unlock level, and the test below
    // then fails whatever the player's level is.
    const auto unlockLevel = setting == EndlessTreasureConfigDic.end() ? std::nullopt : TryParseInt(setting->second);
    const auto player = UserDataService::Instance();
    const int level = player && player->UserData() ? player->UserData()->UserLevel.Get() : 0;
    // With an unlock level of 5, a player at level 4 fails and one at level 5 passes. Without user
    // data the level counts as 0. A treasure with no contents never passes, as it would have no
    // step to show.
    const bool passed =
        featureEnabled && unlockLevel && !ed->EndlessTreasureContentList().empty() && level >= *unlockLevel;
    IsEnable = passed;
    if (!passed)
        return false;
    auto list = EndlessTreasureTobeNotified.Get();
    list.push_back(ed);
    // Assigned before the notifier is called, because the menu's view model answers by reading
    // this list.
    EndlessTreasureTobeNotified = std::move(list);
    EndlessTreasureNotifyService->NotifyEndlessTreasureChanged();
    return true;
}

void EndlessTreasureService::OnLevelUp()
{
    if (!TryEnableFeatureDict || TryEnableFeatureDict->empty())
        return;
    // Ids are collected first and erased after the loop, since erasing from the dictionary while
    // walking it would upset the iteration.
    std::vector<int> passed;
    for (const auto& [id, treasure] : *TryEnableFeatureDict)
        if (TryEnableFeature(treasure))
            passed.push_back(id);
    for (const int id : passed)
        TryEnableFeatureDict->erase(id);
}

void EndlessTreasureService::SetEndlessTreasureConfig()
{
    // Read into a local before the dictionary is cleared, so a read that throws leaves the earlier
    // settings alone. If a key appears twice, the later entry wins.
    const auto settings = ReadFile<std::vector<Ptr<EndlessTreasureConfig>>>(Folder() + EndlessTreasureConfig::JsonName);
    EndlessTreasureConfigDic.clear();
    for (const auto& setting : settings)
        EndlessTreasureConfigDic.insert_or_assign(setting->Key, setting->Value);
}

void EndlessTreasureService::SetCurrentEndlessTreasure()
{
    AllEndlessTreasureList = ReadFile<std::vector<Ptr<EndlessTreasure>>>(Folder() + EndlessTreasure::JsonName);
    CurrentEndlessTreasure.clear();
    for (const auto& treasure : AllEndlessTreasureList)
        treasure->SetService(Self(this));
    // Without a clock no treasure can be placed in its window, so the current list stays empty.
    if (const auto now = Now())
        CurrentEndlessTreasure = RunningOn(AllEndlessTreasureList, *now);
    // Contents may share a product, so each id is asked for once, in the order first met: A, B, A
    // gives A, B. Contents without a product id are left out.
    std::vector<std::string> skus;
    std::set<std::string> seen;
    for (const auto& treasure : CurrentEndlessTreasure)
        for (const auto& content : treasure->EndlessTreasureContentList())
            if (!content->SKU.empty() && seen.insert(content->SKU).second)
                skus.push_back(content->SKU);
    if (const auto store = Korrin::Services::QoxaIapService::Instance(); store && !skus.empty())
        store->FetchAdditionProduct(skus, [] {});
}

std::vector<Ptr<EndlessTreasure>> EndlessTreasureService::RunningOn(const std::vector<Ptr<EndlessTreasure>>& treasures,
                                                                    DateTime now)
{
    std::vector<Ptr<EndlessTreasure>> running;
    // One-off treasures have no repeat days, and both ends of their window are inclusive: at
    // exactly EndTime the treasure is still on.
    for (const auto& treasure : treasures)
        if (treasure->RepeatDays <= 0 && treasure->StartTime <= now && now <= treasure->EndTime)
            running.push_back(treasure);
    // A running one-off hides all repeating treasures, and their dates are then left unchanged.
    if (!running.empty())
        return running;
    for (const auto& treasure : treasures)
        if (treasure->RepeatDays > 0)
            if (const auto run = OccurrenceAt(treasure->StartTime, treasure->EndTime, treasure->RepeatDays, now)) {
                // Writes the found run into the shared treasure object, replacing the dates from
                // the file. Call this on freshly read treasures: a second pass over the same ones
                // would hand the moved dates to OccurrenceAt as if they were the first run.
                treasure->StartTime = run->Start;
                treasure->EndTime = run->End;
                treasure->Occurrence = run->Number;
                running.push_back(treasure);
            }
    return running;
}

const std::vector<Ptr<EndlessTreasureContent>>& EndlessTreasureService::ALLEndlessTreasureContents()
{
    if (!_ALLEndlessTreasureContents)
        _ALLEndlessTreasureContents =
            ReadFile<std::vector<Ptr<EndlessTreasureContent>>>(Folder() + EndlessTreasureContent::JsonName);
    return *_ALLEndlessTreasureContents;
}

void EndlessTreasureService::GetUserData(const EndlessTreasure& treasure,
                                         const std::function<void(const Ptr<UserEndlessTreasureStatus>&)>& callback)
{
    const auto preferences = Vessa::IO::Preferences::Instance();
    const std::string key = treasure.ProgressKey();
    const auto save = OpenSave();
    std::optional<std::string> text;
    if (save)
        text = save->GetSavedSetting(key, key);
    else if (preferences)
        text = preferences->FindString(key).OrEmpty();
    Ptr<UserEndlessTreasureStatus> status;
    if (text && !text->empty()) {
        try {
            // A text that does not parse leaves status null, which callers treat like nothing
            // stored: progress starts at zero and the next Save replaces the damaged text.
            status = TypedJson::Deserialize<Ptr<UserEndlessTreasureStatus>>(*text);
        } catch (const Error& error) {
            Log::Warning("The progress of endless treasure {} is damaged and starts again: {}", key, error.what());
        }
    }
    callback(status);
}

void EndlessTreasureService::Save(const Ptr<EndlessTreasure>& et)
{
    if (!et || !et->CurrentEndlessTreasureStatus)
        return;
    // The text is taken here, on the main thread that changes the status; the worker only writes it.
    std::string text = TypedJson::Serialize(et->CurrentEndlessTreasureStatus);
    if (const auto save = OpenSave()) {
        const std::string key = et->ProgressKey();
        save->SetSavedSetting(key, key, text);
        return;
    }
    bool start = false;
    {
        const std::lock_guard guard(_writer->Lock);
        _writer->Waiting.emplace_back(et->ProgressKey(), std::move(text));
        // Queuing and taking the Running flag share one lock. The first of several quick saves
        // finds false and starts the worker; the ones that follow while it runs find true and only
        // queue.
        start = !std::exchange(_writer->Running, true);
    }
    // The task holds its own reference to the writer, so the queue outlives the service and texts
    // still waiting can be written.
    if (start)
        Tasks::Run([writer = _writer] { Writer::Drain(writer); });
}

void EndlessTreasureService::EarnReward(const Ptr<EndlessTreasure>& et,
                                        const std::vector<Ptr<EndlessTreasureContent>>& contentList, bool save)
{
    if (!et->CurrentEndlessTreasureStatus)
        et->CurrentEndlessTreasureStatus = New<UserEndlessTreasureStatus>();
    const auto status = et->CurrentEndlessTreasureStatus;
    // Kept outside the claim so that the second callback can put the mark back.
    const int before = status->LastClaimededContentId;
    SeasonPass::StoreClaim(
        [&] {
            // Starts from the old mark, so it never falls: from 12, contents 10 and 11 leave 12,
            // while 13 and 14 give 14. The status is changed only after every reward has been
            // granted, so a throw halfway leaves it untouched.
            int claimed = before;
            for (const auto& content : contentList) {
                RewardClaims(content->RewardTypeId, content->Value, content->Amount);
                claimed = std::max(claimed, content->EndlessTreasureContentId);
            }
            status->LastClaimededContentId = claimed;
            if (save)
                Save(et);
        },
        [&] { status->LastClaimededContentId = before; });
}

void EndlessTreasureService::EarnReward(int endlessTreasureContentId)
{
    Ptr<EndlessTreasureContent> content;
    // The lookup may be the first use of the contents file and so may throw; nothing has been
    // granted by then, and the request ends with a log line.
    try {
        for (const auto& each : ALLEndlessTreasureContents())
            if (each->EndlessTreasureContentId == endlessTreasureContentId) {
                content = each;
                break;
            }
    } catch (const Error& error) {
        Log::Info("No endless treasure content to grant: {}", error.what());
        return;
    }
    if (!content)
        return;
    const auto player = UserDataService::Instance();
    // With no user data service there is no transaction to join, so the reward is granted without
    // recording progress.
    if (!player) {
        RewardClaims(content->RewardTypeId, content->Value, content->Amount);
        return;
    }
    // The reward and the progress that it claims go to the save together.
    player->Atomically([&] { GrantAndMark(content); });
}

void EndlessTreasureService::GrantAndMark(const Ptr<EndlessTreasureContent>& content)
{
    const int endlessTreasureContentId = content->EndlessTreasureContentId;
    RewardClaims(content->RewardTypeId, content->Value, content->Amount);
    Ptr<EndlessTreasure> treasure;
    for (const auto& each : AllEndlessTreasureList)
        if (each->EndlessTreasureId == content->EndlessTreasureId) {
            treasure = each;
            break;
        }
    // The reward has been granted by this point; without a matching treasure there is just no
    // progress to mark.
    if (!treasure)
        return;
    // A treasure not prepared in this run has its stored progress read first, so that nothing bought or claimed is
    // written over with a new record.
    if (!treasure->CurrentEndlessTreasureStatus)
        GetUserData(*treasure, [&](const Ptr<UserEndlessTreasureStatus>& status) {
            treasure->CurrentEndlessTreasureStatus = status ? status : New<UserEndlessTreasureStatus>();
        });
    // Only a higher id moves the mark. With 20 claimed, content 15 still gives its reward but
    // changes and stores nothing, while content 25 raises the mark to 25.
    if (treasure->CurrentEndlessTreasureStatus->LastClaimededContentId < endlessTreasureContentId) {
        treasure->CurrentEndlessTreasureStatus->LastClaimededContentId = endlessTreasureContentId;
        Save(treasure);
    }
}

bool EndlessTreasureService::GrantKeptPurchase(const StoreProduct& product)
{
    // Before the files are read a step cannot be told from a foreign product, so the purchase is
    // not taken yet.
    if (product.Id.empty() || !IsReady())
        return false;
    struct Step {
        Ptr<EndlessTreasure> Treasure;
        std::vector<Ptr<EndlessTreasureContent>> Contents;
        int Top = 0;
        bool Current = false;
        bool Bought = false;
    };
    // Every step whose price is this product: the first of its contents by order decides it.
    std::vector<Step> steps;
    for (const auto& treasure : AllEndlessTreasureList) {
        // Contents of one level form one step. Say level 2 has content 7 with order 2 and content
        // 8 with order 1: Top becomes 8, and content 8's product decides the step, being lowest in
        // order. On equal order the one listed first stays.
        std::map<int, Step> levels;
        std::map<int, Ptr<EndlessTreasureContent>> deciding;
        for (const auto& content : treasure->EndlessTreasureContentList()) {
            Step& step = levels[content->Level];
            step.Contents.push_back(content);
            step.Top = std::max(step.Top, content->EndlessTreasureContentId);
            auto& first = deciding[content->Level];
            if (!first || content->Order < first->Order)
                first = content;
        }
        for (auto& [level, step] : levels) {
            if (deciding[level]->SKU != product.Id)
                continue;
            // The stored progress has to be loaded before Bought is worked out, or a treasure not
            // prepared in this run would have no status to compare.
            if (!treasure->CurrentEndlessTreasureStatus)
                GetUserData(*treasure, [&](const Ptr<UserEndlessTreasureStatus>& status) {
                    treasure->CurrentEndlessTreasureStatus = status ? status : New<UserEndlessTreasureStatus>();
                });
            step.Treasure = treasure;
            step.Current = std::ranges::find(CurrentEndlessTreasure, treasure) != CurrentEndlessTreasure.end();
            // The unlocked mark covers every step up to it: with the mark at 8, a step whose Top
            // is 8 is bought and one whose Top is 11 is not.
            step.Bought = treasure->CurrentEndlessTreasureStatus->LastUnlockedContentId >= step.Top;
            steps.push_back(std::move(step));
        }
    }
    if (steps.empty())
        return false;
    // One product can price several steps, so an unbought step of a current treasure is preferred,
    // then an unbought one of a treasure not current. If all are bought, the first match in file
    // order is used.
    const auto pick = [&](bool current) {
        return std::ranges::find_if(steps, [&](const Step& step) { return step.Current == current && !step.Bought; });
    };
    auto chosen = pick(true);
    if (chosen == steps.end())
        chosen = pick(false);
    const Step& step = chosen == steps.end() ? steps.front() : *chosen;
    const auto status = step.Treasure->CurrentEndlessTreasureStatus;
    // Only the unlocked mark rises here; the rewards wait for the player's claim, and granting
    // them now as well would give them twice.
    if (step.Current && !step.Bought) {
        status->LastUnlockedContentId = step.Top;
        Log::Info("A step of endless treasure {} is bought from the purchase {}", step.Treasure->EndlessTreasureId,
                  product.TransactionId);
    } else {
        for (const auto& content : step.Contents)
            RewardClaims(content->RewardTypeId, content->Value, content->Amount);
        // A treasure that is not current offers no later claim, so both marks move past the step;
        // max keeps progress that is already further. For a current step bought before, the marks
        // stay, so a claim still open is not lost.
        if (!step.Current) {
            status->LastUnlockedContentId = std::max(status->LastUnlockedContentId, step.Top);
            status->LastClaimededContentId = std::max(status->LastClaimededContentId, step.Top);
        }
        Log::Info("The rewards of a step of endless treasure {} are given from the purchase {}",
                  step.Treasure->EndlessTreasureId, product.TransactionId);
    }
    Save(step.Treasure);
    return true;
}

// Every grant in this class passes through here, so each is booked under the endless treasure's
// transaction place.
void EndlessTreasureService::RewardClaims(int rewardType, int value, int amount)
{
    SeasonPass::RewardClaims(static_cast<SeasonPass::RewardType>(rewardType), value, amount,
                             TransactionPlace::EndlessTreasure, SeasonPass::GrantScope::Full);
}

}
