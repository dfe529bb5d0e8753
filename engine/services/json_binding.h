#pragma once
// Binds plain records to JSON: a record lists its fields once and gets a lenient reader and a
// writer that puts every field out in declaration order. For the server's answers, the cached
// answers and the uploads; not a general JSON API (use nlohmann::json directly for that).
//
// A record declares its fields with ENGINE_JSON_FIELDS(Type, field, ...), the JSON member name
// being the field's name letter for letter, or with a static fields() returning a tuple of
// json_field("name", &Type::member) when a member name cannot be a C++ name.
//
// Reading: member names are case-sensitive; members that name no field are ignored; a field whose
// member is absent, or holds a JSON value of the wrong type, keeps the value it had (its default),
// and the rest of the record still reads. A list element of the wrong type is skipped. The text's
// top level must be an object, with nothing but blanks and a byte-order mark before its "{". A
// number beyond the range of a double makes the text invalid.
//
// Writing: every field, in declaration order, compact (no blanks). A missing optional is written
// in its default form: "" for a text, [] for a list, 0 or false for a number or flag, an object of
// defaults for a record. Enumerations are written as their integer values; a non-finite float as 0.
//
// Field types: std::string, int, float, bool, enumerations, records, std::vector and std::optional
// of any of these. Integers are 32-bit: a JSON number outside that range is of the wrong type.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/expected.h"

namespace engine {

template <class Record, class Member>
struct JsonField {
    const char* name;
    Member Record::*member;
};

template <class Record, class Member>
constexpr JsonField<Record, Member> json_field(const char* name, Member Record::*member)
{
    return {name, member};
}

template <class T>
concept JsonRecord = requires { T::fields(); };

// An enumeration may declare `bool json_enum_valid(E)` beside itself; the reader then treats an
// integer it refuses as a value of the wrong type.
template <class E>
concept JsonCheckedEnum = std::is_enum_v<E> && requires(E e) {
    { json_enum_valid(e) } -> std::convertible_to<bool>;
};

// Parses `text` into a JSON object: after leading blanks and a byte-order mark, the first
// character must be "{" and the rest one object. Never throws. The error says where the text stopped being JSON, never what it holds.
Status parse_json_object(std::string_view text, nlohmann::json& object);
// Compact text of a value; invalid UTF-8 inside texts is replaced, never thrown about.
std::string dump_json(const nlohmann::ordered_json& value);

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
bool read_value(const nlohmann::json& j, T& out);

template <class T>
void read_fields(const nlohmann::json& object, T& record)
{
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    auto it = object.find(field.name);
                    if (it != object.end())
                        read_value(*it, record.*(field.member));
                }(),
                ...);
        },
        T::fields());
}

inline bool read_int(const nlohmann::json& j, std::int64_t min, std::int64_t max, std::int64_t& out)
{
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        out = j.get<std::int64_t>();
    } else if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max))
            return false;
        out = static_cast<std::int64_t>(u);
    } else if (j.is_number_float()) {
        // A whole number written with a point ("3.0") is still that number.
        const double d = j.get<double>();
        if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)) || std::trunc(d) != d)
            return false;
        out = static_cast<std::int64_t>(d);
    } else {
        return false;
    }
    return out >= min && out <= max;
}

template <class T>
bool read_value(const nlohmann::json& j, T& out)
{
    if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string())
            return false;
        out = j.get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean())
            return false;
        out = j.get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        std::int64_t v = 0;
        if (!read_int(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
            return false;
        out = static_cast<int>(v);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!j.is_number())
            return false;
        const double d = j.get<double>();
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return false;
        out = static_cast<float>(d);
    } else if constexpr (std::is_enum_v<T>) {
        std::int64_t v = 0;
        if (!read_int(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
            return false;
        const auto e = static_cast<T>(v);
        if constexpr (JsonCheckedEnum<T>) {
            if (!json_enum_valid(e))
                return false;
        }
        out = e;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type v{};
        if (!read_value(j, v))
            return false;
        out = std::move(v);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array())
            return false;
        T list;
        list.reserve(j.size());
        for (const auto& element : j) {
            typename T::value_type v{};
            if (read_value(element, v))
                list.push_back(std::move(v));
        }
        out = std::move(list);
    } else if constexpr (JsonRecord<T>) {
        if (!j.is_object())
            return false;
        T record{};
        read_fields(j, record);
        out = std::move(record);
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON binding");
    }
    return true;
}

