#include <exdisp.h>
#include <shlguid.h>

#include "dom/urls.h"
#include "ie_node/ie_node.h"
#include "node/node_queries.h"

namespace qzdom {
namespace {

constexpr wchar_t kNewWindow[] = L"_blank";

std::optional<std::wstring> FindLongDescriptionUrl(CQZDomNodeIE& node) {
    const Variant own = ReadAttribute(node.Element(), L"longdesc");
    if (const auto url = own.AsString()) {
        return std::wstring(*url);
    }
    if (!HasAny(node.GetAttributeFlags(), AttributeFlags::HasLongDesc)) {
        return std::nullopt;
    }
    IQZDomNode* const holder = FindUpward(&node, [](IQZDomNode& each) { return each.HasAttribute(L"longdesc"); });
    return holder ? std::optional(holder->GetAttributeValue(L"longdesc")) : std::nullopt;
}

bool OpenInBrowser(IWebBrowser2* browser, std::wstring_view url) {
    Variant flags = Variant::FromI4(navOpenInNewWindow);
    Variant frame = Variant::FromString(kNewWindow);
    Variant postData;
    Variant headers;
    return browser->Navigate(Bstr(url), &flags, &frame, &postData, &headers) == S_OK;
}

bool OpenFromWindow(IHTMLWindow2* window, std::wstring_view url) {
    ComPtr<IHTMLWindow2> opened;
    return window && window->open(Bstr(url), Bstr(kNewWindow), Bstr(L""), VARIANT_FALSE, opened.Put()) == S_OK;
}

}  // namespace

bool CQZDomNodeIE::OpenLongDescription() noexcept try {
    const auto url = element_ ? FindLongDescriptionUrl(*this) : std::nullopt;
    const auto document = url ? DocumentOf(element_) : nullptr;
    if (!document) {
        return false;
    }
    if (const auto browser = QueryServiceFrom<IWebBrowser2>(document, SID_SWebBrowserApp)) {
        return OpenInBrowser(browser, ResolveLongDescriptionUrl(*url, ReadString(document, &IHTMLDocument2::get_URL)));
    }
    return OpenFromWindow(WindowOf(document), *url);
}
QZ_CATCH_RETURN(false)

}  // namespace qzdom
