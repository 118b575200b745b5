#pragma once

#include "runtime/Handle.h"
#include "runtime/Routine.h"
#include "runtime/time/TimeSpan.h"

namespace Ui {
class Label;
}

namespace TextHelpers {

/// "99999", "100K+", "2M+".
std::string GetCurrencyFormat(int value);
/// The least number of that form: every "K+" is 100000 and every "M+" 1000000. 0 for what is no number.
int GetApproximateValueFromFormattedCurrency(std::string_view currency);
/// Counts the label to the amount, a step a frame. When it shows the amount already, `onFinished` is not called.
Routine UpdateTextValueTo(Handle<Ui::Label> text, int to, std::function<void()> onFinished, float vfxDuration);

/// The two largest units: "3d 4h", "1h 0m", "0m 5s".
std::string GetLeastTimeFormat(TimeSpan timeLeft);
/// "30d" of "booster30d"; empty when the name has no digit or starts with one.
std::string GetDurationFromName(std::string_view name);
/// Makes "/a\" and "<<a>>" bold and "{{a}}" italic, and colours the whole when a code is given.
std::string ConvertToBoldText(std::string text, std::string_view colorCode = {});

}
