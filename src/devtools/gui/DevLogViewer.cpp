/*
 * Collects log lines from whichever thread writes them and draws them as a console inside a
 * developer window. A written line goes through AppendTo, which tags it by its caller's file,
 * makes sure a filter for that tag exists and trims the history. Everything the writers touch sits
 * in the shared state behind one lock, and the drawing code works on copies taken under it, so the
 * lock is never held across a whole pass. HandleDebugGUI runs one pass: the toolbar first, then
 * the filter list, the lines and the side panels, and last the tip that those parts left in
 * _tooltip. Changes go back through small methods that take the lock themselves, so they must be
 * called without it.
 */
#include "devtools/gui/DevLogViewer.h"

#include "device/StoredSettings.h"
#include "devtools/gui/DevGui.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "features/settings/CustomerService.h"
#include "features/settings/SettingsViewModel.h"
#include "foundation/diagnostics/TransactionLogs.h"
#include "foundation/io/StoragePath.h"
#include "foundation/time/GameTime.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/analytics/VessaCrashReporter.h"
#include "services/platform/SystemInfo.h"
#include "services/platform/VessaApplicationDetails.h"
#include "social/StandardCloudBackupManager.h"

#include <array>
#include <imgui.h>
#include <span>

namespace {

// The level colours serve twice: as a line's text at rest and, for red and yellow, as its
// background while pressed. That is why DrawLog changes the text to white or black during the
// press; red on red could not be read.
const ImVec4 Red{1, 0.35f, 0.35f, 1};
const ImVec4 Yellow{1, 0.9f, 0.3f, 1};
const ImVec4 Plain{1, 1, 1, 0.8f};
const ImVec4 Green{0.4f, 1, 0.4f, 1};
/// Black at 0.3, under a line that the pointer is over and behind a trace.
const ImVec4 Light{0, 0, 0, 0.3f};
const ImVec4 Dark{0, 0, 0, 1};

// Exceptions share the error toggle and colour. Whatever is neither this nor a warning goes by the
// normal toggle.
bool IsError(LogKind kind)
{
    return kind == LogKind::Error || kind == LogKind::Exception;
}

// Keeps the first five digits and drops all else: "12a345678" becomes "12345". Five digits reach
// 99999 at most, so a limit set this way fits an int, and a minus sign cannot get through.
std::string Digits(const std::string& text)
{
    std::string digits;
    std::ranges::copy_if(text, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return digits.substr(0, 5);
}

}

DevLogViewer::FilterFunc::FilterFunc(std::string name) : tag(std::move(name))
{
    // The tag itself is the settings key, the one SetFilterVisible writes. A tag never stored
    // starts visible; a stored one is visible only when its value is 1.
    visible = !StoredSettings::HasKey(tag) || StoredSettings::GetInt(tag, 1) == 1;
}

DevLogViewer::DevLogViewer() = default;

// Names the source of a line by the last non-empty line of its trace. With
// "a/Shop.cpp:12\nb/Main.cpp:40" the walk from the end finds "b/Main.cpp:40", cuts it to
// "Main.cpp:40" after the slash, and returns "Main", the part before the first dot or colon. A
// piece without a slash is taken from its start, as npos + 1 is 0.
std::string DevLogViewer::FindTag(const std::string& _stackTrace)
{
    const std::vector<std::string> pieces = Strings::Split(_stackTrace, '\n');
    // A trace without a line break is one piece and gets the fallback tag, even if it names a
    // file.
    if (pieces.size() < 2)
        return "Unknow";
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        if (piece->empty())
            continue;
        // The log's places are files: the outermost caller's class is the file's name.
        const std::string place = piece->substr(piece->find_last_of('/') + 1);
        return place.substr(0, place.find_first_of(".:"));
    }
    return "Unknow";
}

// Adds a line directly, without going through the log. An empty trace is replaced by the place's
// file and line, such as "Shop.cpp:12" and a line break, in the form that FindTag reads.
void DevLogViewer::HandleDefaultLog(const std::string& condition, const std::string& stackTrace, LogKind type,
                                    std::source_location place)
{
    if (!stackTrace.empty())
        return AppendTo(*_shared, condition, stackTrace, type);
    // Traced as the log traces its own lines.
    const std::string_view file = place.file_name();
    AppendTo(*_shared, condition, fmt::format("{}:{}\n", file.substr(file.rfind('/') + 1), place.line()), type);
}

