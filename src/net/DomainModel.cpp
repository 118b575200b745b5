/*
 * Fills in one data-model call and describes its three nested structs by field name for
 * reflection.
 */
#include "net/DomainModel.h"

#include "runtime/reflection/Describe.h"

namespace newframework {

DomainModel::DomainModel(std::string dataModel, std::string funcName, std::vector<std::string> args)
{
    Init(std::move(dataModel), std::move(funcName), std::move(args));
}

void DomainModel::Init(std::string dataModel, std::string funcName, std::vector<std::string> args)
{
    // Replaces the whole of `data`, so `module` and `requestId` return to their defaults when
    // `Init` runs again.
    data = {.Params = {.dataModel = std::move(dataModel), .funcName = std::move(funcName), .args = std::move(args)}};
}

}

DESCRIBE(newframework::DomainModelParams)
{
    FIELDS(requestId, dataModel, funcName, args);
}

DESCRIBE(newframework::DomainModelData)
{
    FIELDS(module);
    // Named by hand because the member is `Params` but the described name is lower-case.
    Field("params", &Type::Params);
}

DESCRIBE(newframework::DomainModel)
{
    FIELDS(id, type, data);
}
