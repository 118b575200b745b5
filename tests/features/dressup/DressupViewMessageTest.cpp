/*
 * Builds a message with each of five factory functions and compares it with a table row, so an id
 * that lands in the wrong field fails. A default-constructed message is checked too. The staff
 * equip message then goes through the messenger, where the subscriber calls its callback and fills
 * a local of the test.
 */
#include "features/dressup/DressupViewMessage.h"

#include "data/catalogue/Product.h"
#include "kits/binding/Messenger.h"

#include <gtest/gtest.h>

namespace {

using Type = DressupViewMessage::DressupViewMessageType;

TEST(DressupViewMessageTest, EachKindCarriesItsSenderAndOnlyItsOwnIds)
{
    // Held for the whole test because Sender is read with lock(), which gives null once the last
    // owner is gone.
    const auto sender = New<DB::Product>();
    std::vector<Ptr<DB::Product>> displaced;
    const auto told = [&](const std::vector<Ptr<DB::Product>>& products) { displaced = products; };
    struct Case {
        DressupViewMessage Message;
        Type Kind;
        // Zero marks an id the kind does not carry: selecting mannequin 12 expects 0, 12, 0.
        int UserCharacterId, MannequinId, AssetId;
    };
    const Case cases[] = {
        {DressupViewMessage::StaffEquipAssetMessage(sender, 7, 801, told), Type::StaffEquipAsset, 7, 0, 801},
        {DressupViewMessage::StaffUnequipAssetMessage(sender, 7, 801), Type::StaffUnequipAsset, 7, 0, 801},
        {DressupViewMessage::MannequinSelectedMessage(sender, 12), Type::MannequinSelected, 0, 12, 0},
        {DressupViewMessage::MannequinEquipAssetMessage(sender, 12, 20514), Type::MannequinEquipAsset, 0, 12, 20514},
        {DressupViewMessage::MannequinUnequipAssetMessage(sender, 12, 20514), Type::MannequinUnequipAsset, 0, 12,
         20514},
    };
    for (const auto& [message, kind, userCharacterId, mannequinId, assetId] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(message.Type, kind);
        EXPECT_EQ(message.Sender.lock(), sender);
        EXPECT_EQ(message.UserCharacterId, userCharacterId);
        EXPECT_EQ(message.MannequinId, mannequinId);
        EXPECT_EQ(message.AssetId, assetId);
        EXPECT_EQ(static_cast<bool>(message.ConflictedAssetsCallback), kind == Type::StaffEquipAsset);
    }
    EXPECT_EQ(DressupViewMessage{}.Type, Type::StaffSelected);

    // Through the messenger, the equip's callback still reaches the sender.
    Type heard = Type::StaffSelected;
    // The handler calls the callback unchecked, so of the table only the staff equip row can be
    // published here.
    const auto subscription = Messenger::Subscribe<DressupViewMessage>([&](const DressupViewMessage& message) {
        heard = message.Type;
        message.ConflictedAssetsCallback({New<DB::Product>()});
    });
    // Delivery has to happen inside Publish, since both results are read straight after it.
    Messenger::Publish(cases[0].Message);
    EXPECT_EQ(heard, Type::StaffEquipAsset);
    EXPECT_EQ(displaced.size(), 1u);
}

}