// The one way into the history, for the log's listener as well as for direct calls. It works on
// the shared state handed to it and on no viewer, so it can run on another thread while a viewer
// is going away.
void DevLogViewer::AppendTo(Shared& shared, const std::string& condition, const std::string& stackTrace, LogKind type)
{
    if (condition.starts_with("GUI Error"))
        return;
    ConsoleMessage message{condition, stackTrace, "", type, false, Clock::UtcNow()};
    // The tag is worked out before the lock is taken, so other writers and the drawing do not wait
    // for the splitting.
    message.tag = FindTag(message.stackTrace);
    const std::lock_guard lock(shared.lockObj);
    // Tells DrawLog that there is something new to scroll to; it stays set until a pass has
    // scrolled.
    shared.mUpdateLog = true;
    // Every line needs a filter with its tag, since ShownLines and DrawLog leave out a line whose
    // filter they cannot find. This must come before the push below, which moves the message and
    // its tag away.
    if (std::ranges::none_of(shared.logFilter, [&](const FilterFunc& filter) { return filter.tag == message.tag; }))
        shared.logFilter.emplace_back(message.tag);
    shared.logHistory.push_back(std::move(message));
    // An emptied limit keeps what there is until digits are typed again.
    if (const auto limit = TryParseInt(shared.mMaxLogLengthStr)) {
        // Drops the oldest lines: with a limit of 100 and 101 lines, the first one goes. A limit
        // of 0 empties the history, the new line included.
        const auto most = static_cast<size_t>(std::max(*limit, 0));
        auto& history = shared.logHistory;
        if (history.size() > most)
            history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(most));
    }
}

// Returns a copy, so the caller can walk it without the lock while writers add to or trim the
// original.
std::vector<DevLogViewer::ConsoleMessage> DevLogViewer::Lines() const
{
    const std::lock_guard lock(_shared->lockObj);
    return _shared->logHistory;
}

std::vector<DevLogViewer::FilterFunc> DevLogViewer::Filters() const
{
    const std::lock_guard lock(_shared->lockObj);
    return _shared->logFilter;
}

// Empties the lines but keeps the filters, so the tags seen so far stay in the list with their
// choices.
void DevLogViewer::Clear()
{
    const std::lock_guard lock(_shared->lockObj);
    _shared->logHistory.clear();
}

// Changes the filter in memory and stores the choice under the tag, where the FilterFunc
// constructor finds it again. The inner block ends the lock before the settings are saved, so log
// writers do not wait for that.
void DevLogViewer::SetFilterVisible(const std::string& tag, bool visible)
{
    {
        const std::lock_guard lock(_shared->lockObj);
        for (FilterFunc& filter : _shared->logFilter)
            if (filter.tag == tag)
                filter.visible = visible;
    }
    StoredSettings::SetInt(tag, visible ? 1 : 0);
    StoredSettings::Save();
}

// Takes the text as typed and keeps its digits. Nothing is trimmed here: a lower limit takes
// effect when the next line is appended.
void DevLogViewer::SetMaxLength(const std::string& text)
{
    const std::lock_guard lock(_shared->lockObj);
    _shared->mMaxLogLengthStr = Digits(text);
}

std::string DevLogViewer::MaxLength() const
{
    const std::lock_guard lock(_shared->lockObj);
    return _shared->mMaxLogLengthStr;
}

// Every call counts as a click and restarts the interval, so call it once per click. Of three
// quick clicks, the second and the third both count as double.
bool DevLogViewer::IsDouble()
{
    const double now = Time::PreciseSinceStart();
    const bool isDouble = now - clickTime <= doubleClickTime;
    clickTime = now;
    return isDouble;
}

// Opens or closes a line's trace on a double click. The index counts in the whole history, not
// among the lines in sight; the bound covers a history that was cleared or trimmed after the
// drawing took its copy.
void DevLogViewer::ClickLine(size_t index)
{
    if (!IsDouble())
        return;
    const std::lock_guard lock(_shared->lockObj);
    if (index < _shared->logHistory.size())
        _shared->logHistory[index].displayDetail = !_shared->logHistory[index].displayDetail;
}

