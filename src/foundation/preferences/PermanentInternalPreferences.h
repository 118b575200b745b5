#pragma once

#include "foundation/preferences/ApplicationInternalPreferences.h"

namespace Vessa::IO {

/// The same bookkeeping once more, under keys that survive a wipe of the store.
class PermanentInternalPreferences : public ApplicationInternalPreferences {
public:
    static constexpr auto PrefKeyLastResetDateTime = "last_reset_datetime";
    static constexpr auto PrefKeyResetCount = "reset_count";

    PermanentInternalPreferences(IPreferences& preferences, Ptr<ApplicationDetails> appDetails);

    /// These two are not among the defined keys, so a wipe starts them afresh. The date keeps its first answer.
    std::optional<DateTime> LastResetDateTime() const
    {
        return CachedDate(_lastResetDateTime, PrefKeyLastResetDateTime);
    }
    int ResetCount() const { return _preferences.GetInt(Key(PrefKeyResetCount)); }
    void ApplicationReset();

private:
    mutable std::optional<DateTime> _lastResetDateTime;
};

}
