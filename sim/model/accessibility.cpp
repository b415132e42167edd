#include "sim/model/accessibility.h"

#include <windows.h>

#include <oleacc.h>

#include <span>

#include "sim/model/forms.h"
#include "sim/model/text.h"

namespace qzdom::sim::model {
namespace {

struct NamedRole {
    std::wstring_view name;
    long role;
};

constexpr NamedRole kAriaRoles[] = {
    {L"alert", ROLE_SYSTEM_ALERT},
    {L"alertdialog", ROLE_SYSTEM_DIALOG},
    {L"application", ROLE_SYSTEM_PANE},
    {L"article", ROLE_SYSTEM_DOCUMENT},
    {L"button", ROLE_SYSTEM_PUSHBUTTON},
    {L"checkbox", ROLE_SYSTEM_CHECKBUTTON},
    {L"columnheader", ROLE_SYSTEM_COLUMNHEADER},
    {L"combobox", ROLE_SYSTEM_COMBOBOX},
    {L"dialog", ROLE_SYSTEM_DIALOG},
    {L"directory", ROLE_SYSTEM_LIST},
    {L"document", ROLE_SYSTEM_DOCUMENT},
    {L"grid", ROLE_SYSTEM_TABLE},
    {L"gridcell", ROLE_SYSTEM_CELL},
    {L"group", ROLE_SYSTEM_GROUPING},
    {L"heading", ROLE_SYSTEM_TEXT},
    {L"img", ROLE_SYSTEM_GRAPHIC},
    {L"link", ROLE_SYSTEM_LINK},
    {L"list", ROLE_SYSTEM_LIST},
    {L"listbox", ROLE_SYSTEM_LIST},
    {L"listitem", ROLE_SYSTEM_LISTITEM},
    {L"marquee", ROLE_SYSTEM_ANIMATION},
    {L"menu", ROLE_SYSTEM_MENUPOPUP},
    {L"menubar", ROLE_SYSTEM_MENUBAR},
    {L"menuitem", ROLE_SYSTEM_MENUITEM},
    {L"menuitemcheckbox", ROLE_SYSTEM_CHECKBUTTON},
    {L"menuitemradio", ROLE_SYSTEM_RADIOBUTTON},
    {L"option", ROLE_SYSTEM_LISTITEM},
    {L"presentation", ROLE_SYSTEM_PANE},
    {L"progressbar", ROLE_SYSTEM_PROGRESSBAR},
    {L"radio", ROLE_SYSTEM_RADIOBUTTON},
    {L"radiogroup", ROLE_SYSTEM_GROUPING},
    {L"region", ROLE_SYSTEM_PANE},
    {L"row", ROLE_SYSTEM_ROW},
    {L"rowheader", ROLE_SYSTEM_ROWHEADER},
    {L"scrollbar", ROLE_SYSTEM_SCROLLBAR},
    {L"separator", ROLE_SYSTEM_SEPARATOR},
    {L"slider", ROLE_SYSTEM_SLIDER},
    {L"spinbutton", ROLE_SYSTEM_SPINBUTTON},
    {L"status", ROLE_SYSTEM_STATUSBAR},
    {L"tab", ROLE_SYSTEM_PAGETAB},
    {L"tablist", ROLE_SYSTEM_PAGETABLIST},
    {L"tabpanel", ROLE_SYSTEM_PANE},
    {L"textbox", ROLE_SYSTEM_TEXT},
    {L"timer", ROLE_SYSTEM_CLOCK},
    {L"toolbar", ROLE_SYSTEM_TOOLBAR},
    {L"tooltip", ROLE_SYSTEM_TOOLTIP},
    {L"tree", ROLE_SYSTEM_OUTLINE},
    {L"treegrid", ROLE_SYSTEM_TABLE},
    {L"treeitem", ROLE_SYSTEM_OUTLINEITEM},
};

constexpr NamedRole kTagRoles[] = {
    {L"AUDIO", ROLE_SYSTEM_GROUPING}, {L"BODY", ROLE_SYSTEM_PANE},         {L"BUTTON", ROLE_SYSTEM_PUSHBUTTON},
    {L"EMBED", ROLE_SYSTEM_CLIENT},   {L"FIELDSET", ROLE_SYSTEM_GROUPING}, {L"FRAME", ROLE_SYSTEM_CLIENT},
    {L"FRAMESET", ROLE_SYSTEM_PANE},  {L"IFRAME", ROLE_SYSTEM_CLIENT},     {L"IMG", ROLE_SYSTEM_GRAPHIC},
    {L"INPUT", ROLE_SYSTEM_TEXT},     {L"LI", ROLE_SYSTEM_LISTITEM},       {L"OBJECT", ROLE_SYSTEM_CLIENT},
    {L"OL", ROLE_SYSTEM_LIST},        {L"OPTION", ROLE_SYSTEM_LISTITEM},   {L"PROGRESS", ROLE_SYSTEM_PROGRESSBAR},
    {L"SELECT", ROLE_SYSTEM_LIST},    {L"TABLE", ROLE_SYSTEM_TABLE},       {L"TD", ROLE_SYSTEM_CELL},
    {L"TEXTAREA", ROLE_SYSTEM_TEXT},  {L"TH", ROLE_SYSTEM_COLUMNHEADER},   {L"TR", ROLE_SYSTEM_ROW},
    {L"UL", ROLE_SYSTEM_LIST},        {L"VIDEO", ROLE_SYSTEM_GROUPING},    {L"VIEWLINK", ROLE_SYSTEM_PANE},
};

constexpr NamedRole kInputRoles[] = {
    {L"button", ROLE_SYSTEM_PUSHBUTTON}, {L"checkbox", ROLE_SYSTEM_CHECKBUTTON}, {L"image", ROLE_SYSTEM_PUSHBUTTON},
    {L"radio", ROLE_SYSTEM_RADIOBUTTON}, {L"range", ROLE_SYSTEM_SLIDER},         {L"reset", ROLE_SYSTEM_PUSHBUTTON},
    {L"submit", ROLE_SYSTEM_PUSHBUTTON},
};

struct AriaState {
    std::wstring_view attribute;
    std::wstring_view value;
    long state;
};

constexpr AriaState kAriaStates[] = {
    {L"aria-busy", L"true", STATE_SYSTEM_BUSY},
    {L"aria-checked", L"true", STATE_SYSTEM_CHECKED},
    {L"aria-checked", L"mixed", STATE_SYSTEM_MIXED},
    {L"aria-disabled", L"true", STATE_SYSTEM_UNAVAILABLE},
    {L"aria-expanded", L"true", STATE_SYSTEM_EXPANDED},
    {L"aria-expanded", L"false", STATE_SYSTEM_COLLAPSED},
    {L"aria-haspopup", L"true", STATE_SYSTEM_HASPOPUP},
    {L"aria-hidden", L"true", STATE_SYSTEM_INVISIBLE},
    {L"aria-multiselectable", L"true", STATE_SYSTEM_MULTISELECTABLE | STATE_SYSTEM_EXTSELECTABLE},
    {L"aria-pressed", L"true", STATE_SYSTEM_PRESSED},
    {L"aria-pressed", L"mixed", STATE_SYSTEM_MIXED},
    {L"aria-readonly", L"true", STATE_SYSTEM_READONLY},
    {L"aria-selected", L"true", STATE_SYSTEM_SELECTED | STATE_SYSTEM_SELECTABLE},
    {L"aria-selected", L"false", STATE_SYSTEM_SELECTABLE},
};

long Lookup(std::span<const NamedRole> roles, std::wstring_view name) {
    const auto found = std::ranges::find(roles, name, &NamedRole::name);
    return found != roles.end() ? found->role : 0;
}

/// 0 for an element that is only a container.
long OwnRole(const Element& element) {
    for (const std::wstring_view name : SplitAtWhitespace(element.Get(L"role"))) {
        if (const long role = Lookup(kAriaRoles, ToLowerCopy(name))) {
            return role;
        }
    }
    if (IsLink(element) || IsDropDown(element)) {
        return IsLink(element) ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_COMBOBOX;
    }
    const long inputRole = Lookup(kInputRoles, InputType(element));
    return inputRole ? inputRole : Lookup(kTagRoles, element.Tag());
}

}  // namespace

long AccessibleRole(const Element& element) {
    if (const long role = OwnRole(element)) {
        return role;
    }
    return IsContentEditable(element) ? ROLE_SYSTEM_TEXT : ROLE_SYSTEM_GROUPING;
}

bool IsAccessibleChild(const Element& element) {
    return element.CurrentStyle().displayed &&
           (OwnRole(element) != 0 || element.Has(L"role") || element.Has(L"tabindex"));
}

long AccessibleState(const Element& element) {
    long state = 0;
    const auto add = [&](bool applies, long bits) { state |= applies ? bits : 0; };
    for (const AriaState& aria : kAriaStates) {
        add(EqualsIgnoreCase(element.Get(aria.attribute), aria.value), aria.state);
    }
    add(IsDisabled(element), STATE_SYSTEM_UNAVAILABLE);
    add(IsFocusable(element) && !IsDisabled(element), STATE_SYSTEM_FOCUSABLE);
    add(!element.CurrentStyle().displayed || !element.CurrentStyle().visible, STATE_SYSTEM_INVISIBLE);
    add(IsLink(element), STATE_SYSTEM_LINKED);
    add(element.Is(L"INPUT") && element.Checked(), STATE_SYSTEM_CHECKED);
    add(element.Is(L"OPTION"), STATE_SYSTEM_SELECTABLE | (element.Checked() ? STATE_SYSTEM_SELECTED : 0));
    add(IsTextField(element) && element.Has(L"readonly"), STATE_SYSTEM_READONLY);
    add(InputType(element) == L"password", STATE_SYSTEM_PROTECTED);
    add(IsDropDown(element), STATE_SYSTEM_COLLAPSED);
    add(element.Is(L"SELECT") && element.Has(L"multiple"), STATE_SYSTEM_MULTISELECTABLE);
    return state;
}

std::wstring AccessibleName(Element& element) {
    std::wstring name;
    for (const std::wstring_view id : SplitAtWhitespace(element.Get(L"aria-labelledby"))) {
        if (const Element* label = element.Owner().ById(id)) {
            AppendWithSpace(name, InnerText(*label));
        }
    }
    for (const std::wstring_view attribute : {L"aria-label", L"alt"}) {
        if (name.empty()) {
            name = element.Get(attribute);
        }
    }
    const bool namedByContent = IsOneOf(AccessibleRole(element), ROLE_SYSTEM_LINK, ROLE_SYSTEM_PUSHBUTTON,
                                        ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_RADIOBUTTON, ROLE_SYSTEM_LISTITEM,
                                        ROLE_SYSTEM_MENUITEM, ROLE_SYSTEM_OUTLINEITEM, ROLE_SYSTEM_PAGETAB);
    if (name.empty() && namedByContent) {
        name = IsInputButton(element) ? ValueOf(element) : InnerText(element);
    }
    return name.empty() ? std::wstring(element.Get(L"title")) : name;
}

std::wstring AccessibleValue(Element& element) {
    for (const std::wstring_view attribute : {L"aria-valuetext", L"aria-valuenow"}) {
        if (element.Has(attribute)) {
            return std::wstring(element.Get(attribute));
        }
    }
    if (element.Is(L"SELECT")) {
        const int index = SelectedIndex(element);
        return index < 0 ? L"" : InnerText(*element.Owner().MembersOf(element, Members::Options)[index]);
    }
    return IsTextField(element) && InputType(element) != L"password" ? ValueOf(element) : L"";
}

}  // namespace qzdom::sim::model
