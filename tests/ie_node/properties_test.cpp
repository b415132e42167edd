// Attributes, roles, names and values of single elements.

#include <gmock/gmock.h>

#include "dom/name_sources.h"
#include "ie_node/names.h"
#include "node/node_queries.h"
#include "tests/support/page_tree_test.h"
#include "tests/support/utf8.h"

namespace qzdom::test {
namespace {

using R = RoleCode;
constexpr auto kLegacy = sim::DocumentMode::Legacy;

// Each call of NodeOf builds a page of its own, so a test finishes with one returned node before
// it asks for the next.
class Properties : public PageTreeTest {
protected:
    /// The node of the page's element with the id "x".
    CQZDomNodeIE& NodeOf(const sim::Source& source, sim::DocumentMode mode = sim::DocumentMode::Standards) {
        Build(source, {.mode = mode});
        return Node(L"x");
    }

    // Joins the attributes as " name=value" in the order in which the map yields them, and leaves
    // out "id", which the markup carries so that the element can be found. The expected strings
    // therefore depend on that order: capitals come before small letters, so "SpreadsheetTable"
    // precedes "datatable".
    static std::string AttributesOf(const CQZDomNodeIE& node) {
        std::wstring text;
        for (const auto& [name, value] : node.Attributes()) {
            text += name == L"id" ? L"" : L" " + name + L"=" + value;
        }
        return Utf8(text);
    }

