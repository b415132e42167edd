#include "node/events/page_urls.h"

#include "platform/build_settings.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

std::wstring_view RemainderFrom(std::wstring_view url, size_t start) noexcept {
    const std::wstring_view remainder = url.substr(start);
    return remainder == L"#" ? std::wstring_view() : remainder;
}

}  // namespace

bool IsTranslationServiceUrl(std::wstring_view url) {
    return !kTranslationHost.empty() && Contains(url, L"//" + std::wstring(kTranslationHost) + L"/#auto/");
}

bool HasPageFragment(std::wstring_view url) noexcept {
    const size_t mark = url.find_first_of(L"?#");
    return mark != std::wstring_view::npos && url[mark] == L'#' && mark + 1 < url.size();
}

bool IsSamePageUrl(std::wstring_view a, std::wstring_view b) {
    constexpr std::wstring_view kDefaultPage = L"index.html";
    const size_t common = std::ranges::mismatch(a, b).in1 - a.begin();
    const std::wstring_view restOfA = RemainderFrom(a, common);
    const std::wstring_view restOfB = RemainderFrom(b, common);
    return restOfA == restOfB || (restOfA.empty() && restOfB == kDefaultPage) ||
           (restOfB.empty() && restOfA == kDefaultPage) || (IsTranslationServiceUrl(a) && IsTranslationServiceUrl(b));
}

}  // namespace qzdom
