/*
 * Writes random HTML and makes random edits to a simulated page, with the choices drawn from the
 * caller's Dice. The choices mostly stand in strings that bars divide, from which OneOf takes one,
 * so an entry that is repeated comes up more often. RandomHtml writes the markup, calling itself
 * through RandomFrame for pages within pages, and RandomSource wraps it for the edits.
 * DisturbPage, ReshapePage and ChangeNameOrState each look up the page's elements afresh, pick one
 * and make at most one step, which may be in a frame. An edit that throws std::invalid_argument
 * ends that step quietly.
 */
#include "tests/robustness/random_page.h"

#include <mshtmdid.h>

#include <stdexcept>

#include "platform/strings.h"

namespace qzdom::test {
namespace {

using namespace std::string_view_literals;

/// One of the choices that bars separate.
std::wstring OneOf(std::wstring_view choices, Dice& dice) {
    // There is one choice more than there are bars, so a bar at the end adds an empty choice:
    // "a|b|" has three, and skipping two leaves "".
    for (int32_t skipped = dice.Below(std::ranges::count(choices, L'|') + 1); skipped > 0; --skipped) {
        choices.remove_prefix(choices.find(L'|') + 1);
    }
    // The last choice has no bar after it; find then gives npos, and substr takes all that is
    // left.
    return std::wstring(choices.substr(0, choices.find(L'|')));
}

// An entry may bring an attribute along, such as "a href=#a"; RandomHtml cuts it at the space to
// get the name for the end tag.
constexpr auto kTags =
    L"div|div|div|span|span|p|p|a href=#a|a|b|i|font|h1|h6|pre|ul|ol|ol|li|li|li|dl|dt|dd|table|tr|td|td|th|caption|"
    L"thead|form|fieldset|legend|label|label|button|select|optgroup|option|textarea|abbr|acronym|q|blockquote|sup|map|"
    L"object|svg|title|desc|math|video|audio|canvas|nav|main|figure|figcaption|details|summary|progress|noscript|"
    L"marquee|ruby|rt|ins|del|div contenteditable=true"sv;
// These are written without an end tag, so RandomHtml never counts them as open.
constexpr auto kEmptyTags = L"br|br|hr|img|img|input|input|input|input type=radio name=a|area|embed|param|wbr"sv;
// The sv suffix keeps what follows the \0 in "a\0b"; without it the list would end there. No text
// holds an apostrophe, which would end the quoted values that RandomStartTag writes.
constexpr auto kTexts =
    L"one|one two. Three| |  |\n|\r\n|\t|&nbsp;|&amp;|(a [b|hELLO ,x  y?|3.14-2|\xD800|\xDC00x|\xD83D\xDE00|a\0b|"
    L"\xFFFC|\xAD|\xFF21z|\x5D0\x200F|<!--c-->|<script>s</script>"sv;
// The bar at the end makes the empty string one of the choices.
constexpr auto kNumbers = L"0|1|2|3|-1|4000|32768|2147483647|-2147483648|4294967296|99999999999999999999|1e308|NaN|"sv;
// With so few ids, references often find an element, and several elements often share an id.
constexpr auto kIds = L"a|b|c|d|e|f"sv;

// Both are lists for OneOf. Name and value are drawn separately, so any name of a row may meet any
// of its values.
struct AttributeChoices {
    std::wstring_view names;
    std::wstring_view values;
};

// The row is drawn before the name, so a name with few others in its row, such as id or role,
// comes up more often than one in a long row. A value may hold spaces or semicolons, but a bar
// would split it and an apostrophe would end it too soon.
constexpr AttributeChoices kAttributes[] = {
    {L"id", kIds},
    {L"id|id|name|for|headers|aria-activedescendant", kIds},
    {L"aria-owns|aria-owns|aria-labelledby|aria-describedby|aria-controls|aria-flowto", L"a|b|c|d|a b|f e d c|a a|"},
    {L"role",
     L"alert|alertdialog|application|button|checkbox|columnheader|combobox|dialog|document|grid|gridcell|group|heading|"
     L"img|link|list|listbox|listitem|log|main|math|menu|menubar|menuitem|option|presentation|progressbar|radio|"
     L"radiogroup|region|row|separator|slider|spinbutton|status|tab|tablist|textbox|toolbar|tree|treegrid|treeitem|x "
     L"y"},
    {L"role", L"tree|treeitem|treeitem|group|combobox|listbox|option|presentation"},
    {L"start|value|colspan|rowspan|cols|tabindex|size|maxlength|max|width|height|aria-level|aria-posinset|aria-setsize|"
     L"aria-valuenow|aria-valuemin|aria-valuemax",
     kNumbers},
    {L"title|alt|value|aria-label|aria-valuetext|placeholder|summary|accesskey|lang|label|longdesc|href|src|onclick",
     kTexts},
    {L"aria-hidden|aria-checked|aria-expanded|aria-selected|aria-pressed|aria-disabled|aria-haspopup|aria-atomic|"
     L"aria-busy|aria-multiline|aria-readonly|contenteditable|disabled|readonly|checked|multiple|hidden|reversed",
     L"true|true|false|mixed"},
    {L"type", L"text|password|checkbox|radio|file|image|submit|hidden|range|a|A|i|I|1|disc"},
    {L"aria-live", L"polite|assertive|off"},
    {L"usemap|href", L"#a|#b|#|javascript:x|http://other.test/%"},
    {L"style",
     L"display:none|display:block|display:inline|display:list-item|visibility:hidden|visibility:visible|"
     L"position:absolute;left:-9999px|height:0;overflow:hidden|font-size:1e30px|font-weight:bold|color:#12|"
     L"list-style-type:upper-roman|list-style-type:lower-alpha|white-space:pre|text-indent:-2147483648px"},
};

// Adds up to three attributes after those that the tag brings along: "input type=radio name=a" may
// become "<input type=radio name=a id='b'>". The same name may be written twice.
std::wstring RandomStartTag(const std::wstring& tag, Dice& dice) {
    std::wstring html = L"<" + tag;
    for (int count = dice.Below(4); count > 0; --count) {
        const auto& [names, values] = dice.From(kAttributes);
        html += L" " + OneOf(names, dice);
        html += L"='" + OneOf(values, dice) + L"'";
    }
    return html + L">";
}

std::wstring RandomFrame(Dice& dice) {
    std::wstring content;
    // RandomHtml may write a frame again, to no fixed depth. It writes 3.5 items on average here,
    // each a frame once in 40, which makes fewer than 0.09 frames per frame, so the nesting soon
    // ends.
    for (const wchar_t c : RandomHtml(dice, 6)) {
        // The content stands between double quotes, so its own quotes must be escaped, and its
        // ampersands too, or one level of escaping would be lost. In a frame within a frame,
        // &quot; becomes &amp;quot; and is undone one level at a time.
        content += c == L'&' ? L"&amp;" : c == L'"' ? L"&quot;" : std::wstring(1, c);
    }
    return RandomStartTag(L"iframe srcdoc=\"" + content + L"\"", dice) + L"</iframe>";
}

void EditElement(const sim::Element& element, Dice& dice) {
    const auto& [names, values] = dice.From(kAttributes);
    const std::wstring name = OneOf(names, dice);
    // Rolls 6 and 7 both go to the default, so setting an attribute is twice as likely as any
    // other edit.
    switch (dice.Below(8)) {
        case 0:
            return element.RemoveAttribute(name);
        case 1:
            return element.SetText(OneOf(kTexts, dice));
        case 2:
            return element.SetInnerHtml(RandomSource(dice, 6));
        case 3:
            return element.Append(RandomSource(dice, 4));
        case 4:
            // BODY has to stay, since ChangeSpan and others place their edits by it. The void()
            // gives both arms the same type, so that the result can be returned.
            return element.Tag() == L"BODY" ? void() : element.Remove();
        case 5:
            return element.SetStyle(L"display", OneOf(L"none|block", dice));
        default:
            return element.SetAttribute(name, OneOf(values, dice));
    }
}

void UseElement(const sim::Element& element, Dice& dice) {
    switch (dice.Below(4)) {
        case 0:
            return element.Focus();
        case 1:
            return element.Click();
        case 2:
            return element.Tag() == L"INPUT" ? element.SetValue(OneOf(kTexts, dice)) : void();
        default:
            // Every event gets the same button and key, whether or not they belong to its kind.
            return element.Fire(
                dice.Of<DISPID>({DISPID_HTMLELEMENTEVENTS2_ONMOUSEDOWN, DISPID_HTMLELEMENTEVENTS2_ONMOUSEUP,
                                 DISPID_HTMLELEMENTEVENTS2_ONMOUSEENTER, DISPID_HTMLELEMENTEVENTS2_ONMOUSELEAVE,
                                 DISPID_HTMLELEMENTEVENTS2_ONKEYDOWN, DISPID_HTMLELEMENTEVENTS2_ONKEYUP,
                                 DISPID_HTMLELEMENTEVENTS2_ONSELECTSTART, DISPID_HTMLFRAMESITEEVENTS_ONLOAD}),
                {.button = 1, .keyCode = VK_DOWN});
    }
}

void ChangeSpan(const sim::Page& page, Dice& dice) {
    const sim::Span body = page.Body().Content();
    // The + 1 lets the start fall on the very end of the body, and keeps the range from being zero
    // when the body is empty.
    const int start = body.start + dice.Below(body.end - body.start + 1);
    // The span has 0 to 11 positions and is cut at the end of the body: in a body from 10 to 50, a
    // start of 45 and a length of 11 give 45 to 50.
    const sim::Span span = {start, std::min(start + dice.Below(12), body.end)};
    switch (dice.Below(4)) {
        case 0:
            return page.Insert(start, RandomSource(dice, 3));
        case 1:
            return page.Remove(span);
        case 2:
            return page.Select(span);
        default:
            return page.SetCaret(start, dice.Flip());
    }
}

/// The attributes that names, descriptions, relations and states are read from, each with values that mean something.
constexpr AttributeChoices kNameAndStateAttributes[] = {
    {L"aria-label|title|alt|aria-valuetext|placeholder|value|label", L"one|Two words| |"},
    {L"aria-labelledby|aria-describedby|aria-activedescendant|aria-owns|for|id", L"a|b|c|a b|"},
    {L"aria-checked|aria-selected|aria-expanded|aria-pressed|aria-disabled|aria-hidden|aria-readonly|aria-required",
     L"true|false|mixed"},
    {L"disabled|checked|readonly|hidden|multiple", L"true|"},
    {L"role", L"checkbox|radio|option|treeitem|button|link|tab|heading|presentation"},
};

// Lists the elements in one vector, those of a frame right after its IFRAME, without HTML and
// HEAD. The caller starts with a depth of 0, so frames are entered down to four levels below the
// page.
void AppendElementsOfPageAndFrames(const sim::Page& page, std::vector<sim::Element>& elements, int depth) {
    for (const sim::Element& element : page.Elements()) {
        if (IsOneOf(element.Tag(), L"HTML", L"HEAD")) {
            continue;
        }
        elements.push_back(element);
        if (element.Tag() == L"IFRAME" && depth < 4) {
            AppendElementsOfPageAndFrames(element.InnerPage(), elements, depth + 1);
        }
    }
}

// Tags must be given in capitals, as Tag() returns them. The result may be empty, so callers check
// that before they draw from it.
std::vector<sim::Element> Tagged(const sim::Page& page, std::initializer_list<std::wstring_view> tags) {
    std::vector<sim::Element> elements = page.Elements();
    std::erase_if(elements, [&](const sim::Element& element) { return !std::ranges::count(tags, element.Tag()); });
    return elements;
}

/// Where the element begins or ends, so that what is put there becomes its sibling.
int BesideElement(const sim::Element& element, Dice& dice) {
    return dice.Flip() ? element.Outer().start : element.Outer().end;
}

/// Takes the element out and puts what it held, in a new element of its tag, beside another: the attributes stay
/// behind, as when a script builds the row again.
void MoveElement(const sim::Page& page, const sim::Element& element, const sim::Element& to, Dice& dice) {
    const std::wstring tag = ToLowerCopy(element.Tag());
    const std::wstring html = L"<" + tag + L">" + element.InnerHtml() + L"</" + tag + L">";
    // The insertion comes first because the target may be the element itself, drawn from the same
    // list; once it was removed, there would be no place beside it. In that case the element is
    // replaced where it stands, without its attributes.
    page.Batch([&] {
        page.Insert(BesideElement(to, dice), html);
        element.Remove();
    });
}

void ReshapeTable(const sim::Page& page, Dice& dice) {
    // Rows and cells come from all the tables of the page, so a row may move from one table to
    // another.
    const std::vector<sim::Element> rows = Tagged(page, {L"TR"});
    const std::vector<sim::Element> cells = Tagged(page, {L"TD", L"TH"});
    // Every case but those for rows needs a cell, so a page without cells is left alone; the cases
    // for rows check for themselves.
    if (cells.empty()) {
        return;
    }
    const sim::Element& cell = dice.From(cells);
    switch (dice.Below(6)) {
        case 0:
            return page.Insert(BesideElement(cell, dice), OneOf(L"<td>new</td>|<th>head</th>|<td colspan=2>wide"
                                                                L"</td>|<td></td>|<td rowspan=3>tall</td>",
                                                                dice));
        case 1:
            return cell.SetAttribute(OneOf(L"colspan|rowspan", dice), OneOf(L"0|1|2|3|-1|1000", dice));
        case 2:
            return cell.RemoveAttribute(OneOf(L"colspan|rowspan|headers|scope", dice));
        case 3:
            return rows.empty() ? void() : MoveElement(page, dice.From(rows), dice.From(rows), dice);
        case 4:
            return rows.empty()
                       ? void()
                       : page.Insert(BesideElement(dice.From(rows), dice),
                                     OneOf(L"<tr><td>new<td>row</tr>|<tr><th colspan=2>head</tr>|<tr></tr>", dice));
        default:
            // Without rows this always removes the cell, so no row is drawn from an empty list.
            return dice.Flip() || rows.empty() ? cell.Remove() : dice.From(rows).Remove();
    }
}

void ReshapeList(const sim::Page& page, Dice& dice) {
    const std::vector<sim::Element> lists = Tagged(page, {L"UL", L"OL", L"DL", L"MENU"});
    const std::vector<sim::Element> items = Tagged(page, {L"LI", L"DT", L"DD"});
    if (lists.empty()) {
        return;
    }
    const sim::Element& list = dice.From(lists);
    // Only case 0 can do without items; the others draw from them, so an empty list gets its first
    // item here.
    switch (items.empty() ? 0 : dice.Below(6)) {
        case 0:
            return list.Append(OneOf(L"<li>new|<li value=7>seven|<li><ol><li>deep</ol>|<li></li>", dice));
        case 1:
            return page.Insert(BesideElement(dice.From(items), dice),
                               OneOf(L"<li>new</li>|<li value=3>three</li>", dice));
        case 2:
            // Name and value are drawn apart, so start may well become "disc" and type "-3".
            return list.SetAttribute(OneOf(L"start|reversed|type", dice), OneOf(L"0|2|-3|1|a|I|disc|", dice));
        case 3:
            return dice.From(items).SetAttribute(L"value", OneOf(kNumbers, dice));
        case 4:
            return MoveElement(page, dice.From(items), dice.From(items), dice);
        default:
            return dice.From(items).Remove();
    }
}

void ReshapeLabels(const sim::Page& page, Dice& dice) {
    const std::vector<sim::Element> labels = Tagged(page, {L"LABEL"});
    const std::vector<sim::Element> controls = Tagged(page, {L"INPUT", L"SELECT", L"TEXTAREA", L"BUTTON"});
    // Drawn from the same few ids for a label's for and for a control's id, so that separate calls
    // often join a label to a control, or take it from one to another.
    const std::wstring id = OneOf(kIds, dice);
    switch (dice.Below(5)) {
        case 0:
            return labels.empty() ? void() : dice.From(labels).SetAttribute(L"for", id);
        case 1:
            return labels.empty() ? void() : dice.From(labels).SetText(OneOf(kTexts, dice));
        case 2:
            return controls.empty() ? void() : dice.From(controls).SetAttribute(L"id", id);
        case 3:
            // The id needs no quotes, since none of kIds holds a space.
            return controls.empty() ? void()
                                    : page.Insert(BesideElement(dice.From(controls), dice),
                                                  L"<label for=" + id + L">" + OneOf(kTexts, dice) + L"</label>");
        default:
            return labels.empty() ? void()
                                  : dice.From(labels).Append(OneOf(L"<input type=checkbox>|<input>|<select><option>"
                                                                   L"One</select>|<input type=radio name=a>",
                                                                   dice));
    }
}

// The element may be BODY, so one call can hide the whole page or show it again.
void ChangeWhatHides(const sim::Element& element, Dice& dice) {
    switch (dice.Below(4)) {
        case 0:
            return element.SetStyle(L"display", OneOf(L"none|block|inline|list-item|", dice));
        case 1:
            return element.SetStyle(L"visibility", OneOf(L"hidden|visible|collapse|", dice));
        case 2:
            return element.SetAttribute(L"aria-hidden", OneOf(L"true|false", dice));
        default:
            return element.RemoveAttribute(OneOf(L"aria-hidden|hidden|style", dice));
    }
}

/// Splits a run of text with an element that shows nothing, or joins runs by taking such an element, or the tags
/// around text, away.
void SplitOrJoinText(const sim::Page& page, const sim::Element& element, Dice& dice) {
    if (dice.Flip()) {
        const sim::Span body = page.Body().Content();
        // Any position in the body will do, so the element may land in the middle of a word or
        // between two blocks.
        return page.Insert(body.start + dice.Below(body.end - body.start + 1),
                           OneOf(L"<span></span>|<b></b>|<wbr>", dice));
    }
    if (element.Tag() == L"BODY") {
        return;
    }
    if (dice.Flip()) {
        // Only an element whose content starts where it ends is taken away, so no text is lost in
        // this branch.
        return element.Content().start == element.Content().end ? element.Remove() : void();
    }
    // Read before the batch, since the element is gone at its end. The content goes in right after
    // the element, and then the element goes: "a<b>x</b>c" becomes "a<b>x</b>xc" and then "axc",
    // where one run of text may take the place of three.
    const std::wstring content = element.InnerHtml();
    page.Batch([&] {
        page.Insert(element.Outer().end, content);
        element.Remove();
    });
}

/// The old engine gives an ABBR no scope and its end tag an element of its own.
void ChangeAbbreviation(const sim::Page& page, Dice& dice) {
    const std::vector<sim::Element> ends = Tagged(page, {L"/ABBR", L"ABBR"});
    // The test for an empty list comes first and guards the draw below. The choices include a
    // start tag without its end and an end tag without its start.
    if (ends.empty() || dice.OneIn(3)) {
        const sim::Span body = page.Body().Content();
        return page.Insert(body.start + dice.Below(body.end - body.start + 1),
                           OneOf(L"<abbr>x</abbr>|<abbr title=t>|</abbr>|<abbr role=radio>r</abbr>", dice));
    }
    const sim::Element& end = dice.From(ends);
    return dice.Flip() ? end.Remove() : end.SetAttribute(L"role", OneOf(L"radio|button|link|", dice));
}

}  // namespace

void ReshapePage(sim::Page page, Dice& dice) try {
    std::vector<sim::Element> elements = page.Elements();
    // HTML and HEAD are never edited, but BODY stays in the list, so the helpers that remove
    // elements must look out for it.
    std::erase_if(elements, [](const sim::Element& element) { return IsOneOf(element.Tag(), L"HTML", L"HEAD"); });
    if (elements.empty()) {
        return;
    }
    const sim::Element element = dice.From(elements);
    // Half the time a frame is treated like any other element. Otherwise one time in three it gets
    // a new document, and two times in three the step is made in the page within it.
    if (element.Tag() == L"IFRAME" && dice.Flip()) {
        return dice.OneIn(3) ? element.SetAttribute(L"srcdoc", RandomHtml(dice, 6))
                             : ReshapePage(element.InnerPage(), dice);
    }
    // Only cases 3 and 4 use the element drawn above. The others search the page for their own,
    // and may do nothing when it has no table, list, label or control.
    switch (dice.Below(6)) {
        case 0:
            return ReshapeTable(page, dice);
        case 1:
            return ReshapeList(page, dice);
        case 2:
            return ReshapeLabels(page, dice);
        case 3:
            return ChangeWhatHides(element, dice);
        case 4:
            return SplitOrJoinText(page, element, dice);
        default:
            return ChangeAbbreviation(page, dice);
    }
} catch (const std::invalid_argument&) {
    // The browser refuses some edits, such as HTML inside an INPUT.
}

// Writes from one to items pieces, so items must be at least 1. The names in open are the elements
// that still lack an end tag; those left when the loop ends are never closed, which leaves that to
// the parser.
std::wstring RandomHtml(Dice& dice, int items) {
    std::wstring html;
    std::vector<std::wstring> open;
    for (int count = 1 + dice.Below(items); count > 0; --count) {
        // Each chance applies to what the earlier ones leave over: of 100 pieces about 31 are
        // texts, 16 empty tags and 47 elements with a start tag of their own, the rest being
        // frames and tables.
        if (dice.OneIn(40)) {
            html += RandomFrame(dice);
        } else if (dice.OneIn(30)) {
            html += L"<table><tr><th>one<th>two<tr>" + RandomStartTag(L"td", dice);
            // Only the table is noted as open; its rows and cells never get end tags of their own.
            open.emplace_back(L"table");
        } else if (dice.OneIn(3)) {
            html += OneOf(kTexts, dice);
        } else if (dice.OneIn(4)) {
            html += RandomStartTag(OneOf(kEmptyTags, dice), dice);
        } else {
            const std::wstring tag = OneOf(kTags, dice);
            html += RandomStartTag(tag, dice);
            open.push_back(tag.substr(0, tag.find(L' ')));
        }
        while (!open.empty() && dice.OneIn(4)) {
            const auto closed = dice.OneIn(8) ? open.begin() + dice.Below(open.size()) : open.end() - 1;
            html += L"</" + *closed + L">";
            // Must come after the end tag is written, since closed points into the vector.
            open.erase(closed);
        }
    }
    return html;
}

sim::Source RandomSource(Dice& dice, int items) {
    std::wstring html = RandomHtml(dice, items);
    // Only one arm runs, so the move never empties the string that Verbatim takes.
    return dice.OneIn(4) ? sim::Source(sim::Verbatim(html)) : sim::Source(std::move(html));
}

void DisturbPage(sim::Page page, Dice& dice) try {
    std::vector<sim::Element> elements = page.Elements();
    std::erase_if(elements, [](const sim::Element& element) { return IsOneOf(element.Tag(), L"HTML", L"HEAD"); });
    if (elements.empty()) {
        return;
    }
    const sim::Element element = dice.From(elements);
    // Three times in four the step goes into the frame's own page; otherwise the IFRAME is handled
    // like the other elements.
    if (element.Tag() == L"IFRAME" && !dice.OneIn(4)) {
        DisturbPage(element.InnerPage(), dice);
    } else if (dice.OneIn(4)) {
        // Of the steps that stay in this page, a quarter change a span, a quarter use the element
        // (a third of the remaining three quarters) and half edit it.
        ChangeSpan(page, dice);
    } else if (dice.OneIn(3)) {
        UseElement(element, dice);
    } else {
        EditElement(element, dice);
    }
} catch (const std::invalid_argument&) {
    // The browser refuses some edits, such as HTML inside an INPUT.
}

void ChangeNameOrState(sim::Page page, Dice& dice) try {
    std::vector<sim::Element> elements;
    // Elements of the page and its frames share one list, so the draw does not first have to hit
    // an IFRAME to reach what is inside, as it does in DisturbPage.
    AppendElementsOfPageAndFrames(page, elements, 0);
    if (elements.empty()) {
        return;
    }
    const sim::Element element = dice.From(elements);
    const auto& [names, values] = dice.From(kNameAndStateAttributes);
    // Rolls 3 to 5 all set an attribute, which makes that half of the steps. A checked state is
    // set only on INPUT and OPTION; with another element that roll does nothing.
    switch (dice.Below(6)) {
        case 0:
            return element.RemoveAttribute(OneOf(names, dice));
        case 1:
            return IsOneOf(element.Tag(), L"INPUT", L"OPTION") ? element.SetChecked(dice.Flip()) : void();
        case 2:
            return element.Focus();
        default:
            return element.SetAttribute(OneOf(names, dice), OneOf(values, dice));
    }
} catch (const std::invalid_argument&) {
    // The browser refuses some edits.
}

}  // namespace qzdom::test
