#include "device/BackendStore.h"

#include "device/Backend.h"
#include "device/Device.h"
#include "engine/web/WebRequest.h"
#include "runtime/Log.h"
#include "runtime/formats/Json.h"

namespace {

constexpr auto Question = "Test purchase: nothing is charged.";

/// The answer's "data", or nothing for a failure, an error status or a body that is not the expected JSON; the flag
/// tells whether the server answered at all.
void Ask(std::string_view route, Json arguments, std::function<void(std::optional<Json>, bool)> answer)
{
    const auto request = WebRequest::Post(Backend::Address("store/" + std::string(route)),
                                          ToBytes(arguments.Serialize()), "application/json");
    request->Timeout = TimeSpan(0, 0, 20);
    request->Completed.Add([answer = std::move(answer), route = std::string(route)](WebRequest& ended) {
        auto reply = ended.Succeeded() ? Json::TryParse(ended.Text()) : std::nullopt;
        if (!reply || !reply->IsTable() || !reply->Contains("data")) {
            Log::Warning("The store's {} gave no answer: {} {}", route, ended.StatusCode(), ended.ErrorText());
            return answer(std::nullopt, ended.StatusCode() != 0);
        }
        answer(reply->At("data"), true);
    });
    request->Send();
}

StoreProduct ProductOf(const Json& row)
{
    return {row["id"].ToString(), row["price"].ToString(), row["title"].ToString(), row["transaction"].ToString(),
            row["receipt"].ToString()};
}

std::vector<StoreProduct> ProductsOf(const std::optional<Json>& rows)
{
    std::vector<StoreProduct> products;
    if (rows && rows->IsList())
        for (const Json& row : rows->Items())
            if (row.IsTable() && !row["id"].ToString().empty())
                products.push_back(ProductOf(row));
    return products;
}

class BackendStoreProvider : public StoreProvider {
public:
    void Describe(const std::vector<std::string>& ids, std::function<void(std::vector<StoreProduct>)> answer) override
    {
        Ask("products", Json::Table({{"ids", Json::ListOf(ids)}}),
            [answer = std::move(answer)](std::optional<Json> rows, bool) { answer(ProductsOf(rows)); });
    }

    void Buy(const StoreProduct& product,
             std::function<void(StoreProduct, std::optional<PurchaseFailure>)> answer) override
    {
        Store::Confirm(product, Question, [product, answer = std::move(answer)](bool confirmed) {
            if (!confirmed)
                return answer(product, PurchaseFailure::UserCancelled);
            Ask("buy", Json::Table({{"device", Device::Id()}, {"id", product.Id}}),
                [product, answer](std::optional<Json> bought, bool isReached) {
                    // With the server out of reach nothing was bought, and the player is told that it is the
                    // connection, which trying again later does not mend by itself.
                    if (!isReached)
                        return answer(product, PurchaseFailure::PurchasingUnavailable);
                    const auto paid = bought && bought->IsTable() ? ProductOf(*bought) : StoreProduct{};
                    if (paid.Id != product.Id || paid.TransactionId.empty() || paid.Receipt.empty())
                        return answer(product, PurchaseFailure::Unknown);
                    answer(paid, {});
                });
        });
    }

    void Verify(const StoreProduct& product, std::function<void(std::optional<PurchaseFailure>)> answer) override
    {
        Ask("verify", Json::Table({{"receipt", product.Receipt}, {"id", product.Id}}),
            [answer = std::move(answer)](std::optional<Json> verdict, bool isReached) {
                const std::string word = verdict && verdict->IsText() ? verdict->ToString() : "";
                if (word == "valid")
                    return answer(std::nullopt);
                if (word == "DuplicateTransaction")
                    return answer(PurchaseFailure::DuplicateTransaction);
                if (word == "SignatureInvalid")
                    return answer(PurchaseFailure::SignatureInvalid);
                // The store has charged by now. Only its refusal drops the purchase: an answer out of reach, an error
                // of its server or one that says nothing it knows leaves the receipt unchecked, and the purchase waits
                // for the next start; the one who waits for it hears that it is paid for and coming.
                if (isReached && verdict)
                    Log::Warning("The store's verify answered with no verdict that the game knows");
                answer(PurchaseFailure::Unchecked);
            });
    }

    void Finish(const StoreProduct& product) override
    {
        Ask("finish", Json::Table({{"device", Device::Id()}, {"receipt", product.Receipt}}),
            [](std::optional<Json>, bool) {});
    }

    void Unfinished(std::function<void(std::vector<StoreProduct>)> answer) override
    {
        Ask("unfinished", Json::Table({{"device", Device::Id()}}),
            [answer = std::move(answer)](std::optional<Json> rows, bool) { answer(ProductsOf(rows)); });
    }
};

}

Ptr<StoreProvider> NewBackendStoreProvider()
{
    return New<BackendStoreProvider>();
}
