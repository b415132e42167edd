#include "tests/end_to_end/library_test.h"

#include "sim/calls.h"

namespace qzdom::test {
namespace {

using Edit = std::function<void(const sim::Browser&)>;

/// Without markup positions: a node behind a change is not refreshed, and keeps the one that it was made at.
std::string DumpContent(IQZDomNode& root) {
    std::string dump = DumpEverything(root);
    for (size_t start = 0; (start = dump.find(" at=", start)) != std::string::npos;) {
        dump.erase(start, dump.find(' ', start + 1) - start);
    }
    return dump;
}

class PageChanges : public LibraryTest {
protected:
    /// Runs the test once for each way in which the engine may notify the change sinks.
    void ForEachWayOfNotifying(const std::function<void()>& test) {
        for (const auto notices : {sim::ChangeNotices::AfterEachBatch, sim::ChangeNotices::AtEachRecord}) {
            SCOPED_TRACE(notices == sim::ChangeNotices::AfterEachBatch ? "after each batch" : "at each record");
            notices_ = notices;
            test();
            listener_.inside = nullptr;
            listener_.Take();
        }
    }

    sim::Browser& Show(const sim::Source& source, sim::Options options = {}) {
        options.changeNotices = notices_;
        return LibraryTest::Show(source, std::move(options));
    }

    /// Refreshes as a host would, and compares with a tree built anew.
    void ExpectRefreshCatchesUp(const sim::Browser& browser) {
        RefreshTree();
        EXPECT_EQ(MarkedNodes(), "");
        EXPECT_EQ(DumpContent(*root_), DumpContent(*BuildTree(browser)));
    }

    /// Makes the edit, lets the engine's notices arrive, and gives what the host heard besides that content changed.
    Calls EditAndHear(const Edit& edit, const sim::Browser& browser) {
        edit(browser);
        sim::PumpMessages();
        listener_.inside = nullptr;
        Calls heard;
        for (const std::string& call : listener_.Take()) {
            if (!call.starts_with("ContentChanged")) {
                heard.push_back(call);
            }
        }
        return heard;
    }

    sim::ChangeNotices notices_ = sim::ChangeNotices::AfterEachBatch;

    static std::vector<BYTE> ChangeRecord(DWORD operation, LONG position) {
        const DWORD words[] = {operation, 12, static_cast<DWORD>(position)};
        const auto* const bytes = reinterpret_cast<const BYTE*>(words);
        return {bytes, bytes + sizeof(words)};
    }

