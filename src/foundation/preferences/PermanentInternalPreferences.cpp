/*
 * Runs the shared bookkeeping under "permanent:" and records a reset of the store as a date and a
 * count.
 */
#include "foundation/preferences/PermanentInternalPreferences.h"

#include "runtime/time/Clock.h"

namespace Vessa::IO {

PermanentInternalPreferences::PermanentInternalPreferences(IPreferences& preferences,
                                                           Ptr<ApplicationDetails> appDetails)
    : ApplicationInternalPreferences(preferences, std::move(appDetails), "permanent:")
{
}

void PermanentInternalPreferences::ApplicationReset()
{
    _preferences.SetDateTime(Key(PrefKeyLastResetDateTime), Clock::Now());
    // With no count stored, ResetCount gives 0 and this writes 1.
    _preferences.SetInt(Key(PrefKeyResetCount), ResetCount() + 1);
}

}