// Picks lines by the same tests as DrawLog: level toggle, tag filter and collapsing. The two must
// change together, or this list will no longer match what is on screen.
std::vector<DevLogViewer::ConsoleMessage> DevLogViewer::ShownLines() const
{
    std::vector<ConsoleMessage> lines;
    const std::lock_guard lock(_shared->lockObj);
    const ConsoleMessage* previous = nullptr;
    for (const ConsoleMessage& line : _shared->logHistory) {
        const bool shownLevel = IsError(line.type)              ? mErrorToggle
                                : line.type == LogKind::Warning ? mWarnToggle
                                                                : mNormalToggle;
        const auto filter = std::ranges::find(_shared->logFilter, line.tag, &FilterFunc::tag);
        const bool repeated = mCollapse && previous && previous->message == line.message;
        // Set for hidden lines too, so collapsing compares neighbours in the whole history. For A,
        // B, A with B filtered out, both A lines show. The pointer stays valid because the lock
        // keeps the history from changing during the loop.
        previous = &line;
        if (shownLevel && filter != _shared->logFilter.end() && filter->visible && !repeated)
            lines.push_back(line);
    }
    return lines;
}

// The closure holds a bare this, so it may run only while the viewer lives; OnDisable takes the
// viewer off the host.
std::vector<DevGuiMethod> DevLogViewer::DevGuiMethods()
{
    return {{"HandleDebugGUI", {.Label = "LogViewer", .visible = true}, [this] { HandleDebugGUI(); }}};
}

void DevLogViewer::OnEnable()
{
    if (const Handle<DevManager> host = DevManager::Instance())
        host->Register(*this);
    // Lines are gathered from the log only if the crash reporter exists at this moment; one that
    // appears later is not noticed until the next enabling. The listener holds the shared state
    // rather than this, so an entry that arrives during teardown still has somewhere to go.
    if (Vessa::Diagnostics::VessaCrashReporter::HasInstance())
        _listener = Log::Written().Subscribe(
            [shared = _shared](const LogEntry& entry) { AppendTo(*shared, entry.Text, entry.Trace, entry.Kind); });
}

void DevLogViewer::OnDisable()
{
    if (const Handle<DevManager> host = DevManager::Instance())
        host->UnRegister(this);
    // Replacing the subscription with an empty one lets go of the listener and the share of the
    // state it holds. The gathered lines stay in _shared.
    _listener = {};
}

// The toolbar comes first, so a panel switched there appears or goes in the same pass. Each
// hovered control overwrites _tooltip, so the last one drawn wins. The text is cleared at the
// start, or an old tip would stay after the pointer has left.
void DevLogViewer::HandleDebugGUI()
{
    _tooltip.clear();
    DrawToolBar();
    if (mFilterList) {
        DrawFilterList();
        ImGui::SameLine();
    }
    // The time panel is as wide as its widest line, as a group of lines is; the settings keep their width.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // The labels are made once and used for both measuring and drawing. Made twice, a clock could
    // tick in between and its text would no longer fit the width.
    const std::vector<std::string> times = mTimePanel ? TimeLabels() : std::vector<std::string>();
    const float timeWidth = mTimePanel ? PanelWidth(times) : 0;
    const float side = (mTimePanel ? timeWidth + spacing : 0.0f) + (mConfigPanel ? ConfigWidth + spacing : 0.0f);
    // Negative sizes leave that much free at the right and bottom: the width of the open side
    // panels, and one text line for the tip.
    ImGui::BeginChild("Lines", {-side, -ImGui::GetTextLineHeightWithSpacing()}, true,
                      ImGuiWindowFlags_HorizontalScrollbar);
    DrawLog();
    ImGui::EndChild();
    if (mTimePanel) {
        ImGui::SameLine();
        DrawTimeControl(times, timeWidth);
    }
    if (mConfigPanel) {
        ImGui::SameLine();
        DrawConfigControl();
    }
    ImGui::TextUnformatted(_tooltip.c_str());
}