    /// Notifies the change sinks once, of records that no edit stands behind.
    static void LogChanges(const sim::Browser& browser, const std::vector<LONG>& positions, DWORD operation = 0) {
        const sim::Page page = browser.TopPage();
        if (positions.empty()) {
            page.NotifyChangeSinks();
        }
        page.Batch([&] {
            for (const LONG position : positions) {
                page.InjectChangeRecord(ChangeRecord(operation, position));
            }
        });
    }
};

TEST_F(PageChanges, MarkOnlyWhatMustBeBuiltAgain) {
    ForEachWayOfNotifying([&] {
        constexpr char kPage[] =
            "<div id=box><p id=first>One</p><p id=second>Two<b id=bold>!</b></p></div>"
            "<table id=prices><tr><td id=cell>5</td></tr></table>"
            "<ul role=tree id=tree><li role=treeitem id=item>Leaf</li></ul>"
            "<input id=field value=old>";
        const struct {
            const char* name;
            Edit edit;
            const char* marked;
            size_t reports;
            /// Where a record of a removal is read before the insertion that follows it.
            const char* markedAtEachRecord = nullptr;
        } cases[] = {
            {"typed text", [](auto& b) { b.TopPage().Insert(b.TopPage().Find(L"Two").start, "And "); }, "P#second", 1},
            {"new element", [](auto& b) { b.ById(L"box").Append("<h1>New</h1>"); }, "DIV#box", 1},
            {"inside a new element",
             [](auto& b) {
                 b.TopPage().Batch([&] {
                     b.ById(L"box").Append("<h1 id=new>New</h1>");
                     b.ById(L"new").Append("!");
                 });
             },
             "BODY DIV#box", 1},
            // What follows the place of a removal may have lost its start.
            {"removed last child", [](auto& b) { b.ById(L"second").Remove(); }, "DIV#box TABLE#prices", 1},
            {"removed first child", [](auto& b) { b.ById(L"first").Remove(); }, "DIV#box P#second", 1},
            {"removed text", [](auto& b) { b.TopPage().Remove(b.TopPage().Find(L"Two")); }, "P#second B#bold", 1},
            {"removed from the end of one element into the next",
             [](auto& b) {
                 b.TopPage().Remove({b.ById(L"first").Content().end, b.TopPage().Find(L"wo").start});
             },
             "P#first P#second", 1},
            {"typed over from one element into the next",
             [](auto& b) {
                 const int start = b.ById(L"first").Content().start + 1;
                 b.TopPage().Batch([&] {
                     b.TopPage().Remove({start, b.TopPage().Find(L"wo").start});
                     b.TopPage().Insert(start, "ld");
                 });
             },
             "P#first P#second", 1},
            {"removed from the end of a cell past its table",
             [](auto& b) {
                 b.TopPage().Remove({b.ById(L"cell").Content().end, b.TopPage().Find(L"Leaf").start + 1});
             },
             "TABLE#prices UL#tree", 1},
            // Text that replaces other text may hide a removal that went on past the element.
            {"text of a cell", [](auto& b) { b.ById(L"cell").SetText(L"6"); }, "TABLE#prices UL#tree", 2},
            {"tree item", [](auto& b) { b.ById(L"item").SetAttribute(L"aria-expanded", L"true"); }, "UL#tree", 2},
            {"style", [](auto& b) { b.ById(L"second").SetStyle(L"display", L"none"); }, "P#second", 2},
            {"owner", [](auto& b) { b.ById(L"box").SetAttribute(L"aria-owns", L"field"); }, "BODY DIV#box", 2},
            {"value", [](auto& b) { b.ById(L"field").SetValue(L"new"); }, "INPUT#field", 1},
        };
        for (const auto& [name, edit, marked, reports, markedAtEachRecord] : cases) {
            SCOPED_TRACE(name);
            const sim::Browser& browser = Show(kPage);
            const std::string before = DumpContent(*root_);
            listener_.inside = [this](auto&) { EXPECT_NE(MarkedNodes(), ""); };
            edit(browser);
            // Notified at each record, the monitor reports each on its own.
            const Calls calls = listener_.Take();
            if (notices_ == sim::ChangeNotices::AfterEachBatch) {
                EXPECT_EQ(calls, Calls(reports, "ContentChanged page"));
            } else {
                EXPECT_GE(calls.size(), reports);
                EXPECT_THAT(calls, testing::Each(testing::Eq("ContentChanged page")));
            }
            const bool eachRecord = notices_ == sim::ChangeNotices::AtEachRecord && markedAtEachRecord;
            EXPECT_EQ(MarkedNodes(), eachRecord ? markedAtEachRecord : marked);
            ExpectRefreshCatchesUp(browser);
            EXPECT_NE(DumpContent(*root_), before);
        }
    });
}

// A reference to an element that the page does not have is no reason to build its node again at every change.
TEST_F(PageChanges, ReferencesToMissingElementsMarkNoMore) {
    const sim::Browser& browser =
        Show("<div role=list aria-owns=missing aria-labelledby=gone></div><div><p id=p>Old</p></div>");
    browser.ById(L"p").SetText(L"New");
    EXPECT_EQ(MarkedNodes(), "P#p");
    ExpectRefreshCatchesUp(browser);
}

TEST_F(PageChanges, WhatThePassesWorkedOutIsWorkedOutAgain) {
    const struct {
        const char* name;
        sim::Source page;
        Edit edit;
        /// Whether the sinks of the elements see it, with the change monitor muted.
        bool seenByElements;
        sim::DocumentMode mode = sim::DocumentMode::Standards;
    } cases[] = {
        {"text of a label", "<input type=checkbox id=box><p><label id=label for=box>Old</label></p>",
         [](auto& b) { b.ById(L"label").SetText(L"New"); }, true},
        {"label added elsewhere", "<input type=checkbox id=box><div id=later></div>",
         [](auto& b) { b.ById(L"later").Append("<label for=box>Agree</label>"); }, false},
        {"label of a text field", "<input id=field><label id=label for=field>Name</label>",
         [](auto& b) { b.ById(L"label").SetText(L"Full name"); }, true},
        {"radio button added", "<form id=form><input type=radio name=g><input type=radio name=g></form>",
         [](auto& b) { b.ById(L"form").Append("<input type=radio name=g>"); }, false},
        {"radio button removed",
         "<p><input type=radio name=g id=first></p><p><input type=radio name=g><input type=radio name=g></p>",
         [](auto& b) { b.ById(L"first").Remove(); }, false},
        {"radio button added before one that another owns",
         "<p><b aria-owns=owned></b></p><p id=p></p><p><input type=radio name=g id=owned></p>",
         [](auto& b) { b.ById(L"p").Append("<input type=radio name=g>"); }, false},
        {"radio group renamed", "<p><input type=radio name=g id=first><input type=radio name=g></p>",
         [](auto& b) { b.ById(L"first").SetAttribute(L"name", L"h"); }, false},
        {"text of the active option",
         "<div role=listbox aria-activedescendant=b><div role=option id=a>A</div><div role=option id=b>B</div></div>",
         [](auto& b) { b.ById(L"b").SetText(L"Bee"); }, true},
        {"body of a frame", "<div role=main><iframe id=frame srcdoc='<p>Inner</p>'></iframe></div>",
         [](auto& b) { b.ById(L"frame").InnerPage().Body().SetAttribute(L"class", L"dark"); }, false},
        // A choice that holds a frame keeps the frame's document, which alone hears that the document got content.
        {"content given to the empty document of a frame that calls itself a radio button",
         "<iframe id=frame role=radio title=Choice srcdoc='<sup></sup>'></iframe>",
         [](auto& b) { b.ById(L"frame").InnerPage().Body().SetInnerHtml("One <b>two</b>"); }, false},
        {"content given to the empty document of a frame inside a button",
         "<div role=button><iframe id=frame srcdoc='<sup></sup>'></iframe></div>",
         [](auto& b) { b.ById(L"frame").InnerPage().Body().Append("<p>Press</p>"); }, false},
        {"image that calls itself a tree", "<img id=tree role=tree alt=Map>",
         [](auto& b) { b.ById(L"tree").SetAttribute(L"alt", L"Plan"); }, false},
        {"page that calls itself a tree", "<body role=tree><p role=treeitem>Leaf</p></body>",
         [](auto& b) { b.Body().SetAttribute(L"class", L"dark"); }, false},
        {"tree in a tree",
         "<ul role=tree id=outer><li role=treeitem aria-selected=true>One</li>"
         "<li><ul role=tree><li role=treeitem aria-selected=true>Two</li></ul></li></ul>",
         [](auto& b) { b.ById(L"outer").SetAttribute(L"class", L"dark"); }, true},
        {"item that a tree hides",
         "<ul role=tree><li role=treeitem aria-selected=true>One</li><li role=treeitem id=two>Two</li></ul>",
         [](auto& b) { b.ById(L"two").SetText(L"Deux"); }, true},
        {"text in a label that its control took",
         "<input type=checkbox id=box><label for=box>I <b id=b>agree</b></label>",
         [](auto& b) { b.ById(L"b").SetText(L"accept"); }, true},
        {"text inside a tab", "<div role=tablist><div role=tab id=tab><b id=b>One</b></div></div>",
         [](auto& b) { b.ById(L"b").SetText(L"Two"); }, true},
        {"text of a tree inside a tab",
         "<div role=tablist><div role=tab><i role=tree><b role=treeitem id=b>One</b></i></div></div>",
         [](auto& b) { b.ById(L"b").SetText(L"Two"); }, true},
        {"option added deep inside that the list names active",
         "<div role=listbox aria-activedescendant=b><div id=group><div role=option id=a>A</div></div></div>",
         [](auto& b) { b.ById(L"group").Append("<div role=option id=b>B</div>"); }, false},
        {"item added inside a frame that the group names active",
         "<div role=group aria-activedescendant=a><iframe id=frame srcdoc='<p>A</p>'></iframe></div>",
         [](auto& b) { b.ById(L"frame").InnerPage().Body().Append("<p role=treeitem id=a>B</p>"); }, false},
        {"frame added that holds the item that the group names active",
         "<div role=group aria-activedescendant=a><p id=p>x</p></div>",
         [](auto& b) { b.ById(L"p").Append("<iframe srcdoc='<p role=treeitem id=a>A</p>'></iframe>"); }, false},
        {"frame added whose frame holds the item that the group names active",
         "<div role=group aria-activedescendant=a><p id=p>x</p></div>",
         [](auto& b) {
             b.ById(L"p").Append("<iframe srcdoc=\"<iframe srcdoc='<p role=treeitem id=a>A</p>'></iframe>\"></iframe>");
         },
         false},
        {"ID given inside a frame that the group names active",
         "<div role=group aria-activedescendant=a><iframe id=frame srcdoc='<p role=treeitem "
         "id=x>A</p>'></iframe></div>",
         [](auto& b) { b.ById(L"frame").InnerPage().ById(L"x").SetAttribute(L"id", L"a"); }, false},
        // An element says its title or alt text only while all its content is blank.
        {"text taken from deep inside an element with a title", "<p><span title=Logo><i><b id=b>x</b></i></span></p>",
         [](auto& b) { b.ById(L"b").SetText(L""); }, true},
        {"text put deep inside an item with alt text", "<ul><li alt=Dot><i><b id=b></b></i></li></ul>",
         [](auto& b) { b.ById(L"b").SetText(L"Now"); }, true},
        {"text of another option",
         "<div role=listbox aria-activedescendant=b><div role=option id=a>A</div><div role=option id=b>B</div></div>",
         [](auto& b) { b.ById(L"a").SetText(L"Ay"); }, true},
        {"text that names a button elsewhere", "<p><button aria-labelledby=label>x</button></p><p id=label>Old</p>",
         [](auto& b) { b.ById(L"label").SetText(L"New"); }, false},
        {"text inside what names a region",
         "<div role=region aria-labelledby=title><h2 id=title>Old <b id=b>news</b></h2></div>",
         [](auto& b) { b.ById(L"b").SetText(L"views"); }, false},
        {"text that describes a field elsewhere",
         "<p id=help>Old</p><div><input aria-describedby='help other'></div><p id=other>More</p>",
         [](auto& b) { b.ById(L"help").SetInnerHtml("<b>New</b> help"); }, false},
        {"name in a table that names a button",
         "<button aria-labelledby=cell>x</button><table><tr><td id=cell>Old</td></tr></table>",
         [](auto& b) { b.ById(L"cell").SetText(L"New"); }, false},
        {"element added that a name refers to", "<p><button aria-labelledby=later>x</button></p><div id=box></div>",
         [](auto& b) { b.ById(L"box").Append("<div><b id=later>Now</b></div>"); }, false},
        {"picture before a link inside a link", "<a href=#x><b id=b><img id=img alt=Map><area href=#y></b>after</a>",
         [](auto& b) { b.ById(L"img").SetAttribute(L"class", L"dark"); }, false},
        {"text between a link and a link inside it", "<a href=#x><i id=i>one</i><span role=link>two</span></a>",
         [](auto& b) { b.ById(L"i").SetAttribute(L"class", L"dark"); }, false},
        {"link added inside a link", "<a href=#x><b id=b>one</b> <i>two</i></a>",
         [](auto& b) { b.ById(L"b").Append("<area href=#y>"); }, false},
        {"object removed before another element", "<p><object id=gone></object><b>after</b></p>",
         [](auto& b) { b.ById(L"gone").Remove(); }, false},
        {"edit field taken from deep inside a combo box", "<div role=combobox><p><b id=b>Town <input></b></p></div>",
         [](auto& b) { b.ById(L"b").SetText(L"Rome"); }, true},
        // The table's end closes the cell's node, but the cell's element goes on to hold the field.
        {"edit field taken from a combo box that wrongly nested tags end early",
         sim::Verbatim(L"<table><tr><td role=combobox></table><p id=p><input></p></td>"),
         [](auto& b) { b.ById(L"p").SetText(L"Rome"); }, true},
        {"text of the selected option", "<p><select><option id=o>Old</option><option>Two</option></select></p>",
         [](auto& b) { b.ById(L"o").SetText(L"New"); }, true},
        // The span ends inside a cell that the table's end has closed, and what follows the span is the page's.
        {"text put after a span that wrongly nested tags hold",
         sim::Verbatim(L"<span id=s><table><tr><td></table><i>one</i></span><b>two</b></td>"),
         [](auto& b) { b.TopPage().Insert(b.ById(L"s").Outer().end, "<p>new</p>"); }, false},
        {"text put after a span that wrongly nested tags hold, and the text after it",
         sim::Verbatim(L"<span><table><tr><td></table></span>one<b id=b>two</b></td>"),
         [](auto& b) { b.TopPage().Insert(b.ById(L"b").Outer().end, "<p>new</p>"); }, false},
        // The cells go on after the end of the item, whose walk alone cannot finish them.
        {"content of an element whose cells go on after it",
         sim::Verbatim(L"<dt id=dt><table><tr><th role=radio>one<th>two</table></dt></th></th></tr>"),
         [](auto& b) { b.ById(L"dt").SetInnerHtml(sim::Verbatim(L"<input>")); }, true},
        {"option taken from deep inside a list",
         sim::Verbatim(L"<select><span><table><tr><td id=cell><option>Old</option></td></tr></table></span></select>"),
         [](auto& b) { b.ById(L"cell").SetText(L"\t"); }, false},
        // The line feed that follows was dropped at the start of the line, and now keeps two words apart.
        {"word put at the start of a line before a line feed", "<p>one<br><b id=b></b>\n<i>two</i></p>",
         [](auto& b) { b.TopPage().Insert(b.ById(L"b").Content().start, "new"); }, false},
        {"word put at the start of the page before a line feed", "<b id=b></b>\n<i>two</i>",
         [](auto& b) { b.TopPage().Insert(b.ById(L"b").Content().start, "new"); }, false},
        // The walk gives an item that uses ARIA no place for a marker.
        {"text put into an empty item of a list", "<ol><li>One<li id=empty aria-busy=false></li><li>Three</ol>",
         [](auto& b) { b.ById(L"empty").SetText(L"Two"); }, true},
        {"item put into a wrapper inside a list", "<ol><input><ruby><input>xz</ruby></ol>",
         [](auto& b) { b.TopPage().Insert(b.TopPage().Find(L"xz").start + 1, "y<li>Two</li>"); }, false},
        {"number given to an item of a list", "<ol><li id=first>One<li>Two</ol>",
         [](auto& b) { b.ById(L"first").SetAttribute(L"value", L"5"); }, false},
        {"item of a list hidden", "<ol><li>One<li id=b>Two<li>Three</ol>",
         [](auto& b) { b.ById(L"b").SetStyle(L"visibility", L"hidden"); }, false},
        // A change in a table refreshes the table, and only the list numbers the items inside it.
        {"content put into an empty item that uses ARIA in a table in a list",
         "<ol><p><table><tr><th><li id=i aria-posinset=NaN></li></th></tr></table></p></ol>",
         [](auto& b) { b.ById(L"i").SetInnerHtml("one<input>"); }, true},
        {"item of a list given another role", "<ol><li>One<li id=b>Two<li>Three</ol>",
         [](auto& b) { b.ById(L"b").SetAttribute(L"role", L"button"); }, false},
        // In a fresh build the node moves before the tree hides all that it holds.
        {"owner added of what a tree holds", "<div role=tree><span id=d>Leaf</span></div><p id=p></p>",
         [](auto& b) { b.ById(L"p").Append("<b aria-owns=d></b>"); }, false},
        {"element added before another with the ID that an owner names",
         "<div role=list aria-owns=x></div><p id=p></p><p><b id=x>Old</b></p>",
         [](auto& b) { b.ById(L"p").Append("<i id=x>New</i>"); }, false},
        // Old document modes give the end tag as an element of its own, and the node of the start tag holds what lies
        // between them.
        {"end of an abbreviation removed in an old document mode", "<h6><abbr>x</abbr><b>after</b></h6>",
         [](auto& b) {
             const auto elements = b.TopPage().Elements();
             std::ranges::find_if(elements, [](const sim::Element& e) { return e.Tag() == L"/ABBR"; })->Remove();
         },
         false, sim::DocumentMode::Legacy},
        {"radio button added beside an abbreviation that calls itself one in an old document mode",
         "<p id=p><abbr role=radio>x</abbr></p>", [](auto& b) { b.ById(L"p").Append("<input type=radio>"); }, false,
         sim::DocumentMode::Legacy},
        {"end of an abbreviation that comes to call itself a radio button in an old document mode",
         "<p><abbr>x</abbr><input type=radio></p>",
         [](auto& b) {
             const auto elements = b.TopPage().Elements();
             std::ranges::find_if(elements, [](const sim::Element& e) {
                 return e.Tag() == L"/ABBR";
             })->SetAttribute(L"role", L"radio");
         },
         false, sim::DocumentMode::Legacy},
        // An option shows while it is selected.
        {"option selected outside a list", "<p><option id=o>One</option></p>",
         [](auto& b) { b.ById(L"o").SetChecked(true); }, true},
        {"option selected in a list", "<select size=1><option>One</option><option id=o>Two</option></select>",
         [](auto& b) { b.ById(L"o").SetChecked(true); }, true},
        // The walk puts a browse button beside a field for files.
        {"field that becomes one for files", "<p><input type=file role=tree id=f></p>",
         [](auto& b) { b.ById(L"f").RemoveAttribute(L"role"); }, false},
        {"field for files that becomes one for text", "<p><input type=file id=f></p>",
         [](auto& b) { b.ById(L"f").SetAttribute(L"type", L"text"); }, false},
        // A label hides itself where it gives a check box its text, and shows beside a field.
        {"check box named by a label that becomes a field", "<input type=checkbox id=x><label for=x>Agree</label>",
         [](auto& b) { b.ById(L"x").SetAttribute(L"type", L"text"); }, false},
        {"attribute of a field for files, which the browse button beside it copies", "<p><input type=file id=f></p>",
         [](auto& b) { b.ById(L"f").SetAttribute(L"onclick", L"go()"); }, false},
        // A choice whose content holds nothing but containers shows its name instead.
        {"field removed from a button that a picture holds",
         "<p><span role=img><span role=button><i>one<b id=b contenteditable=true></b></i></span></span></p>",
         [](auto& b) { b.ById(L"b").Remove(); }, false},
        // The line feed after the span is a space only while something shown ends the span.
        {"field hidden at the end of a span before a line feed", "<p><span><b id=b><input></b></span>\n</p>",
         [](auto& b) { b.ById(L"b").SetStyle(L"display", L"none"); }, true},
        {"field hidden before a frame and a line feed", "<p><span><b id=b><input></b><iframe></iframe></span>\n</p>",
         [](auto& b) { b.ById(L"b").SetStyle(L"display", L"none"); }, true},
        {"element removed that an owner took, before another with its ID",
         "<div role=list aria-owns=x></div><p><b id=x></b><i></i></p><p><u id=x>New</u></p>",
         [](auto& b) { b.ById(L"x").Remove(); }, false},
        // The list's end tag comes inside the table, which the walk then gives up.
        {"option added to a list whose end wrongly nested tags put inside a table",
         sim::Verbatim(L"<select><table><tr id=r><td>x</td></tr></select></table>"),
         [](auto& b) { b.ById(L"r").Append("<option>New</option>"); }, false},
        {"element added that another owns", "<div role=list aria-owns=later></div><div id=box></div>",
         [](auto& b) { b.ById(L"box").Append("<p><span role=listitem id=later>Now</span></p>"); }, false},
        // The frame's document is built before the owner takes the frame, and the item is built again inside the link.
        {"text in a frame that a link owns",
         "<p><a href=#a aria-owns=f>link</a></p><iframe id=f srcdoc='<li id=i>One</li><ul><li id=j>Two</ul>'></iframe>",
         [](auto& b) {
             b.ById(L"f").InnerPage().ById(L"i").SetText(L"Un");
             b.ById(L"f").InnerPage().ById(L"j").SetText(L"Deux");
         },
         true},
        // The span's end comes after the list's, and gives up the list.
        {"line feed after a list whose end wrongly nested tags put inside a span",
         sim::Verbatim(L"<p>one <select><span></select></span><i id=i>\ntwo</i></p>"),
         [](auto& b) { b.ById(L"i").SetAttribute(L"class", L"dark"); }, false},
        // The cells' end tags come after the table's and the paragraph's, and the removal keeps the start tags it
        // crosses, so that the text it took from the DIV was after them.
        {"text removed from cells that wrongly nested tags leave open, and beyond",
         sim::Verbatim(L"<p><table><tr><td>one<td id=two>two<td>new</table></p><div>x<b id=b></b></div>"),
         [](auto& b) {
             b.TopPage().Remove({b.ById(L"two").Content().start, b.ById(L"b").Content().end});
         },
         false},
        {"text of a cell in what names the page",
         "<body aria-labelledby=d><label id=d><table><tr><td id=c>one</td></tr></table></label></body>",
         [](auto& b) { b.ById(L"c").SetText(L"on"); }, true},
        // The group finds its item below it, where no element had the ID that one before the group has.
        {"ID given below a group that names it active, which an element before the group has",
         "<p id=a>x</p><div role=listbox aria-activedescendant=a><div role=option id=o>A</div></div>",
         [](auto& b) { b.ById(L"o").SetAttribute(L"id", L"a"); }, false},
        // The cell's end tag comes after the video's, whose node gives the video's accessible object.
        {"text put after a video that holds a cell that wrongly nested tags leave open",
         sim::Verbatim(L"<p id=p><video><table><tr><td>one</table></video></p></td></tr>"),
         [](auto& b) { b.ById(L"p").Append("<b>new</b>"); }, false},
        // The list's end tag comes inside the item, and the list's node stays open to the end of the page.
        {"item of a list whose end wrongly nested tags put inside it",
         sim::Verbatim(L"<ul><li id=i><table><tr><th>one<th>two</table></ul></li></th></th></tr>"),
         [](auto& b) { b.ById(L"i").SetAttribute(L"class", L"dark"); }, false},
        // White space that ends in a tab at the start of a line has no node, and shows once the tab goes.
        {"tab removed after a block", "<div style=display:none></div><div></div> \t<q id=q></q>",
         [](auto& b) {
             const int q = b.ById(L"q").Content().start - 1;
             b.TopPage().Remove({q - 1, q});
         },
         false},
        // The browser gives a label to the first element with the ID it names, whichever comes later.
        {"ID of a label's control given to another control after it",
         "<input type=checkbox id=x><input type=checkbox id=y><label for=x>Agree</label>",
         [](auto& b) { b.ById(L"y").SetAttribute(L"id", L"x"); }, false},
        {"control put before the one that a label names, with its ID",
         "<p id=p></p><input type=checkbox id=x><label for=x>Agree</label>",
         [](auto& b) { b.ById(L"p").Append("<input id=x>"); }, false},
        {"tab removed at the start of a paragraph", "<p> \t<q id=q></q></p>",
         [](auto& b) {
             const int q = b.ById(L"q").Content().start - 1;
             b.TopPage().Remove({q - 1, q});
         },
         false},
        // What an owner took is built again at home, as the walk of the page built it, and given back to the owner.
        {"text of an option that a combo box before the list owns",
         "<div role=combobox aria-owns=l>Town</div><p>Middle</p>"
         "<ul role=listbox id=l><li role=option id=o>One</li><li role=option>Two</li></ul>",
         [](auto& b) { b.ById(L"o").SetText(L"Uno"); }, true},
        {"option added to a list that a combo box after it owns",
         "<ul role=listbox id=l><li role=option>One</li></ul><p>Middle</p><div role=combobox aria-owns=l>Town</div>",
         [](auto& b) { b.ById(L"l").Append("<li role=option>Two</li>"); }, false},
        {"last option removed from a list that a paragraph follows",
         "<ul role=listbox id=l><li role=option>One</li><li role=option id=o>Two</li></ul><p>After</p>"
         "<div role=combobox aria-owns=l>Town</div>",
         [](auto& b) { b.ById(L"o").Remove(); }, false},
        {"option of an owned list selected",
         "<div role=combobox aria-owns=l></div><ul role=listbox id=l><li role=option id=o>One</li></ul>",
         [](auto& b) { b.ById(L"o").SetAttribute(L"aria-selected", L"true"); }, true},
        {"option of an owned list named",
         "<div role=combobox aria-owns=l></div><ul role=listbox id=l><li role=option id=o>One</li></ul>",
         [](auto& b) { b.ById(L"o").SetAttribute(L"aria-label", L"First"); }, true},
        {"option of an owned list box selected",
         "<div role=group aria-owns=s></div><p><select id=s size=3><option>One<option id=o>Two</select></p>",
         [](auto& b) { b.ById(L"o").SetChecked(true); }, true},
        // The flow of the line at home says whether the text keeps its leading space.
        {"text inside an element that an owner took from the middle of a line",
         "<p>one <b aria-owns=s></b></p><p>two <span id=s>three <i id=i>four</i></span> five</p>",
         [](auto& b) { b.ById(L"i").SetText(L"vier"); }, true},
        {"text inside the second of two elements that an owner took from one line",
         "<p><b aria-owns='s t'></b></p><p>x <span id=s>one </span><span id=t>two <i id=i>three</i></span></p>",
         [](auto& b) { b.ById(L"i").SetText(L"drei"); }, true},
        {"text inside an element that an owner took from between two others",
         "<div role=combobox aria-owns=l></div><div><p>Before</p><ul id=l><li id=o>One</li></ul><p>After</p></div>",
         [](auto& b) { b.ById(L"o").SetText(L"Uno"); }, true},
        {"owned list removed before a paragraph",
         "<div role=combobox aria-owns=l></div><ul id=l><li>One</li></ul><p id=p>After</p>",
         [](auto& b) { b.ById(L"l").Remove(); }, false},
        {"owned list moved elsewhere",
         "<div role=combobox aria-owns=l></div><ul id=l><li>One</li></ul><p>After</p><div id=box></div>",
         [](auto& b) {
             b.ById(L"l").Remove();
             b.ById(L"box").Append("<ul id=l><li>Two</li></ul>");
         },
         false},
        {"owned list given another ID", "<div role=combobox aria-owns=l></div><ul id=l><li>One</li></ul><p>After</p>",
         [](auto& b) { b.ById(L"l").SetAttribute(L"id", L"m"); }, false},
        {"owner that names no more", "<div id=d role=combobox aria-owns=l></div><ul id=l><li>One</li></ul><p>After</p>",
         [](auto& b) { b.ById(L"d").RemoveAttribute(L"aria-owns"); }, true},
        {"owner that names another list",
         "<div id=d role=combobox aria-owns=l></div><ul id=l><li>One</li></ul><ul id=m><li>Two</li></ul>",
         [](auto& b) { b.ById(L"d").SetAttribute(L"aria-owns", L"m"); }, true},
        {"text inside an owner that names what holds it", "<div id=a><span aria-owns=a><b id=b>x</b></span></div>",
         [](auto& b) { b.ById(L"b").SetText(L"y"); }, true},
        {"text beside an owner inside what an owner took",
         "<div aria-owns=t></div><p>x</p><div id=t><span aria-owns=c></span><p><b id=c>x</b></p><i id=i>y</i></div>",
         [](auto& b) { b.ById(L"i").SetText(L"z"); }, true},
        {"text at the end of a chain of owners",
         "<div aria-owns=b></div><div id=b><span aria-owns=c>x</span></div><p id=c><b id=t>Old</b></p>",
         [](auto& b) { b.ById(L"t").SetText(L"New"); }, true},
        {"text in a cycle of owners", "<div id=a aria-owns=b><i id=t>One</i></div><div id=b aria-owns=a>Two</div>",
         [](auto& b) { b.ById(L"t").SetText(L"Uno"); }, true},
        {"option in a frame that a combo box in the frame owns",
         "<iframe id=f srcdoc='<div role=combobox aria-owns=l>Town</div><p>x</p><ul id=l><li id=o>One</li></ul>'>"
         "</iframe>",
         [](auto& b) { b.ById(L"f").InnerPage().ById(L"o").SetText(L"Uno"); }, true},
        // A tree flattens, and a label reads, what its owners took.
        {"text that an item of a tree owns",
         "<div role=tree><span role=treeitem aria-selected=true aria-owns=l>Leaf</span></div><p id=l><b id=b>x</b></p>",
         [](auto& b) { b.ById(L"b").SetText(L"y"); }, true},
        {"text that an owner inside a label owns",
         "<input type=checkbox id=c><label for=c><span aria-owns=l></span></label><p id=l><b id=b>Agree</b></p>",
         [](auto& b) { b.ById(L"b").SetText(L"Accept"); }, true},
    };
    ForEachWayOfNotifying([&] {
        for (const bool muted : {false, true}) {
            for (const bool refreshWhileListening : {false, true}) {
                for (const auto& [name, page, edit, seenByElements, mode] : cases) {
                    if (muted && !seenByElements) {
                        continue;
                    }
                    SCOPED_TRACE(testing::Message() << name << (muted ? ", muted" : "")
                                                    << (refreshWhileListening ? ", refreshed inside" : ""));
                    factory_->SetDocumentOptions(muted ? DocumentOption::MuteChangeMonitor : DocumentOption{});
                    const sim::Browser& browser = Show(page, {.mode = mode});
                    // A host may refresh as soon as it hears of a change, which may be in the middle of the edit.
                    if (refreshWhileListening) {
                        listener_.inside = [this](auto&) { RefreshTree(); };
                    }
                    edit(browser);
                    listener_.inside = nullptr;
                    if (!refreshWhileListening) {
                        EXPECT_NE(MarkedNodes(), "");
                    }
                    RefreshTree();
                    EXPECT_EQ(DumpContent(*root_), DumpContent(*BuildTree(browser)));
                }
            }
        }
        factory_->SetDocumentOptions({});
    });
}

/// The ancestors of the node that are marked for refresh, nearest first.
std::string MarkedAncestors(IQZDomNode& node) {
    std::string names;
    for (IQZDomNode* ancestor = node.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor->GetRefreshRequest() != 0) {
            names += (names.empty() ? "" : " ") + RecordingListener::Describe(ancestor);
        }
    }
    return names;
}

// An autocomplete changes the list that its field owns at each key that the user types. Only the list is built again,
// wherever the page puts the owner: the rest of a long page is not, however the engine notifies the sinks.
TEST_F(PageChanges, AChangeInsideWhatAnOwnerTookIsReadThereAlone) {
    using PageEdit = std::function<void(const sim::Page&)>;
    const struct {
        const char* name;
        PageEdit edit;
    } edits[] = {
        {"text of an option", [](auto& p) { p.ById(L"a").SetText(L"Uno"); }},
        {"option added", [](auto& p) { p.ById(L"l").Append("<li role=option>Three</li>"); }},
        {"option removed", [](auto& p) { p.ById(L"b").Remove(); }},
        {"option selected", [](auto& p) { p.ById(L"b").SetAttribute(L"aria-selected", L"true"); }},
        {"name of an option", [](auto& p) { p.ById(L"a").SetAttribute(L"aria-label", L"First"); }},
    };
    std::string filler;
    for (int paragraph = 0; paragraph < 300; ++paragraph) {
        filler += "<p>Earlier <b>text</b></p>";
    }
    const std::string list = "<ul role=listbox id=l><li role=option id=a>One</li><li role=option id=b>Two</li></ul>";
    const struct {
        const char* name;
        std::function<std::string(const std::string& owns)> page;
        bool inFrame = false;
    } layouts[] = {
        {"owner before", [&](auto& owns) { return "<div role=combobox " + owns + ">Town</div>" + filler + list; }},
        {"owner after", [&](auto& owns) { return list + filler + "<div role=combobox " + owns + ">Town</div>"; }},
        // A field takes no children, whatever it names.
        {"field before", [&](auto& owns) { return "<input role=combobox " + owns + ">" + filler + list; }},
        {"owner before in a frame",
         [&](auto& owns) {
             return "<p>Top</p><iframe id=f srcdoc='<div role=combobox " + owns + ">Town</div>" + filler + list +
                    "'></iframe>";
         },
         true},
    };
    ForEachWayOfNotifying([&] {
        for (const auto& [layout, page, inFrame] : layouts) {
            for (const auto& [name, edit] : edits) {
                SCOPED_TRACE(testing::Message() << layout << ", " << name);
                size_t calls[2] = {};
                for (const bool owned : {false, true}) {
                    const sim::Browser& browser = Show(page(owned ? "aria-owns=l" : ""));
                    const size_t before = sim::CallCount();
                    edit(inFrame ? browser.ById(L"f").InnerPage() : browser.TopPage());
                    sim::PumpMessages();
                    EXPECT_EQ(MarkedAncestors(NodeById(L"l")), "");
                    RefreshTree();
                    calls[owned] = sim::CallCount() - before;
                    EXPECT_EQ(DumpContent(*root_), DumpContent(*BuildTree(browser)));
                }
                // The owned list is built again whole, where the list of the page would build its option alone; the
                // page around it costs a hundred times more.
                EXPECT_LT(calls[1], 2 * calls[0]);
            }
        }
    });
}

/// Each node's related nodes, which the tree finds through the IDs it holds.
std::string DumpRelations(IQZDomNode& node) {
    std::string dump;
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        NodeList related;
        if (HasAny(node.GetAriaRelationFlags(), static_cast<AriaRelationFlags>(bit)) &&
            node.GetRelatedNodes(static_cast<AriaRelationFlags>(bit), related) == S_OK) {
            dump += RecordingListener::Describe(&node) + " " + std::to_string(bit) + ":";
            for (IQZDomNode* const other : related) {
                dump += " " + RecordingListener::Describe(other);
            }
            dump += "\n";
        }
    }
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        dump += DumpRelations(*child);
    }
    return dump;
}

