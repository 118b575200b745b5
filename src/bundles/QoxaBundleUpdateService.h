#pragma once

// TODO: not built yet

#include "data/Rows.h"
#include "runtime/Ptr.h"

#include <vector>

namespace Korrin::Services {

class QoxaBundleUpdateService : public Object {
public:
    using Items = std::vector<Ptr<DB::Item>>;

    void DownloadMissingFile(const std::string&) {}
    bool ItemsDownloaded(const Items& items, Items& downloaded)
    {
        downloaded = items;
        return true;
    }
    void DownloadItems(const Items&, std::function<void(const Items&)> done) { done({}); }
    void DownloadSpecialDeal(int, std::function<void()>) {}
    void DownloadVipItem(int) {}
};

}
