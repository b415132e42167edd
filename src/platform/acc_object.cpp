/*
 * Wraps the calls to one accessible object so that a null pointer, a failed call or an answer of
 * the wrong type turns into an empty result instead of an error. Each IAccessible query passes the
 * stored child id along, and the IAccessible2 side, looked up once on construction, serves only
 * GetRole.
 */
#include "platform/acc_object.h"

#include "platform/numbers.h"

namespace qzdom {

CQZAccObject::CQZAccObject(IAccessible* accessible, LONG childId) noexcept
    : CQZAccObject(accessible, Variant::FromI4(childId)) {}

CQZAccObject::CQZAccObject(IAccessible* accessible, const VARIANT& child) noexcept
    : accessible_(accessible),
      accessible2_(QueryServiceFrom<IAccessible2>(accessible, __uuidof(IAccessible))),
      child_(Variant::CopyOf(child)) {}

// Both references must go: GetRole asks accessible2_ first and would otherwise still answer.
void CQZAccObject::Clear() noexcept {
    accessible_.Reset();
    accessible2_.Reset();
    child_ = {};
}

Bstr CQZAccObject::GetName() const noexcept {
    Bstr name;
    if (!accessible_ || accessible_->get_accName(child_, name.Put()) != S_OK || name.Empty()) {
        return {};
    }
    return name;
}

bool CQZAccObject::HasState(LONG state) const noexcept {
    Variant answer;
    // Compares with the whole mask, so for a mask of 0x6 a state of 0x2 is not enough.
    return accessible_ && SUCCEEDED(accessible_->get_accState(child_, answer.Put())) && answer.vt == VT_I4 &&
           (answer.lVal & state) == state;
}

RECT CQZAccObject::GetLocation() const noexcept {
    LONG left = 0, top = 0, width = 0, height = 0;
    if (!accessible_ || accessible_->accLocation(&left, &top, &width, &height, child_) != S_OK) {
        return {};
    }
    return RectFromLocation(left, top, width, height);
}

bool CQZAccObject::Select(LONG flags) const noexcept {
    return accessible_ && accessible_->accSelect(flags, child_) == S_OK;
}

LONG CQZAccObject::GetRole(std::span<wchar_t> roleText, bool useIA2Role) const noexcept {
    if (!roleText.empty()) {
        roleText[0] = L'\0';
    }
    if (useIA2Role) {
        // Zero, a negative number or no answer falls through to the IAccessible role.
        if (const LONG role = ReadValue(accessible2_, &IAccessible2::role).value_or(0); role > 0) {
            return role;
        }
    }
    Variant role;
    if (!accessible_ || FAILED(accessible_->get_accRole(child_, role.Put()))) {
        return 0;
    }
    if (!roleText.empty()) {
        // Keeps one place for the NUL: a buffer of 4 takes "but" from "button". A numeric role
        // leaves the text empty.
        roleText[role.StringOrEmpty().copy(roleText.data(), roleText.size() - 1)] = L'\0';
    }
    return role.AsI4().value_or(0);
}

}  // namespace qzdom
