// TODO: not built yet
#include "bundles/BundleInfoDB.h"

Ptr<BundleInfoDB> BundleInfoDB::Instance()
{
    static const Ptr<BundleInfoDB> instance = New<BundleInfoDB>();
    return instance;
}

void BundleInfoDB::CloseBundleInfoDbConnect() {}
