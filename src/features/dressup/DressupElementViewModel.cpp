#include "features/dressup/DressupElementViewModel.h"

#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "player/UserDataService.h"

void DressupElementViewModel::SetObject(Ptr<IDressupObject> dressupObject)
{
    const auto data = UserDataService();
    Name = dressupObject ? dressupObject->GetName() : "";
    Thumbnail = dressupObject ? ::UserDataService::GetDressupObjectThumbnail(dressupObject, false) : "";
    KindSprite = "hanger";
    if (dressupObject && dressupObject->GetUnlockType() == UnlockTypeEnum::Pose)
        KindSprite = "category_pose";
    else if (dressupObject && dressupObject->GetUnlockType() == UnlockTypeEnum::Expression)
        KindSprite = "category_expression";
    else if (const auto item = dressupObject ? data->GetItem(dressupObject->GetItemId()) : nullptr)
        if (const auto category = data->GetCategory(item->CategoryId); category && !category->SpriteName.empty())
            KindSprite = category->SpriteName;
    const int level = dressupObject ? dressupObject->GetUnlockLevel() : 0;
    IsLocked = dressupObject && data->IsLocked(*dressupObject);
    LockText = IsLocked && level > data->UserData()->UserLevel ? fmt::format("Level {}", level) : "";
    DressupObject = std::move(dressupObject);
    Refresh();
}

void DressupElementViewModel::Refresh()
{
    const auto object = DressupObject.Get();
    // What was bought or unlocked since is shown as such.
    if (object && IsLocked && !UserDataService()->IsLocked(*object)) {
        IsLocked = false;
        LockText.clear();
        DressupObject = object;
    }
    const bool alive = _screen.Lock() != nullptr;
    IsWearing = alive && object && _dressup->IsWearing(*object);
    IsPreviewing = alive && object && _dressup->IsPreviewing(*object);
}

void DressupElementViewModel::Select()
{
    if (const auto keep = _screen.Lock(); keep && DressupObject.Get())
        _dressup->OnSelected(DressupObject);
}