// Names, labels, owned children, the active item and related nodes all come from elements found by their IDs.
TEST_F(PageChanges, AChangedIdIsFollowedByWhatReadsIt) {
    const auto changeId = [](const wchar_t* id, const wchar_t* to) {
        return [=](const sim::Browser& b) {
            if (*to == L'\0') {
                b.ById(id).RemoveAttribute(L"id");
            } else {
                b.ById(id).SetAttribute(L"id", to);
            }
        };
    };
    const struct {
        const char* name;
        const char* page;
        Edit edit;
    } cases[] = {
        {"what names a button loses its id", "<p><button aria-labelledby=label>x</button></p><p id=label>Old</p>",
         changeId(L"label", L"other")},
        {"what names a button gets its id", "<p><button aria-labelledby=label>x</button></p><p id=other>New</p>",
         changeId(L"other", L"label")},
        {"what describes a field", "<input aria-describedby=help><div><p id=x>Help</p></div>", changeId(L"x", L"help")},
        {"an id removed", "<input aria-describedby=help><div><p id=help>Help</p></div>", changeId(L"help", L"")},
        {"a labelled check box loses its id", "<input type=checkbox id=box><label for=box>Agree</label>",
         changeId(L"box", L"other")},
        // The engine's lookup finds the comment first, although the comment's attributes are never read.
        {"a comment before what names a button gets its id",
         "<p><button aria-labelledby=label>x</button><!-- note --></p><p id=label>Old</p>",
         [](auto& b) {
             for (const sim::Element& element : b.TopPage().Elements()) {
                 if (element.Tag() == L"!") {
                     element.SetAttribute(L"id", L"label");
                 }
             }
         }},
        {"a check box gets the id of a label's control",
         "<p><input type=checkbox id=other></p><label for=box>Agree</label>", changeId(L"other", L"box")},
        {"a label's control changes",
         "<input type=checkbox id=a><input type=checkbox id=b><label id=l for=a>Agree</label>",
         [](auto& b) { b.ById(L"l").SetAttribute(L"for", L"b"); }},
        {"an owned element gets its id",
         "<div role=list aria-owns=item></div><p><span role=listitem id=x>One</span></p>", changeId(L"x", L"item")},
        {"an owned element loses its id",
         "<div role=list aria-owns=item></div><p><span role=listitem id=item>One</span></p>", changeId(L"item", L"x")},
        {"the active option gets its id",
         "<div role=listbox aria-activedescendant=b><div role=option id=a>A</div><div role=option id=c>B</div></div>",
         changeId(L"c", L"b")},
        {"the active option loses its id",
         "<div role=listbox aria-activedescendant=b><div role=option id=a>A</div><div role=option id=b>B</div></div>",
         changeId(L"b", L"c")},
        {"what a button controls", "<button aria-controls=panel>x</button><div><p id=p>Panel</p></div>",
         changeId(L"p", L"panel")},
        {"a header of cells", "<table><tr><th id=h>Head</th></tr><tr><td headers=h>1</td></tr></table>",
         changeId(L"h", L"k")},
        {"the headers of a cell", "<table><tr><th id=h>Head</th></tr><tr><td id=cell headers=h>1</td></tr></table>",
         [](auto& b) { b.ById(L"cell").SetAttribute(L"headers", L"k"); }},
    };
    ForEachWayOfNotifying([&] {
        for (const bool muted : {false, true}) {
            for (const auto& [name, page, edit] : cases) {
                SCOPED_TRACE(testing::Message() << name << (muted ? ", muted" : ""));
                factory_->SetDocumentOptions(muted ? DocumentOption::MuteChangeMonitor : DocumentOption{});
                const sim::Browser& browser = Show(page);
                const std::string before = DumpContent(*root_) + DumpRelations(*root_);
                edit(browser);
                EXPECT_NE(MarkedNodes(), "");
                RefreshTree();
                EXPECT_EQ(MarkedNodes(), "");
                const ComPtr<IQZDomNode> fresh = BuildTree(browser);
                EXPECT_EQ(DumpContent(*root_), DumpContent(*fresh));
                EXPECT_EQ(DumpRelations(*root_), DumpRelations(*fresh));
                EXPECT_NE(DumpContent(*fresh) + DumpRelations(*fresh), before);
            }
        }
        factory_->SetDocumentOptions({});
    });
}

