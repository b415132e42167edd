/*
 * Each factory starts from an empty variant, fills the union member and its matching tag, and
 * returns an owner whose destructor later frees the string or releases the object through
 * VariantClear.
 */
#include "platform/variant.h"

#include "platform/com_ptr.h"

namespace qzdom {

Variant Variant::FromI2(SHORT value) noexcept {
    Variant variant;
    variant.vt = VT_I2;
    variant.iVal = value;
    return variant;
}

Variant Variant::FromI4(LONG value) noexcept {
    Variant variant;
    variant.vt = VT_I4;
    variant.lVal = value;
    return variant;
}

Variant Variant::FromBool(bool value) noexcept {
    Variant variant;
    variant.vt = VT_BOOL;
    variant.boolVal = ToVariantBool(value);
    return variant;
}

Variant Variant::FromDispatch(IDispatch* object) noexcept {
    Variant variant;
    variant.vt = VT_DISPATCH;
    CopyOut(object, &variant.pdispVal);
    return variant;
}

Variant Variant::FromString(std::wstring_view text) {
    Variant variant;
    // The string is allocated before the tag is set, so if Bstr throws, the destructor clears a
    // variant that is still empty.
    variant.bstrVal = Bstr(text).Detach();
    variant.vt = VT_BSTR;
    return variant;
}

Variant Variant::CopyOf(const VARIANT& source) noexcept {
    Variant copy;
    if (FAILED(VariantCopy(&copy, const_cast<VARIANT*>(&source)))) {
        return {};
    }
    return copy;
}

}  // namespace qzdom
