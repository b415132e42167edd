// The font, colours and language at an offset.

#include <new>

#include "diagnostics/trace.h"
#include "ie_geometry/computed_style.h"
#include "platform/crc32.h"
#include "platform/numbers.h"
#include "platform/strings.h"
#include "text_services/language_table.h"
#include "text_services/text_node.h"

namespace qzdom {
namespace {

constexpr FontStyle kEveryStyle = ~FontStyle::None;

/// Moves the pointer at an offset over tags to the next text, but not out of the element. It jumps over the tags that
/// are known, and makes known those that it passes. Gives the offset reached.
int32_t SkipToText(const NodeContent& content, IMarkupPointer2& pointer, int32_t offset,
                   TextRange& knownTags) noexcept {
    const auto atTag = [&] { return !IsOneOf(ContextAfter(pointer), CONTEXT_TYPE_Text, CONTEXT_TYPE_None); };
    if (!atTag()) {
        return offset;
    }
    const auto contentEnd = content.GetElementContentPointers(content.Page().element).end;
    const auto step = [&] { return (!contentEnd || IsLeftOf(&pointer, contentEnd)) && StepOverTag(pointer); };
    int32_t reached = offset;
    while (!knownTags.Contains(reached) && step() && SUCCEEDED(content.GetOffset(pointer, reached)) && atTag()) {
    }
    if (knownTags.Contains(reached)) {
        content.MoveToOffset(pointer, knownTags.end);
        knownTags.start = std::min(knownTags.start, offset);
        return knownTags.end;
    }
    if (reached > offset) {
        knownTags = {offset, reached};
    }
    return reached;
}

/// The same over the text that the page hides as well, which has no look that anybody sees: the look is that of the
/// first shown text at or after the offset, as at a tag.
void SkipToShownText(const NodeContent& content, CQZNodeTextCache& cache, IMarkupPointer2& pointer, int32_t offset,
                     TextRange& knownTags) {
    int32_t reached = SkipToText(content, pointer, offset, knownTags);
    for (auto run = cache.FindHiddenRunAt(reached); run && run->end > reached; run = cache.FindHiddenRunAt(reached)) {
        if (FAILED(content.MoveToOffset(pointer, run->end))) {
            return;
        }
        TextRange noKnownTags;
        reached = SkipToText(content, pointer, run->end, noKnownTags);
    }
}

HRESULT GetComputedStyleAt(const NodeContent& content, IMarkupPointer* pointer,
                           ComPtr<IHTMLComputedStyle>& style) noexcept {
    if (!content.Display()) {
        return E_FAIL;
    }
    QZ_RETURN_IF_FAILED(content.Display()->GetComputedStyle(pointer, style.Put()));
    return style ? S_OK : E_FAIL;
}

/// Null for a font without a name.
Bstr ReadFontName(ComputedStyleCache& style) {
    std::wstring name;
    const HRESULT result = style.ReadFontName(name);
    QZ_TRACE_DETAIL(result, name);
    return name.empty() ? Bstr() : Bstr(name);
}

int32_t ReadPoints(ComputedStyleCache& style) noexcept {
    uint32_t points = 0;
    const HRESULT result = style.ReadFontSize(points);
    QZ_TRACE_DETAIL(result, points);
    return ClampTo<int32_t>(points);
}

}  // namespace

HRESULT CQZDomNodeIEText::GetFontAtOffset(int32_t offset, BSTR* fontName, int32_t* points, FontStyle* style,
                                          int32_t* reserved) noexcept try {
    // The page may have changed since the cache was attached.
    TextRange noKnownTags;
    cache_.Attach(Element(), ResolveOffset(offset));
    Answer(reserved, 0);
    return ReadFont(offset, noKnownTags, fontName, points, style);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::ReadFont(int32_t offset, TextRange& knownTags, BSTR* fontName, int32_t* points,
                                   FontStyle* style) noexcept try {
    QZ_TRACE_ENTRY(offset);
    // Each of these may be null.
    Answer(fontName, nullptr);
    Answer(points, 0);
    Answer(style, FontStyle::None);

    const NodeContent content = Content();
    ComPtr<IMarkupPointer2> pointer;
    ComPtr<IHTMLComputedStyle> computed;
    offset = ResolveOffset(offset);
    QZ_TRACE_RETURN_IF_FAILED(content.CreatePointerAtOffset(offset, pointer));
    SkipToShownText(content, cache_, *pointer, offset, knownTags);
    QZ_TRACE_RETURN_IF_FAILED(GetComputedStyleAt(content, pointer, computed));

    ComputedStyleCache values(std::move(computed));
    if (fontName) {
        *fontName = ReadFontName(values).Detach();
    }
    if (points) {
        *points = ReadPoints(values);
    }
    if (style) {
        *style = values.ReadFontStyle(kEveryStyle) | FontStyle::StyleRead;
    }
    QZ_TRACE_DETAIL(style ? *style : FontStyle::None);
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

std::optional<TextColors> CQZDomNodeIEText::GetColorsAtOffset(int32_t offset) noexcept {
    QZ_TRACE_ENTRY(offset);
    const NodeContent content = Content();
    ComPtr<IMarkupPointer2> pointer;
    ComPtr<IHTMLComputedStyle> style;
    offset = ResolveOffset(offset);
    // Hidden text has no colours that anybody sees: those of the text after it stand for it.
    try {
        offset = cache_.FindHiddenRunAt(offset).value_or(TextRange{offset, offset}).end;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    HRESULT result = content.CreatePointerAtOffset(offset, pointer);
    if (SUCCEEDED(result)) {
        result = GetComputedStyleAt(content, pointer, style);
    }
    const auto text = ReadValue(style, &IHTMLComputedStyle::get_textColor);
    const auto background = ReadValue(style, &IHTMLComputedStyle::get_backgroundColor);
    if (!text || !background) {
        QZ_TRACE_DETAIL(result);
        return std::nullopt;
    }
    QZ_TRACE_DETAIL(*text, *background);
    return TextColors{*text, *background};
}

std::wstring CQZDomNodeIEText::LanguageText() {
    std::wstring language;
    ThrowIfOutOfMemory(GetLanguage(language));
    return language;
}

LANGID CQZDomNodeIEText::LanguageId() {
    const std::wstring language = LanguageText();
    return language.empty() ? 0 : CQZLanguageTable::Get().LangIdFromAbbreviation(language);
}

TextLook CQZDomNodeIEText::ReadLookAt(int32_t offset, TextRange& knownTags) {
    TextLook look;
    Bstr fontName;
    ThrowIfOutOfMemory(ReadFont(offset, knownTags, fontName.Put(), &look.points, &look.style));
    look.fontName = fontName.View();
    look.colors = GetColorsAtOffset(offset);
    return look;
}

bool CQZDomNodeIEText::GetCharAttribute(int32_t pos, TextAttributeKind kind, uint64_t* value) {
    if (!value) {
        return false;
    }
    switch (kind) {
        case TextAttributeKind::StyleBits: {
            FontStyle style{};
            ReadFont(pos, cache_.KnownTags(), nullptr, nullptr, &style);
            *value = ToNumber(style);
            return true;
        }
        case TextAttributeKind::FontSize:
        case TextAttributeKind::FontSizeDetail:
        case TextAttributeKind::FontSizeAlternate: {
            int32_t points = 0;
            ReadFont(pos, cache_.KnownTags(), nullptr, &points, nullptr);
            *value = points;
            return true;
        }
        case TextAttributeKind::FontNameHash: {
            Bstr name;
            ThrowIfOutOfMemory(ReadFont(pos, cache_.KnownTags(), name.Put(), nullptr, nullptr));
            *value = Crc32(name.View());
            return true;
        }
        case TextAttributeKind::Language:
            *value = LanguageId();
            return true;
        case TextAttributeKind::Markup:
            *value = ToNumber(cache_.GetMarkupAt(pos));
            return true;
        default:
            return false;
    }
}

void CQZDomNodeIEText::FillRunAttributes(int32_t offset, TextRunAttributes& attributes) {
    const TextLook look = ReadLookAt(offset, cache_.KnownTags());
    attributes.styleBits = static_cast<uint16_t>(look.style);
    attributes.fontNameHash = Crc32(look.fontName);
    attributes.points = ClampTo<uint16_t>(look.points);
    attributes.language = LanguageId();
    if (look.colors) {
        attributes.textColor = look.colors->text;
        attributes.backgroundColor = look.colors->background;
    }
}

}  // namespace qzdom
