/*
 * Counts references and keeps the referenced objects in a linked list, from which those still
 * alive can be described by class. Retain links an object in and pins its owner on the first
 * reference; Drop undoes both on the last. Query and GiveService hand out interfaces, and two
 * helpers make and read VARIANT values.
 */
#include "sim/com/object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <typeinfo>

#include "platform/owners.h"
#include "platform/strings.h"
#include "sim/calls.h"

namespace qzdom::sim {
namespace {

com::Object* firstLive = nullptr;
size_t liveCount = 0;

std::string ClassNameOf(const com::Object& object) {
    const std::unique_ptr<char, FreedBy<std::free>> demangled(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, nullptr));
    const std::string name = demangled ? demangled.get() : typeid(object).name();
    // Cuts the namespaces off: sim::com::Screen becomes Screen. Without a colon rfind gives npos,
    // npos + 1 is 0, and the whole name stays.
    return name.substr(name.rfind(':') + 1);
}

}  // namespace

size_t LiveObjectCount() {
    return liveCount;
}

std::string DescribeLiveObjects() {
    return com::Object::DescribeLive();
}

namespace com {

std::string Object::DescribeLive() {
    std::map<std::string, size_t> counts;
    for (const Object* object = firstLive; object; object = object->nextLive_) {
        ++counts[ClassNameOf(*object)];
    }
    std::string description;
    for (const auto& [name, count] : counts) {
        description += (description.empty() ? "" : ", ") + std::to_string(count) + " " + name;
    }
    return description;
}

ULONG Object::Retain() {
    // Also true for a member of its owner that was fully released and is fetched again, so this
    // may run many times for one object.
    if (references_ == 0) {
        pin_ = owner_.shared_from_this();
        ++liveCount;
        previousLive_ = nullptr;
        nextLive_ = std::exchange(firstLive, this);
        if (nextLive_) {
            nextLive_->previousLive_ = this;
        }
    }
    return ++references_;
}

ULONG Object::Drop() {
    if (references_ == 0) {
        std::fprintf(stderr, "A %s was released once too often\n", ClassNameOf(*this).c_str());
        std::abort();
    }
    if (--references_ > 0) {
        return references_;
    }
    --liveCount;
    (previousLive_ ? previousLive_->nextLive_ : firstLive) = nextLive_;
    if (nextLive_) {
        nextLive_->previousLive_ = previousLive_;
    }
    // The owner must outlive the destructor, and may take a member with it when it goes.
    const auto pin = std::move(pin_);
    // A member stays in its owner's slot, unlinked and unpinned, until Retain brings it back.
    if (!isMember_) {
        delete this;
    }
    return 0;
}

HRESULT Object::Query(REFIID iid, void** result) {
    const auto find = [&] {
        IUnknown* const found = IsWithheld(iid) ? nullptr : Find(iid);
        *result = ComPtr(found).Detach();
        return found ? S_OK : E_NOINTERFACE;
    };
    // IUnknown is looked up without going through Call, but only with a result to write to, as
    // find writes through it unchecked.
    return result && iid == __uuidof(IUnknown) ? find() : Call("IUnknown::QueryInterface", result, find);
}

HRESULT GiveService(IUnknown* object, REFIID iid, void** result) {
    if (!object || IsWithheld(iid)) {
        return E_NOINTERFACE;
    }
    const UncountedCalls uncounted;
    return object->QueryInterface(iid, result);
}

Variant StringVariant(std::wstring_view text) {
    Variant value = text.empty() ? Variant() : Variant::FromString(text);
    value.vt = VT_BSTR;
    return value;
}

std::optional<LONG> IntegerOf(const VARIANT& value) {
    // A VT_I2 sets two bytes, so lVal would read two more that mean nothing. An unsigned
    // 0xFFFFFFFF comes out as -1.
    if (value.vt == VT_I2) {
        return value.iVal;
    }
    return IsOneOf(value.vt, VT_I4, VT_UI4, VT_INT, VT_UINT) ? std::optional(value.lVal) : std::nullopt;
}

}  // namespace com
}  // namespace qzdom::sim
