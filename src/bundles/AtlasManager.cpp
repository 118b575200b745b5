/*
 * Keeps one shared component reachable from anywhere through a handle that OnCreate fills.
 * Instance makes an object for it when the handle is empty and relies on OnCreate having run by
 * the time it reads the handle again.
 */
#include "bundles/AtlasManager.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Atlas.h"
#include "runtime/reflection/Describe.h"

namespace {

Handle<AtlasManager>& Current()
{
    static Handle<AtlasManager> current;
    return current;
}

}

Handle<AtlasManager> AtlasManager::Instance()
{
    if (!Current())
        SceneObject::Create("AtlasManager")->AddComponent<AtlasManager>();
    return Current();
}

void AtlasManager::OnCreate()
{
    // The first component keeps the place; a later one leaves the handle untouched.
    if (Current() && Current() != Handle<AtlasManager>(this)) {
        Destroy(GetObject());
        return;
    }
    Current() = Handle<AtlasManager>(this);
}

DESCRIBE(AtlasManager)
{
    Base<Component>();
    FIELDS(LikeOnColor, LikeOffColor, FlagTop10Color, FlagDiscountColor, FlagNewColor, NormalColor, LightGrey);
    FIELDS(PositiveColor, NegativeColor, ReadyColor, RedLockColor, DarkTextColor, LightTextColor);
    FIELDS(MainUIAtlas, BrandAtlas, BoosterAtlas, CurrencyAtlas);
}
