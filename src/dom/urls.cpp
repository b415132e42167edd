#include "dom/urls.h"

#include <optional>

#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr size_t kNotFound = std::wstring_view::npos;
constexpr std::wstring_view kSchemeEnd = L"://";
constexpr std::wstring_view kAbsolutePrefixes[] = {L"http://", L"https://", L"file://"};

bool IsSeparator(wchar_t c) noexcept {
    return IsOneOf(c, L'/', L'\\');
}

/// The character of a "%" escape at the start of the text.
std::optional<wchar_t> LeadingEscape(std::wstring_view text) noexcept {
    constexpr std::wstring_view kDigits = L"0123456789abcdef";
    if (text.size() < 3 || text[0] != L'%') {
        return std::nullopt;
    }
    const size_t high = kDigits.find(ToLower(text[1]));
    const size_t low = kDigits.find(ToLower(text[2]));
    if (high == kNotFound || low == kNotFound) {
        return std::nullopt;
    }
    return static_cast<wchar_t>(high * kDigits.size() + low);
}

std::wstring Unescape(std::wstring_view url) {
    std::wstring plain;
    while (!url.empty()) {
        const auto escaped = LeadingEscape(url);
        plain += escaped.value_or(url.front());
        url.remove_prefix(escaped ? 3 : 1);
    }
    return plain;
}

/// The address up to its last separator that does not end a "./" or "../".
std::wstring FolderOf(std::wstring url) {
    while (!url.empty() && (!IsSeparator(url.back()) || (url.size() > 1 && url[url.size() - 2] == L'.'))) {
        url.pop_back();
    }
    return url;
}

}  // namespace

bool IsSamePageLink(std::wstring_view href, std::wstring_view pageUrl) noexcept {
    const size_t fragment = href.find(L'#');
    if (pageUrl.empty() || fragment == kNotFound) {
        return false;
    }
    if (fragment == 0) {
        return true;
    }
    const size_t schemeEnd = href.find(kSchemeEnd);
    const size_t start = href.find_first_not_of(L'/', schemeEnd == kNotFound ? 0 : schemeEnd + kSchemeEnd.size());
    if (start >= fragment) {
        return false;
    }
    const std::wstring_view target = href.substr(start, fragment - start);
    const std::wstring_view page = pageUrl.substr(0, pageUrl.find(L'#'));
    const auto matches = [](wchar_t a, wchar_t b) {
        return (IsSeparator(a) && IsSeparator(b)) || (a == b && a != L'\0');
    };
    return page.size() >= target.size() &&
           std::ranges::equal(page.substr(page.size() - target.size()), target, matches);
}

std::wstring ResolveLongDescriptionUrl(std::wstring_view url, std::wstring_view pageUrl) {
    if (std::ranges::any_of(kAbsolutePrefixes, [&](auto prefix) { return StartsWithIgnoreCase(url, prefix); })) {
        return std::wstring(url);
    }
    if (!url.empty() && IsSeparator(url.front())) {
        url.remove_prefix(1);
    }
    return FolderOf(Unescape(pageUrl)).append(url);
}

}  // namespace qzdom