// Typing in a labelled field changes no id, and builds nothing but the field again.
TEST_F(PageChanges, ALabelIsJoinedAgainOnlyWhereItsControlsIdChanged) {
    ForEachWayOfNotifying([&] {
        const sim::Browser& browser = Show("<p><label for=field>Name</label></p><div><input id=field value=old></div>");
        browser.ById(L"field").SetValue(L"new");
        EXPECT_EQ(MarkedNodes(), "INPUT#field");
        ExpectRefreshCatchesUp(browser);
    });
}

// A node that was built again passes changes deep inside it on to itself, as it did when the page was first built.
TEST_F(PageChanges, WhatIsBuiltAgainIsBuiltAgainAtTheNextChangeToo) {
    const struct {
        const char* name;
        const char* page;
        Edit first;
        Edit second;
    } cases[] = {
        {"options", "<select id=list><option id=o>One</option><option>Two</option></select>",
         [](auto& b) { b.ById(L"list").SetInnerHtml("<option><b id=b>Three</b></option>"); },
         [](auto& b) { b.ById(L"b").SetText(L"Four"); }},
    };
    ForEachWayOfNotifying([&] {
        for (const auto& [name, page, first, second] : cases) {
            SCOPED_TRACE(name);
            const sim::Browser& browser = Show(page);
            for (const Edit& edit : {first, second}) {
                edit(browser);
                ExpectRefreshCatchesUp(browser);
            }
        }
    });
}

TEST_F(PageChanges, WhatAFrameInDesignModeHoldsIsReadAgainAsItWasBuilt) {
    ForEachWayOfNotifying([&] {
        const sim::Browser& browser =
            Show("<iframe id=frame srcdoc='<div id=part>One<pre>Two</pre></div>'></iframe>", {.designMode = true});
        browser.ById(L"frame").InnerPage().ById(L"part").SetAttribute(L"class", L"dark");
        EXPECT_NE(MarkedNodes(), "");
        ExpectRefreshCatchesUp(browser);
    });
}

TEST_F(PageChanges, AnElementOfADocumentInDesignModeIsReadAgainAsItWasBuiltWhenTheBodyIsNoLink) {
    // The area inside makes the body that claims to be a link an invalid one, after the walk gave the area the
    // categories of the document being edited.
    ForEachWayOfNotifying([&] {
        const sim::Browser& browser = Show("<body role=link><area id=area><p>Text</p>", {.designMode = true});
        browser.ById(L"area").SetAttribute(L"tabindex", L"0");
        EXPECT_NE(MarkedNodes(), "");
        ExpectRefreshCatchesUp(browser);
    });
}

