#include "ie_node/open_elements.h"

#include "ie_node/node_predicates.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// How far up a repair looks, which bounds the work for each end tag.
constexpr size_t kMaxRepairLevels = 255;

template <typename Test>
std::optional<size_t> FindNearest(std::span<const OpenElement> open, Test test) noexcept {
    for (size_t levels = 0; levels < open.size() && levels <= kMaxRepairLevels; ++levels) {
        if (const size_t index = open.size() - 1 - levels; test(open[index])) {
            return index;
        }
    }
    return std::nullopt;
}

template <typename... Tags>
std::optional<size_t> FindNearestTag(std::span<const OpenElement> open, const Tags&... tags) noexcept {
    return FindNearest(open, [&](const OpenElement& element) { return IsOneOf(element.node->GetTagName(), tags...); });
}

/// What lies outside the walk's root is not the walk's to fill.
std::optional<size_t> ParentOfNearest(std::span<const OpenElement> open, std::wstring_view tag) noexcept {
    const auto index = FindNearestTag(open, tag);
    return index > 0U ? std::optional(*index - 1) : std::nullopt;
}

std::optional<size_t> FindRepair(std::span<const OpenElement> open, std::wstring_view tag) noexcept {
    CQZDomNodeIE& innermost = *open.back().node;
    if (tag == L"TR") {
        return FindNearestTag(open, L"TBODY", L"THEAD", L"TFOOT", L"TABLE");
    }
    if (IsOneOf(tag, L"TH", L"TD")) {
        return FindNearestTag(open, L"TR");
    }
    if (IsOneOf(tag, L"DT", L"DD")) {
        return FindNearestTag(open, L"DL");
    }
    if (tag == L"LI") {
        return FindNearestTag(open, L"OL", L"UL");
    }
    if (tag == L"/ABBR") {
        return ParentOfNearest(open, L"ABBR");
    }
    if (IsHeadingTag(tag) || IsOneOf(tag, L"LABEL", L"TABLE", L"DIV", L"FORM", L"NOBR")) {
        return ParentOfNearest(open, tag);
    }
    if (tag == L"A") {
        const auto parent = ParentOfNearest(open, tag);
        return parent && open[*parent].node->GetRole(true) == innermost.GetRole(true) ? parent : std::nullopt;
    }
    if (tag == L"P" && innermost.GetTagName() == L"A") {
        return FindNearest(open.first(open.size() - 1),
                           [](const OpenElement& element) { return element.node->GetTagName() != L"P"; });
    }
    return std::nullopt;
}

}  // namespace

size_t FindContainerForTag(std::span<const OpenElement> open, std::wstring_view tag) noexcept {
    return FindRepair(open, tag).value_or(open.size() - 1);
}

void MarkEnded(std::span<OpenElement> open, int32_t sourceIndex) noexcept {
    const auto ended =
        FindNearest(open, [&](const OpenElement& element) { return element.sourceIndex == sourceIndex; });
    if (!ended) {
        return;
    }
    open[*ended].hasEnded = true;
    // An element without scope has no end tag of its own to wait for.
    for (OpenElement& inner : open.subspan(*ended)) {
        inner.hasEnded |= inner.node->Kind() == IeNodeKind::NoScopeElement;
    }
}

}  // namespace qzdom
