#pragma once

#include "engine/scene/Component.h"
#include "runtime/Ptr.h"

#include <string>
#include <vector>

namespace Korrin::Services {
class DailyRewardService;
}

/// The console's commands of the game's own: beside the console, it adds them once the console is ready.
class DevCommands : public Component {
protected:
    void OnFirstFrame() override;

private:
    std::vector<std::string> DailyReward(const std::vector<std::string>& words);

    /// Made on the first "dailyreward", over the save of that moment.
    Ptr<Korrin::Services::DailyRewardService> _dailyReward;
};