TEST_F(PageChanges, AnElementThatWasMovedIsFoundInItsNewPlace) {
    // Its new parent holds it whichever node it is found under.
    const std::pair<const wchar_t*, const char*> cases[] = {{L"new", "DIV#new P#moved"},
                                                            {L"old", "BODY DIV#new P#moved"}};
    for (const auto& [formerParent, marked] : cases) {
        // The simulated browser cannot move an element, so the node is put back to where it was before the move.
        const sim::Browser& browser = Show("<div id=new><p id=moved>A</p><p>B</p></div><div id=old></div>");
        ComPtr<IQZDomNode> node = &NodeById(L"moved");
        NodeById(L"new").RemoveChildAt(0);
        NodeById(formerParent).AddChild(node.Detach());

        LogChanges(browser, {browser.ById(L"moved").Outer().start});
        EXPECT_EQ(MarkedNodes(), marked);
        ExpectRefreshCatchesUp(browser);
    }
}

TEST_F(PageChanges, WhileThePageLoadsTheyWaitForItsEnd) {
    ForEachWayOfNotifying([&] {
        for (const wchar_t* state : {L"loading", L"interactive"}) {
            SCOPED_TRACE(testing::Message() << state);
            const sim::Browser& browser = Show("<p>First</p>", {.readyState = L"loading"});
            browser.TopPage().SetReadyState(state);
            browser.Body().Append("<p>Second</p>");
            EXPECT_EQ(listener_.Take(), Calls{});

            browser.TopPage().SetReadyState(L"complete");
            EXPECT_EQ(listener_.Take(), Calls{"ContentChanged page"});
            EXPECT_EQ(MarkedNodes(), "BODY");
            ExpectRefreshCatchesUp(browser);
            EXPECT_EQ(DumpChildren(*root_), "P('First') P('Second')");

            // What waited in the log is not reported again.
            browser.TopPage().SetReadyState(L"complete");
            browser.TopPage().NotifyChangeSinks();
            EXPECT_EQ(listener_.Take(), Calls{"ContentChanged page"});
            EXPECT_EQ(MarkedNodes(), "");
        }
    });
}

TEST_F(PageChanges, ANotificationWithNothingNewToReadChangesNothing) {
    ForEachWayOfNotifying([&] {
        const sim::Browser& browser = Show("<p id=p>Text</p>");
        browser.ById(L"p").Append("!");
        EXPECT_EQ(MarkedNodes(), "P#p");
        listener_.Take();
        browser.TopPage().NotifyChangeSinks();
        EXPECT_EQ(listener_.Take(), Calls{});
        EXPECT_EQ(MarkedNodes(), "P#p");
        ExpectRefreshCatchesUp(browser);
    });
}

TEST_F(PageChanges, AChangeMadeWhileTheHostHearsOfAnotherIsNotLost) {
    ForEachWayOfNotifying([&] {
        const sim::Browser& browser = Show("<p id=first>First</p><p id=late>Late</p>");
        bool edited = false;
        listener_.inside = [&](const std::string&) {
            if (!std::exchange(edited, true)) {
                browser.ById(L"late").Append("<b>!</b>");
            }
        };
        browser.ById(L"first").Append("<b>!</b>");
        listener_.inside = nullptr;
        EXPECT_EQ(listener_.Take(), Calls(2, "ContentChanged page"));
        EXPECT_EQ(MarkedNodes(), "P#first P#late");
        ExpectRefreshCatchesUp(browser);
    });
}

TEST_F(PageChanges, EditsOfOneBatchInAnyOrderReachTheirNodes) {
    ForEachWayOfNotifying([&] {
        const struct {
            const char* name;
            bool laterComesFirst;
            const char* marked;
        } cases[] = {{"in the order of the page", false, "P#one P#two"}, {"against it", true, "BODY P#one"}};
        for (const auto& [name, laterComesFirst, marked] : cases) {
            SCOPED_TRACE(name);
            const sim::Browser& browser = Show("<p id=one>One</p><p id=two>Two</p>");
            const sim::Page page = browser.TopPage();
            const auto typeIn = [&](const wchar_t* id, const char* text) {
                page.Insert(browser.ById(id).Content().start, text);
            };
            const wchar_t* const first = laterComesFirst ? L"two" : L"one";
            const wchar_t* const second = laterComesFirst ? L"one" : L"two";
            page.Batch([&] {
                typeIn(first, "New ");
                typeIn(second, "Old ");
            });
            // Each record on its own is read before the next edit moves what follows.
            EXPECT_EQ(MarkedNodes(), notices_ == sim::ChangeNotices::AtEachRecord ? "P#one P#two" : marked);
            ExpectRefreshCatchesUp(browser);
            EXPECT_NE(DumpChildren(*root_).find("New "), std::string::npos);
        }
    });
}

TEST_F(PageChanges, AMutedMonitorStillReportsTheFocus) {
    const sim::Browser& browser = Show("<input id=name>");
    factory_->SetDocumentOptions(DocumentOption::MuteChangeMonitor);
    browser.Body().Append("<p>More</p>");
    browser.TopPage().SetReadyState(L"complete");
    browser.ById(L"name").Focus();
    EXPECT_EQ(listener_.Take(), Calls{"FocusChanged INPUT#name page 0 0"});
    EXPECT_EQ(MarkedNodes(), "");
}

// A frame that is its page's active element only passes the focus on to an element of its own document, which its
// document tells of; the host hears of that element once, whether the frame's document moved its focus or not.
TEST_F(PageChanges, AFocusThatEntersAFrameIsHeardOnceAsTheElementThatHasIt) {
    const sim::Browser& browser = Show("<input id=top><iframe id=f srcdoc='<input id=a><input id=b>'></iframe>");
    const sim::Page frame = browser.ById(L"f").InnerPage();
    const auto focus = [&](const sim::Page& page, const wchar_t* id) {
        page.ById(id).Focus();
        return listener_.Take();
    };
    EXPECT_EQ(focus(frame, L"a"), Calls{"FocusChanged INPUT#a page 0 0"});
    EXPECT_EQ(focus(browser.TopPage(), L"top"), Calls{"FocusChanged INPUT#top page 0 0"});
    EXPECT_EQ(focus(frame, L"a"), Calls{"FocusChanged INPUT#a page 0 0"});
    EXPECT_EQ(focus(frame, L"b"), Calls{"FocusChanged INPUT#b page 0 0"});
    EXPECT_EQ(MarkedNodes(), "");
}

TEST_F(PageChanges, WithTheMonitorMutedTheElementsTellWhatIsShown) {
    ForEachWayOfNotifying([&] {
        const sim::Browser& browser = Show(
            "<p id=alert role=alert></p><p id=gone>Text</p>"
            "<div aria-live=polite aria-atomic=true>Score <b id=unseen style='display:none'>0</b></div>");
        factory_->SetDocumentOptions(DocumentOption::MuteChangeMonitor);
        browser.ById(L"alert").SetText(L"Saved");
        EXPECT_EQ(listener_.Take(), (Calls{"ContentChanged page", "Alert page 'Saved' 1"}));
        browser.ById(L"gone").SetAttribute(L"hidden", L"");
        EXPECT_EQ(listener_.Take(), Calls{"ContentChanged page"});
        // What changed does not show, so the region says nothing new.
        browser.ById(L"unseen").SetText(L"1");
        EXPECT_EQ(listener_.Take(), Calls{"ContentChanged page"});
        ExpectRefreshCatchesUp(browser);
        factory_->SetDocumentOptions({});
    });
}

// A tree shows its selected and focused items only, so the focus changes what it shows without any change of markup.
TEST_F(PageChanges, ATreeShowsTheItemThatTheFocusEntersAndNoLongerTheOneItLeft) {
    const sim::Browser& browser = Show(
        "<ul role=tree><li role=treeitem id=one>One</li><li role=treeitem id=two tabindex=0>Two</li></ul>"
        "<input id=field>");
    browser.ById(L"two").Focus();
    EXPECT_EQ(listener_.Take(), (Calls{"FocusChanged LI#two page 0 0", "ContentChanged page"}));
    EXPECT_EQ(MarkedNodes(), "UL");
    ExpectRefreshCatchesUp(browser);

    browser.ById(L"field").Focus();
    EXPECT_EQ(listener_.Take(), (Calls{"FocusChanged INPUT#field page 0 0", "ContentChanged page"}));
    ExpectRefreshCatchesUp(browser);
    EXPECT_EQ(MarkedNodes(), "");
}

TEST_F(PageChanges, AHundredPlacesOrUnreadableRecordsRefreshTheRootAndEachPlaceCountsOnce) {
    // No edit stands behind the records, so the alert that they name has nothing new to say, however many name it.
    const std::tuple<int, DWORD, size_t, const char*> cases[] = {
        {1, 0x35, 0, "P#alert"}, {1, 6, 0, "BODY"}, {99, 0, 0, "P#alert"}, {100, 0, 0, "BODY"}, {150, 0, 0, "BODY"},
    };
    for (const auto& [places, operation, alerts, marked] : cases) {
        SCOPED_TRACE(places);
        const sim::Browser& browser = Show("<p id=alert role=alert>" + std::string(200, 'x') + "</p>");
        std::vector<LONG> positions;
        for (int index = 0; index < 3 * places; ++index) {
            positions.push_back(browser.ById(L"alert").Content().start + index / 3);
        }
        LogChanges(browser, positions, operation);
        const Calls calls = listener_.Take();
        ASSERT_EQ(calls.size(), alerts + 1);
        EXPECT_EQ(calls.back(), "ContentChanged page");
        EXPECT_EQ(MarkedNodes(), marked);
    }
}

TEST_F(PageChanges, APositionOutsideThePageIsSkipped) {
    LogChanges(Show("<p>Text</p>"), {-1, LONG_MAX});
    EXPECT_EQ(listener_.Take(), Calls{});
}

TEST_F(PageChanges, ARecordOfAnImpossibleLengthRefreshesTheRootAndBlocksNothing) {
    for (const LONG length : {LONG{11}, LONG{-1}, LONG{0x30001}, LONG_MAX}) {
        SCOPED_TRACE(length);
        const sim::Browser& browser = Show("<p id=before>A</p><p id=named>B</p><p id=later>C</p>");
        const sim::Page page = browser.TopPage();
        page.Batch([&] {
            page.InjectChangeRecord(ChangeRecord(0, page.Find(L"A").start));
            page.InjectChangeRecord(ChangeRecord(0, page.Find(L"B").start), length);
        });
        EXPECT_EQ(listener_.Take(), Calls{"ContentChanged page"});
        EXPECT_EQ(MarkedNodes(), "BODY P#before");

        RefreshTree();
        browser.ById(L"later").Append("!");
        EXPECT_EQ(listener_.Take(), Calls{"ContentChanged page"});
        EXPECT_EQ(MarkedNodes(), "P#later");
    }
}

