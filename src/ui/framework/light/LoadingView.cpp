/*
 * Tells reflection that LoadingView derives from the light BaseView.
 */
#include "ui/framework/light/LoadingView.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(LoadingView)
{
    Base<newframework::BaseView>();
}
