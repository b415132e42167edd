/*
 * Answers questions about style in three ways. CurrentStyle asks the model for the element's style
 * on each call, InlineStyle reads and writes the declarations in the style attribute, and
 * ComputedStyle keeps a copy taken when it was made, so later changes to the page do not show in
 * it. The first two send most values through a Get template, where the overloads of GiveStyle
 * choose between a BSTR and a VARIANT result.
 */
#include "sim/com/styles.h"

#include "sim/com/edits.h"

namespace qzdom::sim::com {
namespace {

using enum model::Property;

// The two overloads share a name so that Get can serve both result types. Empty text becomes a
// null BSTR here, and a VT_BSTR with a null string in the other.
HRESULT GiveStyle(std::wstring_view value, BSTR* result) {
    return Give(value, result);
}

HRESULT GiveStyle(std::wstring_view value, VARIANT* result) {
    return Give(StringVariant(value), result);
}

class CurrentStyle : public Implements<ElementObject, IHTMLCurrentStyle> {
public:
    using Implements::Implements;

    HRESULT OnGetBackgroundColor(VARIANT* result) override { return Get(BackgroundColor, result); }
    HRESULT OnGetColor(VARIANT* result) override { return Get(Color, result); }
    HRESULT OnGetDisplay(BSTR* result) override { return Get(Display, result); }
    HRESULT OnGetHeight(VARIANT* result) override { return Get(Height, result); }
    HRESULT OnGetLeft(VARIANT* result) override { return Get(Left, result); }
    HRESULT OnGetListStyleType(BSTR* result) override { return Get(ListStyleType, result); }
    HRESULT OnGetOverflow(BSTR* result) override { return Get(Overflow, result); }
    HRESULT OnGetPosition(BSTR* result) override { return Get(Position, result); }
    HRESULT OnGetTextAlign(BSTR* result) override { return Get(TextAlign, result); }
    HRESULT OnGetTop(VARIANT* result) override { return Get(Top, result); }
    HRESULT OnGetVisibility(BSTR* result) override { return Get(Visibility, result); }
    HRESULT OnGetWidth(VARIANT* result) override { return Get(Width, result); }

private:
    template <typename Result>
    HRESULT Get(model::Property property, Result* result) const {
        // The lower-case copy is a temporary that lives until the end of this statement, long
        // enough for the view that GiveStyle takes.
        return GiveStyle(ToLowerCopy(element_.CurrentStyle()[property]), result);
    }
};

class InlineStyle : public Implements<ElementObject, IHTMLStyle> {
public:
    using Implements::Implements;

    HRESULT OnGetBackgroundColor(VARIANT* result) override { return Get(L"background-color", result); }
    HRESULT OnGetColor(VARIANT* result) override { return Get(L"color", result); }
    HRESULT OnGetDisplay(BSTR* result) override { return Get(L"display", result); }
    // Goes round Get, which would lower the case of the filter text.
    HRESULT OnGetFilter(BSTR* result) override { return Give(Declared(L"filter"), result); }
    HRESULT OnGetHeight(VARIANT* result) override { return Get(L"height", result); }
    HRESULT OnGetPosition(BSTR* result) override { return Get(L"position", result); }
    HRESULT OnGetWidth(VARIANT* result) override { return Get(L"width", result); }
    HRESULT OnGetPixelLeft(LONG* result) override { return GetPixels(L"left", result); }
    HRESULT OnGetPixelTop(LONG* result) override { return GetPixels(L"top", result); }

    HRESULT OnPutBackgroundColor(VARIANT color) override { return Put(L"background-color", StyleColorOf(color)); }
    HRESULT OnPutColor(VARIANT color) override { return Put(L"color", StyleColorOf(color)); }
    HRESULT OnPutFilter(BSTR filter) override { return Put(L"filter", std::wstring(ViewOf(filter))); }

private:
    // The view owns no text, so callers use it at once and do not keep it across a change of the
    // attribute.
    std::wstring_view Declared(std::wstring_view property) const {
        return model::DeclaredValue(element_.Get(L"style"), property);
    }

    template <typename Result>
    HRESULT Get(std::wstring_view property, Result* result) const {
        return GiveStyle(ToLowerCopy(Declared(property)), result);
    }

