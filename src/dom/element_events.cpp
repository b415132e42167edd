#include "dom/element_events.h"

#include <algorithm>

#include <mshtml.h>

#include "platform/strings.h"

namespace qzdom {
namespace {

struct EventInterface {
    std::wstring_view name;
    REFIID diid;
};

constexpr EventInterface kByTag[] = {
    {L"A", __uuidof(HTMLAnchorEvents2)},
    {L"AREA", __uuidof(HTMLAreaEvents2)},
    {L"BUTTON", __uuidof(HTMLButtonElementEvents2)},
    {L"FORM", __uuidof(HTMLFormElementEvents2)},
    {L"FRAME", __uuidof(HTMLControlElementEvents2)},
    {L"IFRAME", __uuidof(HTMLControlElementEvents2)},
    {L"TR", __uuidof(HTMLControlElementEvents2)},
    {L"EMBED", __uuidof(HTMLControlElementEvents2)},
    {L"IMG", __uuidof(HTMLImgEvents2)},
    {L"INPUT", __uuidof(HTMLInputTextElementEvents2)},
    {L"LABEL", __uuidof(HTMLLabelEvents2)},
    {L"LINK", __uuidof(HTMLLinkElementEvents2)},
    {L"MAP", __uuidof(HTMLMapEvents2)},
    {L"MARQUEE", __uuidof(HTMLMarqueeElementEvents2)},
    {L"OBJECT", __uuidof(HTMLObjectElementEvents2)},
    {L"SELECT", __uuidof(HTMLSelectElementEvents2)},
    {L"TEXTAREA", __uuidof(HTMLTextContainerEvents2)},
    {L"DIV", __uuidof(HTMLTextContainerEvents2)},
    {L"CAPTION", __uuidof(HTMLTextContainerEvents2)},
    {L"TD", __uuidof(HTMLTextContainerEvents2)},
    {L"TH", __uuidof(HTMLTextContainerEvents2)},
    {L"FIELDSET", __uuidof(HTMLTextContainerEvents2)},
    {L"LEGEND", __uuidof(HTMLTextContainerEvents2)},
    {L"BODY", __uuidof(HTMLTextContainerEvents2)},
    {L"TABLE", __uuidof(HTMLTableEvents2)},
    {L"STYLE", __uuidof(HTMLStyleElementEvents2)},
    {L"SCRIPT", __uuidof(HTMLScriptEvents2)},
};

constexpr EventInterface kByInputType[] = {
    {L"file", __uuidof(HTMLInputFileElementEvents2)}, {L"image", __uuidof(HTMLInputImageEvents2)},
    {L"reset", __uuidof(HTMLButtonElementEvents2)},   {L"submit", __uuidof(HTMLButtonElementEvents2)},
    {L"button", __uuidof(HTMLButtonElementEvents2)},  {L"checkbox", __uuidof(HTMLButtonElementEvents2)},
    {L"radio", __uuidof(HTMLButtonElementEvents2)},
};

/// Every element is looked up here as its sink connects, most of them in vain.
template <size_t size>
const EventInterface* Find(const EventInterface (&table)[size], std::wstring_view name) noexcept {
    const auto* const row =
        std::ranges::find_if(table, [&](const EventInterface& r) { return SameText(r.name, name); });
    return row != std::end(table) ? row : nullptr;
}

}  // namespace

REFIID GetEventsDiid(std::wstring_view tag, std::wstring_view inputType) noexcept {
    if (SameText(tag, L"INPUT")) {
        if (const auto* const row = Find(kByInputType, inputType)) {
            return row->diid;
        }
    }
    const auto* const row = Find(kByTag, tag);
    return row ? row->diid : __uuidof(HTMLElementEvents2);
}

}  // namespace qzdom
