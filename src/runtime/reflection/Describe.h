/*
 * Turns a DESCRIBE block into a description in the registry. The block becomes the body of Fill,
 * and the initializer of IsRegistered constructs the Description, which registers the class, and
 * then runs Fill. Each word in the block appends an entry whose lambdas hide the real types behind
 * void* and Value, so that ClassInfo can use them without knowing the class.
 */
#pragma once

#include "runtime/Property.h"
#include "runtime/reflection/ClassInfo.h"

/// Lists, once, what templates, bindings and JSON may reach in a class. Write it at the end of the class's
/// .cpp file, outside every namespace:
///
///     DESCRIBE(Shop::Sign)
///     {
///         Base<Component>();
///         FIELDS(Title, Lamp);                                 // plain fields and `Property` fields
///         Field("sign_id", &Type::Id);                         // under another name
///         Accessor("Width", &Type::Width, &Type::SetWidth);    // leave the setter out for a computed one
///         METHODS(OnTapped);
///         Mark(TemplatePath{"Views/Sign"});                    // any record; derived classes inherit it
///     }
#define DESCRIBE(...) \
    template <> struct Description<__VA_ARGS__> : ClassDescriber<__VA_ARGS__> { \
        void Fill(); \
        static const bool IsRegistered; \
    }; \
    const bool Description<__VA_ARGS__>::IsRegistered = (Description().Fill(), true); \
    void Description<__VA_ARGS__>::Fill()

#define FIELDS(...) DESCRIBE_EACH(Field, __VA_ARGS__)
#define METHODS(...) DESCRIBE_EACH(Method, __VA_ARGS__)

// Up to 85 names a list.
#define DESCRIBE_EACH(add, ...) DESCRIBE_RESCAN_64(DESCRIBE_ONE(add, __VA_ARGS__))
// Adds the first name and leaves the rest to the next scan. A macro cannot expand within itself,
// so DESCRIBE_NEXT is written apart from its parentheses and becomes DESCRIBE_ONE only when
// scanned again. FIELDS(Title, Lamp) first gives Field("Title", &Type::Title) and then, a scan
// later, the same for Lamp.
#define DESCRIBE_ONE(add, name, ...) \
    add(#name, &Type::name) __VA_OPT__(; DESCRIBE_NEXT DESCRIBE_PARENTHESES(add, __VA_ARGS__))
#define DESCRIBE_NEXT() DESCRIBE_ONE
#define DESCRIBE_PARENTHESES ()
// Nesting four calls on each of three levels makes 4 * 4 * 4 = 64 scans at the innermost one; a
// name needs a scan, so the depth limits the length of a list.
#define DESCRIBE_RESCAN_64(...) \
    DESCRIBE_RESCAN_16(DESCRIBE_RESCAN_16(DESCRIBE_RESCAN_16(DESCRIBE_RESCAN_16(__VA_ARGS__))))
#define DESCRIBE_RESCAN_16(...) DESCRIBE_RESCAN_4(DESCRIBE_RESCAN_4(DESCRIBE_RESCAN_4(DESCRIBE_RESCAN_4(__VA_ARGS__))))
#define DESCRIBE_RESCAN_4(...) DESCRIBE_RESCAN(DESCRIBE_RESCAN(DESCRIBE_RESCAN(DESCRIBE_RESCAN(__VA_ARGS__))))
#define DESCRIBE_RESCAN(...) __VA_ARGS__

/// The words of a `DESCRIBE` block.
template <class T> class ClassDescriber {
protected:
    using Type = T;

    // Constructing it registers the class, so it must happen once for a class. A class that is
    // abstract, or whose default constructor is not public, gets no _create.
    ClassDescriber() : _class(ClassInfo::Register(typeid(T)))
    {
        if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>)
            _class._create = []() -> Ptr<Object> { return New<T>(); };
    }

    // Goes through T first, because a cast from void* straight to a base would not adjust the
    // address, which a second base usually needs.
    template <class... Bases> void Base()
    {
        (_class._bases.push_back({&typeid(Bases), [](void* self) -> void* { return static_cast<Bases*>(&Of(self)); }}),
         ...);
    }

    template <class F, class C> void Field(std::string name, F C::* field)
    {
        // A property is described by the type of its value, and written by assigning to the
        // property itself rather than to something inside it.
        if constexpr (AnyProperty<F>) {
            using V = typename F::ValueType;
            AddMember<V>(
                std::move(name), [field](void* self) { return Value::From((Of(self).*field).Get()); },
                [field](void* self, const Value& value) { Of(self).*field = value.To<V>(); });
        } else {
            AddMember<F>(
                std::move(name), [field](void* self) { return Value::From(Of(self).*field); },
                [field](void* self, const Value& value) { Of(self).*field = value.To<F>(); });
        }
    }

    /// The getter and the setter are methods, or functions that take the object first.
    template <class Getter, class Setter = std::nullptr_t>
    void Accessor(std::string name, Getter get, Setter set = nullptr)
    {
        using V = std::decay_t<std::invoke_result_t<Getter, T&>>;
        // Stays empty without a setter, which is how CanWrite and Set recognize a computed
        // property.
        std::function<void(void*, const Value&)> writer;
        if constexpr (!std::is_null_pointer_v<Setter>)
            writer = [set](void* self, const Value& value) { std::invoke(set, Of(self), value.To<V>()); };
        AddMember<V>(
            std::move(name), [get](void* self) { return Value::From<V>(std::invoke(get, Of(self))); },
            std::move(writer));
    }

    // Decaying the parameter types lets a `const std::string&` be described and converted as a
    // std::string. An overloaded method cannot be listed by its bare name, as that does not tell
    // which one is meant.
    template <class R, class C, class... Args> void Method(std::string name, R (C::*method)(Args...))
    {
        AddMethod<R, std::decay_t<Args>...>(std::move(name), method, std::index_sequence_for<Args...>());
    }
    template <class R, class C, class... Args> void Method(std::string name, R (C::*method)(Args...) const)
    {
        AddMethod<R, std::decay_t<Args>...>(std::move(name), method, std::index_sequence_for<Args...>());
    }

    template <class M> void Mark(M mark)
    {
        // The shared pointer still destroys the mark as an M, although the list holds it as void.
        _class._marks.emplace_back(&typeid(M), std::make_shared<const M>(std::move(mark)));
    }

private:
    // `self` must already be the address of the T part, since this cast adjusts nothing;
    // AddressFor sees to that.
    static T& Of(void* self) { return *static_cast<T*>(self); }

    template <class V>
    void AddMember(std::string name, std::function<Value(void*)> reader,
                   std::function<void(void*, const Value&)> writer)
    {
        _class._members.push_back({std::move(name), &TypeOf<V>(), &_class, std::move(reader), std::move(writer)});
    }

    template <class R, class... Args, class M, std::size_t... I>
    void AddMethod(std::string name, M method, std::index_sequence<I...>)
    {
        // The indices pair each parameter with its argument: for (int, std::string) these are
        // arguments[0].To<int>() and arguments[1].To<std::string>(). MethodInfo::Call has made
        // sure that there are enough.
        auto caller = [method](void* self, [[maybe_unused]] std::span<const Value> arguments) {
            if constexpr (std::is_void_v<R>) {
                (Of(self).*method)(arguments[I].template To<Args>()...);
                return Value();
            } else {
                return Value::From((Of(self).*method)(arguments[I].template To<Args>()...));
            }
        };
        _class._methods.push_back({std::move(name), {&TypeOf<Args>()...}, &_class, caller});
    }

    ClassInfo& _class;
};
