#include "sim/com/edits.h"

#include "sim/com/events.h"
#include "sim/model/forms.h"

namespace qzdom::sim::com {
namespace {

constexpr std::pair<std::wstring_view, std::wstring_view> kPropertyNames[] = {
    {L"class", L"className"},     {L"contenteditable", L"contentEditable"},
    {L"for", L"htmlFor"},         {L"readonly", L"readOnly"},
    {L"style", L"style.cssText"}, {L"tabindex", L"tabIndex"},
};

/// "background-color" gives "style.backgroundColor".
std::wstring StylePropertyName(std::wstring_view property) {
    std::wstring name = L"style.";
    bool startsWord = false;
    for (const wchar_t c : property) {
        if (c != L'-') {
            name += startsWord ? ToUpper(c) : c;
        }
        startsWord = c == L'-';
    }
    return name;
}

void Declare(model::Element& element, std::wstring_view property, std::wstring_view value) {
    element.Owner().SetAttribute(element, L"style", model::WithDeclaration(element.Get(L"style"), property, value));
}

}  // namespace

void SetAttribute(Document& document, model::Element& element, std::wstring_view name,
                  std::optional<std::wstring> value) {
    const std::wstring attribute = ToLowerCopy(name);
    if (attribute == L"value" && element.Is(L"INPUT")) {
        Replace(document, model::ContentOf(element), {Text(value.value_or(L""))});
    } else if (attribute == (element.Is(L"OPTION") ? L"selected" : L"checked")) {
        document.tree.SetChecked(element, value.has_value());
    } else if (IsOneOf(attribute, L"src", L"srcdoc", L"data")) {
        // The new page is loaded when it is first asked for.
        document.PeerOf(element).inner.reset();
    }
    document.tree.SetAttribute(element, attribute, std::move(value));

    const auto* const renamed =
        std::ranges::find_if(kPropertyNames, [&](auto names) { return names.first == attribute; });
    FirePropertyChange(document, element, renamed != std::end(kPropertyNames) ? renamed->second : name);
}

void SetStyle(Document& document, model::Element& element, std::wstring_view property, std::wstring_view value) {
    Declare(element, property, value);
    FirePropertyChange(document, element, StylePropertyName(property));
}

void SetContent(Document& document, model::Element& element, Tokens content, std::wstring_view property) {
    if (element.Is(L"INPUT") || (element.IsAttached() && element.HasScope())) {
        Replace(document, model::ContentOf(element), std::move(content));
        FirePropertyChange(document, element, property);
    }
}

void SetValue(Document& document, model::Element& field, std::wstring_view value) {
    SetContent(document, field, {Text(value)}, L"value");
}

void SetChecked(Document& document, model::Element& element, bool checked) {
    if (element.Checked() != checked) {
        document.tree.SetChecked(element, checked);
        FirePropertyChange(document, element, element.Is(L"OPTION") ? L"selected" : L"checked");
    }
}

void SetSelectedIndex(Document& document, model::Element& select, int index) {
    int current = 0;
    for (model::Element* option : document.tree.MembersOf(select, model::Members::Options)) {
        document.tree.SetChecked(*option, current++ == index);
    }
    FirePropertyChange(document, select, L"selectedIndex");
}

int Replace(Document& document, model::Extent extent, Tokens content) {
    document.tree.Remove(extent);
    return document.tree.Insert(*extent.markup, extent.start, std::move(content));
}

void FormatText(Document& document, model::Extent extent, std::wstring_view property, std::wstring_view value) {
    std::vector<model::Extent> runs;
    model::ForEachToken(extent, [&](const model::Token& token, int, int length, int position) {
        if (token.IsText() && token.scope && !model::IsTextField(*token.scope) && !extent.markup->Field()) {
            runs.push_back({extent.markup, position, position + length});
        }
    });
    // From the back, so that new tags do not move the runs still to come.
    for (; !runs.empty(); runs.pop_back()) {
        const model::Extent run = runs.back();
        model::Element& scope = *run.markup->PlaceAt(run.start).token->scope;
        const bool isWrapped = scope.Is(L"FONT") && scope.Inner().start == run.start && scope.Inner().end == run.end;
        Declare(isWrapped ? scope : document.tree.Wrap(run, L"FONT"), property, value);
    }
}

}  // namespace qzdom::sim::com
