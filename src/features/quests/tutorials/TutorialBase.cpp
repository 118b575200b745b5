/*
 * Keeps the tutorials' record of steps and decides when a step starts and ends. A derived class
 * calls Init and then ReadRecord, and after that passes targets to Check, which changes the set in
 * memory and stores it through WriteRecord when the step ends.
 */
#include "features/quests/tutorials/TutorialBase.h"

#include "foundation/config/UserConfigService.h"
#include "foundation/preferences/Preferences.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/VersionController.h"

void TutorialBase::Init(const std::string& preferenceKey, Ptr<::UserDataService> userDataService)
{
    _preferenceKey = preferenceKey;
    _userDataService = std::move(userDataService);
    // With 93 as the first version code the test is "greater than 92": 93 passes, 92 does not.
    IsActived = VersionController::GetVersionCode(UserConfigService::Instance()->GetString("first_install_version")) >
                FirstVersionCode - 1;
}

void TutorialBase::ReadRecord()
{
    const auto preferences = Vessa::IO::Preferences::Instance();
    _record = preferences ? preferences->GetHashSet(_preferenceKey) : std::set<std::string>();
}

void TutorialBase::WriteRecord()
{
    const auto preferences = Vessa::IO::Preferences::Instance();
    if (!preferences)
        return;
    for (const auto& key : preferences->GetHashSet(_preferenceKey))
        _record.insert(key);
    preferences->SetHashSet(_preferenceKey, _record);
}

bool TutorialBase::Check(const std::string& target, const std::string& stepKey, const Action& enable,
                         const Action& disable)
{
    const bool isCurrent = CurrentStep && *CurrentStep == stepKey;
    if (!_record.contains(stepKey)) {
        if (!isCurrent) {
            // Recorded in memory only; unless the set is stored meanwhile, a restart begins the
            // step again.
            _record.insert(stepKey);
            CurrentStep = stepKey;
            if (enable)
                enable();
        }
        return true;
    }
    if (!CurrentStep || target != *CurrentStep)
        return true;
    if (isCurrent) {
        WriteRecord();
        if (disable)
            disable();
        if (target == "TutorialPressQuestButton")
            Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats(target);
    }
    // Also reached for a recorded step other than the current one, so a chain of Check calls can
    // move on to the next step.
    return false;
}

std::string TutorialBase::ConvertToRichText(const std::string& text)
{
    std::string rich = text;
    // The opening marks are replaced before the closing ones, because the closing bold tag
    // contains a slash that would otherwise be replaced too.
    for (const auto& [open, close] : {std::pair{"/", "\\"}, std::pair{"<<", ">>"}}) {
        if (Strings::Contains(rich, open))
            rich = Strings::Replace(Strings::Replace(rich, open, "<b>"), close, "</b>");
    }
    return rich;
}

DESCRIBE(TutorialBase)
{
    Base<Component>();
    FIELDS(IsActived);
}
