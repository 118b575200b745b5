/*
 * Answers the questions about thumbnail, tags and files by looking up the item of GetItemId
 * through IUserDataLookup on each call. When no item is found, the answers are empty values.
 */
#include "data/IDressupObject.h"

#include "data/IUserDataLookup.h"
#include "data/catalogue/Item.h"

std::string IDressupObject::GetThumbnail() const
{
    const auto item = FindItem();
    return item ? item->Thumbnail() : "";
}

ColorTagIds IDressupObject::GetColorTagIds() const
{
    const auto item = FindItem();
    return item ? item->GetColorTagIds() : ColorTagIds{};
}

FeatureTagIds IDressupObject::GetFeatureTagIds() const
{
    const auto item = FindItem();
    return item ? item->GetFeatureTagIds() : FeatureTagIds{};
}

bool IDressupObject::IsObjectDownloaded() const
{
    // Once true, HasFiles is not asked again, so files removed later go unnoticed by this object.
    _isDownloaded = _isDownloaded || HasFiles();
    return _isDownloaded;
}

Ptr<DB::Item> IDressupObject::FindItem() const
{
    // An id of 0 or less means no item and skips the lookup.
    return GetItemId() > 0 ? IUserDataLookup::Instance()->GetItem(GetItemId()) : nullptr;
}

bool IDressupObject::HasFiles() const
{
    const auto item = FindItem();
    return item && item->HasFiles();
}
