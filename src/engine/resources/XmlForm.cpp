/*
 * Checks an element's attributes, runs the caller's reading code and adds the file and line to
 * whatever error comes out. Calls to Read can nest, so LocatedError marks the errors that already
 * have their place. Number and Flag add no place themselves, so call them inside a Read.
 */
#include "engine/resources/XmlForm.h"

#include "runtime/Error.h"
#include "runtime/text/Parse.h"

#include <algorithm>

namespace {

class LocatedError : public FormatError {
public:
    using FormatError::FormatError;
};

}

XmlForm::XmlForm(std::string_view text, std::string path)
    : _path(std::move(path)), _root(XmlElement::Parse(text, _path))
{
}

void XmlForm::Read(const XmlElement& element, std::initializer_list<std::string_view> attributes,
                   const std::function<void()>& read) const
{
    try {
        for (const XmlElement::Attribute& attribute : element.Attributes)
            if (std::ranges::find(attributes, attribute.Name) == attributes.end())
                throw FormatError("<{}> has no attribute \"{}\"", element.Name, attribute.Name);
        read();
    } catch (const LocatedError&) {
        // Comes from a nested Read or from Refuse. Wrapping it again would put the outer element's
        // line before the exact one.
        throw;
    } catch (const std::exception& error) {
        throw LocatedError("{}:{}: {}", _path, element.Line, error.what());
    }
}

void XmlForm::Refuse(const XmlElement& element) const
{
    throw LocatedError("{}:{}: <{}> does not belong here", _path, element.Line, element.Name);
}

float XmlForm::Number(const XmlElement& element, std::string_view attribute, float fallback)
{
    // The fallback stands only for a missing attribute; one that is present is parsed, even when
    // empty.
    return element.HasAttribute(attribute) ? ParseFloat(element.RequiredAttribute(attribute)) : fallback;
}

bool XmlForm::Flag(const XmlElement& element, std::string_view attribute, bool fallback)
{
    return element.HasAttribute(attribute) ? ParseBool(element.RequiredAttribute(attribute)) : fallback;
}
