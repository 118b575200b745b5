/*
 * Keeps one record of application details for each skin in a table shared by the whole process,
 * and turns version texts into numbers. Records must be added before Get or CurrentDetails asks
 * for them.
 */
#include "foundation/config/ApplicationDetails.h"

#include "runtime/OrderedMap.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Vessa {
namespace {
/// Never destroyed, since a worker may outlive `main`.
OrderedMap<ApplicationSkin, Ptr<ApplicationDetails>>& Presets()
{
    static auto* presets = new OrderedMap<ApplicationSkin, Ptr<ApplicationDetails>>;
    return *presets;
}
}

std::vector<int> ApplicationDetails::GetApplicationVersion(std::string_view version)
{
    std::vector<int> numbers;
    for (const std::string& part : Strings::Split(version, '.'))
        numbers.push_back(TryParseInt(part).value_or(0));
    numbers.resize(std::max<std::size_t>(numbers.size(), 3));
    return numbers;
}

bool ApplicationDetails::Has(ApplicationSkin skin)
{
    return Presets().contains(skin);
}

void ApplicationDetails::Add(ApplicationSkin skin, Ptr<ApplicationDetails> details)
{
    Presets().Add(skin, std::move(details));
}

Ptr<ApplicationDetails> ApplicationDetails::Get(ApplicationSkin skin)
{
    return Presets().at(skin);
}

}

DESCRIBE(Vessa::ApplicationDetails)
{
    FIELDS(SkinName, ProjectSkinId, AppCode, ApplicationVersion, BuildVersion, BundleVersionCode, AlbumName,
           CompanyName, EmailInfo, IosInfo, AndroidInfo, AmazonInfo);
}
