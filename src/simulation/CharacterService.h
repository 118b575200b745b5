#pragma once

// TODO: not built yet

#include <string>
#include <vector>

namespace Korrin::Services {

class CharacterService {
public:
    std::vector<std::string> GetCharacterWearingIds(int) { return {}; }
    std::vector<std::string> GetCharacterWearingAssetIds(int) { return {}; }
};

}
