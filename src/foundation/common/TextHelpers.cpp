/*
 * Shortens amounts and times for display, counts a label up or down to an amount, and turns light
 * markup into tags. The count reads its start from the label's own text, so the two currency
 * functions share the marks "M+" and "K+" and must change together.
 */
#include "foundation/common/TextHelpers.h"

#include "engine/scene/Time.h"
#include "kits/widgets/Label.h"
#include "runtime/Numbers.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace {

constexpr int Million = 1'000'000;
constexpr int LeastInThousands = 100'000;

}

std::string TextHelpers::GetCurrencyFormat(int value)
{
    // The division drops the remainder, so 2999999 reads "2M+" and 999999 reads "999K+".
    if (value >= Million)
        return Format("{0}M+", value / Million);
    return value >= LeastInThousands ? Format("{0}K+", value / 1000) : ToText(value);
}

int TextHelpers::GetApproximateValueFromFormattedCurrency(std::string_view currency)
{
    if (Strings::Contains(currency, "M+"))
        return Million;
    return Strings::Contains(currency, "K+") ? LeastInThousands : TryParseInt(currency).value_or(0);
}

Routine TextHelpers::UpdateTextValueTo(Handle<Ui::Label> text, int to, std::function<void()> onFinished,
                                       float vfxDuration)
{
    const int from = GetApproximateValueFromFormattedCurrency(text->Text());
    if (from == to)
        co_return;

    // Each frame shows where the count stands and then moves it on by that frame's time.
    for (float progress = 0; text;) {
        const float shown = std::clamp(progress, 0.0f, 1.0f);
        text->SetText(ToText(RoundUp(std::lerp(static_cast<float>(from), static_cast<float>(to), shown))));
        progress += Time::Delta() / vfxDuration;
        co_yield Nothing{};
        if (progress >= 1)
            break;
    }
    // The loop can end before the full amount was shown, so the final text is set here, in the
    // short form. The label is tested again because it may have gone during a yield; `onFinished`
    // runs even then.
    if (text)
        text->SetText(GetCurrencyFormat(to));
    co_yield Nothing{};
    if (onFinished)
        onFinished();
}

std::string TextHelpers::GetLeastTimeFormat(TimeSpan timeLeft)
{
    if (timeLeft.Days() >= 1)
        return Format("{0}d {1}h", timeLeft.Days(), timeLeft.Hours());
    if (timeLeft.Hours() >= 1)
        return Format("{0}h {1}m", timeLeft.Hours(), timeLeft.Minutes());
    return Format("{0}m {1}s", timeLeft.Minutes(), timeLeft.Seconds());
}

std::string TextHelpers::GetDurationFromName(std::string_view name)
{
    const size_t firstDigit = name.find_first_of("0123456789");
    return firstDigit == 0 || firstDigit == name.npos ? "" : std::string(name.substr(firstDigit));
}

std::string TextHelpers::ConvertToBoldText(std::string text, std::string_view colorCode)
{
    struct Markup {
        const char *Open, *Close, *OpenTag, *CloseTag;
    };
    // The "/" pair must come first, and its opening mark before its closing one, because the
    // closing tags contain a "/" themselves. "/a\" becomes "<b>a\" and then "<b>a</b>".
    for (const auto& [open, close, openTag, closeTag] :
         {Markup{"/", "\\", "<b>", "</b>"}, Markup{"<<", ">>", "<b>", "</b>"}, Markup{"{{", "}}", "<i>", "</i>"}}) {
        if (Strings::Contains(text, open))
            text = Strings::Replace(Strings::Replace(text, open, openTag), close, closeTag);
    }
    return colorCode.empty() ? text : Format("[{0}]{1}[-]", colorCode, text);
}