void DevLogViewer::DrawToolBar()
{
    struct Control {
        const char* text;
        bool* value; // none for a button
        const char* tip;
        std::optional<ImVec4> colour;
    };
    const Control filter{"Filter", &mFilterList, "show/hide the process debug log", {}};
    const Control actions[] = {{"Clear", nullptr, "Clear the contents of the console.", {}},
                               {"Send Bug Email", nullptr, "", {}}};
    const Control levels[] = {{"Normal", &mNormalToggle, "show/hide the normal level debug log", {}},
                              {"Warn", &mWarnToggle, "show/hide the warning level debug log", Yellow},
                              {"Error", &mErrorToggle, "show/hide the warning level debug log", Red},
                              {"Auto Scroll", &mAutoScroll, "Auto Scroll to the end.", ImVec4{1, 1, 1, 1}}};
    const Control panels[] = {{"Time", &mTimePanel, "Time control panel.", {}},
                              {"Config", &mConfigPanel, "Config of debug log.", {}}};

    const ImGuiStyle& style = ImGui::GetStyle();
    // Foretells the width ImGui will give a control, before it is drawn: a checkbox is a square of
    // the frame's height, the inner spacing and the caption; a button is the caption with padding
    // on both sides.
    const auto width = [&](const Control& control) {
        const float text = ImGui::CalcTextSize(control.text).x;
        return control.value ? ImGui::GetFrameHeight() + style.ItemInnerSpacing.x + text
                             : text + style.FramePadding.x * 2;
    };
    const auto draw = [&](const Control& control) {
        if (control.colour)
            ImGui::PushStyleColor(ImGuiCol_Text, *control.colour);
        const bool pressed = control.value ? ImGui::Checkbox(control.text, control.value) : ImGui::Button(control.text);
        // Noted straight after the control, since both the note and the hover test below refer to
        // the item drawn last.
        DevGui::NoteItem(control.text);
        if (control.colour)
            ImGui::PopStyleColor();
        if (ImGui::IsItemHovered() && *control.tip)
            _tooltip = control.tip;
        return pressed;
    };
    // Three flexible spaces share what the controls and the fixed space of 10 leave of the row.
    float used = 10 + width(filter);
    int count = 1;
    for (const std::span<const Control> group :
         {std::span<const Control>(actions), std::span<const Control>(levels), std::span<const Control>(panels)})
        for (const Control& control : group) {
            used += width(control);
            ++count;
        }
    // Nine controls make 11 spacings: five between neighbours inside the groups and two at each of
    // the three flexible gaps. A control added to a group is counted by itself, but a new group
    // needs its own gap here and in the drawing below.
    used += style.ItemSpacing.x * static_cast<float>(count + 2);
    // With 900 units available and 600 used, each gap gets 100. In a row that is too narrow the
    // gaps shrink to 0 and the controls run on to the right.
    const float flexible = std::max(0.0f, (ImGui::GetContentRegionAvail().x - used) / 3);

    draw(filter);
    ImGui::SameLine(0, style.ItemSpacing.x + flexible + style.ItemSpacing.x + 10);
    if (draw(actions[0]))
        Clear();
    ImGui::SameLine();
    if (draw(actions[1]))
        SendBugEmail();
    ImGui::SameLine(0, style.ItemSpacing.x + flexible + style.ItemSpacing.x);
    for (const Control& control : levels) {
        draw(control);
        ImGui::SameLine();
    }
    // Measures again from the end of the last level toggle, replacing the plain spacing that the
    // loop has just set.
    ImGui::SameLine(0, style.ItemSpacing.x + flexible + style.ItemSpacing.x);
    draw(panels[0]);
    ImGui::SameLine();
    draw(panels[1]);
}

void DevLogViewer::DrawFilterList()
{
    // As wide as its longest tag needs, between 50 and 150.
    const std::vector<FilterFunc> filters = Filters();
    float widest = 0;
    for (const FilterFunc& filter : filters)
        widest = std::max(widest, ImGui::CalcTextSize(filter.tag.c_str()).x);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float wanted =
        widest + ImGui::GetFrameHeight() + style.ItemInnerSpacing.x + style.WindowPadding.x * 2 + style.ScrollbarSize;
    // A tag longer than the list is wide scrolls into sight, as the lines do.
    ImGui::BeginChild("Filters", {std::clamp(wanted, 50.0f, 150.0f), -ImGui::GetTextLineHeightWithSpacing()}, true,
                      ImGuiWindowFlags_HorizontalScrollbar);
    for (const FilterFunc& filter : filters) {
        bool shown = filter.visible;
        const bool toggled = ImGui::Checkbox(filter.tag.c_str(), &shown);
        DevGui::NoteItem(filter.tag);
        // The list is a copy, so the change goes through SetFilterVisible. DrawLog reads the
        // filters afresh later in the pass, and the lines follow at once.
        if (toggled)
            SetFilterVisible(filter.tag, shown);
    }
    ImGui::EndChild();
}

