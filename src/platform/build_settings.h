#pragma once

// The settings of the build, from the CMake cache variables of the same names. An empty one matches nothing.

#include <string_view>

namespace qzdom {

/// A service that shows pages in translation. Moving between its addresses counts as staying on the page.
inline constexpr std::wstring_view kTranslationHost = L"" QZDOM_TRANSLATION_HOST;

/// A web-mail service whose controls react only to a real click of the mouse.
inline constexpr std::wstring_view kWebMailHost = L"" QZDOM_WEB_MAIL_HOST;

}  // namespace qzdom
