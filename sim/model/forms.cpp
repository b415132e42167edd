#include "sim/model/forms.h"

#include "sim/model/text.h"

namespace qzdom::sim::model {

std::wstring InputType(const Element& element) {
    if (!element.Is(L"INPUT")) {
        return {};
    }
    return element.Get(L"type").empty() ? L"text" : ToLowerCopy(element.Get(L"type"));
}

bool IsInputButton(const Element& element) {
    return IsOneOf(InputType(element), L"button", L"submit", L"reset");
}

bool HasFieldMarkup(const Element& element) {
    return !IsOneOf(InputType(element), L"", L"checkbox", L"radio", L"hidden", L"image", L"range");
}

bool IsTextField(const Element& element) {
    return element.Is(L"TEXTAREA") ||
           (HasFieldMarkup(element) && !IsInputButton(element) && InputType(element) != L"file");
}

bool IsDropDown(const Element& element) {
    return element.Is(L"SELECT") && !element.Has(L"multiple") && element.Number(L"size", 0) < 2;
}

bool IsDisabled(const Element& element) {
    return element.Has(L"disabled");
}

bool IsLink(const Element& element) {
    return element.Is(L"A", L"AREA") && element.Has(L"href");
}

bool IsFocusable(const Element& element) {
    return IsLink(element) || element.Has(L"tabindex") || element.CurrentStyle().contentEditable ||
           element.Is(L"INPUT", L"BUTTON", L"SELECT", L"TEXTAREA", L"BODY", L"FRAME", L"IFRAME", L"OBJECT", L"EMBED");
}

bool IsContentEditable(const Element& element) {
    return IsTextField(element) ? !element.Has(L"readonly") && !IsDisabled(element)
                                : element.CurrentStyle().contentEditable;
}

std::wstring InitialValue(const Element& input) {
    if (input.Has(L"value")) {
        return std::wstring(input.Get(L"value"));
    }
    const std::wstring type = InputType(input);
    if (IsOneOf(type, L"checkbox", L"radio")) {
        return L"on";
    }
    return type == L"submit" ? L"Submit Query" : type == L"reset" ? L"Reset" : L"";
}

Extent ContentOf(Element& element) {
    if (!element.Is(L"INPUT")) {
        return element.Inner();
    }
    Markup& field = element.Owner().FieldOf(element);
    return {&field, kFirstPosition, field.EndPosition()};
}

std::wstring ValueOf(Element& field) {
    return RawText(ContentOf(field));
}

Element* TextEditOf(Element* element) {
    return element ? element->Closest(L"BODY", L"BUTTON", L"INPUT", L"TEXTAREA") : nullptr;
}

int SelectedIndex(Element& select) {
    const Elements& options = select.Owner().MembersOf(select, Members::Options);
    const auto found = std::ranges::find_if(options, &Element::Checked);
    return found != options.end() ? static_cast<int>(found - options.begin()) : -1;
}

}  // namespace qzdom::sim::model
