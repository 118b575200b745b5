#pragma once

#include "runtime/Ptr.h"
#include "runtime/formats/Json.h"

namespace SQLite {
class ISQLiteConnection;
}

namespace Vessa::Orbly {

/// The social services' own database, "orb_ly.db" beside the save, and the small helpers that its users share.
/// It is created empty with its seven tables on first use; nothing of it ships with the game.
class GlobalData {
public:
    GlobalData() = delete;

    static constexpr auto DatabaseName = "orb_ly.db";

    /// Opens the database, creating it and its tables when missing; again opens nothing. Every call also sets the
    /// retries of all requests built afterwards.
    static void InitOrblyDB();
    static constexpr float RequestRetryDelay = 0.3f;
    static constexpr int RequestMaxRetries = 1;
    /// Null before InitOrblyDB and after DetachOrblyDB.
    static Ptr<SQLite::ISQLiteConnection> GetDB();
    static void DetachOrblyDB();

    // What the cross-promotion handshake last told. Main thread only.
    static inline int ServerTime = 0;
    static inline bool CrossPromoEnable = false;
    static inline int AppsLiftTimeValueInSecond = 0;
    static constexpr int OneDayInSecond = 86400;
    /// The lifetime of a rotating slot in days; setting it sets the seconds too.
    static int AppsLiftTimeValue() { return _appsLiftTimeValue; }
    static void SetAppsLiftTimeValue(int days)
    {
        _appsLiftTimeValue = days;
        AppsLiftTimeValueInSecond = days * OneDayInSecond;
    }

    // The rotation of the cross-promotion slots, kept in the preferences: the order of the apps it was last built
    // in, where its next pick starts, and the app each of the two slots shows with the server time it was given.
    static std::string AppsPriorityString();
    static void SetAppsPriorityString(const std::string& fingerprint);
    static int NextAppPriorityIndex();
    static void SetNextAppPriorityIndex(int index);
    static int CrossPromoAppSlot1();
    static void SetCrossPromoAppSlot1(int appId);
    static int CrossPromoAppSlot1AssignTime();
    static void SetCrossPromoAppSlot1AssignTime(int serverTime);
    static int CrossPromoAppSlot2();
    static void SetCrossPromoAppSlot2(int appId);
    static int CrossPromoAppSlot2AssignTime();
    static void SetCrossPromoAppSlot2AssignTime(int serverTime);

    /// The developer's switches: a file "cross_promo_cheat_on.txt" in the save folder holding a JSON object, read
    /// once for each save folder, which is once a run. Without it all are off.
    static bool IsCheatOn();
    /// Beta content of the quest server ("beta" above 0).
    static bool IsBeta();
    /// Every app of the family counts as active ("active_all_app" above 0).
    static bool ActiveAllApp();

    /// Whether the quest server knows this device; kept in the preferences.
    static bool HasRegDevice();
    static void SetHasRegDevice(bool registered);

    /// The quest-state submissions sent and not yet answered, kept across runs: {"token", "qsid", "state"}, all texts.
    static Json MakeResumeString(const std::string& token, int questStateId, int state);
    static std::vector<Json> GetQuestStateResumeList();
    /// Adds no second copy of an entry: one that holds the same texts under the entry's keys.
    static void AddToResumeList(const Json& entry);
    /// Every stored entry that holds the same texts under the entry's keys.
    static void DeleteFromResumeList(const Json& entry);
    /// Whether `second` holds what `first` does under each key, by default each key of `first`. Values are compared
    /// as texts: one that is no text counts as none, and two nones are alike.
    static bool IsHashtableValueEqual(const Json& first, const Json& second,
                                      const std::vector<std::string>* keys = nullptr);
    /// Forgets the rotation and the pending submissions; each deletion is on the disk when it returns. The device stays
    /// registered.
    static void ResetCrossPromoData();

    /// The text as a JSON object; null for anything else.
    static Json GetJsonData(std::string_view text);
    /// Versions of three dot-separated parts: -1, 0 or 1 as the first is below, equal to or above the second. The
    /// first part whose texts differ decides, by its number; a version of another form, or a part that is no number,
    /// counts as the lower.
    static int VersionCompare(std::string_view first, std::string_view second);

private:
    static inline int _appsLiftTimeValue = 0;
};

}
