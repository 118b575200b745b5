#pragma once

#include "ui/framework/viewkit/UIViewController.h"

namespace Ui {
class InputField;
}

namespace ViewKit {

enum class UIAlertControllerStyle { ActionSheet, Alert };
enum class UIAlertActionStyle { Default, Cancel, Destructive };
enum class UITextFieldStyle { Default, Password };

struct UIAlertAction {
    std::string Title;
    UIAlertActionStyle Style = UIAlertActionStyle::Default;
    /// Takes the index of the button.
    std::function<void(int)> Handler;
    /// Kept for the caller; the alert shows every action alike.
    bool Enabled = false;
};

struct UIAlertIcon {
    std::string Title;
    std::string SpriteName;
};

struct UIAlertTextField {
    std::string Title;
    UITextFieldStyle Style = UITextFieldStyle::Default;
    std::string Value;
    /// Made for it when the alert shows.
    Handle<Ui::InputField> Input;
};

/// The content of one alert. Fill it before presenting it; a derived class makes the widgets.
class UIAlertController : public UIViewController {
public:
    /// From a template, placed at the origin unturned, whose root is given a plain alert controller if it has none.
    static Handle<UIAlertController> Create(std::string_view resourcePath, std::string title, std::string message,
                                            UIAlertControllerStyle preferredStyle);

    std::string Title;
    std::string Message;
    UIAlertControllerStyle PreferredStyle = UIAlertControllerStyle::ActionSheet;
    std::vector<UIAlertAction> Actions;
    std::vector<UIAlertIcon> Icons;
    std::vector<UIAlertTextField> TextFields;

    /// Each goes after those added before; an alert already shown does not show it.
    void AddAction(UIAlertAction action) { Actions.push_back(std::move(action)); }
    void AddIcon(UIAlertIcon icon) { Icons.push_back(std::move(icon)); }
    void AddTextField(UIAlertTextField textField) { TextFields.push_back(std::move(textField)); }

    void Dispose() override;
};

}