TEST_F(PageChanges, TheMonitorWorksAndLetsGoWithOnlyHalfOfItsRegistrations) {
    ForEachWayOfNotifying([&] {
        for (const char* method : {"IMarkupContainer2::CreateChangeLog", "IMarkupContainer2::RegisterForDirtyRange"}) {
            SCOPED_TRACE(method);
            sim::FailMethod(method);
            const sim::Browser& browser = Show("<p id=p>Text</p><p id=region aria-live=polite>Old</p>");
            browser.ById(L"p").Append("!");
            EXPECT_EQ(listener_.Take(), Calls{"ContentChanged page"});
            ExpectRefreshCatchesUp(browser);
            // Without a log the sink of the region's element tells of it.
            browser.ById(L"region").SetInnerHtml("<b>New</b> news");
            const Calls calls = listener_.Take();
            EXPECT_EQ(std::ranges::count(calls, "LiveRegionChanged P#region page 0 0 'aria-live:polite;' 'New news'"),
                      1)
                << testing::PrintToString(calls);
            ExpectRefreshCatchesUp(browser);
            sim::ResetCalls();
        }
    });
}

TEST_F(PageChanges, AnAlertIsAnnouncedWhenItIsShownAndHasText) {
    ForEachWayOfNotifying([&] {
        const std::pair<const char*, bool> cases[] = {
            {"<p role=alert>Saved</p>", true},
            {"<p role=alertdialog>Saved</p>", true},
            {"<p role=Alert>Saved</p>", false},
            {"<p role=status>Saved</p>", false},
            {"<p role=alert></p>", false},
            {"<p role=alert style='display:none'>Saved</p>", false},
            {"<p role=alert style='visibility:hidden'>Saved</p>", false},
            // What the alert holds but does not show is not read.
            {"<p role=alert><span style='display:none'>Secret</span>Saved</p>", true},
            {"<p role=alert><span aria-hidden=true>Secret</span>Saved</p>", true},
        };
        for (const auto& [html, announced] : cases) {
            Show("<p>Page</p>").Body().Append(html);
            Calls expected(announced, "Alert page 'Saved' 1");
            expected.push_back("ContentChanged page");
            EXPECT_EQ(listener_.Take(), expected) << html;
        }
    });
}

// What a script adds is often a block that holds the alert or the region, not the alert itself.
TEST_F(PageChanges, AnAlertOrARegionInsideANewBlockIsAnnounced) {
    const auto region = [](const char* node, const char* text) {
        return std::string("LiveRegionChanged ") + node + " page 0 0 'aria-live:polite;' '" + text + "'";
    };
    const auto append = [](const wchar_t* holder, const char* html) {
        return [=](const sim::Browser& b) { (*holder ? b.ById(holder) : b.Body()).Append(html); };
    };
    const auto replace = [](const char* html) {
        return [=](const sim::Browser& b) { b.ById(L"holder").SetInnerHtml(html); };
    };
    const struct {
        const char* name;
        Edit edit;
        Calls heard;
        /// Only a change of an element's inner text or markup reaches its sink.
        bool seenByElementSinks;
    } cases[] = {
        {"alert in a block of the BODY",
         append(L"", "<div><p role=alert>Saved</p></div>"),
         {"Alert page 'Saved' 1"},
         false},
        {"alert deep in blocks of the BODY",
         append(L"", "<div><section><div role=alert><p>Sent</p></div></section></div>"),
         {"Alert page 'Sent' 1"},
         false},
        {"region in a block of the BODY",
         append(L"", "<div><p id=n aria-live=polite>New message</p></div>"),
         {region("P#n", "New message")},
         false},
        {"alert in a block of another element",
         append(L"holder", "<div><p role=alert>Saved</p></div>"),
         {"Alert page 'Saved' 1"},
         false},
        {"region in a block of another element",
         append(L"holder", "<div><p id=n aria-live=polite>New message</p></div>"),
         {region("P#n", "New message")},
         false},
        {"alert in new markup", replace("<div><p role=alert>Saved</p></div>"), {"Alert page 'Saved' 1"}, true},
        {"region in new markup",
         replace("<div><p id=n aria-live=polite>New message</p></div>"),
         {region("P#n", "New message")},
         true},
        // The region tells the new block whole, the alert that it holds with it.
        {"alert in a block of a region",
         append(L"news", "<div id=n><p>From Ann:</p><p role=alert>Saved</p></div>"),
         {region("DIV#n", "From Ann: Saved")},
         false},
        {"alert in new markup of a region",
         [](const sim::Browser& b) { b.ById(L"inner").SetInnerHtml("<p>From Ann:</p><p role=alert>Saved</p>"); },
         {region("DIV#inner", "From Ann: Saved")},
         true},
        {"hidden alert in a block", append(L"", "<div style=display:none><p role=alert>Saved</p></div>"), {}, false},
        {"alert in a hidden block of new markup",
         replace("<div aria-hidden=true><p role=alert>Saved</p></div>"),
         {},
         true},
    };
    ForEachWayOfNotifying([&] {
        for (const bool muted : {false, true}) {
            factory_->SetDocumentOptions(muted ? DocumentOption::MuteChangeMonitor : DocumentOption{});
            for (const auto& [name, edit, heard, seenByElementSinks] : cases) {
                if (muted && !seenByElementSinks) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << name << (muted ? ", muted" : ""));
                const sim::Browser& browser = Show(
                    "<p>Page</p><div id=holder><p>Old</p></div><div id=news aria-live=polite><div id=inner><p>Old "
                    "news</p></div></div>");
                std::string marked;
                listener_.inside = [&](const std::string& call) {
                    if (call.starts_with("LiveRegionChanged") || call.starts_with("Alert")) {
                        marked = MarkedNodes();
                    }
                };
                EXPECT_EQ(EditAndHear(edit, browser), heard);
                if (!heard.empty()) {
                    EXPECT_EQ(marked, MarkedNodes());
                }
                ExpectRefreshCatchesUp(browser);
            }
        }
        factory_->SetDocumentOptions({});
    });
}

// What the BODY gains marks the root, whose refresh builds the whole page again; what is heard of it is read as that
// refresh will show it.
TEST_F(PageChanges, WhatTheBodyGainsIsHeardAsTheRefreshedTreeShowsIt) {
    const auto region = [](const char* node, const char* text) {
        return std::string("LiveRegionChanged ") + node + " page 0 0 'aria-live:polite;' '" + text + "'";
    };
    const struct {
        const char* name;
        Edit edit;
        Calls heard;
    } cases[] = {
        {"alert", [](auto& b) { b.Body().Append("<p role=alert>Saved <b>now</b></p>"); }, {"Alert page 'Saved now' 1"}},
        {"alert inline", [](auto& b) { b.Body().Append("<span role=alert>Saved</span>"); }, {"Alert page 'Saved' 1"}},
        {"alert of blocks, with hidden text",
         [](auto& b) { b.Body().Append("<div role=alert><p>Sent</p><p style=display:none>Secret</p>too</div>"); },
         {"Alert page 'Sent too' 1"}},
        {"new region",
         [](auto& b) { b.Body().Append("<p id=n aria-live=polite>New message</p>"); },
         {region("P#n", "New message")}},
        {"message in a region while the body changes",
         [](auto& b) {
             b.TopPage().Batch([&] {
                 b.Body().Append("<p>Footer</p>");
                 b.ById(L"log").Append("<p>Two</p>");
             });
         },
         {region("P", "Two")}},
        {"message in a region that owns an element elsewhere",
         [](auto& b) {
             b.TopPage().Batch([&] {
                 b.Body().Append("<p>Footer</p>");
                 b.ById(L"owning").Append("<p>Four</p>");
             });
         },
         {region("P", "Four")}},
        {"message in a region under a hidden block",
         [](auto& b) {
             b.TopPage().Batch([&] {
                 b.Body().Append("<p>Footer</p>");
                 b.ById(L"quiet").Append("<p>Three</p>");
             });
         },
         {}},
    };
    ForEachWayOfNotifying([&] {
        for (const auto& [name, edit, heard] : cases) {
            SCOPED_TRACE(name);
            const sim::Browser& browser = Show(
                "<p>Page text</p><div id=log aria-live=polite><p>One</p></div>"
                "<div aria-hidden=true><div id=quiet aria-live=polite><p>Hush</p></div></div>"
                "<div><div id=owning aria-live=polite><span role=group aria-owns=owned>Owner</span></div></div>"
                "<p id=owned>Owned</p>");
            EXPECT_EQ(EditAndHear(edit, browser), heard);
            ExpectRefreshCatchesUp(browser);
        }

        // A BODY that is a region is read whole, before and after.
        const sim::Browser& chat = Show("<body aria-live=polite><p>Old message</p></body>");
        EXPECT_EQ(EditAndHear([](auto& b) { b.Body().Append("<p>New message</p>"); }, chat),
                  Calls{region("P", "New message")});
        ExpectRefreshCatchesUp(chat);

        // Nor is the rest of the page read for it: a long chat does not slow down with each message.
        std::string page;
        for (int paragraph = 0; paragraph < 2'000; ++paragraph) {
            page += "<p>Earlier message</p>";
        }
        const sim::Browser& browser = Show(page);
        const size_t before = sim::CallCount();
        EXPECT_EQ(EditAndHear([](auto& b) { b.Body().Append("<p role=alert>Saved</p>"); }, browser),
                  Calls{"Alert page 'Saved' 1"});
        EXPECT_LT(sim::CallCount() - before, 2'000U);
    });
}

TEST_F(PageChanges, NothingThatThePageHidesIsAnnounced) {
    ForEachWayOfNotifying([&] {
        const struct {
            const char* container;
            const char* target;
            bool announced;
        } cases[] = {
            {"", "", true},
            {"style='display:none'", "", false},
            {"style='visibility:hidden'", "", false},
            {"style='visibility:hidden'", "style='visibility:visible'", true},
            {"aria-hidden=true", "", false},
            {"style='display:none'", "style='display:block'", false},
        };
        for (const auto& [container, target, announced] : cases) {
            for (const char* kind : {"role=alert", "aria-live=polite"}) {
                SCOPED_TRACE(testing::Message() << container << " " << target << " " << kind);
                const sim::Browser& browser =
                    Show(std::string("<div ") + container + "><p id=target " + kind + " " + target + "></p></div>");
                browser.ById(L"target").SetText(L"Saved");
                Calls announcements;
                for (const std::string& call : listener_.Take()) {
                    if (!call.starts_with("ContentChanged")) {
                        announcements.push_back(call);
                    }
                }
                const std::string expected = std::string(kind) == "role=alert"
                                                 ? "Alert page 'Saved' 1"
                                                 : "LiveRegionChanged P#target page 0 0 'aria-live:polite;' 'Saved'";
                EXPECT_EQ(announcements, Calls(announced, expected));
            }
        }
    });
}

// The node of a frame shows the frame's document, not the markup that the frame element holds, and a field, a combo box
// or a slider shows no content of its own: what changes there is not shown, so it is not announced either.
TEST_F(PageChanges, NothingIsAnnouncedWhereTheTreeShowsNoContent) {
    const auto setText = [](auto& b) { b.ById(L"target").SetText(L"Saved"); };
    const struct {
        const char* name;
        const char* page;
        Edit edit;
    } cases[] = {
        {"in the markup of a frame inside a region", "<div aria-live=polite>Old <iframe id=frame></iframe></div>",
         [](auto& b) { b.ById(L"frame").Append("<b>Saved</b>"); }},
        {"region put into the markup of a frame", "<p>Page</p><iframe id=frame></iframe>",
         [](auto& b) { b.ById(L"frame").Append("<p aria-live=polite>Saved</p>"); }},
        {"alert put into the markup of a frame", "<p>Page</p><iframe id=frame></iframe>",
         [](auto& b) { b.ById(L"frame").Append("<p role=alert>Saved</p>"); }},
        {"region in a combo box", "<div role=combobox><p id=target aria-live=polite></p></div>", setText},
        {"alert in a slider", "<div role=slider aria-valuenow=1><p id=target role=alert></p></div>", setText},
        // No sink tells of a new role, so a muted monitor leaves the tree showing the box as it was.
        {"alert in what became a combo box", "<div id=box><p id=target role=alert></p></div>",
         [](auto& b) {
             b.ById(L"box").SetAttribute(L"role", L"combobox");
             b.ById(L"target").SetText(L"Saved");
         }},
        {"region in what became a combo box", "<div id=box><p id=target aria-live=polite></p></div>",
         [](auto& b) {
             b.ById(L"box").SetAttribute(L"role", L"combobox");
             b.ById(L"target").SetText(L"Saved");
         }},
    };
    ForEachWayOfNotifying([&] {
        for (const bool muted : {false, true}) {
            factory_->SetDocumentOptions(muted ? DocumentOption::MuteChangeMonitor : DocumentOption{});
            for (const auto& [name, page, edit] : cases) {
                SCOPED_TRACE(testing::Message() << name << (muted ? ", muted" : ""));
                const sim::Browser& browser = Show(page);
                edit(browser);
                sim::PumpMessages();
                Calls announcements;
                for (const std::string& call : listener_.Take()) {
                    if (!call.starts_with("ContentChanged")) {
                        announcements.push_back(call);
                    }
                }
                EXPECT_EQ(announcements, Calls{});
            }
        }
        factory_->SetDocumentOptions({});
    });
}

TEST_F(PageChanges, EachChangeOfALiveRegionIsAnnouncedOnceAndWholeWhicheverSinksSeeIt) {
    const auto announce = [](const char* node, const char* text) {
        return std::string("LiveRegionChanged ") + node + " page 0 0 'aria-live:polite;' '" + text + "'";
    };
    const auto replaceRegion = [](const sim::Browser& b) { b.ById(L"region").SetInnerHtml("<b>New</b> news"); };
    const auto appendTwice = [](const sim::Browser& b) {
        b.TopPage().Batch([&] {
            b.ById(L"region").Append("<b>1</b>");
            b.ById(L"region").Append("<b>2</b>");
        });
    };
    const struct {
        const char* content;
        Edit edit;
        Calls announced;
        /// Only a change of an element's inner text or markup reaches its sink.
        bool seenByElementSinks;
        /// Where the monitor hears of each record on its own.
        std::optional<Calls> announcedAtEachRecord = std::nullopt;
    } cases[] = {
        {"", replaceRegion, {announce("DIV#region", "New news")}, true},
        {"Old", replaceRegion, {announce("DIV#region", "New news")}, true},
        {"<b>Old</b> news", replaceRegion, {announce("DIV#region", "New news")}, true},
        {"<p>One</p><p id=two>Two</p><p>Three</p>",
         [](auto& b) { b.ById(L"two").SetInnerHtml("<b>2</b> second"); },
         {announce("P#two", "2 second")},
         true},
        {"Goals:",
         appendTwice,
         {announce("DIV#region", "Goals:12")},
         false,
         Calls{announce("B", "1"), announce("B", "2")}},
        // Only what a change adds is announced.
        {"<p id=one>One</p><p>Two</p>", [](auto& b) { b.ById(L"one").Remove(); }, {}, false},
    };
    ForEachWayOfNotifying([&] {
        for (const bool muted : {false, true}) {
            for (const auto& [content, edit, announced, seenByElementSinks, announcedAtEachRecord] : cases) {
                if (muted && !seenByElementSinks) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "muted " << muted << ", content '" << content << "'");
                factory_->SetDocumentOptions(muted ? DocumentOption::MuteChangeMonitor : DocumentOption{});
                const sim::Browser& browser =
                    Show(std::string("<div id=region aria-live=polite>") + content + "</div>");
                edit(browser);
                Calls announcements;
                for (const std::string& call : listener_.Take()) {
                    if (!call.starts_with("ContentChanged")) {
                        announcements.push_back(call);
                    }
                }
                if (!muted && notices_ == sim::ChangeNotices::AtEachRecord) {
                    EXPECT_EQ(announcements, announcedAtEachRecord.value_or(announced));
                } else {
                    EXPECT_EQ(announcements, announced);
                }
                ExpectRefreshCatchesUp(browser);
            }
        }
        factory_->SetDocumentOptions({});
    });
}

