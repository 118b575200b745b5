#pragma once

#include "data/Rows.h"
#include "features/orders/PaymentGate.h"

/// What ordering tells the statistics. Products that are no item are mostly left out.
namespace OrderStatistics {

void Ordered(const DB::Product& product, Price price);
void Designed(const DB::Product& product, Price price);
void UnlockedEarly(const DB::Product& product, int gems);
void BoughtSlot(Price price);
void Rushed(const DB::Product& product, int gems, float secondsLeft);
void Discarded(const DB::Product& product);
/// Of a waiting order, where no booster is on offer.
void AskedToSpeedUp();
void SpedUpByVideo();

}
