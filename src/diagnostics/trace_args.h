#pragma once

// Turns C++ values into the typed arguments of a message record.

#include <windows.h>

#include <unknwn.h>

#include <concepts>
#include <string>
#include <type_traits>

#include "diagnostics/trace_records.h"
#include "platform/com_ptr.h"
#include "qzdom/flag_set.h"

namespace qzdom {

/// Appends one value under the type that suits it. Integers narrower than 32 bits are widened to Int32.
template <typename Value>
bool TraceArg(TraceMessageRecord& record, const Value& value) noexcept {
    if constexpr (std::is_enum_v<Value>) {
        return TraceArg(record, ToNumber(value));
    } else if constexpr (std::integral<Value> && sizeof(Value) == sizeof(int64_t)) {
        return record.AddArgument({static_cast<uint64_t>(value), sizeof(int64_t), TraceArgType::Int64});
    } else if constexpr (std::integral<Value>) {
        constexpr auto kType = std::is_signed_v<decltype(+value)> ? TraceArgType::Int32 : TraceArgType::UInt32;
        return record.AddArgument({static_cast<uint32_t>(value), sizeof(int32_t), kType});
    } else if constexpr (std::same_as<Value, std::wstring>) {
        return TraceArg(record, value.c_str());
    } else if constexpr (std::is_convertible_v<const Value&, const wchar_t*>) {
        return record.AddArgument(TraceArgument::FromString(value));
    } else if constexpr (std::same_as<Value, POINT>) {
        return TraceArg(record, value.x) && TraceArg(record, value.y);
    } else if constexpr (std::same_as<Value, RECT>) {
        return TraceArg(record, POINT{value.left, value.top}) && TraceArg(record, POINT{value.right, value.bottom});
    } else {
        const void* const address = value;
        return record.AddArgument({reinterpret_cast<uintptr_t>(address), sizeof(address), TraceArgType::Pointer});
    }
}

/// Appends the values in order. Stops, with false, at the first that does not fit.
template <typename... Values>
bool TraceArgs(TraceMessageRecord& record, const Values&... values) noexcept {
    return (TraceArg(record, values) && ...);
}

/// TraceArgs for a fixed list of types, to which the values are converted.
template <typename... Values>
bool TraceArgsAs(TraceMessageRecord& record, Values... values) noexcept {
    return TraceArgs(record, values...);
}

inline constexpr auto TraceArgs2Int = TraceArgsAs<int32_t, int32_t>;
inline constexpr auto TraceArgs3Int = TraceArgsAs<int32_t, int32_t, int32_t>;
inline constexpr auto TraceArgs4Int = TraceArgsAs<int32_t, int32_t, int32_t, int32_t>;
inline constexpr auto TraceArgsIntShort = TraceArgsAs<int32_t, int16_t>;
inline constexpr auto TraceArgs2UInt = TraceArgsAs<uint32_t, uint32_t>;
inline constexpr auto TraceArgs2Ptr = TraceArgsAs<const void*, const void*>;
inline constexpr auto TraceArgs3Ptr = TraceArgsAs<const void*, const void*, const void*>;
inline constexpr auto TraceArgs4Ptr = TraceArgsAs<const void*, const void*, const void*, const void*>;
inline constexpr auto TraceArgsPtrInt = TraceArgsAs<const void*, int32_t>;
/// These two release the references that they are handed, whether or not the arguments fit.
inline constexpr auto TraceArgsIntInterface = TraceArgsAs<int32_t, ComPtr<IUnknown>>;
inline constexpr auto TraceArgs2Interface = TraceArgsAs<ComPtr<IUnknown>, ComPtr<IUnknown>>;

}  // namespace qzdom
