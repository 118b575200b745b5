#pragma once

#include "foundation/preferences/ApplicationInternalPreferences.h"

namespace Vessa::IO {

/// The same bookkeeping once more, under keys that survive a wipe of the store.
class PermanentInternalPreferences : public ApplicationInternalPreferences {
public:
    static constexpr auto PrefKeyLastResetDateTime = "last_reset_datetime";
    static constexpr auto PrefKeyResetCount = "reset_count";

    PermanentInternalPreferences(IPreferences& preferences, Ptr<ApplicationDetails> appDetails);

    /// These two are not among the defined keys, so a wipe starts them afresh.
    std::optional<DateTime> LastResetDateTime() const
    {
        return _preferences.GetDateTime(Key(PrefKeyLastResetDateTime));
    }
    int ResetCount() const { return _preferences.GetInt(Key(PrefKeyResetCount)); }
    void ApplicationReset();
};

}
