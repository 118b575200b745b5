#pragma once

#include "engine/scene/Component.h"

namespace Ui {

/// Calls a described method by name when its object is clicked, or its toggle,
/// slider or text field changes. The method may take the object, or for a
/// change the new value.
class ButtonMessage : public Component {
public:
  enum class Trigger { Click, Change, Submit };

  /// None is the nearest object, from this one up, with a component that has
  /// the method.
  Handle<SceneObject> Target;
  std::string FunctionName;
  Trigger When = Trigger::Click;
  /// Passed in place of the object or value.
  std::string Argument;

protected:
  void OnCreate() override;

private:
  void Send(const Value &value);
  Handle<SceneObject> Receiver() const;
};

DESCRIBE_ENUM(ButtonMessage::Trigger, Click, Change, Submit)

} // namespace Ui