// A host that refreshes as soon as it hears of a change leaves the tree as new as the page before the monitor reads
// the log, unless the sinks leave the marking of what a region holds to the monitor.
TEST_F(PageChanges, ALiveRegionOrAnAlertSpeaksOnlyWhenItsTextGrowsAndOnceForEachChange) {
    const auto announce = [](const char* node, const char* text) {
        return std::string("LiveRegionChanged ") + node + " page 0 0 'aria-live:polite;' '" + text + "'";
    };
    constexpr char kPlain[] = "<div id=region aria-live=polite>Latest: <p id=part>Old news</p></div>";
    constexpr char kAtomic[] = "<div id=region aria-live=polite aria-atomic=true>Score <b id=part>0</b></div>";
    constexpr char kAlert[] = "<p id=alert role=alert>Saved <b id=part>then</b></p><p id=near>Near</p>";
    const struct {
        const char* name;
        const char* page;
        Edit edit;
        Calls announced;
    } cases[] = {
        {"state", kPlain, [](auto& b) { b.ById(L"part").SetAttribute(L"aria-checked", L"true"); }, {}},
        {"style", kPlain, [](auto& b) { b.ById(L"part").SetStyle(L"color", L"red"); }, {}},
        {"no attribute to remove", kPlain, [](auto& b) { b.ById(L"part").RemoveAttribute(L"hidden"); }, {}},
        {"state, atomic", kAtomic, [](auto& b) { b.ById(L"part").SetAttribute(L"aria-checked", L"true"); }, {}},
        {"hidden, atomic", kAtomic, [](auto& b) { b.ById(L"part").SetStyle(L"visibility", L"hidden"); }, {}},
        {"removed, atomic", kAtomic, [](auto& b) { b.ById(L"part").Remove(); }, {}},
        {"only white space", kPlain, [](auto& b) { b.ById(L"region").Append("<b> </b>"); }, {}},
        {"a word taken away",
         "<div id=region aria-live=polite>Latest: <p>Old <b id=part>bad</b> news</p></div>",
         [](auto& b) { b.ById(L"part").Remove(); },
         {}},
        {"a run taken from inside a word",
         "<div id=region aria-live=polite>Latest: news<b id=part>paper</b></div>",
         [](auto& b) { b.ById(L"part").Remove(); },
         {}},
        // The new text keeps the old one's start and end, but what it took away is no whole word or run.
        {"shorter new text",
         "<div id=region aria-live=polite>Items: 12</div>",
         [](auto& b) { b.ById(L"region").SetText(L"Items: 2"); },
         {announce("DIV#region", "Items: 2")}},
        {"shorter new text of an alert",
         "<p id=alert role=alert>Items: 12</p>",
         [](auto& b) { b.ById(L"alert").SetText(L"Items: 2"); },
         {"Alert page 'Items: 2' 1"}},
        {"new text", kPlain, [](auto& b) { b.ById(L"part").SetText(L"New news"); }, {announce("P#part", "New news")}},
        {"new text, atomic",
         kAtomic,
         [](auto& b) { b.ById(L"part").SetText(L"1"); },
         {announce("DIV#region", "Score 1")}},
        {"shown again",
         "<div id=region aria-live=polite>Latest: <p id=part style='display:none'>Hidden news</p></div>",
         [](auto& b) { b.ById(L"part").SetStyle(L"display", L"block"); },
         {announce("P#part", "Hidden news")}},
        {"beside an alert", kAlert, [](auto& b) { b.ById(L"near").Remove(); }, {}},
        {"state of an alert", kAlert, [](auto& b) { b.ById(L"part").SetAttribute(L"aria-checked", L"true"); }, {}},
        {"removed from an alert", kAlert, [](auto& b) { b.ById(L"part").Remove(); }, {}},
        {"new text of an alert",
         kAlert,
         [](auto& b) { b.ById(L"part").SetText(L"now"); },
         {"Alert page 'Saved now' 1"}},
        {"new text of an alert in a region",
         "<div id=region aria-live=polite><p id=alert role=alert>Saved <b id=part>then</b></p></div>",
         [](auto& b) { b.ById(L"part").SetText(L"now"); },
         {"Alert page 'Saved now' 1"}},
        {"alert hidden", kAlert, [](auto& b) { b.ById(L"alert").SetStyle(L"display", L"none"); }, {}},
        {"alert shown again",
         "<p id=alert role=alert style='display:none'>Saved</p>",
         [](auto& b) { b.ById(L"alert").SetStyle(L"display", L"block"); },
         {"Alert page 'Saved' 1"}},
    };
    ForEachWayOfNotifying([&] {
        for (const bool refreshesAtOnce : {false, true}) {
            for (const auto& [name, page, edit, announced] : cases) {
                SCOPED_TRACE(testing::Message() << name << (refreshesAtOnce ? ", refreshing at once" : ""));
                const sim::Browser& browser = Show(page);
                if (refreshesAtOnce) {
                    listener_.inside = [&](const std::string& call) {
                        if (call.starts_with("ContentChanged")) {
                            RefreshTree();
                        }
                    };
                }
                EXPECT_EQ(EditAndHear(edit, browser), announced);
                ExpectRefreshCatchesUp(browser);
            }
        }
    });
}

