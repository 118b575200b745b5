#pragma once

// TODO: not built yet

namespace Korrin::Services {

class CloseUpCameraService {
public:
    void SetEnabled(bool) {}
};

}
