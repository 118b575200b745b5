/*
 * Holds the single instantiation of the plain screen base.
 */
#include "ui/framework/views/BaseViewController.h"

template class Corvane::Bindwell::Vantor::Views::BindableController<ViewKit::UIViewController>;
