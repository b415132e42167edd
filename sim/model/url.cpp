#include "sim/model/url.h"

#include <algorithm>

namespace qzdom::sim::model {
namespace {

constexpr std::wstring_view kHostMark = L"://";

std::wstring_view Before(std::wstring_view text, std::wstring_view stops) {
    return text.substr(0, text.find_first_of(stops));
}

}  // namespace

std::wstring_view OriginOf(std::wstring_view url) {
    const size_t scheme = Before(url, L":/?#").size();
    if (!url.substr(scheme).starts_with(kHostMark)) {
        return {};
    }
    return url.substr(0, url.find_first_of(L"/?#", scheme + kHostMark.size()));
}

std::wstring ResolveUrl(std::wstring_view base, std::wstring_view url) {
    const std::wstring_view origin = OriginOf(base);
    const auto join = [&](std::wstring_view head) { return std::wstring(head).append(url); };
    if (url.starts_with(L'#') || url.starts_with(L'?')) {
        return join(Before(base, url.starts_with(L'#') ? L"#" : L"?#"));
    }
    if (origin.empty() || Before(url, L"/?#").find(L':') != url.npos) {
        return std::wstring(url);
    }
    if (url.starts_with(L'/')) {
        return join(url.starts_with(L"//") ? base.substr(0, base.find(L':') + 1) : origin);
    }

    std::wstring_view folder = Before(base, L"?#");
    const auto goUp = [&] { folder = folder.substr(0, std::max(folder.rfind(L'/'), origin.size())); };
    goUp();
    while (url.starts_with(L"./") || url.starts_with(L"../")) {
        if (url.starts_with(L"../")) {
            goUp();
        }
        url.remove_prefix(url.find(L'/') + 1);
    }
    return join(std::wstring(folder) + L'/');
}

}  // namespace qzdom::sim::model
