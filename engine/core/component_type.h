#pragma once
// Finding a component by type without dynamic_cast on the frame path. Every component gets a
// small id for its own class when it is attached; a cast to T is worked out once per
// (class id, T) pair with dynamic_cast and then read from a table: an index and a compare.
// Not for casts between unrelated types outside components.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

// The id of a component's own class; ids are dense and start at 0.
std::uint32_t component_class_id(const std::type_info& type);

namespace detail {

// How far a T lies from the Component inside an object of one class, or that it holds none.
// Components have no virtual bases, so the distance is the same for every object of the class.
inline constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kCastNone = PTRDIFF_MIN + 1;

template <class T>
std::vector<std::ptrdiff_t>& cast_table()
{
    static std::vector<std::ptrdiff_t> table;
    return table;
}

} // namespace detail

// The component as a T (its class or a base of it), or null. `id` is the component's class id.
template <class T, class C>
T* component_cast(C* c, std::uint32_t id)
{
    auto& table = detail::cast_table<T>();
    if (id >= table.size())
        table.resize(id + 1, detail::kCastUnknown);
    std::ptrdiff_t offset = table[id];
    if (offset == detail::kCastUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : detail::kCastNone;
        table[id] = offset;
        return t;
    }
    if (offset == detail::kCastNone)
        return nullptr;
    using Byte = std::conditional_t<std::is_const_v<C>, const char, char>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(c) + offset);
}

} // namespace engine
