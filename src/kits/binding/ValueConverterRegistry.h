#pragma once

#include "kits/binding/BnxValueConverter.h"

#include <map>

/// Converters by their class name less the tail "ValueConverter" or "Converter".
class ValueConverterRegistry {
public:
    /// The converter must outlive the registry.
    void Add(const BnxValueConverter& converter);
    /// Null for an unknown name.
    const BnxValueConverter* Find(std::string_view name) const;

private:
    std::map<std::string, const BnxValueConverter*, std::less<>> _converters;
};
