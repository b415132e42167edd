#pragma once

#include <string>
#include <string_view>

namespace qzdom::sim::model {

/// The absolute form of an address that a page with the base address holds.
std::wstring ResolveUrl(std::wstring_view base, std::wstring_view url);

/// The scheme and host, such as "http://example.test"; empty for an address without a host, such as "about:blank".
std::wstring_view OriginOf(std::wstring_view url);

}  // namespace qzdom::sim::model
