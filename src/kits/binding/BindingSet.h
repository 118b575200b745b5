#pragma once

#include "kits/binding/BindingContext.h"

/// Binds widgets to a source of class `S`, one line for each. After the widget come the links of its source path
/// (see SourcePath.h), and options are chained on (see Binding.h):
///
///     set.Text(CostLabel, &SlotViewModel::Cost);
///     set.Active(Lock, &SlotViewModel::IsOpen).WithConversion(Converters::Not);
///     set.Click(RushButton, &SlotViewModel::RushCommand).CommandParameter(2);
template <class S> class BindingSet {
public:
    using Target = const Handle<Object>&;

    explicit BindingSet(BindingContext& context, Ptr<Object> fixedSource = {})
        : _context(&context), _fixedSource(std::move(fixedSource))
    {
    }

    /// Binds whatever the registry, or the target's description, knows by that name.
    template <class... Links> Binding& Bind(Target target, std::string_view name, Links... links)
    {
        return _context->Add(target, name, MakePath<S>(std::move(links)...), _fixedSource);
    }

    /// What the target's class binds by default.
    template <class... Links> Binding& Default(Target target, Links... links) { return Bind(target, "", links...); }
    /// A label's text, or both ways that of an input.
    template <class... Links> Binding& Text(Target target, Links... links) { return Bind(target, "text", links...); }
    /// Runs a command when the button or object is tapped.
    template <class... Links> Binding& Click(Target target, Links... links)
    {
        return Bind(target, "onClick", links...);
    }
    /// Switches an object, or a component's object, on and off.
    template <class... Links> Binding& Active(Target target, Links... links)
    {
        return Bind(target, "active", links...);
    }
    /// Sets a widget's alpha to 1 or 0; it keeps its place.
    template <class... Links> Binding& Visible(Target target, Links... links)
    {
        return Bind(target, "widgetActive", links...);
    }
    /// Whether a button takes taps.
    template <class... Links> Binding& Interactable(Target target, Links... links)
    {
        return Bind(target, "isEnabled", links...);
    }
    /// A bar's or slider's value, both ways.
    template <class... Links> Binding& Amount(Target target, Links... links) { return Bind(target, "value", links...); }
    /// A toggle's state, both ways.
    template <class... Links> Binding& Checked(Target target, Links... links)
    {
        return Bind(target, "value", links...);
    }
    /// An empty name leaves the sprite as it is.
    template <class... Links> Binding& SpriteName(Target target, Links... links)
    {
        return Bind(target, "spriteName", links...);
    }
    /// A picture by file name, which arrives later.
    template <class... Links> Binding& Picture(Target target, Links... links)
    {
        return Bind(target, "mainTexture", links...);
    }
    /// A widget's colour.
    template <class... Links> Binding& Tint(Target target, Links... links) { return Bind(target, "color", links...); }
    /// The cells of a collection view or source, from a list.
    template <class... Links> Binding& Items(Target target, Links... links)
    {
        return Bind(target, "ItemsSource", links...);
    }
    /// The data context of a view inside this one.
    template <class... Links> Binding& Context(Target target, Links... links)
    {
        return Bind(target, "DataContext", links...);
    }

    /// One text from several sources, each a single link or a `Path`: `set.Format(Page, "{0}/{1}", &S::Current,
    /// &S::Total)`.
    template <class... Sources> Binding& Format(Target target, std::string pattern, Sources... sources)
    {
        return _context->Add(target, "text", FormatPaths(std::move(pattern), {Path(sources)...}), _fixedSource);
    }

    template <class... Links> static SourcePath Path(Links... links) { return MakePath<S>(std::move(links)...); }
    static SourcePath Path(SourcePath path) { return path; }

    /// Calls a method or lambda of `owner`, now and after every notice. It takes the value, or nothing.
    template <class T, class F, class... Links> Binding& Call(T* owner, F function, Links... links)
    {
        using Parameter = decltype(ParameterOf(function));
        auto write = [call = Weak(owner, function)]([[maybe_unused]] const Value& value) {
            if constexpr (std::is_void_v<Parameter>)
                call();
            else
                call(value.To<Parameter>());
        };
        const TypeInfo& type = TypeOf<std::conditional_t<std::is_void_v<Parameter>, Value, Parameter>>();
        return _context->Add(New<FunctionTargetBinding>(owner, type, std::move(write)),
                             MakePath<S>(std::move(links)...), _fixedSource, "a watcher");
    }

    /// The same after every notice only.
    template <class T, class F, class... Links> Binding& Watch(T* owner, F function, Links... links)
    {
        return Call(owner, std::move(function), std::move(links)...).ChangesOnly();
    }

    /// A set whose paths start at another object than the data context.
    template <class U> BindingSet<U> From(const Ptr<U>& source) { return BindingSet<U>(*_context, Self(&*source)); }

    /// Shows the present values. A view's `Bind` need not call it, unless it goes on to use what they fill.
    void Apply() { _context->Apply(); }

private:
    template <class R, class C> static void ParameterOf(R (C::*)());
    template <class R, class C> static void ParameterOf(R (C::*)() const);
    template <class R, class C, class P> static std::decay_t<P> ParameterOf(R (C::*)(P));
    template <class R, class C, class P> static std::decay_t<P> ParameterOf(R (C::*)(P) const);
    template <class F> static auto ParameterOf(const F&) -> decltype(ParameterOf(&F::operator()));

    BindingContext* _context;
    Ptr<Object> _fixedSource;
};