// A region's node may show less than its element holds: an ARIA tree shows only its items, and where tags are nested
// wrongly the nodes after a region's node take the rest of its content. Its text before and after a change is read from
// the tree alike, so that what the tree does not show, or a removal, is not heard as news.
TEST_F(PageChanges, ALiveRegionOrAnAlertIsReadAsTheTreeShowsIt) {
    const auto announce = [](const char* node, const char* text) {
        return std::string("LiveRegionChanged ") + node + " page 0 0 'aria-live:polite;' '" + text + "'";
    };
    const auto setText = [](auto& b) { b.ById(L"target").SetText(L"New"); };
    const sim::Tokens overlapping =
        sim::Verbatim(L"<a href=#x><span id=region aria-live=polite>One </a>Two <b id=target>Gone</b></span>");
    const struct {
        const char* name;
        sim::Source page;
        Edit edit;
        Calls announced;
        /// Only a change of an element's inner text or markup reaches its sink.
        bool seenByElementSinks = true;
    } cases[] = {
        {"region in an ARIA tree",
         sim::Source("<div role=tree><p id=target aria-live=polite>Old</p></div>"),
         setText,
         {}},
        {"alert in an ARIA tree", sim::Source("<div role=tree><p id=target role=alert>Old</p></div>"), setText, {}},
        {"beside a frame in a region",
         sim::Source(
             "<div aria-live=polite><p>Shown</p><iframe srcdoc='<p>Framed</p>'></iframe><p id=target>Old</p></div>"),
         setText,
         {announce("P#target", "New")}},
        {"beside an owned frame in a region",
         sim::Source("<div aria-live=polite><span role=group aria-owns=b>Owner</span><p>Shown</p><iframe id=b "
                     "srcdoc='<p>Framed</p>'></iframe><p id=target>Old</p></div>"),
         setText,
         {announce("P#target", "New")}},
        {"beside what a region owns from outside",
         sim::Source("<div aria-live=polite><span role=group aria-owns=b>Owner</span><p id=target>Old</p></div><p "
                     "id=b>Owned</p>"),
         setText,
         {announce("P#target", "New")}},
        {"beside a frame that a region owns from outside",
         sim::Source("<div aria-live=polite><span role=group aria-owns=b>Owner</span><p id=target>Old</p></div><iframe "
                     "id=b srcdoc='<p>Framed</p>'></iframe>"),
         setText,
         {announce("P#target", "New")}},
        // The frame takes where it was built whether it lies off the screen, and is shown; its copy must be too.
        {"beside a frame that a region off the screen owns from outside",
         sim::Source("<iframe id=b srcdoc='<p>Framed</p>'></iframe><div style=position:absolute;left:-9999px><div "
                     "aria-live=polite><span role=group aria-owns=b>Owner</span><p id=target>Old</p></div></div>"),
         setText,
         {announce("P#target", "New")}},
        {"inside an ARIA tree in a region",
         sim::Source("<div aria-live=polite><p>Shown</p><div role=tree><p id=target>Old</p></div></div>"),
         setText,
         {}},
        {"removed after a table that closes inside the region",
         sim::Verbatim(L"<table><tr><td><div aria-live=polite>One </td></tr></table>Two <i id=target>Gone</i></div>"),
         [](auto& b) { b.ById(L"target").Remove(); },
         {},
         false},
        {"replaced after wrongly nested tags", overlapping, setText, {announce("B#target", "New")}},
        // The cells of the table stay open past its end: once it goes, they take into the region's node what the page
        // showed after it all along.
        {"removed where cells stay open",
         sim::Verbatim(
             L"<div><audio aria-live=polite><table id=target><tr><td>x</table><p>One</p></audio><p>Two</p></div>"),
         [](auto& b) { b.ById(L"target").Remove(); },
         {},
         false},
        // A choice says its name, whatever it holds: what it holds may go or change without a word.
        {"content of a named radio removed",
         sim::Source("<div aria-live=polite><p>Shown</p><span role=radio aria-label=Choice><b id=target>Yes</b></span>"
                     "</div>"),
         [](auto& b) { b.ById(L"target").Remove(); },
         {},
         false},
        {"content of a named radio replaced",
         sim::Source("<div aria-live=polite><p>Shown</p><span role=radio aria-label=Choice><b id=target>Yes</b></span>"
                     "</div>"),
         setText,
         {}},
        {"content of a radio without a name replaced",
         sim::Source("<div aria-live=polite><p>Shown</p><span role=radio><b id=target>Yes</b></span></div>"),
         setText,
         {announce("B#target", "New")}},
        // The tree hides a region without a name, but not what it holds.
        {"region without a name",
         sim::Source("<section aria-live=polite><p id=target>Old</p></section>"),
         setText,
         {announce("P#target", "New")}},
        {"inside a region without a name",
         sim::Source("<section><div aria-live=polite><p id=target>Old</p></div></section>"),
         setText,
         {announce("P#target", "New")}},
    };
    ForEachWayOfNotifying([&] {
        for (const bool muted : {false, true}) {
            factory_->SetDocumentOptions(muted ? DocumentOption::MuteChangeMonitor : DocumentOption{});
            for (const auto& [name, page, edit, announced, seenByElementSinks] : cases) {
                SCOPED_TRACE(testing::Message() << name << (muted ? ", muted" : ""));
                const sim::Browser& browser = Show(page);
                // The marks are the sinks' alone: reading the region after the change leaves the host's tree as it
                // was, until the host refreshes.
                std::string marked;
                listener_.inside = [&](const std::string& call) {
                    if (call.starts_with("LiveRegionChanged") || call.starts_with("Alert")) {
                        marked = MarkedNodes();
                    }
                };
                EXPECT_EQ(EditAndHear(edit, browser), announced);
                if (!announced.empty()) {
                    EXPECT_EQ(marked, MarkedNodes());
                    EXPECT_NE(marked, "");
                }
                if (!muted || seenByElementSinks) {
                    ExpectRefreshCatchesUp(browser);
                }
            }
        }
        factory_->SetDocumentOptions({});
    });
}

// While the host hears of a region, the nodes that read it stand beside the tree with their sinks connected, and the
// host may edit the page from inside the call.
TEST_F(PageChanges, AHostThatEditsWhileItHearsOfARegionHearsEachChangeOnce) {
    const auto announce = [](const char* text) {
        return std::string("LiveRegionChanged P#part page 0 0 'aria-live:polite;' '") + text + "'";
    };
    const struct {
        const char* name;
        Edit inside;
        Calls announced;
    } cases[] = {
        {"the same text again",
         [](auto& b) { b.ById(L"part").SetText(L"Newer"); },
         {announce("New"), announce("Newer")}},
        {"text outside", [](auto& b) { b.ById(L"other").SetText(L"Elsewhere"); }, {announce("New")}},
        {"region removed", [](auto& b) { b.ById(L"region").Remove(); }, {announce("New")}},
    };
    ForEachWayOfNotifying([&] {
        for (const bool muted : {false, true}) {
            factory_->SetDocumentOptions(muted ? DocumentOption::MuteChangeMonitor : DocumentOption{});
            for (const auto& one : cases) {
                SCOPED_TRACE(testing::Message() << one.name << (muted ? ", muted" : ""));
                const sim::Browser& browser =
                    Show("<div id=region aria-live=polite><p id=part>Old</p></div><p id=other>Other</p>");
                const size_t connections = sim::ConnectionCount();
                bool edited = false;
                listener_.inside = [&](const std::string& call) {
                    if (call.starts_with("LiveRegionChanged") && !std::exchange(edited, true)) {
                        one.inside(browser);
                        sim::PumpMessages();
                    }
                };
                EXPECT_EQ(EditAndHear([](auto& b) { b.ById(L"part").SetText(L"New"); }, browser), one.announced);
                // The nodes that read the region are gone with their sinks, and the tree's marks are the sinks' alone.
                EXPECT_EQ(sim::ConnectionCount(), connections);
                ExpectRefreshCatchesUp(browser);
            }
        }
        factory_->SetDocumentOptions({});
    });
}

TEST_F(PageChanges, ALiveRegionAnnouncesWhatItsAttributesAskFor) {
    ForEachWayOfNotifying([&] {
        const std::pair<const char*, const char*> cases[] = {
            {"aria-live=polite", "B#new page 0 0 'aria-live:polite;' '2'"},
            {"aria-live=Rude aria-atomic=false", "B#new page 0 0 'aria-live:Rude;' '2'"},
            {"aria-live=polite aria-atomic=TRUE", "DIV#region page 0 0 'aria-live:polite;' 'Goals:2'"},
            {"aria-live=polite aria-labelledby=label", "B#new page 0 0 'aria-live:polite;' 'Score\n2'"},
            {"aria-live=polite aria-labelledby='label label'", "B#new page 0 0 'aria-live:polite;' '2'"},
            {"aria-atomic=true", "B#new page 0 0 'aria-live:assertive;' '2'"},
            {"aria-live=OFF", nullptr},
        };
        for (const auto& [attributes, announcement] : cases) {
            const sim::Browser& browser =
                Show(std::string("<h1 id=label>Score</h1><div aria-live=assertive><div id=region ") + attributes +
                     ">Goals:</div></div>");
            browser.ById(L"region").Append("<b id=new><i>2</i><i style='display:none'>0</i></b>");
            Calls expected{"ContentChanged page"};
            if (announcement) {
                expected.insert(expected.begin(), std::string("LiveRegionChanged ") + announcement);
            }
            EXPECT_EQ(listener_.Take(), expected) << attributes;
            // The nodes made to read the change are gone: the tree, refreshed, holds what a fresh one does.
            RefreshTree();
            const size_t connections = sim::ConnectionCount();
            root_ = BuildTree(browser);
            EXPECT_EQ(sim::ConnectionCount(), connections);
        }
    });
}

TEST_F(PageChanges, ALiveRegionWithoutTextIsSilentEvenWithALabel) {
    ForEachWayOfNotifying([&] {
        Show("<h1 id=label>Score</h1><div id=region aria-live=polite aria-labelledby=label></div>")
            .ById(L"region")
            .Append("<b></b>");
        EXPECT_EQ(listener_.Take(), Calls{"ContentChanged page"});
    });
}

TEST_F(PageChanges, WhatTheHostAskedOfTheTabOrderOutlastsARefresh) {
    ForEachWayOfNotifying([&] {
        for (const bool refreshWhileListening : {false, true}) {
            for (const wchar_t* refreshed : {L"link", L"box"}) {
                SCOPED_TRACE(testing::Message()
                             << "refreshing " << refreshed << (refreshWhileListening ? " inside" : ""));
                const sim::Browser& browser = Show("<p id=box><a id=link href=x tabindex=2>Go</a></p>");
                if (refreshWhileListening) {
                    listener_.inside = [this](auto&) { RefreshTree(); };
                }
                EXPECT_TRUE(NodeById(L"link").RemoveFromTabOrder());
                EXPECT_EQ(browser.ById(L"link").Attribute(L"tabindex"), L"-1");
                // A change made through the engine's interfaces is told of once messages are pumped.
                sim::PumpMessages();
                NodeById(refreshed).SetRefreshRequest(1);
                ExpectRefreshCatchesUp(browser);

                EXPECT_TRUE(NodeById(L"link").RestoreTabOrder());
                EXPECT_EQ(browser.ById(L"link").Attribute(L"tabindex"), L"2");
                sim::PumpMessages();
                ExpectRefreshCatchesUp(browser);
                EXPECT_FALSE(NodeById(L"link").RestoreTabOrder());
                listener_.inside = nullptr;
            }
        }
    });
}

/// The first node below the node with that tag, in the order of the tree.
IQZDomNode* FindByTag(IQZDomNode& node, std::wstring_view tag) {
    if (node.GetTagName() == tag) {
        return &node;
    }
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        if (IQZDomNode* const found = FindByTag(*child, tag)) {
            return found;
        }
    }
    return nullptr;
}

// An owned element's node is built at home and moved under its owner, where a node inside it, read again alone, would
// be inside a control, here a group of options inside a field, and lose its role.
TEST_F(PageChanges, ANodeInsideWhatAControlOwnsIsReadAgainAsTheWalkBuiltIt) {
    const struct {
        const char* page;
        Edit edit;
    } cases[] = {
        {"<span id=c><li>one</li></span><select><optgroup aria-owns=c></optgroup></select>", [](auto&) {}},
        {"<span id=c><li></li></span><textarea id=t>xy</textarea>",
         [](auto& b) {
             b.TopPage().Insert(b.ById(L"t").Content().start + 1, "<optgroup aria-owns=c><svg id=c></svg></optgroup>");
         }},
    };
    for (const auto& [page, edit] : cases) {
        SCOPED_TRACE(page);
        const sim::Browser& browser = Show(page);
        edit(browser);
        sim::PumpMessages();
        RefreshTree();
        IQZDomNode* const item = FindByTag(*root_, L"LI");
        ASSERT_NE(item, nullptr);
        item->SetRefreshRequest(1);
        item->Refresh();
        ExpectRefreshCatchesUp(browser);
    }
}

}  // namespace
}  // namespace qzdom::test
