#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vessa::Services {

/// A second source of rewarded videos that keeps only its settings: the game shows its videos through
/// IronSourceService, and nothing makes one of these. Its ad calls do nothing.
class VungleService {
public:
    std::vector<std::string> PlacementIds;
    bool isAdInited = false;

    void Init(const std::string& appId, std::vector<std::string> placementIds);

    void LoadAd() {}
    void LoadAd(const std::string&) {}
    void PlayAd() {}
    void PlayAd(const std::string&) {}
    void OnAdFinish(std::function<void()>) {}
    void OnPause() {}
    void OnResume() {}

    void OnAdStartedEvent(const std::string& placementID);
    void OnInitializeEvent() { isAdInited = true; }
    void adPlayableEvent(const std::string& placementID, bool adPlayable);
};

}
