#include "databuild/exports/ProductTimeExport.h"

#include "data/catalogue/Product.h"
#include "foundation/converters/DurationText.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

namespace {

constexpr float SellFasterSpeedup = 1.25f;
constexpr float SellFasterSeconds = 7200;

std::string TimerText(float seconds)
{
    const std::string text = DurationText(seconds, 3);
    return text.empty() ? "0s" : text;
}

float Boosted(float seconds)
{
    if (seconds <= SellFasterSeconds)
        return seconds / SellFasterSpeedup;
    return seconds / SellFasterSpeedup * (SellFasterSeconds / seconds) + seconds * (1 - SellFasterSeconds / seconds);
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
        if (product->CustomersPerHour == 0)
            throw OverflowError("Product {} has no customers, and never sells out", product->ProductId);
        const float seconds =
            static_cast<float>(product->Quantity) * 3600 / static_cast<float>(product->CustomersPerHour);
        text +=
            fmt::format("{},{},{},{},{},{},{},{},{}\n", product->ProductId, Strings::Replace(product->Name, ",", ""),
                        product->SellPricePerPiece, product->Quantity, product->CustomersPerHour, TimerText(seconds),
                        TimerText(Boosted(seconds)), product->OrderCost, product->TotalSellPrice());
    }
    return text;
}

}
