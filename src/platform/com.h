#pragma once

// The helpers that let COM code read as its steps. Each takes a plain pointer or a ComPtr, and treats a null object
// like a failed call, so that calls can be chained without a test between them:
//
//     const auto style = ReadObject(QueryAs<IHTMLElement2>(element), &IHTMLElement2::get_currentStyle);
//     return EqualsIgnoreCase(ReadString(style, &IHTMLCurrentStyle::get_display), L"none");

#include <windows.h>

#include <ole2.h>
#include <servprov.h>

#include <optional>
#include <string>
#include <type_traits>

#include "platform/bstr.h"
#include "platform/com_ptr.h"
#include "platform/exception_boundary.h"
#include "platform/variant.h"

/// Leaves the function with the result of a call that failed.
#define QZ_RETURN_IF_FAILED(call)                                \
    do {                                                         \
        if (const HRESULT qzResult = (call); FAILED(qzResult)) { \
            return qzResult;                                     \
        }                                                        \
    } while (false)

/// Leaves the function with the result of a call that gave anything but S_OK, S_FALSE included.
#define QZ_RETURN_UNLESS_OK(call)                                \
    do {                                                         \
        if (const HRESULT qzResult = (call); qzResult != S_OK) { \
            return qzResult;                                     \
        }                                                        \
    } while (false)

