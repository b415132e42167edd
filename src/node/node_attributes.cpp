#include <cwctype>

#include "node/node.h"
#include "platform/strings.h"
#include "platform/wide_string_buffer.h"

namespace qzdom {
namespace {

const CQZDomNode::AttributeMap::value_type* EntryAt(const CQZDomNode::AttributeMap& attributes,
                                                    uint64_t index) noexcept {
    return index < attributes.size() ? &*std::next(attributes.begin(), static_cast<ptrdiff_t>(index)) : nullptr;
}

}  // namespace

bool IsValidAttributeName(std::wstring_view name) noexcept {
    // Nearly every name is ASCII, whose letters and digits need no call of the C library.
    const auto isLetterOrDigit = [](wchar_t c) {
        return c < 0x80 ? (c >= L'0' && c <= L'9') || ((c | 0x20) >= L'a' && (c | 0x20) <= L'z')
                        : std::iswalnum(c) != 0;
    };
    const auto canStart = [&](wchar_t c) { return c == L'_' || isLetterOrDigit(c); };
    const auto canFollow = [&](wchar_t c) { return canStart(c) || IsOneOf(c, L'-', L'.', L':'); };
    return !name.empty() && canStart(name.front()) && name.back() != L':' && std::ranges::all_of(name, canFollow);
}

const CQZDomNode::AttributeMap& CQZDomNode::Attributes() const noexcept {
    static const AttributeMap none;
    return attributes_ ? *attributes_ : none;
}

CQZDomNode::AttributeMap& CQZDomNode::EditAttributes() {
    if (!attributes_) {
        attributes_ = std::make_unique<StoredAttributes>();
    }
    return *attributes_;
}

void CQZDomNode::ForgetAttributes() noexcept {
    if (attributes_) {
        attributes_->clear();
    }
}

void CQZDomNode::EraseAttribute(std::wstring_view name) noexcept {
    if (attributes_) {
        if (const auto entry = attributes_->find(name); entry != attributes_->end()) {
            attributes_->erase(entry);
        }
    }
}

bool CQZDomNode::StoreAttribute(std::wstring name, std::wstring value) {
    if (!IsValidAttributeName(name)) {
        return false;
    }
    EditAttributes().insert_or_assign(std::move(name), std::move(value));
    return true;
}

const std::wstring* CQZDomNode::FindAttribute(std::wstring_view name) const noexcept {
    if (!attributes_) {
        return nullptr;
    }
    const auto entry = attributes_->find(name);
    return entry != attributes_->end() ? &entry->second : nullptr;
}

BOOL CQZDomNode::SetAttribute(const std::wstring& name, const std::wstring& value) noexcept try {
    return StoreAttribute(name, value);
}
QZ_CATCH_RETURN(FALSE)

HRESULT CQZDomNode::GetAttributeCount(uint32_t* count) noexcept {
    return Answer(count, static_cast<uint32_t>(Attributes().size()));
}

HRESULT CQZDomNode::GetAttributeAt(uint32_t index, std::wstring& name, std::wstring& value, BOOL* found) noexcept {
    QZ_RETURN_IF_FAILED(Answer(found, FALSE));
    if (const auto* entry = EntryAt(Attributes(), index)) {
        QZ_RETURN_IF_FAILED(CopyText(entry->first, name));
        QZ_RETURN_IF_FAILED(CopyText(entry->second, value));
        *found = TRUE;
    }
    return S_OK;
}

const std::wstring& CQZDomNode::GetAttributeValue(const wchar_t* name) noexcept {
    const std::wstring* const value = FindAttribute(ViewOrEmpty(name));
    return value ? *value : EmptyText();
}

const std::wstring& CQZDomNode::GetAttributeValueAt(uint64_t index) noexcept {
    const auto* const entry = EntryAt(Attributes(), index);
    return entry ? entry->second : EmptyText();
}

const std::wstring& CQZDomNode::GetAttributeNameAt(uint64_t index) noexcept {
    const auto* const entry = EntryAt(Attributes(), index);
    return entry ? entry->first : EmptyText();
}

HRESULT CQZDomNode::GetAttribute(std::wstring name, std::wstring& value, BOOL* found) noexcept {
    QZ_RETURN_IF_FAILED(Answer(found, FALSE));
    if (const std::wstring* stored = FindAttribute(name)) {
        QZ_RETURN_IF_FAILED(CopyText(*stored, value));
        *found = TRUE;
    }
    return S_OK;
}

BOOL CQZDomNode::HasAttribute(const wchar_t* name) noexcept {
    return FindAttribute(ViewOrEmpty(name)) != nullptr;
}

BOOL CQZDomNode::GetAttributeStrings(BSTR* names, BSTR* values) noexcept try {
    if (!names || !values) {
        return FALSE;
    }
    *names = *values = nullptr;
    if (Attributes().empty()) {
        return FALSE;
    }
    CQZWideStringBuffer nameList;
    CQZWideStringBuffer valueList;
    for (const auto& [name, value] : Attributes()) {
        nameList.Append(name);
        nameList.AppendSeparator();
        valueList.Append(value);
        valueList.AppendSeparator();
    }
    Bstr allNames = nameList.ToBstr();
    *values = valueList.ToBstr().Detach();
    *names = allNames.Detach();
    return TRUE;
}
QZ_CATCH_RETURN(FALSE)

}  // namespace qzdom
