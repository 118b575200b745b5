/*
 * Answers whether a screen exists by walking all described classes and reading the mark that pairs
 * a view with its view model.
 */
#include "ui/mainmenu/ScreenLookup.h"

#include "runtime/reflection/ClassInfo.h"

bool HasScreenFor(const std::type_info& viewModelType)
{
    using Corvane::Bindwell::Vantor::Views::BnxVantorViewAttribute;
    for (const ClassInfo* type : ClassInfo::All()) {
        const auto* pairing = type->FindMark<BnxVantorViewAttribute>();
        // The mark must name the very class that carries it; one that names another class is
        // passed over.
        if (pairing && *pairing->ViewType == type->Id() && *pairing->ViewModelType == viewModelType)
            return true;
    }
    return false;
}

bool HasScreenNamed(std::string_view viewClassName)
{
    using Corvane::Bindwell::Vantor::Views::BnxVantorViewAttribute;
    for (const ClassInfo* type : ClassInfo::All()) {
        const auto* pairing = type->FindMark<BnxVantorViewAttribute>();
        if (pairing && *pairing->ViewType == type->Id() && type->Name() == viewClassName)
            return true;
    }
    return false;
}