namespace qzdom {

/// A property getter of an interface, such as &IHTMLElement::get_tagName.
template <typename Interface, typename Value>
using Getter = HRESULT (STDMETHODCALLTYPE Interface::*)(Value*);

/// A parameter that takes its type from the getter beside it, and so accepts a ComPtr or a derived interface.
template <typename Interface>
using ObjectOf = std::type_identity_t<Interface>*;

/// The object's other interface, or null.
template <typename Interface>
ComPtr<Interface> QueryAs(IUnknown* object, REFIID iid = __uuidof(Interface)) noexcept {
    ComPtr<Interface> result;
    if (object) {
        object->QueryInterface(iid, result.PutVoid());
    }
    return result;
}

/// The interface of a service that the object provides, or null. Many services are named by their interface.
template <typename Interface>
ComPtr<Interface> QueryServiceFrom(IUnknown* object, REFGUID service = __uuidof(Interface)) noexcept {
    const auto provider = QueryAs<IServiceProvider>(object);
    ComPtr<Interface> result;
    if (!provider || FAILED(provider->QueryService(service, __uuidof(Interface), result.PutVoid()))) {
        return nullptr;
    }
    return result;
}

/// The address that identifies a COM object while it lives; null for none. Only good for comparing.
inline const void* IdentityOf(IUnknown* object) noexcept {
    return QueryAs<IUnknown>(object).Get();
}

/// Whether two interfaces belong to one object. A null interface belongs to none.
inline bool IsSameObject(IUnknown* first, IUnknown* second) noexcept {
    const auto identity = QueryAs<IUnknown>(first);
    return identity && identity == QueryAs<IUnknown>(second);
}

namespace detail {

/// Which results of a getter count as having read something.
enum class ReadSuccess {
    Any,     ///< Every success code.
    OnlyOk,  ///< S_OK alone, for calls whose S_FALSE says that there is nothing to read.
};

constexpr bool HasRead(HRESULT result, ReadSuccess success) noexcept {
    return success == ReadSuccess::OnlyOk ? result == S_OK : SUCCEEDED(result);
}

template <ReadSuccess kSuccess, typename Interface, typename Value>
std::optional<Value> ReadValueIf(ObjectOf<Interface> object, Getter<Interface, Value> getter) noexcept {
    static_assert(!std::is_same_v<Value, BSTR> && !std::is_same_v<Value, VARIANT>, "these need an owner");
    Value value{};
    return object && HasRead((object->*getter)(&value), kSuccess) ? std::optional(value) : std::nullopt;
}

template <ReadSuccess kSuccess, typename Interface, typename Result>
ComPtr<Result> ReadObjectIf(ObjectOf<Interface> object, Getter<Interface, Result*> getter) noexcept {
    ComPtr<Result> result;
    if (!object || !HasRead((object->*getter)(result.Put()), kSuccess)) {
        return nullptr;
    }
    return result;
}

}  // namespace detail

/// A number or other plain value; nothing when it cannot be read.
template <typename Interface, typename Value>
std::optional<Value> ReadValue(ObjectOf<Interface> object, Getter<Interface, Value> getter) noexcept {
    return detail::ReadValueIf<detail::ReadSuccess::Any>(object, getter);
}

/// Whether a property can be read and is VARIANT_TRUE.
template <typename Interface>
bool ReadFlag(ObjectOf<Interface> object, Getter<Interface, VARIANT_BOOL> getter) noexcept {
    return ReadValue(object, getter) == VARIANT_TRUE;
}

/// A text that may be empty; nothing when it cannot be read.
template <typename Interface>
std::optional<std::wstring> TryReadString(ObjectOf<Interface> object, Getter<Interface, BSTR> getter) {
    Bstr text;
    if (!object || FAILED((object->*getter)(text.Put()))) {
        return std::nullopt;
    }
    return std::wstring(text.View());
}

/// A text as the object gave it, for a caller that only looks at it; nothing when it cannot be read.
template <typename Interface>
std::optional<Bstr> TryReadBstr(ObjectOf<Interface> object, Getter<Interface, BSTR> getter) noexcept {
    Bstr text;
    if (!object || FAILED((object->*getter)(text.Put()))) {
        return std::nullopt;
    }
    return text;
}

/// A text; empty when it cannot be read.
template <typename Interface>
std::wstring ReadString(ObjectOf<Interface> object, Getter<Interface, BSTR> getter) {
    return TryReadString(object, getter).value_or(std::wstring());
}

/// A VARIANT; VT_EMPTY when it cannot be read.
template <typename Interface>
Variant ReadVariant(ObjectOf<Interface> object, Getter<Interface, VARIANT> getter) noexcept {
    Variant value;
    if (!object || FAILED((object->*getter)(value.Put()))) {
        return {};
    }
    return value;
}

/// An object; null when there is none or it cannot be read.
template <typename Interface, typename Result>
ComPtr<Result> ReadObject(ObjectOf<Interface> object, Getter<Interface, Result*> getter) noexcept {
    return detail::ReadObjectIf<detail::ReadSuccess::Any>(object, getter);
}

/// For calls whose S_FALSE says that there is nothing to read: a value only when the call gives exactly S_OK.
template <typename Interface, typename Value>
std::optional<Value> ReadExactValue(ObjectOf<Interface> object, Getter<Interface, Value> getter) noexcept {
    return detail::ReadValueIf<detail::ReadSuccess::OnlyOk>(object, getter);
}

/// The same for an object.
template <typename Interface, typename Result>
ComPtr<Result> ReadExactObject(ObjectOf<Interface> object, Getter<Interface, Result*> getter) noexcept {
    return detail::ReadObjectIf<detail::ReadSuccess::OnlyOk>(object, getter);
}

/// An object that the getter gives as another interface, usually IDispatch.
template <typename Wanted, typename Interface, typename Result>
ComPtr<Wanted> ReadObjectAs(ObjectOf<Interface> object, Getter<Interface, Result*> getter) noexcept {
    return QueryAs<Wanted>(ReadObject(object, getter));
}

/// The window that an object's IOleWindow names, or null.
inline HWND GetOleWindowHandle(IUnknown* object) noexcept {
    return ReadValue(QueryAs<IOleWindow>(object), &IOleWindow::GetWindow).value_or(nullptr);
}

/// Answers an out-parameter of the caller's: E_INVALIDARG when it is null, else S_OK.
template <typename T>
HRESULT Answer(T* out, const std::type_identity_t<T>& value) noexcept {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!out) {
        return E_INVALIDARG;
    }
    *out = value;
    return S_OK;
}

}  // namespace qzdom
