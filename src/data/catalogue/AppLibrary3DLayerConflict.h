#pragma once

#include "data/ActiveRecord.h"
#include "data/IEquipableAsset.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// What is worn on layer 1 conflicts with layer 2. A conflict both ways takes two rows.
class AppLibrary3DLayerConflict : public Vessa::Data::ActiveRecord<AppLibrary3DLayerConflict>,
                                  public Vessa::CharacterSystem::IAppLibrary3DLayerConflict {
public:
    static const SQLite::TableMapping& Schema();

    int AppLibrary3DLayerConflictId = 0;
    int AppLibrary3DLayer1Id = 0;
    int AppLibrary3DLayer2Id = 0;

    int GetAppLibrary3DLayer1Id() const override { return AppLibrary3DLayer1Id; }
    int GetAppLibrary3DLayer2Id() const override { return AppLibrary3DLayer2Id; }
};

}
