#pragma once

class TargetBindingRegistry;

namespace Corvane::Bindwell::Binding::Vantor {

/// Says what can be bound on the widgets, scene objects, views and collection sources, and under which names.
namespace BnxVantorBindingBuilder {

void FillTargetFactories(TargetBindingRegistry& registry);
void FillDefaultBindingNames(TargetBindingRegistry& registry);

}

}
