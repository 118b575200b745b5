#pragma once

#include "data/Rows.h"
#include "engine/math/Color.h"
#include "features/orders/PaymentGate.h"

class IAssetTag;

/// What the order screens say about a product, for the present player.
namespace ProductFacts {

Price OrderPrice(const DB::Product& product);
/// After the VIP discount, and that of a watched video.
Price DesignPrice(const DB::Product& product);
/// In seconds, after the VIP perk.
int OrderTime(const DB::Product& product);
/// Whether it is the content or the reward of a mystery collection.
bool IsMystery(const DB::Product& product);
/// Where the card's information reads the tags: the item, or else the props of a product in the props' categories
/// (51 to 70, but for the untagged 59); none otherwise.
Ptr<IAssetTag> InfoTags(const DB::Product& product);
/// "#casual #red"
std::string TagText(const IAssetTag& tags);
/// A pale shade of its first colour, to stand behind its picture.
Color Backdrop(const DB::Product& product);

}
