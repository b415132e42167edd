#include "dom/text_ranges.h"

#include "dom/elements.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

template <typename Owner>
HRESULT CreateOwnRange(IHTMLElement* element, IHTMLTxtRange** range) noexcept {
    const auto owner = QueryAs<Owner>(element);
    if (!owner) {
        return E_FAIL;
    }
    ComPtr<IHTMLTxtRange> created;
    QZ_RETURN_IF_FAILED(owner->createTextRange(created.Put()));
    return created ? Answer(range, created.Detach()) : E_FAIL;
}

struct RangeOwner {
    std::wstring_view tag;
    HRESULT (*createRange)(IHTMLElement*, IHTMLTxtRange**) noexcept;
};

constexpr RangeOwner kRangeOwners[] = {
    {L"INPUT", CreateOwnRange<IHTMLInputElement>},
    {L"BUTTON", CreateOwnRange<IHTMLButtonElement>},
    {L"TEXTAREA", CreateOwnRange<IHTMLTextAreaElement>},
    {L"BODY", CreateOwnRange<IHTMLBodyElement>},
};

HRESULT CreatePointerInElement(IMarkupServices& services, IHTMLElement* element,
                               ComPtr<IMarkupPointer2>& pointer) noexcept {
    QZ_RETURN_IF_FAILED(CreateMarkupPointer(services, pointer));
    return MoveIntoElement(*pointer, element);
}

/// S_FALSE from the engine means that a pointer stayed where it was, which a caller must not take for success.
constexpr HRESULT FailUnlessOk(HRESULT result) noexcept {
    return result == S_OK || FAILED(result) ? result : E_FAIL;
}

}  // namespace

HRESULT CreateBodyTextRange(IHTMLDocument2* document, IHTMLTxtRange** range) noexcept {
    QZ_RETURN_IF_FAILED(Answer(range, nullptr));
    if (!document) {
        return E_FAIL;
    }
    ComPtr<IHTMLElement> body;
    QZ_RETURN_IF_FAILED(document->get_body(body.Put()));
    return SUCCEEDED(CreateOwnRange<IHTMLBodyElement>(body, range)) ? S_OK : E_NOINTERFACE;
}

HRESULT CreateTextRangeForElement(IHTMLElement* element, IHTMLTxtRange** range) {
    if (!element || !range) {
        return E_INVALIDARG;
    }
    for (ComPtr<IHTMLElement> current = element; current;) {
        const std::wstring tag = ToUpperCopy(TagNameOf(current));
        if (tag.empty()) {
            return E_FAIL;
        }
        if (const auto owner = std::ranges::find(kRangeOwners, tag, &RangeOwner::tag);
            owner != std::end(kRangeOwners)) {
            return owner->createRange(current, range);
        }
        ComPtr<IHTMLElement> outer;
        QZ_RETURN_IF_FAILED(current->get_parentTextEdit(outer.Put()));
        current = std::move(outer);
    }
    return E_FAIL;
}

HRESULT GetRangeMarkupPointers(IMarkupServices* services, IHTMLElement* element, IHTMLTxtRange* range,
                               PointerPair& ends) noexcept {
    if (!range) {
        return E_INVALIDARG;
    }
    if (!services || !element) {
        return E_FAIL;
    }
    PointerPair placed;
    QZ_RETURN_IF_FAILED(FailUnlessOk(CreatePointerInElement(*services, element, placed.start)));
    QZ_RETURN_IF_FAILED(FailUnlessOk(CreatePointerInElement(*services, element, placed.end)));
    QZ_RETURN_IF_FAILED(FailUnlessOk(services->MovePointersToRange(range, placed.start, placed.end)));
    ends = std::move(placed);
    return S_OK;
}

}  // namespace qzdom
