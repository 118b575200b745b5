/*
 * Supplies the default for one-way converters; `typeid(*this)` puts the derived class's name into
 * the error.
 */
#include "kits/binding/BnxValueConverter.h"

Value BnxValueConverter::ConvertBack(const Value&, const Value&) const
{
    throw NotSupportedError("{} cannot convert back", TypeName(typeid(*this)));
}
