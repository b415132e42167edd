#include <gmock/gmock.h>

#include "ie_node/names.h"
#include "node/node_queries.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/page_tree_test.h"

namespace qzdom::test {
namespace {

using MarkupWalk = PageTreeTest;

struct Shape {
    const wchar_t* html;
    const char* tree;
};

TEST_F(MarkupWalk, TurnsTokensIntoNodes) {
    const Shape kShapes[] = {
        {L"<p>See <a href=x>this</a>.<br><!-- note --></p>", "P('See ' A('this') '.' BR !)"},
        {L"<p>a\u200Bb\nc</p>", "P('ab c')"},
        {L"<p><b>a</b>\n<b>b</b></p><span><b>a</b>\n<b>b</b></span>", "P(B('a') ' ' B('b')) SPAN(B('a') ' ' B('b'))"},
        {L"<pre>a\n\n b\n</pre>", "PRE('a' '_' ' b\\n')"},
        {L"<dl> <dt>a</dt> <dt><b>b</b> <b>c</b></dt></dl>", "DL(DT('a') DT(B('b') ' ' B('c')))"},
        {L"<ul style='list-style-type:none'><li>a<li aria-busy=false>b</ul>", "UL(LI(PH'' 'a') LI('b'))"},
        {L"<svg>lost<text>kept</text><desc>too</desc></svg>", "SVG(TEXT('kept') DESC('too'))"},
        {L"<button></button><textarea></textarea><p contenteditable></p>", "BUTTON(PH'_') TEXTAREA(PH'_') P(PH'_')"},
        {L"<select>x<option>a<option selected>b</select>", "SELECT='b'(~OPTION(~'a') ~OPTION(~'b'))"},
        {L"<select size=2><option>a<option selected>b</select>", "SELECT(~OPTION(~'a') OPTION('b'))"},
        {L"<select size=2><option>a</select>", "SELECT(~OPTION(~'a') PH'_')"},
        {L"<div role=slider aria-valuenow=3>x<b>y</b></div>", "DIV='3'(~B(~'y'))"},
        {L"<div role=button aria-label=Go><i></i></div><div role=button></div>", "DIV='Go'('Go') DIV('_')"},
        {L"<div role=button><i>Go</i></div>", "DIV(I('Go'))"},
        {L"<img alt=''><a href=x><img alt=''></a>", "~IMG='_' A(IMG='_')"},
        {L"<command label=Cut>", "COMMAND='Cut'(PH'Cut')"},
    };
    for (const auto& [html, tree] : kShapes) {
        EXPECT_EQ(TreeOf(html), tree);
    }
}

TEST_F(MarkupWalk, KeepsWordsApartWhereTheLineShowsASpace) {
    const Shape kShapes[] = {
        {L"<p><b>a</b>\n<i>b</i></p>", "P(B('a') ' ' I('b'))"},
        {L"<p><b>a</b><i>\nb</i>c\n<img alt=d>\n<input value=e>\nf</p>",
         "P(B('a') I(' b') 'c ' IMG='_' ' ' INPUT='e' ' f')"},
        {L"<p><b>a </b>\n<i> b</i>\t <u>c</u> d</p>", "P(B('a ') I('b') ' ' U('c') ' d')"},
        {L"<p>a<span style='display:none'>x</span>\n<b>b</b></p>", "P('a' ~SPAN(~'x') ' ' B('b'))"},
        {L"<ul><li><a href=x>a</a>\n<ul><li>b</li>\n</ul>\n</li></ul>",
         "UL(LI(PH'\u2022 ' A('a') ' ' UL(LI(PH'\u2022 ' 'b'))))"},
        {L"<div><i>b</i>\n<br>\nc</div><div>\n<p>d</p>\ne<p>f</div>", "DIV(I('b') ' ' BR 'c') DIV(P('d') 'e' P('f'))"},
        {L"<table><tr><td><b>a</b>\n</td>\n<td>\nb</td></tr></table>", "TABLE(TBODY(TR(TD(B('a') ' ') TD('b'))))"},
    };
    for (const auto& [html, tree] : kShapes) {
        EXPECT_EQ(TreeOf(html), tree) << html;
    }

    Build(
        L"<input type=checkbox id=c><label for=c><b>Send</b>\n<b>news</b></label><p id=p><b>Charles</b>\n<i "
        L"id=i>\nBabbage</i></p>");
    std::wstring label;
    EXPECT_EQ(Node(L"c").GetText(label, false, false, true), S_OK);
    EXPECT_EQ(label, L"Send news");
    EXPECT_EQ(ShownTextOf(Node(L"p")), L"Charles Babbage");
    EXPECT_EQ(GetNameFromContent(Node(L"p")), L"Charles Babbage");
    Refresh(Node(L"i"));
    EXPECT_EQ(ShownTextOf(Node(L"p")), L"Charles Babbage") << "a refresh keeps the space that a fresh build gives";

    // What stands before a refreshed node counts as it did in the walk that built the tree: a picture is a word, not
    // the no-break space that it shows, and a line ends at a block inside an inline element whatever text came before,
    // or at a block whose end tag gives up an element left open inside it.
    const std::pair<const wchar_t*, sim::Source> kRefreshed[] = {
        {L"<p><img alt=d><i id=i> b</i></p>", L"<p><img alt=d><i id=i> b</i></p>"},
        {L"<p>a <img><i id=i> b</i></p>", L"<p>a <img><i id=i> b</i></p>"},
        {L"<p><b>a<span style='display:block'>c</span></b><i id=i>\tb</i></p>",
         L"<p><b>a<span style='display:block'>c</span></b><i id=i>\tb</i></p>"},
        {L"verbatim <h2>a\n<b></h2><i id=i> b</i></b>", sim::Verbatim(L"<h2>a\n<b></h2><i id=i> b</i></b>")},
    };
    for (const auto& [html, source] : kRefreshed) {
        const std::string fresh = TreeOf(source);
        Refresh(Node(L"i"));
        EXPECT_EQ(DumpChildren(*root_), fresh) << html;
    }
}

TEST_F(MarkupWalk, KeepsWordsApartInJoinedTextsWhereThePageBreaksTheLine) {
    struct Joined {
        const wchar_t* html;
        const wchar_t* shown;
        const wchar_t* whole;
    };
    const Joined kCases[] = {
        {L"<div id=t><div>one</div>\n<div>two</div></div>", L"one two", L"one two"},
        {L"<div id=t>one<div><div>two</div></div><div><p><b>three</b></p></div>four</div>", L"one two three four",
         L"one two three four"},
        {L"<table id=t><tr><td>a</td><td><b>b</b></td></tr><tr><th>c</th></tr></table>", L"a b c", L"a b c"},
        {L"<ul id=t style='list-style-type:none'><li>a<li><i>b</i></ul>", L"a b", L"a b"},
        {L"<ul id=t><li>a<li>b</ul>", L"\u2022 a \u2022 b", L"\u2022 a \u2022 b"},
        {L"<p id=t>line<br>next<br></p>", L"line next", L"line next"},
        {L"<pre id=t>a\nb\n\nc</pre>", L"a b\u00A0c", L"a b\u00A0c"},
        {L"<div id=t><div>one </div><div>two</div><span> three</span></div>", L"one two three", L"one two three"},
        {L"<div id=t><div>one</div><div style='display:none'>x</div><div>two</div></div>", L"one two", L"one x two"},
        {L"<div id=t>one<div aria-hidden=true>x</div>two</div>", L"one two", L"one x two"},
        {L"<p id=t>one<span style='display:none'><b>x</b></span>two</p>", L"onetwo", L"onextwo"},
        {L"<p id=t>foo<a href=x>bar</a><b>baz</b><img alt=i>qux</p>", L"foobarbaz\u00A0qux", L"foobarbaz\u00A0qux"},
    };
    for (const auto& [html, shown, whole] : kCases) {
        Build(html);
        EXPECT_EQ(ShownTextOf(Node(L"t")), shown) << html;
        EXPECT_EQ(WholeTextOf(Node(L"t")), whole) << html;
    }

    Build(
        L"<a id=a href=x><div>Title</div>\n<div>Sub</div></a><input type=checkbox id=c><label "
        L"for=c><div>Send</div><div>news</div></label><p id=p aria-describedby=h>x</p><div id=h "
        L"style='display:none'><p>Line one.</p><p>Line two</p></div>");
    EXPECT_EQ(ShownTextOf(Node(L"a")), L"Title Sub");
    EXPECT_EQ(GetNameFromContent(Node(L"a")), L"Title Sub");
    std::wstring text;
    EXPECT_EQ(Node(L"c").GetText(text, false, false, true), S_OK);
    EXPECT_EQ(text, L"Send news");
    EXPECT_EQ(Node(L"p").GetDescription(text = L""), S_OK);
    EXPECT_EQ(text, L"Line one. Line two");
    Refresh(Node(L"a"));
    EXPECT_EQ(ShownTextOf(Node(L"a")), L"Title Sub") << "a refresh keeps the space that a fresh build gives";
}

TEST_F(MarkupWalk, GivesTextRunsTheirPositionsAndBreaks) {
    Build(L"<p id=p>   one</p><pre id=pre>two\nthree</pre><div role=option id=o><hr></div>");
    const auto startOf = [&](const wchar_t* text) { return browser_->TopPage().Find(text).start; };
    EXPECT_EQ(Node(L"p").MarkupPosition(), Element(L"p").Outer().start);
    EXPECT_EQ(Node(L"p").GetChild(0)->CharOffsetToMarkupPosition(1), startOf(L"one"));
    EXPECT_EQ(Node(L"pre").GetChild(1)->CharOffsetToMarkupPosition(0), startOf(L"three"));
    EXPECT_EQ(Node(L"pre").GetChild(0)->GetRoleFlags(), RoleFlags::BreakAfter);
    EXPECT_EQ(Node(L"pre").GetChild(1)->GetRoleFlags(), RoleFlags::BreakBefore);
    EXPECT_EQ(Node(L"o").GetChild(0)->GetRoleFlags() & ~RoleFlags::SoftBreakBefore, RoleFlags::SoftBreakAfter);
}

TEST_F(MarkupWalk, GivesAFileInputAButton) {
    CQZDomNodeIE& root = Build(L"<input type=file>");
    ASSERT_EQ(root.GetChildCount(), 2U);
    EXPECT_EQ(root.GetChild(0)->GetRole(true), RoleCode::FileInput);
    EXPECT_EQ(root.GetChild(1)->GetRole(true), RoleCode::Button);
    EXPECT_EQ(root.GetChild(1)->GetAttributeValue(L"qz:UPLOAD_BROWSE"), L"TRUE");
    EXPECT_EQ(root.GetChild(1)->GetElementKey(), root.GetChild(0)->GetElementKey());
}

TEST_F(MarkupWalk, BuildsContentOnceWhereTheRoleOrNameDependsOnIt) {
    EXPECT_EQ(TreeOf(L"<span title=Hint> <img alt=a></span><span title=Hint>text</span>"),
              "SPAN(' ' IMG='_' PH'Hint') SPAN('text')");
    EXPECT_EQ(TreeOf(L"<div role=combobox id=c>Town<b><input value=Rome></b></div>"), "DIV('Town' B(INPUT='Rome'))");
    EXPECT_EQ(Node(L"c").GetRole(true), RoleCode::EditComboBox);
    EXPECT_EQ(Node(L"c").FindComboEditField()->GetTagName(), L"INPUT");

    Build(
        L"<div role=combobox id=a><div role=combobox id=b><i>x</i></div><div role=combobox id=c><input></div>"
        L"<div role=combobox id=d></div></div><div role=combobox id=e><i>y</i></div><input>");
    for (const wchar_t* id : {L"a", L"b", L"c", L"d", L"e"}) {
        EXPECT_EQ(Node(id).GetRole(true), *id == L'a' || *id == L'c' ? RoleCode::EditComboBox : RoleCode::ComboBox)
            << id;
    }
    EXPECT_EQ(DumpChildren(Node(L"e")), "~I(~'y')");
}

TEST_F(MarkupWalk, GivesALinkThatShowsNothingButItsTitleThatTitle) {
    const Shape kShapes[] = {
        {L"<a href=r title='Run code'></a>", "A(PH'Run code')"},
        {L"<a href=s title=Sidebar><svg></svg></a>", "A(SVG PH'Sidebar')"},
        {L"<a href=h title=Home><img alt=Home></a>", "A(IMG='_')"},
        {L"<a href=t title=Tip>Text</a>", "A('Text')"},
        {L"<a href=l title=T aria-label=L></a>", "A='L'"},
        {L"<a name=n title=T></a>", "A"},
    };
    for (const auto& [html, tree] : kShapes) {
        EXPECT_EQ(TreeOf(html), tree);
    }
}

TEST_F(MarkupWalk, CompletesANodeThatIsMadeAlone) {
    Build(L"<span id=s title=Hint></span><p id=edit role=combobox><input></p><p id=plain role=combobox><i>x</i></p>");
    const auto contentOf = [&](const wchar_t* id) {
        return DumpChildren(*MakeRef<CQZDomNodeIE>(Element(id).Com().Get(), nullptr));
    };
    EXPECT_EQ(contentOf(L"s"), "PH'Hint'");
    EXPECT_EQ(contentOf(L"edit"), "INPUT='_'");
    EXPECT_EQ(contentOf(L"plain"), "");
}

TEST_F(MarkupWalk, RepairsMismatchedNesting) {
    const Shape kShapes[] = {
        {L"<table><tr><td><b>1</td><td>2</td></b></tr></table>3", "TABLE(TR(TD(B('1')) TD('2'))) '3'"},
        {L"<table><tbody><tr><b>1</tr>2</b></tbody></table>", "TABLE(TBODY(TR(B('1')) '2'))"},
        {L"<dl><dd><b>1</dd>2</b></dl>", "DL(DD(B('1')) '2')"},
        {L"<ul style='list-style-type:none'><li><b>1</li>2</b></ul>", "UL(LI(PH'' B('1')) '2')"},
        {L"<h2><b>1</h2>2</b><div><b>3</div>4</b>", "H2(B('1')) '2' DIV(B('3')) '4'"},
        {L"<i><a><b>1</a>2</b></i>", "I(A(B('1')) '2')"},
        {L"<p><a><b>1</a>2</b></p>", "P(A(B('1' '2')))"},
        {L"<p><a>1</p>2</a>3", "P(A('1')) '2' '3'"},
        {L"<b>1<i>2</b>3</i>4", "B('1' I('2' '3') '4')"},
        // What follows an element that missed its end tag is not swallowed by it.
        {L"<svg><i></svg></i>after", "SVG(I) 'after'"},
        {L"<select size=2><i></select></i>after", "SELECT(I) 'after'"},
    };
    for (const auto& [html, tree] : kShapes) {
        EXPECT_EQ(TreeOf(sim::Verbatim(html)), tree);
    }
    EXPECT_EQ(TreeOf(L"<p><abbr>WHO</abbr> said", {.mode = sim::DocumentMode::Legacy}),
              "P(ABBR('WHO' ~/ABBR) ' said')");
}

TEST_F(MarkupWalk, NeverBuildsMismatchedContentTwice) {
    Build(sim::Verbatim(L"<p id=p><label><b id=b>1</label>2</b><label><i id=empty></label>3</i></p>"));
    const std::string tree = DumpTree(*root_);
    EXPECT_EQ(Node(L"empty").BuildChildren(), S_OK);
    Refresh(Node(L"b"));
    EXPECT_EQ(DumpTree(*root_), tree);

    EXPECT_NE(Node(L"p").GetRefreshRequest(), 0U);
    RefreshRequested();
    EXPECT_EQ(DumpTree(*root_), tree);
}

TEST_F(MarkupWalk, LosesNothingWhereLongTextIsCut) {
    constexpr size_t kLimit = 32'767;
    for (const std::wstring_view tag : {L"p", L"pre"}) {
        for (const std::wstring& middle :
             {std::wstring(L"\U0001F600"), std::wstring(L"a\tb"), std::wstring(L"a  b"), std::wstring(L"a\0b", 3)}) {
            const std::wstring text = std::wstring(kLimit - 1, L'x') + middle + std::wstring(kLimit, L'y');
            IQZDomNode& block = *Build(sim::Tokens{sim::Enter(tag), sim::Text(text)}).GetChild(0);
            EXPECT_EQ(block.GetChildCount(), 3U);
            EXPECT_TRUE(ShownTextOf(block) == text);
            const std::wstring first = ShownTextOf(*block.GetChild(0));
            EXPECT_FALSE(IS_HIGH_SURROGATE(first.back()));
            EXPECT_EQ(block.GetChild(1)->CharOffsetToMarkupPosition(0),
                      block.GetChild(0)->CharOffsetToMarkupPosition(0) + std::ssize(first));
        }
    }
    EXPECT_EQ(TreeOf(sim::Tokens{sim::Text(std::wstring(kLimit, L'x')), sim::Enter(L"hr")}).substr(kLimit + 2, 3),
              " HR");
}

TEST_F(MarkupWalk, ReportsOnlyAFailureToStart) {
    Build(L"<p id=p>one<b>two</b></p>");
    const auto buildWith = [&](const char* failing) {
        const auto node = MakeRef<CQZDomNodeIE>(Element(L"p").Com().Get(), nullptr);
        sim::FailMethod(failing, E_ACCESSDENIED);
        const HRESULT result = node->BuildChildren();
        sim::ResetCalls();
        return std::pair(result, DumpChildren(*node));
    };
    EXPECT_THAT(buildWith("IMarkupServices::CreateMarkupPointer"), testing::Pair(E_ACCESSDENIED, ""));
    EXPECT_THAT(buildWith("IMarkupPointer::MoveAdjacentToElement"), testing::Pair(E_ACCESSDENIED, ""));
    EXPECT_THAT(buildWith("IMarkupPointer::Right"), testing::Pair(S_OK, ""));
    EXPECT_THAT(buildWith("IMarkupPointer::CurrentScope"), testing::Pair(S_OK, "'one' B('two')"));
}

TEST_F(MarkupWalk, SurvivesAnyFailureWithoutShowingAPassword) {
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        Build(
            L"<ol><li title=t></ol><p role=combobox><input type=password value=secret id=a></p><label for=a>L</label>"
            L"<div role=button><b aria-owns=a></b></div><select><option>o</select><abbr>x</abbr><input type=file>",
            {.mode = mode});
        const auto document = browser_->TopPage().Com();
        const auto build = [&] {
            root_ = CreateHtmlDocumentNode(browser_->Window(), 0, 0, document, &factory_, &listener_);
            root_->BuildChildren();
        };
        sim::WithEachCallFailing([&] {
            build();
            EXPECT_THAT(DumpEverything(*root_), testing::Not(testing::HasSubstr("secret")));
        });
        WithEachAllocationFailing([&] { Refresh(*root_); });
    }
}

}  // namespace
}  // namespace qzdom::test
