#pragma once

#include <string>

/// How start-up and loading tell the outside how far they have come.
namespace Milestones {

/// Travels with a later crash report.
void Breadcrumb(const std::string& text);
/// A statistics event whose one parameter, "Event", names the stage.
void Stage(const std::string& category, const std::string& stage);
/// An analytics event.
void Reached(const std::string& eventName);
/// The analytics event "Loading" with the stage as its one parameter, of value "1".
void Loading(const std::string& stage);

}