    HRESULT GetPixels(std::wstring_view property, LONG* result) const {
        // A value that ParsePixels gives nothing for counts as 0.
        return Answer(result, model::ParsePixels(Declared(property)).value_or(0));
    }

    HRESULT Put(std::wstring_view property, const std::optional<std::wstring>& value) {
        // Nothing stands for a VARIANT type that cannot be a colour, and it is refused before the
        // element is touched. An empty text is a value and goes on to SetStyle.
        if (!value) {
            return E_INVALIDARG;
        }
        SetStyle(document_, element_, property, *value);
        return S_OK;
    }
};

class ComputedStyle : public Implements<DocumentObject, IHTMLComputedStyle> {
public:
    ComputedStyle(Document& document, const model::Font& font, bool preformatted)
        : Implements(document), font_(font), name_(font.name), preformatted_(preformatted) {
        // The copied font's name would still refer to text held elsewhere, so it is pointed at
        // name_, which this object owns. An Object cannot be copied, so the two stay together.
        font_.name = name_;
    }

    HRESULT OnGetBold(VARIANT_BOOL* result) override { return GiveFlag(font_.bold, result); }
    HRESULT OnGetItalic(VARIANT_BOOL* result) override { return GiveFlag(font_.italic, result); }
    HRESULT OnGetUnderline(VARIANT_BOOL* result) override { return GiveFlag(font_.underline, result); }
    HRESULT OnGetStrikeOut(VARIANT_BOOL* result) override { return GiveFlag(font_.strikeOut, result); }
    HRESULT OnGetSubScript(VARIANT_BOOL* result) override { return GiveFlag(font_.subscript, result); }
    HRESULT OnGetSuperScript(VARIANT_BOOL* result) override { return GiveFlag(font_.superscript, result); }
    HRESULT OnGetFontSize(LONG* result) override { return Answer(result, font_.twips); }
    HRESULT OnGetTextColor(DWORD* result) override { return Answer(result, font_.textColor); }
    HRESULT OnGetBackgroundColor(DWORD* result) override { return Answer(result, font_.backgroundColor); }
    HRESULT OnGetPreFormatted(VARIANT_BOOL* result) override { return GiveFlag(preformatted_, result); }

    HRESULT OnGetFontName(TCHAR* buffer) override {
        if (!buffer) {
            return E_POINTER;
        }
        // The copy returns how many characters it wrote, at most LF_FACESIZE - 1 = 31, and the
        // terminator goes right after them. A name of 40 characters is cut to 31, and the caller's
        // buffer needs room for 32.
        buffer[font_.name.copy(buffer, LF_FACESIZE - 1)] = L'\0';
        return S_OK;
    }

private:
    model::Font font_;
    const std::wstring name_;
    const bool preformatted_;
};

}  // namespace

ComPtr<IHTMLCurrentStyle> MakeCurrentStyle(Document& document, model::Element& element) {
    return MakeRef<CurrentStyle>(document, element);
}

ComPtr<IHTMLStyle> MakeInlineStyle(Document& document, model::Element& element) {
    return MakeRef<InlineStyle>(document, element);
}

ComPtr<IHTMLComputedStyle> MakeComputedStyle(Document& document, const model::Element* element) {
    if (!element) {
        return MakeRef<ComputedStyle>(document, model::Font{}, false);
    }
    const model::Style& style = element->CurrentStyle();
    return MakeRef<ComputedStyle>(document, style.font, style.keepsWhiteSpace);
}

std::optional<std::wstring> StyleColorOf(const VARIANT& color) {
    if (const auto number = IntegerOf(color)) {
        // The Windows macros take blue from bits 16 to 23, where 0x00RRGGBB has red, so the outer
        // two swap. 0x00FF8000 yields 0xFF, 0x80 and 0x00, which RGB packs as 0x000080FF.
        return model::FormatColor(RGB(GetBValue(*number), GetGValue(*number), GetRValue(*number)));
    }
    if (color.vt == VT_BSTR) {
        return std::wstring(ViewOf(color.bstrVal));
    }
    // VT_EMPTY and VT_NULL give an empty text, which InlineStyle::Put accepts, unlike the nothing
    // for other types.
    return IsOneOf(color.vt, VT_EMPTY, VT_NULL) ? std::optional(std::wstring()) : std::nullopt;
}

}  // namespace qzdom::sim::com
