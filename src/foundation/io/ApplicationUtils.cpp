/*
 * Ends the program, for an uninstall only after asking the desktop to open the package's address.
 */
#include "foundation/io/ApplicationUtils.h"

#include "device/Desktop.h"
#include "engine/Application.h"
#include "foundation/config/ApplicationDetails.h"

#include <fmt/core.h>

namespace Vessa::ApplicationUtils {

void Quit()
{
    Application::Quit();
}

void Uninstall(Ptr<ApplicationDetails> details)
{
    // Filled in before the id is read below.
    if (!details)
        details = ApplicationDetails::CurrentDetails();
    Desktop::OpenUrl(fmt::format("package:{0}", details->AndroidInfo.AppId));
    Quit();
}

}
