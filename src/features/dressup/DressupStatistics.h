#pragma once

#include "data/IDressupObject.h"
#include "player/TransactionPlace.h"

namespace Korrin::Models::DB {
class Contest;
class Product;
}

/// What the dress-up screen books when an object is bought, unlocked early or designed.
namespace DressupStatistics {

enum class Purchase { Coins, Gems, EarlyUnlock };

/// The transaction, the analytics and attribution events and the unlock statistics of one purchase. The contest,
/// when given, is that of a contest visit.
void Bought(const IDressupObject& object, Purchase purchase, int cost, TransactionPlace place,
            const Ptr<Korrin::Models::DB::Contest>& contest, bool inContest);
/// A design paid in the dress-up screen.
void Designed(const Korrin::Models::DB::Product& product, int cost, bool isGem, TransactionPlace place,
              const Ptr<Korrin::Models::DB::Contest>& contest, bool inContest);

}
