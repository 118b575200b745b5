#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

class UserDataService;

/// A tutorial of one screen: a few steps, each pointing at one control until the player does what it asks. The
/// tutorials share one preference entry, a set of the keys of the steps and tutorials that are over.
class TutorialBase : public Component {
public:
    using Action = std::function<void()>;

    static constexpr auto PreferenceKey = "Tutorialv1";
    /// Players who first installed an older version never see them.
    static constexpr int FirstVersionCode = 93;

    /// Whether the player's first installed version is new enough.
    bool IsActived = false;
    /// The step on screen. Absent until a step starts, and unequal to the empty text.
    std::optional<std::string> CurrentStep;

    void Init(const std::string& preferenceKey, Ptr<::UserDataService> userDataService);
    /// True while the step runs: it starts the step that has not run yet, and ends the one that `target` names.
    bool Check(const std::string& target, const std::string& stepKey, const Action& enable, const Action& disable);
    void ClearStep() { CurrentStep = std::string(); }
    bool IsRecorded(const std::string& key) const { return _record.contains(key); }
    /// "/" and "\", and "<<" and ">>", mark bold; nothing else is read as markup.
    static std::string ConvertToRichText(const std::string& text);

protected:
    void ReadRecord();
    /// Adds the keys that others stored since this one read the entry: one tutorial must not erase another's.
    void WriteRecord();
    void Record(const std::string& key) { _record.insert(key); }

    Ptr<::UserDataService> _userDataService;
    std::set<std::string> _record;
    std::string _preferenceKey = PreferenceKey;
};