    // The result of GetValue is dropped, so a node whose call fails without writing a value
    // compares equal to one with an empty value.
    static std::wstring ValueOf(IQZDomNode& node) {
        std::wstring value;
        node.GetValue(value);
        return value;
    }
};

TEST_F(Properties, AttributesComeFromTheCollection) {
    CQZDomNodeIE& node = NodeOf("<p id=x DATA-a=B aria-LabelledBy=y onclick=f() bad!=1><!--c-->");
    // Names are brought to one spelling while values keep theirs: "DATA-a=B" becomes "data-a=B". A
    // "bad!" entry would sort between the "aria-" and "data-" names, so matching this prefix also
    // shows that it was left out. The text after "onclick=" is not compared.
    EXPECT_THAT(AttributesOf(node), testing::StartsWith(" aria-labelledBy=y data-a=B onclick="));
    EXPECT_EQ(node.GetAriaRelationFlags(), AriaRelationFlags::LabelledBy);
    EXPECT_TRUE(node.UsesAria());
    EXPECT_EQ(AttributesOf(*CQZDomNodeIE::From(node.GetChild(0))), "");
    // A grid role adds two attributes that the markup does not write. The next line shows that the
    // role is matched by case, since "Grid" adds neither.
    EXPECT_EQ(AttributesOf(NodeOf("<div id=x role=grid>")), " SpreadsheetTable=1 datatable=1 role=grid");
    EXPECT_EQ(AttributesOf(NodeOf("<div id=x role=Grid>")), " role=Grid");
}

TEST_F(Properties, AttributesInOldModesComeFromTheStartTagOrOneByOne) {
    // In the old mode the set of attributes depends on the tag: the link keeps its class, while
    // the paragraph and the table lose theirs, and the paragraph loses "aria-valuenow" too. Values
    // can differ from what is written: "&amp;" arrives decoded, "onclick" reads as "true" but
    // "onfocus" as 1, and a bare "contenteditable" as 1. The cell reports a rowspan of 1 that
    // nobody wrote, and a list item with the value -7 reports none.
    const std::pair<const char*, const char*> kCases[] = {
        {"<a id=x title='a &amp; b' class=c>", " class=c title=a & b"},
        {"<p id=x class=c tabindex=2 onclick=f() onfocus=g() aria-describedby=y aria-valuenow=1 role=note>",
         " aria-describedBy=y onclick=true onfocus=1 role=note tabindex=2"},
        {"<table id=x summary=S class=c></table>", " summary=S"},
        {"<table><td id=x colspan=3 scope=row></table>", " colspan=3 rowspan=1 scope=row"},
        {"<ol><li id=x value=7></ol>", " value=7"},
        {"<ol><li id=x value=-7></ol>", ""},
        {"<blockquote id=x cite=c contenteditable>", " cite=c contenteditable=1"},
        {"<select size=2><option id=x selected></select>", " selected=1"},
        {"<iframe id=x title=T name=n></iframe>", " name=n title=T"},
    };
    for (const auto& [html, attributes] : kCases) {
        EXPECT_EQ(AttributesOf(NodeOf(html, kLegacy)), attributes) << html;
    }
}

TEST_F(Properties, Roles) {
    // The expected role depends on more than the tag. A DIV or P inside a BUTTON, and a heading
    // inside a listbox, have no role of their own. For a SELECT, "multiple" gives a multi-select
    // list, size 2 a list box and size 1 a combo box. "readonly" wins over "list" on an INPUT, but
    // a password field stays a password field with it. An unknown ARIA role removes the heading's
    // own role instead of falling back to it, and a listitem inside a menu counts as an option.
    const std::pair<const char*, RoleCode> kCases[] = {
        {"<article id=x>", R::Article},
        {"<aside id=x>", R::Complementary},
        {"<main id=x>", R::Main},
        {"<section id=x>", R::Region},
        {"<menu id=x>", R::Menu},
        {"<menu id=x type=contextmenu>", R::ContextMenu},
        {"<command id=x>", R::Button},
        {"<command id=x type=checkbox>", R::CheckBox},
        {"<progress id=x>", R::ProgressBar},
        {"<datalist id=x>", R::ListBox},
        {"<blockquote id=x>", R::Block},
        {"<form id=x>", R::Block},
        {"<div id=x>", R::Block},
        {"<button><div id=x></button>", R::None},
        {"<svg><text id=x>a</text></svg>", R::Text},
        {"<hr id=x>", R::Separator},
        {"<button id=x>", R::Button},
        {"<textarea id=x></textarea>", R::MultiLineEdit},
        {"<select><option id=x>a</select>", R::Option},
        {"<select><optgroup id=x></select>", R::Group},
        {"<input id=x type=submit>", R::Button},
        {"<input id=x type=reset>", R::Button},
        {"<input id=x type=button>", R::Button},
        {"<input id=x type=radio>", R::RadioButton},
        {"<input id=x type=checkbox>", R::CheckBox},
        {"<input id=x type=file>", R::FileInput},
        {"<input id=x type=passport>", R::PasswordEdit},
        {"<input id=x type=password readonly>", R::PasswordEdit},
        {"<input id=x type=text readonly>", R::ReadOnlyEdit},
        {"<input id=x type=email>", R::Edit},
        {"<map name=m><area id=x href=a></map>", R::Link},
        {"<a id=x href=a>", R::Link},
        {"<h1 id=x>", R::Heading1},
        {"<h2 id=x>", R::Heading2},
        {"<h3 id=x>", R::Heading3},
        {"<h4 id=x>", R::Heading4},
        {"<h5 id=x>", R::Heading5},
        {"<hx id=x>", R::None},
        {"<img id=x alt=a>", R::Image},
        {"<svg id=x></svg>", R::Svg},
        {"<ul id=x>", R::List},
        {"<ol id=x>", R::List},
        {"<dl id=x>", R::List},
        {"<ul><li id=x>a</ul>", R::ListItem},
        {"<dl><dt id=x>a</dl>", R::ListItem},
        {"<iframe id=x></iframe>", R::Frame},
        {"<table id=x>", R::Table},
        {"<table><td id=x>", R::Cell},
        {"<table><tr id=x>", R::Row},
        {"<fieldset id=x>", R::Group},
        {"<span id=x>", R::None},
        {"<span id=x contenteditable>", R::MultiLineEdit},
        {"<nav id=x>", R::Navigation},
        {"<menu id=x type=TOOLBAR>", R::ToolBar},
        {"<command id=x type=radio>", R::RadioButton},
        {"<p id=x>", R::Paragraph},
        {"<button><p id=x></button>", R::None},
        {"<textarea id=x readonly></textarea>", R::ReadOnlyEdit},
        {"<select id=x multiple>", R::MultiSelectListBox},
        {"<select id=x size=2>", R::ListBox},
        {"<select id=x size=1>", R::ComboBox},
        {"<input id=x>", R::Edit},
        {"<input id=x type=image>", R::Button},
        {"<input id=x type=hidden>", R::None},
        {"<input id=x type=PASSWORD>", R::PasswordEdit},
        {"<input id=x list=l>", R::EditComboBox},
        {"<input id=x list=l readonly>", R::ReadOnlyEdit},
        {"<a id=x name=n>", R::Anchor},
        {"<a id=x onclick=f()>", R::Link},
        {"<p><link id=x rel=next>", R::None},
        {"<p><link id=x>", R::Link},
        {"<h6 id=x>", R::Heading6},
        {"<h7 id=x>", R::None},
        {"<div role=listbox><h3 id=x>", R::None},
        {"<div id=x contenteditable>", R::MultiLineEdit},
        {"<span id=x isTextEdit=true isMultiLine=no>", R::Edit},
        {"<table><th id=x>", R::Cell},
        {"<button id=x aria-pressed=false aria-haspopup>", R::ToggleButton},
        {"<button id=x aria-haspopup>", R::MenuButton},
        {"<h1 id=x role=unknown>", R::None},
        {"<div id=x role=listbox aria-multiselectable=false>", R::AriaMultiSelectListBox},
        {"<div role=menu><div id=x role=listitem>", R::Option},
    };
    for (const auto& [html, role] : kCases) {
        EXPECT_EQ(ToNumber(NodeOf(html).GetRole(true)), ToNumber(role)) << html;
    }
    // The NAV gets its navigation role from its tag, and such a role must not count as use of
    // ARIA.
    EXPECT_FALSE(NodeOf("<nav id=x>").UsesAria());

    // The three compared numbers come from the written attributes: level 2, place 3, set of 9. The
    // fourth output is requested but not compared.
    int32_t level = 0, position = 0, size = 0, items = 0;
    NodeOf("<p id=x role=option aria-level=2 aria-posinset=3 aria-setsize=9>")
        .GetPositionInfo(&level, &position, &size, &items);
    EXPECT_EQ(std::tuple(level, position, size), std::tuple(2, 3, 9));
}

// The copy of all of an element's written attributes tells whether it has one that could make it an edit field, so that
// only an element that has one is asked for it. Old modes give no such copy.
TEST_F(Properties, OnlyAnElementThatWritesIsTextEditIsAskedForIt) {
    for (const auto mode : {sim::DocumentMode::Standards, kLegacy}) {
        Build("<p id=p><span id=s>a</span><em id=e ISTEXTEDIT=true>b</em><code id=c isTextEdit=no>c</code></p>",
              {.mode = mode});
        size_t asked = 0;
        // Observing starts after the build, so the count covers the refresh alone and not the
        // first reading of the page.
        sim::ObserveCalls([&](std::string_view method) { asked += method == "IHTMLElement::getAttribute"; });
        Refresh(Node(L"p"));
        sim::ResetCalls();
        // In the standards mode: "isTextEdit" of the EM and the CODE, and "isMultiLine" of the EM, which it makes an
        // edit.
        if (mode == sim::DocumentMode::Standards) {
            EXPECT_EQ(asked, 3U);
        }
        // The roles must agree in both modes, although the count is checked in just one. The EM
        // becomes a multi-line edit because nothing says otherwise; with "isMultiLine=no", as in
        // the role table above, it would be a single-line one. The "no" of the CODE leaves it
        // without a role.
        EXPECT_EQ(ToNumber(Node(L"s").GetRole(true)), ToNumber(R::None));
        EXPECT_EQ(ToNumber(Node(L"e").GetRole(true)), ToNumber(R::MultiLineEdit));
        EXPECT_EQ(ToNumber(Node(L"c").GetRole(true)), ToNumber(R::None));
    }
}

// The same copy gives the ids of the elements that name an element, and tells which places of an item are written.
TEST_F(Properties, TheCopyOfAllAttributesAnswersForLabelsAndPlacesOfItems) {
    Build(
        "<div id=l role=listbox aria-labelledby='t u'><div id=o role=option>Red</div>"
        "<div id=p role=option aria-posinset=2>Green</div></div><span id=t>Some</span><span id=u>colours</span>");
    // The second counter guards the label: although the list names two other elements by id, the
    // refresh must not ask an element for its document.
    size_t attributes = 0, documents = 0;
    sim::ObserveCalls([&](std::string_view method) {
        attributes += method == "IHTMLElement::getAttribute";
        documents += method == "IHTMLElement::get_document";
    });
    Refresh(Node(L"l"));
    sim::ResetCalls();
    // Only the written "aria-posinset" is asked for.
    EXPECT_EQ(std::pair(attributes, documents), std::pair(size_t{1}, size_t{0}));
    // The two labelling texts are joined with a blank, in the order of the ids. The counts were
    // compared before this point, so what GetName asks for cannot disturb them.
    EXPECT_EQ(Node(L"l").GetName(), L"Some colours");
    int32_t level = 0, position = 0, size = 0, items = 0;
    Node(L"p").GetPositionInfo(&level, &position, &size, &items);
    EXPECT_EQ(position, 2);
}

TEST_F(Properties, NamesAndValues) {
    struct Case {
        const char* html;
        const wchar_t* name;
        const wchar_t* value;
    };
    // The names show an order of sources. For an image, "aria-label" beats "title", "title" beats
    // "alt", and the last part of "src" serves when none is written; a "src" ending in a slash is
    // taken whole, and with nothing at all a no-break space is the name. In "aria-labelledby='b
    // no e a'" the ids are followed as written, while the missing "no" and the empty "e" add
    // nothing, which gives "Two One". A submit button prefers its value to its title, an image
    // button the file name to its value.
    const Case kCases[] = {
        {"<img id=x alt=A title=T>", L"T", L""},
        {"<img id=x src=a/b.png>", L"b.png", L""},
        {"<img id=x src=a/b/>", L"a/b/", L""},
        {"<img id=x>", L"\u00A0", L""},
        {"<img id=x alt=A aria-label=L>", L"L", L""},
        {"<p id=a>One<p id=b>Two<p id=e><p id=x aria-labelledby='b  no e a'>", L"Two One", L""},
        {"<input id=x aria-label=L title=T value=V>", L"L", L"V"},
        {"<input id=x type=checkbox aria-label=L>", L"L", L"on"},
        {"<input id=x type=submit value=Go aria-label=L>", L"L", L"Go"},
        {"<p id=a>Find<input id=x type=search aria-labelledby=a placeholder=P>", L"Find", L"P"},
        {"<input id=x placeholder=P>", L"", L"P"},
        {"<input id=x type=submit value=Go title=T>", L"Go", L"Go"},
        {"<input id=x type=image value=Go src=a/go.png>", L"go.png", L"Go"},
        {"<input id=x type=button>", L"button", L"\u00A0"},
        {"<input id=x type=checkbox value=v title=' '>", L"\u00A0", L"v"},
        {"<input id=x type=password value=abc>", L"", L"***"},
        {"<input id=x type=password role=textbox value=abc>", L"", L"***"},
        {"<input id=x type=password placeholder=Secret>", L"", L"Secret"},
        {"<input id=x list=l value=Rome>", L"", L"Rome"},
        {"<select id=x title=T><optgroup label=Fruit><option>Pear<option selected>Apple</select>", L"T",
         L"Apple (Fruit)"},
        {"<select id=x><option aria-label=L>Pear</select>", L"", L"L"},
        {"<select id=x></select>", L"", L"\u00A0"},
        {"<p id=x role=slider aria-valuenow=3 aria-valuetext=three>", L"", L"three"},
        {"<p id=x role=spinbutton aria-valuenow=-1>", L"", L"-1"},
        // Only a range takes a value from ARIA: a cell speaks its value as its text, which the page does not show.
        {"<table><tr><td id=x aria-valuenow=-1 aria-valuetext=low></table>", L"", L""},
        {"<p id=x role=textbox aria-valuenow=2>", L"", L""},
        {"<p id=x role=tab>Mail</p>", L"Mail", L""},
        {"<object id=x><param value='/Media/Song.MP3'></object>", L"song.mp3", L""},
        {"<command id=x icon=I>", L"I", L""},
    };
    // The values follow rules of their own. A password of three characters becomes three
    // asterisks, even under role=textbox, but its placeholder is given as written. A placeholder
    // serves when there is no value, a checkbox without one gives "on", and a selected option is
    // followed by its group's label, as in "Apple (Fruit)". For the slider, "aria-valuetext" beats
    // "aria-valuenow".
    for (const auto& [html, name, value] : kCases) {
        CQZDomNodeIE& node = NodeOf(html);
        EXPECT_EQ(node.GetName(), name) << html;
        EXPECT_EQ(ValueOf(node), value) << html;
    }
    // A rule is shown as 80 hyphens. The checkbox below shows its name alone, although its value
    // is "on".
    EXPECT_EQ(ShownTextOf(NodeOf("<hr id=x>")), std::wstring(80, L'-'));
    EXPECT_EQ(ShownTextOf(NodeOf("<input id=x type=checkbox aria-label=L>")), L"L");
    // The same "aria-label" is a label on a NAV but not on a paragraph.
    EXPECT_EQ(NodeOf("<nav id=x aria-label=Site>").GetLabel(), L"Site");
    EXPECT_EQ(NodeOf("<p id=x aria-label=Site>").GetLabel(), L"");
    // The button writes no "value", so its title answers for that attribute.
    EXPECT_EQ(NodeOf("<input id=x type=button title=T>").GetAttributeValue(L"value"), L"T");
}

// What holds a choice reads its name once, whether the choice has content or not; a choice without a name, or
// hidden while its content shows, is read through its content.
TEST_F(Properties, AChoiceIsReadByItsNameWithOrWithoutContent) {
    // In the "Terms" case the word comes twice: once as the checkbox's name in place of "Yes", and
    // once from the paragraph that supplies that name. The two neighbouring choices without names
    // are read through their content and run together as "YesGo on". The last case is the
    // counterpart: a group is not a choice, so its label is left out and its content is read.
    const std::pair<const char*, const wchar_t*> kCases[] = {
        {"<div id=x><p>A</p><span role=radio aria-label=Choice><b>Yes</b></span><p>Z</p></div>", L"A Choice Z"},
        {"<div id=x><p>A</p><span role=radio aria-label=Choice></span><p>Z</p></div>", L"A Choice Z"},
        {"<div id=x><span role=checkbox aria-labelledby=l>Yes</span><p id=l>Terms</p></div>", L"Terms Terms"},
        {"<div id=x><button aria-label=Close>x</button></div>", L"Close"},
        {"<div id=x><span role=radio>Yes</span><button>Go <b>on</b></button></div>", L"YesGo on"},
        {"<div id=x><span role=radio aria-label=Choice aria-hidden=true><b>Yes</b></span></div>", L""},
        {"<div id=x><span role=radio aria-label=Choice style=visibility:hidden><b style=visibility:visible>Yes</b>"
         "</span></div>",
         L"Yes"},
        {"<div id=x><span role=group aria-label=Options><b>Yes</b></span></div>", L"Yes"},
    };
    for (const auto& [html, text] : kCases) {
        EXPECT_EQ(ShownTextOf(NodeOf(html)), text) << html;
    }
}

TEST_F(Properties, WhatANodeHandsOutByReferenceStaysReadableWhenTheNodeIsReadAgain) {
    CQZDomNodeIE& node = NodeOf("<nav id=x aria-label=Site title=Tip>");
    // Both references are taken before the refresh and used after it, as a caller that holds on to
    // them would do.
    const std::wstring& label = node.GetLabel();
    const CQZDomNode::AttributeMap& attributes = node.Attributes();
    node.SetRefreshRequest(1);
    node.Refresh();
    EXPECT_EQ(label, L"Site");
    // Equal addresses show that a refresh rewrites the same string and map. If it replaced the
    // objects, references already handed out would dangle.
    EXPECT_EQ(&label, &node.GetLabel());
    EXPECT_EQ(&attributes, &node.Attributes());
    EXPECT_EQ(attributes.at(L"title"), L"Tip");
}

TEST_F(Properties, PasswordAttributeIsMaskedOnEveryRoute) {
    // The type is written after the value, so a reader of the start tag must not give out the
    // value before it has seen the whole tag. The mask has three asterisks because "a&amp;b" is
    // three characters once decoded; counting the raw text would give seven.
    for (const auto mode : {sim::DocumentMode::Standards, kLegacy}) {
        EXPECT_EQ(NodeOf("<input id=x value='a&amp;b' type=password>", mode).GetAttributeValue(L"value"), L"***");
    }
}

// The tag that the build read tells that a field is an INPUT; its type is asked for again, as the second witness.
TEST_F(Properties, AFieldIsAskedForItsTagOnce) {
    Build("<form id=f><input id=p type=password value=secret><input id=t value=open></form>");
    size_t tags = 0;
    sim::ObserveCalls([&](std::string_view method) { tags += method == "IHTMLElement::get_tagName"; });
    Refresh(Node(L"f"));
    sim::ResetCalls();
    // One request each for the FORM and its two INPUT elements. A second request for either field
    // would raise the count.
    EXPECT_EQ(tags, 3U);
    // The mask must survive the refresh that saves on requests: "secret" has six characters and
    // gives six asterisks, while the plain field stays readable.
    EXPECT_EQ(ValueOf(Node(L"p")), L"******");
    EXPECT_EQ(ValueOf(Node(L"t")), L"open");
}

// Old modes give no collection of attributes to read the key from, and the element is asked for it.
TEST_F(Properties, AccessKeyOfOneCharacterGetsItsPrefix) {
    for (const auto mode : {sim::DocumentMode::Standards, kLegacy}) {
        // One character gets the prefix, so "s" becomes "Alt+s". "F1" has two and passes through
        // unchanged, and an element without the attribute leaves the text empty.
        for (const auto& [html, expected] : {std::pair("<p id=x accesskey=s>", L"Alt+s"),
                                             {"<p id=x accesskey=F1>", L"F1"},
                                             {"<p id=x lang=de>", L""}}) {
            // A fresh string for each case, so that a shortcut left from the previous one cannot
            // pass for an answer.
            std::wstring shortcut;
            NodeOf(html, mode).GetKeyboardShortcut(shortcut);
            EXPECT_EQ(shortcut, expected) << html;
        }
    }
}

TEST_F(Properties, NameFromContentAddsWhatImagesSay) {
    // The words of the images come before the text. "Nam" is not added, as "Name" already contains
    // it, and a blank "alt" gives way to the title "T". The three no-break spaces at the end match
    // the three images in the label.
    EXPECT_EQ(
        GetNameFromContent(NodeOf("<label id=x>Name<img alt=required><img alt=Nam><img alt=' ' title=T></label>")),
        L"required T Name\u00A0\u00A0\u00A0");
    // Without any text besides a blank, the image's "alt" alone makes no name.
    EXPECT_EQ(GetNameFromContent(NodeOf("<label id=x> <img alt=required></label>")), L"");
}

TEST_F(Properties, SelectPositions) {
    Build("<select id=s size=3><option>a<option selected>b<option id=o>c</select>");
    // The pair is the place counted from 1 and the number of options: b is selected, so the list
    // itself gives 2 of 3.
    EXPECT_THAT(GetSelectPosition(Node(L"s")), testing::Optional(testing::FieldsAre(2, 3)));
    // For an option the pair tells its own place, not the selected one: c is 3 of 3.
    EXPECT_THAT(GetSelectPosition(Node(L"o"), &Node(L"s")), testing::Optional(testing::FieldsAre(3, 3)));
    // An option asked about without its list yields no position, so callers must pass the list
    // along.
    EXPECT_FALSE(GetSelectPosition(Node(L"o")));
}

}  // namespace
}  // namespace qzdom::test