void DevLogViewer::DrawLog()
{
    // One reading of the shared state for the whole pass, whatever other threads add meanwhile.
    const std::vector<ConsoleMessage> lines = Lines();
    const std::vector<FilterFunc> filters = Filters();
    bool updated = false;
    {
        const std::lock_guard lock(_shared->lockObj);
        updated = _shared->mUpdateLog;
    }
    // A size of 12 is a scale of 1, and 18 is 1.5. It must be set before any line is measured, as
    // CalcTextSize follows the window's scale.
    ImGui::SetWindowFontScale(static_cast<float>(mFontSize) / 12.0f);
    // The lines follow one another without a margin, each inside a padding of 20 left and right and 5 above and below.
    const ImVec2 LinePadding{20, 5};
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {ImGui::GetStyle().ItemSpacing.x, 0});
    const ConsoleMessage* previous = nullptr;
    for (size_t index = 0; index < lines.size(); ++index) {
        const ConsoleMessage& line = lines[index];
        const bool shownLevel = IsError(line.type)              ? mErrorToggle
                                : line.type == LogKind::Warning ? mWarnToggle
                                                                : mNormalToggle;
        const bool repeated = mCollapse && previous && previous->message == line.message;
        previous = &line;
        const auto filter = std::ranges::find(filters, line.tag, &FilterFunc::tag);
        if (!shownLevel || repeated || filter == filters.end() || !filter->visible)
            continue;
        // Makes the repeated "##line" label unique for each line. Hidden lines count in the index
        // as well, which keeps it the one that ClickLine expects.
        ImGui::PushID(static_cast<int>(index));
        // A line is a button: its text and background by its level, as it rests, under the pointer and pressed.
        const bool isError = IsError(line.type);
        const bool isWarning = line.type == LogKind::Warning;
        ImGui::PushStyleColor(ImGuiCol_HeaderHovered, Light);
        ImGui::PushStyleColor(ImGuiCol_HeaderActive, isError ? Red : isWarning ? Yellow : Dark);
        const ImVec2 textSize = ImGui::CalcTextSize(line.message.c_str());
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // The button carries no text of its own: the text's colour depends on whether it is
        // pressed or hovered, which is known only after it is submitted. A text of 200 by 14 gives
        // a button of 240 by 24.
        const bool clicked =
            ImGui::Selectable("##line", false, 0, {textSize.x + LinePadding.x * 2, textSize.y + LinePadding.y * 2});
        const bool pressed = ImGui::IsItemActive();
        const bool hovered = ImGui::IsItemHovered();
        ImGui::PopStyleColor(2);
        const ImVec4 colour = isError     ? (pressed ? ImVec4{1, 1, 1, 1} : Red)
                              : isWarning ? (pressed ? ImVec4{0, 0, 0, 1} : Yellow)
                              : pressed   ? ImVec4{0, 1, 1, 1}
                              : hovered   ? ImVec4{1, 1, 1, 1}
                                          : Plain;
        ImGui::GetWindowDrawList()->AddText({at.x + LinePadding.x, at.y + LinePadding.y}, ImGui::GetColorU32(colour),
                                            line.message.c_str());
        // Text put in the draw list is no item, so the item noted here is still the line's button.
        DevGui::NoteItem(line.message);
        if (clicked)
            ClickLine(index);
        if (hovered) {
            const DateTime local = line.recTime.ToLocalTime();
            _tooltip = fmt::format("{} @ Time : {} {}.{}sec", line.tag, local.ToString("HH:mm"), local.Second(),
                                   local.Millisecond());
        }
        // Read from this pass's copy, so a double click above shows its effect in the next pass.
        if (line.displayDetail) {
            // The trace's box: green on the light background, inside a padding of 50 left, 20 right, 10 above
            // and below.
            ImGui::SetWindowFontScale(static_cast<float>(mFontSizeDetail) / 12.0f);
            const ImVec2 trace = ImGui::CalcTextSize(line.stackTrace.c_str());
            const ImVec2 corner = ImGui::GetCursorScreenPos();
            const ImVec2 box{50 + trace.x + 20, 10 + trace.y + 10};
            ImGui::GetWindowDrawList()->AddRectFilled(corner, {corner.x + box.x, corner.y + box.y},
                                                      ImGui::GetColorU32(Light));
            ImGui::GetWindowDrawList()->AddText({corner.x + 50, corner.y + 10}, ImGui::GetColorU32(Green),
                                                line.stackTrace.c_str());
            // The draw list does not move the cursor; this reserves the box's room, without which
            // the next line would be drawn over the trace. A trace of 300 by 40 takes 370 by 60.
            ImGui::Dummy(box);
            // Back to the lines' size, or the next line would be measured and drawn in the detail
            // size.
            ImGui::SetWindowFontScale(static_cast<float>(mFontSize) / 12.0f);
        }
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    ImGui::SetWindowFontScale(1);
    MobileFingerDetection();
    // Lines that came while the scrolling was off are scrolled to as soon as it is on again.
    if (mAutoScroll && updated) {
        ImGui::SetScrollX(0);
        ImGui::SetScrollHereY(1);
        const std::lock_guard lock(_shared->lockObj);
        _shared->mUpdateLog = false;
    }
}

