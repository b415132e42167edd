#include "dom/frames.h"

#include <dhtmled.h>

#include "platform/strings.h"

namespace qzdom {
namespace {

// The toolchain's definitions of these two differ from the control's in the last byte.
constexpr IID kDhtmlEditIid = {0xCE04B591, 0x2B1F, 0x11D2, {0x8D, 0x1E, 0x00, 0xA0, 0xC9, 0x59, 0xBC, 0x0A}};
constexpr IID kDhtmlSafeIid = {0xCE04B590, 0x2B1F, 0x11D2, {0x8D, 0x1E, 0x00, 0xA0, 0xC9, 0x59, 0xBC, 0x0A}};

/// More frames within frames than any page has, so that a frame which leads back to itself cannot hang the host.
constexpr int kMaxFramesFollowed = 1000;

}  // namespace

bool IsFrameTag(std::wstring_view tag) noexcept {
    return IsOneOf(tag, L"FRAME", L"IFRAME");
}

ComPtr<IHTMLDocument2> GetFrameDocument(IHTMLElement* frame) noexcept {
    const auto window = ReadObject(QueryAs<IHTMLFrameBase2>(frame), &IHTMLFrameBase2::get_contentWindow);
    if (auto document = ReadObject(window, &IHTMLWindow2::get_document)) {
        return document;
    }
    // For another domain the engine hands out a proxy that denies access. Its service is the window itself.
    return ReadObject(QueryServiceFrom<IHTMLWindow2>(window), &IHTMLWindow2::get_document);
}

ComPtr<IHTMLElement> GetActiveElementInFrame(IHTMLElement* frame) {
    ComPtr<IHTMLElement> active(frame);
    for (int followed = 0; followed < kMaxFramesFollowed; ++followed) {
        active = ReadObject(GetFrameDocument(active), &IHTMLDocument2::get_activeElement);
        if (!IsFrameTag(TagNameOf(active))) {
            return active;
        }
    }
    return nullptr;
}

bool IsAppxDocument(IHTMLElement* element) {
    const auto document =
        ReadObjectAs<IHTMLDocument2>(QueryAs<IHTMLIFrameElement3>(element), &IHTMLIFrameElement3::get_contentDocument);
    return StartsWithIgnoreCase(ReadString(document, &IHTMLDocument2::get_URL), L"ms-appx://");
}

ComPtr<IHTMLDocument2> GetDhtmlEditDocument(IHTMLElement* object) noexcept {
    const auto control = ReadObject(QueryAs<IHTMLObjectElement>(object), &IHTMLObjectElement::get_object);
    ComPtr<IHTMLDocument2> document;
    // The full interface extends the one that is safe for scripts, so both begin alike.
    for (const IID& iid : {kDhtmlEditIid, kDhtmlSafeIid}) {
        if (auto offered = ReadObject(QueryAs<IDHTMLSafe>(control, iid), &IDHTMLSafe::get_DOM)) {
            document = std::move(offered);
        }
    }
    return document;
}

std::optional<ObjectDocument> GetObjectDocument(IHTMLElement* object) noexcept {
    const HWND window = GetOleWindowHandle(object);
    ComPtr<IDispatch> accessible;
    if (!window ||
        FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          accessible.PutVoid())) ||
        !QueryAs<IServiceProvider>(accessible)) {
        return std::nullopt;
    }
    const auto htmlWindow = QueryServiceFrom<IHTMLWindow2>(accessible);
    auto document = htmlWindow ? ReadObject(htmlWindow, &IHTMLWindow2::get_document) : GetDhtmlEditDocument(object);
    if (!document) {
        return std::nullopt;
    }
    return ObjectDocument{std::move(document), window, !htmlWindow};
}

ComPtr<IHTMLDocument2> GetPaneDocument(IAccessible* pane) noexcept {
    ComPtr<IDispatch> child;
    if (!pane || FAILED(pane->get_accChild(Variant::FromI4(1), child.Put()))) {
        return nullptr;
    }
    return DocumentOf(QueryServiceFrom<IHTMLElement>(child));
}

}  // namespace qzdom
