/*
 * Copies the component's LoadDatabaseFrom to the database manager's static setting as the
 * component is created, so a later edit of the field changes nothing by itself.
 */
#include "devtools/testers/SQLiteDatabaseManagerDebugger.h"

#include "device/Device.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Data {

void SQLiteDatabaseManagerDebugger::OnCreate()
{
    if (!Device::IsDebugBuild()) {
        Destroy(this);
        return;
    }
    if (SQLiteDatabaseManager::LoadDatabaseFrom != LoadDatabaseFrom)
        SQLiteDatabaseManager::LoadDatabaseFrom = LoadDatabaseFrom;
}

}

DESCRIBE(Vessa::Data::SQLiteDatabaseManagerDebugger)
{
    Base<Component>();
    FIELDS(LoadDatabaseFrom);
}
