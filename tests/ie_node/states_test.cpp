/*
 * Checks the states that nodes report from form fields, links and ARIA attributes, and what they
 * take from their surroundings, such as flags, language and names. The tests build small pages
 * through the fixture, then fetch nodes by id or compare the whole tree written as a string. Node
 * and root_ are used for the page built last, so each fetch follows the build it belongs to.
 * Simulated failures and recorded navigation requests show how calls to the browser end.
 */
#include "tests/support/page_tree_test.h"

namespace qzdom::test {
namespace {

using States = PageTreeTest;

ControlState StateOf(IQZDomNode& node) {
    ControlState state{};
    EXPECT_EQ(node.GetControlState(&state), S_OK);
    return state;
}

TEST_F(States, ComeFromTheFormOrFromAria) {
    using enum ControlState;
    const std::pair<const char*, ControlState> cases[] = {
        {"<input id=x type=checkbox checked disabled>", Checked | Unavailable},
        {"<input id=x type=radio>", Unchecked},
        {"<input id=x aria-required=true aria-invalid=true>", Required | Invalid},
        {"<input id=x aria-required=TRUE>", None},
        {"<div id=x role=checkbox aria-checked=mixed>a</div>", Mixed},
        {"<div id=x role=link aria-haspopup=true>a</div>", HasPopup},
        {"<div id=x role=menuitem aria-haspopup=false aria-busy=false>a</div>", HasSubmenu},
        {"<div id=x role=menuitem aria-haspopup=true>a</div>", HasSubmenu},
        {"<div id=x role=tab aria-expanded=true>a</div>", TabExpanded | Expanded},
        {"<div id=x role=tab aria-expanded=maybe>a</div>", TabCollapsed},
        {"<div id=x role=group aria-expanded=maybe>a</div>", Collapsed},
        {"<div role=checkbox aria-checked=true><b id=x role=presentation>a</b></div>", Checked},
        {"<div role=application><p id=x>a</div>", ApplicationMode},
        {"<div id=x role=listbox class='a win-listview win-groups'>a</div>", ApplicationMode},
        {"<div id=x role=group class='win-listview win-groups'>a</div>", None},
        {"<a id=x href=seen.html>a</a>", Visited},
        {"<a href=seen.html><b><i id=x>a</i></b></a>", Visited},
        {"<a id=x href=new.html>a</a>", None},
        {"<a id=x href=page.html#top>a</a>", None},
    };
    for (const auto& [html, state] : cases) {
        // The visited list holds full addresses, so the relative links must be resolved before
        // they can match. The link with "#top" is expected to have no state even though its full
        // address is listed.
        Build(html,
              {.visited = {L"http://example.test/folder/seen.html", L"http://example.test/folder/page.html#top"}});
        EXPECT_EQ(StateOf(Node(L"x")), state) << html;
        // The second question must give the same answer, whether or not the first left something
        // remembered.
        EXPECT_EQ(StateOf(Node(L"x")), state) << html << ", asked again";
    }
}

TEST_F(States, AriaChoicesKeepTheirRoleAndTellTheirState) {
    using enum ControlState;
    // A radio button can be mixed just like a checkbox, and one without "aria-checked" counts as
    // unchecked rather than as having no state.
    const std::tuple<const char*, RoleCode, ControlState> cases[] = {
        {"<div id=x role=radio aria-checked=true>a</div>", RoleCode::RadioButton, Checked},
        {"<div id=x role=radio aria-checked=false>a</div>", RoleCode::RadioButton, Unchecked},
        {"<div id=x role=radio aria-checked=mixed>a</div>", RoleCode::RadioButton, Mixed},
        {"<div id=x role=radio>a</div>", RoleCode::RadioButton, Unchecked},
        {"<div id=x role=checkbox aria-checked=true>a</div>", RoleCode::CheckBox, Checked},
        {"<div id=x role=checkbox aria-checked=false>a</div>", RoleCode::CheckBox, Unchecked},
        {"<div id=x role=checkbox aria-checked=mixed>a</div>", RoleCode::CheckBox, Mixed},
    };
    for (const auto& [html, role, state] : cases) {
        Build(html);
        EXPECT_EQ(ToNumber(Node(L"x").GetRole(true)), ToNumber(role)) << html;
        EXPECT_EQ(StateOf(Node(L"x")), state) << html;
    }
}

TEST_F(States, FollowThePageAndReachTheTextOfAControl) {
    Build("<input id=box type=checkbox><button disabled><b id=b>Go</b></button><p id=p>");
    // The box changes after the build and no refresh follows, so the state must be read from the
    // page and not from what the build stored.
    Element(L"box").SetChecked(true);
    Element(L"box").Focus();
    EXPECT_EQ(StateOf(Node(L"box")), ControlState::Checked);
    // The text lies two levels below the disabled button and still reports its state.
    EXPECT_EQ(StateOf(*Node(L"b").GetChild(0)), ControlState::Unavailable);
    EXPECT_TRUE(Node(L"box").IsFocused());

    uint32_t value = 1;
    EXPECT_EQ(Node(L"box").GetMsaaRole(&value), S_OK);
    EXPECT_EQ(value, uint32_t{ROLE_SYSTEM_CHECKBUTTON});
    EXPECT_EQ(Node(L"p").GetMsaaRole(&value), E_FAIL);
    // A failing state request is reported as success with the value 0, unlike the role of the
    // paragraph above, which fails with E_FAIL.
    sim::FailMethod("IAccessible::get_accState");
    EXPECT_EQ(Node(L"box").GetMsaaState(&value), S_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(Node(L"box").GetControlState(nullptr), E_INVALIDARG);
}

TEST_F(States, ReadingThemChangesNoValuePositionNameOrText) {
    Build(
        L"<select id=a><option>Apple (Fruit)<option>Pear</select><select id=n></select><div id=c role=combobox "
        L"aria-expanded=false>Town</div><div role=tablist><div id=t role=tab aria-label=Own>Tab</div></div>");
    // Takes a snapshot of all that is spoken for a node: value, name, text and the four numbers of
    // its place. Comparing two snapshots shows any of them that changed in between.
    const auto readWords = [&](const wchar_t* id) {
        IQZDomNode& node = Node(id);
        std::wstring value;
        std::wstring text;
        node.GetValue(value);
        node.GetText(text, true, true, true);
        std::array<int32_t, 4> place{};
        node.GetPositionInfo(&place[0], &place[1], &place[2], &place[3]);
        return std::tuple(value, std::wstring(node.GetName()), text, place);
    };
    // The cases are those where state and words lie close together: an option whose own text looks
    // like an option with its group, an empty list, a collapsed combo box and a tab whose label
    // differs from its text.
    for (const wchar_t* id : {L"a", L"n", L"c", L"t"}) {
        const auto before = readWords(id);
        uint32_t state = 0;
        Node(id).GetMsaaState(&state);
        Node(id).IsFocused();
        StateOf(Node(id));
        root_->FindFocusedNode();
        NodeSearchCriteria criteria{.flags = NodeSearchFlags::MsaaState, .state = STATE_SYSTEM_FOCUSABLE};
        uint32_t count = 0;
        // The search is run for its reading of states across the page; the count it returns is not
        // compared.
        root_->FindDescendants(&criteria, 0, &count, nullptr, TRUE);
        EXPECT_EQ(readWords(id), before) << id;
    }
}

TEST_F(States, TagsAndAttributesAddFlags) {
    Build(
        "<body id=body><form id=form><pre id=pre></pre></form><div role=menubar><div id=div></div></div>"
        "<table><tr><th id=up aria-sort=ascending>a<th id=odd aria-sort=Ascending></table>"
        "<div onclick=f()><b id=plain></b><b id=aria role=note></b></div><div role=listbox><hr id=hr></div>");
    constexpr RoleFlags kBlock = RoleFlags::BreakBefore | RoleFlags::BreakAfter | RoleFlags::Container;
    EXPECT_EQ(Node(L"body").GetCategoryFlags(), CategoryFlags::None);
    // The PRE has the form flag from the FORM around it and adds its own. These comparisons are
    // exact, so a stray extra flag fails them too, whereas the HasAny checks below allow others.
    EXPECT_EQ(Node(L"pre").GetCategoryFlags(), CategoryFlags::Form | CategoryFlags::MultiLineText);
    EXPECT_EQ(Node(L"pre").GetRoleFlags(), kBlock);
    EXPECT_EQ(Node(L"div").GetRoleFlags(), kBlock);
    EXPECT_EQ(Node(L"hr").GetRoleFlags(), RoleFlags::SoftBreakAfter);
    EXPECT_TRUE(HasAny(Node(L"up").GetCategoryFlags(), CategoryFlags::HeaderCell));
    // The sort order of a header cell reaches the text inside it. "Ascending" with a capital is
    // not recognised, which leaves the second cell with nothing but its id flag.
    EXPECT_TRUE(HasAny(Node(L"up").GetChild(0)->GetAttributeFlags(), AttributeFlags::SortAscending));
    EXPECT_EQ(Node(L"odd").GetAttributeFlags(), AttributeFlags::HasId);
    EXPECT_TRUE(HasAny(Node(L"plain").GetAttributeFlags(), AttributeFlags::HasOnClick));
}

TEST_F(States, ALinkInsideALinkTakesItsPlace) {
    EXPECT_EQ(TreeOf("<a id=outer href=a><b id=between><a id=inner href=b>in</a></b>after</a>"),
              "QZ:INVALID A(B(A('in')) 'after')");
    const auto isInLink = [](IQZDomNode& node) { return HasAny(node.GetCategoryFlags(), CategoryFlags::Link); };
    // The outer link gives up its role and its link flag, so neither the B between the links nor
    // the text after them counts as link text. Only the text of the inner link does.
    EXPECT_EQ(Node(L"outer").GetRole(true), RoleCode::None);
    EXPECT_FALSE(isInLink(Node(L"between")));
    EXPECT_FALSE(isInLink(*Node(L"outer").GetChild(1)));
    EXPECT_TRUE(isInLink(*Node(L"inner").GetChild(0)));
}

TEST_F(States, LanguageIsInheritedFromThePageDown) {
    const auto languageOf = [](IQZDomNode& node) {
        std::wstring language;
        // A failed call becomes a word of its own, so it cannot be mistaken for an empty language.
        return SUCCEEDED(node.GetLanguage(language)) ? language : L"failed";
    };
    // Old modes give no collection of attributes to read the language from, and the element is asked for it.
    for (const auto mode : {sim::DocumentMode::Legacy, sim::DocumentMode::Standards}) {
        SCOPED_TRACE(mode == sim::DocumentMode::Legacy ? "legacy" : "standards");
        Build(
            "<html lang=en><p id=a>a<b id=b lang=fr xml:lang=it>b</b><i id=c xml:lang=de>c<u id=u>u</u></i>"
            "<label id=l xml:lang=pt>l</label>",
            {.mode = mode});
        EXPECT_EQ(languageOf(*Node(L"a").GetChild(0)), L"en");
        // "lang" wins over "xml:lang" when both are written; the latter counts when it stands
        // alone, as on the I, whose language the U then inherits in place of the page's.
        EXPECT_EQ(languageOf(*Node(L"b").GetChild(0)), L"fr");
        EXPECT_EQ(languageOf(Node(L"c")), L"de");
        EXPECT_EQ(languageOf(*Node(L"u").GetChild(0)), L"de");
        EXPECT_EQ(languageOf(Node(L"l")), L"pt");
    }
    EXPECT_EQ(languageOf(*Build("<html lang=en><body lang=fr>a").GetChild(0)), L"fr");
    // With no language written anywhere, the call fails instead of returning an empty text.
    EXPECT_EQ(languageOf(Build("<p>a")), L"failed");
}

TEST_F(States, ARegionWithoutANameIsHidden) {
    // The tilde marks a hidden section. A reference to an id that does not exist names nothing, so
    // the third stays hidden, while "NAME" finds the INPUT with the id "name" and takes its value
    // as the name.
    EXPECT_EQ(TreeOf("<section>a</section><section aria-label=B>b</section><section aria-labelledby=none>c</section>"
                     "<input id=name value=D><section aria-labelledby=NAME>d</section>"),
              "~SECTION('a') SECTION('b') ~SECTION('c') INPUT='D' SECTION('d')");
}

TEST_F(States, TheDocumentNodeCarriesThePagesMetadata) {
    Build(
        "<head><link rel=alternate type=application/rss+xml><meta http-equiv=refresh content=5></head>"
        "<div><div class=feedContentDelimiter></div></div>");
    // The second round follows a refresh, which must neither lose the metadata nor change it.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(root_->GetAttributeValue(L"rss"), L"true");
        EXPECT_EQ(root_->GetAttributeValue(L"refresh"), L"5");
        EXPECT_EQ(root_->GetAttributeValue(L"DocType"), L"RssFeed");
        Refresh(*root_);
    }
    // Neither a SPAN with the class nor a DIV that has a second class beside it marks the page as
    // a feed. "rss" is then "false", while the other two attributes are absent.
    Build("<span class=feedContentDelimiter></span><div class='feedContentDelimiter b'></div>");
    EXPECT_EQ(root_->GetAttributeValue(L"rss"), L"false");
    EXPECT_FALSE(root_->HasAttribute(L"refresh"));
    EXPECT_FALSE(root_->HasAttribute(L"DocType"));
}

TEST_F(States, ALongDescriptionOpensInANewWindow) {
    using Requests = std::vector<sim::NavigationRequest>;
    const char* const html =
        "<div longdesc=outer.html><b id=inherits>a</b></div><b id=none>b</b>"
        "<b id=secure longdesc=https://other.test/d>c</b>";
    Build(html);
    EXPECT_TRUE(Node(L"inherits").OpenLongDescription());
    EXPECT_FALSE(Node(L"none").OpenLongDescription());
    EXPECT_TRUE(Node(L"secure").OpenLongDescription());
    // The B has no "longdesc" and takes its parent's, resolved against the page's address. The
    // element without one in reach adds no request, so two remain.
    EXPECT_EQ(browser_->NavigationRequests(), (Requests{{true, L"http://example.test/folder/outer.html", L"_blank", 1},
                                                        {true, L"https://other.test/d", L"_blank", 1}}));
    // S_FALSE passes the SUCCEEDED test, so the result must be compared with S_OK for this call to
    // report that nothing opened.
    sim::FailMethod("IWebBrowser::Navigate", S_FALSE);
    EXPECT_FALSE(Node(L"secure").OpenLongDescription());

    Build(html, {.hasBrowser = false});
    EXPECT_TRUE(Node(L"inherits").OpenLongDescription());
    // Without the browser object the request takes another route and carries the address as it was
    // written, unresolved.
    EXPECT_EQ(browser_->NavigationRequests(), (Requests{{false, L"outer.html", L"_blank"}}));
}

}  // namespace
}  // namespace qzdom::test
