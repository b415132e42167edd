#pragma once

#include <string>
#include <string_view>

namespace qzdom {

/// Whether a link only jumps to a fragment of the page. Its scheme is ignored, and "/" equals "\".
bool IsSamePageLink(std::wstring_view href, std::wstring_view pageUrl) noexcept;

/// The address of a long description. One that is not a web or file address, even one that begins with "/", is taken
/// to lie in the page's folder.
std::wstring ResolveLongDescriptionUrl(std::wstring_view url, std::wstring_view pageUrl);

}  // namespace qzdom