void DevLogViewer::MobileFingerDetection()
{
    // A finger dragged over the screen scrolls the lines, up and down with it and across against it.
    for (const Touch& touch : Input::Touches()) {
        if (touch.Phase != TouchPhase::Moved)
            continue;
        ImGui::SetScrollY(ImGui::GetScrollY() + touch.Delta.Y);
        ImGui::SetScrollX(ImGui::GetScrollX() - touch.Delta.X);
    }
}

std::vector<std::string> DevLogViewer::TimeLabels()
{
    const DateTime now = Clock::Now();
    // The start of today plus one day: at 22:30 the first label counts an hour and a half.
    const DateTime midnight = now.Date().AddDays(1);
    return {fmt::format("Til next day: {}", (midnight - now).ToString()),
            fmt::format("CurrentGameTime: {}", Vessa::GameTime::CurrentGameTime()),
            fmt::format("System: {}", Clock::UtcNow().ToString()),
            fmt::format("Unbiased: {}", Clock::SteadyUtcNow().ToString())};
}

namespace {

// The captions and values behind the time panel's buttons. TimeButtonsWidth measures the same
// tables that DrawTimeControl draws, so a longer caption widens the buttons and the panel with
// them.
const std::pair<const char*, float> Speeds[] = {{"Pause", 0.0f},       {"Resume", 1.0f},    {"Speed x 0.1", 0.18f},
                                                {"Speed x 0.5", 0.5f}, {"Speed x 2", 2.0f}, {"Speed x 4", 4.0f}};
const std::pair<const char*, int> Rates[] = {{"FPS Unlimited", -1}, {"FPS 5", 5},   {"FPS 10", 10},
                                             {"FPS 20", 20},        {"FPS 30", 30}, {"FPS 60", 60}};

}

float DevLogViewer::TimeButtonsWidth()
{
    // At 80 units this font cuts "FPS Unlimited" and the speeds' decimals: the buttons take their longest caption.
    float widest = 0;
    for (const auto& [text, scale] : Speeds)
        widest = std::max(widest, ImGui::CalcTextSize(text).x);
    for (const auto& [text, rate] : Rates)
        widest = std::max(widest, ImGui::CalcTextSize(text).x);
    return std::max(TimeButtonWidth, widest + ImGui::GetStyle().FramePadding.x * 2);
}

// The wider of the buttons and the longest line, plus both paddings and a scrollbar's width, so
// that a scrollbar does not cut into the text. A widest line of 200 with a padding of 8 and a
// scrollbar of 14 gives 230.
float DevLogViewer::PanelWidth(const std::vector<std::string>& lines)
{
    float widest = TimeButtonsWidth();
    for (const std::string& line : lines)
        widest = std::max(widest, ImGui::CalcTextSize(line.c_str()).x);
    const ImGuiStyle& style = ImGui::GetStyle();
    return widest + style.WindowPadding.x * 2 + style.ScrollbarSize;
}