template <class T>
nlohmann::ordered_json write_value(const T& v)
{
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>
        || std::is_same_v<T, int>) {
        return v;
    } else if constexpr (std::is_same_v<T, float>) {
        // Through the shortest text that reads back as the same float, so 0.1f is written as
        // 0.1 rather than as the nearest double's 0.10000000149011612.
        // JSON has no text for a non-finite number, and null would read back as "wrong type".
        if (!std::isfinite(v))
            return 0.0;
        char buf[64];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        double d = 0;
        std::from_chars(buf, end, d);
        return d;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(v);
    } else if constexpr (IsOptional<T>::value) {
        return v ? write_value(*v) : write_value(typename T::value_type{});
    } else if constexpr (IsVector<T>::value) {
        auto array = nlohmann::ordered_json::array();
        for (const auto& element : v)
            array.push_back(write_value(element));
        return array;
    } else if constexpr (JsonRecord<T>) {
        auto object = nlohmann::ordered_json::object();
        std::apply(
            [&](const auto&... field) { ((object[field.name] = write_value(v.*(field.member))), ...); },
            T::fields());
        return object;
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON binding");
    }
}

} // namespace json_detail

// Reads the members of a JSON object into `record`, field by field; see the rules above.
template <JsonRecord T>
void read_json(const nlohmann::json& object, T& record)
{
    if (object.is_object())
        json_detail::read_fields(object, record);
}

template <JsonRecord T>
Expected<T> parse_json(std::string_view text)
{
    nlohmann::json object;
    if (auto parsed = parse_json_object(text, object); !parsed)
        return parsed.error();
    T record{};
    json_detail::read_fields(object, record);
    return record;
}

template <JsonRecord T>
nlohmann::ordered_json record_to_json(const T& record)
{
    return json_detail::write_value(record);
}

template <JsonRecord T>
std::string write_json(const T& record)
{
    return dump_json(record_to_json(record));
}

} // namespace engine

// ENGINE_JSON_FIELDS(Type, a, b, c) inside a record declares its fields a, b and c under their
// own names. The helper macros apply one macro to each argument, comma-separated, by rescanning
// (enough passes for about 250 fields).
#define ENGINE_JSON_PARENS_ ()
#define ENGINE_JSON_EXPAND_(...) ENGINE_JSON_EXPAND3_(ENGINE_JSON_EXPAND3_(ENGINE_JSON_EXPAND3_(ENGINE_JSON_EXPAND3_(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3_(...) ENGINE_JSON_EXPAND2_(ENGINE_JSON_EXPAND2_(ENGINE_JSON_EXPAND2_(ENGINE_JSON_EXPAND2_(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2_(...) ENGINE_JSON_EXPAND1_(ENGINE_JSON_EXPAND1_(ENGINE_JSON_EXPAND1_(ENGINE_JSON_EXPAND1_(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1_(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH_(macro, ...) __VA_OPT__(ENGINE_JSON_EXPAND_(ENGINE_JSON_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_STEP_(macro, first, ...) \
    macro(first) __VA_OPT__(, ENGINE_JSON_FOR_EACH_AGAIN_ ENGINE_JSON_PARENS_(macro, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN_() ENGINE_JSON_FOR_EACH_STEP_
#define ENGINE_JSON_FIELD_(member) ::engine::json_field(#member, &JsonSelf_::member)

#define ENGINE_JSON_FIELDS(Type, ...)                                                    \
    static constexpr auto fields()                                                       \
    {                                                                                    \
        using JsonSelf_ = Type;                                                          \
        return std::make_tuple(ENGINE_JSON_FOR_EACH_(ENGINE_JSON_FIELD_, __VA_ARGS__)); \
    }
