#pragma once

class TargetBindingRegistry;

namespace Corvane::Bindwell::Binding::Vantor::Target {

/// Lets commands be bound to the input events of objects and components: "onClick", "onPress", "onDrag" and the
/// rest. The event's own value is the command's parameter. A click bound on an object, but not one bound on a
/// component, also plays the click sound.
void RegisterEventBindings(TargetBindingRegistry& registry);

}
