#pragma once

// What tells a move to another page from a move within one. All comparisons are case-sensitive.

#include <string_view>

namespace qzdom {

bool IsTranslationServiceUrl(std::wstring_view url);

/// Whether the URL names a place in its page. A "#" after a query does not count, and neither does one at the end.
bool HasPageFragment(std::wstring_view url) noexcept;

/// Whether the URLs differ by no more than a final "#" or "index.html", or are both of the translation service.
bool IsSamePageUrl(std::wstring_view a, std::wstring_view b);

}  // namespace qzdom