// Expects the lines and the width that HandleDebugGUI worked out for this pass. The speed and
// frame rate are set on a press alone, and this class does not put them back when the panel
// closes.
void DevLogViewer::DrawTimeControl(const std::vector<std::string>& lines, float width)
{
    ImGui::BeginChild("TimePanel", {width, -ImGui::GetTextLineHeightWithSpacing()}, true);
    for (const std::string& line : lines)
        ImGui::TextUnformatted(line.c_str());
    const float buttons = TimeButtonsWidth();
    for (const auto& [text, scale] : Speeds) {
        const bool pressed = ImGui::Button(text, {buttons, 0});
        DevGui::NoteItem(text);
        if (pressed)
            Time::SetScale(scale);
    }
    for (const auto& [text, rate] : Rates) {
        const bool pressed = ImGui::Button(text, {buttons, 0});
        DevGui::NoteItem(text);
        if (pressed)
            Time::SetTargetFrameRate(rate);
    }
    ImGui::EndChild();
}

void DevLogViewer::DrawConfigControl()
{
    ImGui::BeginChild("ConfigPanel", {ConfigWidth, -ImGui::GetTextLineHeightWithSpacing()}, true);
    ImGui::TextUnformatted("Max Length");
    // Five characters at most, which the field takes no more of as it is typed in.
    std::array<char, 6> limit{};
    const std::string kept = MaxLength();
    // Copies five characters at most into a zeroed array of six, so the text always ends in a
    // zero. The field is refilled from the kept limit on each pass.
    std::copy_n(kept.begin(), std::min(kept.size(), limit.size() - 1), limit.begin());
    ImGui::SetNextItemWidth(80);
    const bool edited =
        ImGui::InputText("##DevLog_MaxLength", limit.data(), limit.size(), ImGuiInputTextFlags_CharsDecimal);
    DevGui::NoteItem(limit.data());
    // The field's decimal filter still lets through signs and points, which SetMaxLength strips:
    // "1.5" is kept as "15".
    if (edited)
        SetMaxLength(limit.data());
    ImGui::Dummy({0, 20});
    ImGui::Checkbox("Collapse View", &mCollapse);
    DevGui::NoteItem("Collapse View");
    if (ImGui::IsItemHovered())
        _tooltip = "Hide repeated messages.";
    ImGui::Dummy({0, 20});
    ImGui::TextUnformatted("Normal Font: ");
    ImGui::SetNextItemWidth(80);
    ImGui::SliderInt("##NormalFont", &mFontSize, 5, 50);
    ImGui::Dummy({0, 10});
    ImGui::TextUnformatted("Detail Font: ");
    ImGui::SetNextItemWidth(80);
    ImGui::SliderInt("##DetailFont", &mFontSizeDetail, 5, 50);
    ImGui::EndChild();
}

// Gathers the paths of the user's data, the five transaction logs and the player's preferences,
// and hands them over as attachments. Whether the files exist is not checked here.
void DevLogViewer::SendBugEmail()
{
    std::vector<std::string> attachments{SettingsViewModel::UserDbRefDataPath()};
    for (const TransactionLog* log : {&TransactionLogs::Debug(), &TransactionLogs::Coin(), &TransactionLogs::Gem(),
                                      &TransactionLogs::Time(), &TransactionLogs::Ticket()})
        attachments.push_back(log->LogFilePath());
    attachments.push_back(Vessa::UserService::StandardCloudBackupManager::PlayerPreferenceFileNamePath());
    Vessa::CustomerService::CustomerService::SendOtherSuggestionsEmail(
        VessaApplicationDetails::CurrentDetails(), Vessa::SystemInfo::DeviceUniqueIdentifier(), nullptr, attachments);
}

// Of the viewer's settings, the two font sizes alone are described; the toggles and the length
// limit are not.
DESCRIBE(DevLogViewer)
{
    Base<Component>();
    FIELDS(mFontSize, mFontSizeDetail);
}
