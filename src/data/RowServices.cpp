/*
 * Holds the single set of services, empty until Set replaces all of it at once.
 */
#include "data/RowServices.h"

namespace {

RowServices& TheServices()
{
    static RowServices services;
    return services;
}

}

const RowServices& RowServices::Get()
{
    return TheServices();
}

void RowServices::Set(RowServices services)
{
    TheServices() = std::move(services);
}
