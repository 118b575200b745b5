/*
 * Writes a comma-separated sheet with one line per product, giving the time to sell its quantity
 * at the normal pace and with the boost. The boost comes from the running game or from built-in
 * defaults, while the formula line is fixed text with the default numbers.
 */
#include "databuild/exports/ProductTimeExport.h"

#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "foundation/converters/DurationText.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

namespace {

/// The sell-faster boost: so many times faster for its first stretch of seconds.
struct SellFaster {
    float Speedup = 1.25f;
    float Seconds = 7200;
};

/// The game's current boost where a game runs, else the boost it starts with.
SellFaster CurrentSellFaster()
{
    // The game's value is used directly as a divisor, so 1.25 means a quarter faster.
    if (const auto game = GameController::Instance())
        return {game->SellFasterSpeedupPercent, static_cast<float>(game->SellFasterTimePeriodN)};
    return {};
}

std::string TimerText(float seconds)
{
    const std::string text = DurationText(seconds, 3);
    // An empty duration text becomes "0s", so the cell is not left blank.
    return text.empty() ? "0s" : text;
}

float Boosted(float seconds, SellFaster boost)
{
    // The boost covers the whole time, and a time of 0 also ends here, before the division by
    // seconds below.
    if (seconds <= boost.Seconds)
        return seconds / boost.Speedup;
    // This comes to the boosted stretch at the faster pace plus the rest at the normal one. For
    // 9000 seconds and the defaults it is 7200 / 1.25 = 5760 plus 1800, so 7560.
    return seconds / boost.Speedup * (boost.Seconds / seconds) + seconds * (1 - boost.Seconds / seconds);
}

}

std::string ProductTimeExport(const std::vector<Ptr<DB::Product>>& products)
{
    std::string text = "id,name,sell price per piece,quantity,customer per hour,normal product time,speedup product "
                       "time,OrderCost,Total sell price\n"
                       "formula,,,,,quantity * 3600 / customer per hour,"
                       "((normal product time / 1.25)+(7200/normal product time))+(normal product time*(1-(7200/normal "
                       "product time))),,"
                       "quantity * sell price per piece\n\n";
    for (const auto& product : products) {
        // Stops the whole sheet, since a division by zero has no time to show.
        if (product->CustomersPerHour == 0)
            throw OverflowError("Product {} has no customers, and never sells out", product->ProductId);
        // The quantity becomes a float before it is multiplied, because 600000 * 3600 would not
        // fit a 32-bit int.
        const float seconds =
            static_cast<float>(product->Quantity) * 3600 / static_cast<float>(product->CustomersPerHour);
        text += fmt::format(
            "{},{},{},{},{},{},{},{},{}\n", product->ProductId, Strings::Replace(product->Name, ",", ""),
            product->SellPricePerPiece, product->Quantity, product->CustomersPerHour, TimerText(seconds),
            TimerText(Boosted(seconds, CurrentSellFaster())), product->OrderCost, product->TotalSellPrice());
    }
    return text;
}

}
