#pragma once

#include "data/SQLiteDatabaseManager.h"
#include "engine/scene/Component.h"

namespace Vessa::Data {

/// Chooses, in a debug build, where the database manager reads the attached game data from; in any other build it
/// removes itself.
class SQLiteDatabaseManagerDebugger : public Component {
public:
    Data::LoadDatabaseFrom LoadDatabaseFrom = Data::LoadDatabaseFrom::StreamingAssets;

protected:
    void OnCreate() override;
};

}
