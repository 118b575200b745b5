#pragma once

#include "devtools/gui/DevManager.h"
#include "runtime/Log.h"
#include "runtime/time/DateTime.h"

#include <mutex>
#include <source_location>

/// Shows the log as it comes in, from any thread, in the window "LogViewer": coloured by level, filtered by tag and
/// level, with repeated lines collapsed, and a stack trace under a line on a double click. Its side panels set the
/// time scale and frame rate, and the viewer's own limits.
class DevLogViewer : public Component, public IDevGuiTarget {
public:
    struct ConsoleMessage {
        std::string message;
        std::string stackTrace;
        std::string tag;
        LogKind type = LogKind::Info;
        bool displayDetail = false;
        DateTime recTime;
    };

    struct FilterFunc {
        std::string tag;
        bool visible = true;

        /// Starts as stored under the tag: shown unless 0 was stored.
        explicit FilterFunc(std::string tag);
    };

    DevLogViewer();

    int mFontSize = 12;
    int mFontSizeDetail = 12;
    double doubleClickTime = 0.3;

    /// Takes one line of the log; any thread. A line without a trace is traced to where it was handed in.
    void HandleDefaultLog(const std::string& condition, const std::string& stackTrace, LogKind type,
                          std::source_location place = std::source_location::current());
    /// The namespace or class of the outermost caller of a trace, or "Unknow".
    static std::string FindTag(const std::string& _stackTrace);

    std::vector<DevLogViewer::ConsoleMessage> Lines() const;
    std::vector<DevLogViewer::FilterFunc> Filters() const;
    void Clear();
    void SetFilterVisible(const std::string& tag, bool visible);
    /// Keeps its digits only, as the settings field does.
    void SetMaxLength(const std::string& text);
    std::string MaxLength() const;
    /// Flips the stack trace of a line on the second click within the double-click time; `index` is of Lines().
    void ClickLine(size_t index);
    /// What the viewer shows now: the lines that the level toggles and the filters let through, without repeats
    /// when collapsing.
    std::vector<DevLogViewer::ConsoleMessage> ShownLines() const;

    std::vector<DevGuiMethod> DevGuiMethods() override;
    void HandleDebugGUI();

    bool mCollapse = false;
    bool mAutoScroll = true;
    bool mTimePanel = false;
    bool mConfigPanel = false;
    bool mFilterList = false;
    bool mErrorToggle = true;
    bool mWarnToggle = true;
    bool mNormalToggle = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// What other threads reach: the lines, the filters and the limit, under one lock. The log's listener holds it,
    /// so that a line that arrives while the component goes still has somewhere to go.
    struct Shared {
        mutable std::mutex lockObj;
        std::vector<ConsoleMessage> logHistory;
        std::vector<FilterFunc> logFilter;
        std::string mMaxLogLengthStr = "100";
        bool mUpdateLog = false;
    };

    static void AppendTo(Shared& shared, const std::string& condition, const std::string& stackTrace, LogKind type);
    void DrawToolBar();
    void DrawFilterList();
    void DrawLog();
    void MobileFingerDetection();
    /// The time panel's lines, and the width of a panel of such lines and of the buttons under them.
    static std::vector<std::string> TimeLabels();
    static float PanelWidth(const std::vector<std::string>& lines);
    static float TimeButtonsWidth();
    void DrawTimeControl(const std::vector<std::string>& lines, float width);
    void DrawConfigControl();
    void SendBugEmail();

    static constexpr float TimeButtonWidth = 80;
    static constexpr float ConfigWidth = 125;
    bool IsDouble();

    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
    Subscription _listener;
    double clickTime = -1000;
    std::string _tooltip;
};
