/*
 * Keeps borrowed converters under shortened class names, where a later one of the same name
 * replaces the earlier.
 */
#include "kits/binding/ValueConverterRegistry.h"

void ValueConverterRegistry::Add(const BnxValueConverter& converter)
{
    std::string name = TypeName(typeid(converter));
    name.erase(0, name.rfind(':') + 1);
    // The longer tail is tried first: "BoolValueConverter" becomes "Bool", not "BoolValue".
    for (const std::string_view tail : {"ValueConverter", "Converter"}) {
        if (name.ends_with(tail)) {
            name.resize(name.size() - tail.size());
            break;
        }
    }
    _converters[name] = &converter;
}

const BnxValueConverter* ValueConverterRegistry::Find(std::string_view name) const
{
    const auto found = _converters.find(name);
    return found == _converters.end() ? nullptr : found->second;
}
