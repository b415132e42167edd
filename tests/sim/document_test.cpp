/*
 * Checks the simulated browser against the behaviour of the MSHTML and MSAA interfaces through
 * which a host reads a page. The tests open a page, reach its COM objects from its window or from
 * the simulation's own handles, and compare what both ways give. Many keep an object across an
 * edit or a navigation, to see whether it is live or goes stale. The last two tests turn to the
 * test equipment itself: calls that are made to fail, and the fixture's count of objects still
 * alive.
 */
#include <dhtmled.h>
#include <gtest/gtest-spi.h>

#include "tests/sim/support.h"

namespace qzdom::test {
namespace {

using testing::ElementsAre;
using Documents = BrowserTest;

// Results are not checked, so a window that gives no document shows up as an empty pointer.
ComPtr<IHTMLDocument2> DocumentOfWindow(HWND window) {
    // The zero wParam has to match the one given to ObjectFromLresult, and an LRESULT can be
    // turned into an object only once.
    const LRESULT result = SendMessageW(window, RegisterWindowMessageW(L"WM_HTML_GETOBJECT"), 0, 0);
    ComPtr<IHTMLDocument2> document;
    ObjectFromLresult(result, __uuidof(IHTMLDocument2), 0, document.PutVoid());
    return document;
}

/// The type and value of what getAttribute gives, such as "3:2" for the VT_I4 2.
std::wstring Describe(const sim::Element& element, const wchar_t* name) {
    Variant value;
    EXPECT_EQ(element.Com()->getAttribute(Bstr(name), 0, value.Put()), S_OK);
    // An object or a VT_NULL has no string form under this flag, so the conversion fails and
    // leaves the text empty: an onclick handler reads "9:" and a property that does not exist
    // "1:".
    Variant text;
    VariantChangeType(text.Put(), &value, VARIANT_NOVALUEPROP, VT_BSTR);
    // A null BSTR counts as an empty string elsewhere, but here it tells an A without href
    // ("8:null") from a role that is present and empty ("8:").
    const bool isNull = value.vt == VT_BSTR && !value.bstrVal;
    return std::to_wstring(value.vt) + L":" + std::wstring(isNull ? L"null" : text.StringOrEmpty());
}

// Empty when the index lies past the end, which the loop over table rows needs in order to stop.
ComPtr<IHTMLElement> ItemOf(IHTMLElementCollection* collection, LONG index) {
    ComPtr<IDispatch> item;
    collection->item(Variant::FromI4(index), Variant::FromI4(index), item.Put());
    return QueryAs<IHTMLElement>(item);
}

// MSAA numbers children from 1, and 0 would mean the parent itself.
ComPtr<IAccessible> ChildOf(IAccessible* parent, LONG id) {
    ComPtr<IDispatch> child;
    parent->get_accChild(Variant::FromI4(id), child.Put());
    return QueryAs<IAccessible>(child);
}

ComPtr<IAccessible> AccessibleOfWindow(HWND window, LONG id) {
    ComPtr<IAccessible> accessible;
    AccessibleObjectFromWindow(window, id, __uuidof(IAccessible), accessible.PutVoid());
    return accessible;
}

TEST_F(Documents, TheWindowHandsOutTheDocumentWhichLeadsToTheBrowser) {
    sim::Browser& browser = Open("<title> A  page </title>text");
    const auto document = DocumentOfWindow(browser.Window());
    EXPECT_EQ(ReadString(document, &IHTMLDocument2::get_title), L"A page");
    EXPECT_EQ(GetOleWindowHandle(document), browser.Window());
    const auto webBrowser = QueryServiceFrom<IWebBrowser2>(document, IID_IWebBrowserApp);
    // The document sits in a child window of the browser's, so the two handles differ by one
    // level.
    EXPECT_EQ(ReadValue(webBrowser, &IWebBrowser2::get_HWND),
              reinterpret_cast<SHANDLE_PTR>(GetParent(browser.Window())));

    // Navigating makes a new document, yet the old one can still be read while a reference holds
    // it.
    browser.Navigate(L"http://example.test/next", "other");
    EXPECT_FALSE(IsSameObject(DocumentOfWindow(browser.Window()), document));
    EXPECT_EQ(ReadString(ReadObject(document, &IHTMLDocument2::get_body), &IHTMLElement::get_innerText), L"text");

    const auto hosted = DocumentOfWindow(Open("", {.hasBrowser = false}).Window());
    EXPECT_TRUE(hosted && !QueryServiceFrom<IWebBrowser2>(hosted, IID_IWebBrowserApp));
}

TEST_F(Documents, AttributesComeWithTheTypeOfTheirProperty) {
    const struct {
        const char* html;
        const wchar_t* name;
        const wchar_t* expected;
    } cases[] = {
        {"<td id=e colspan=2>", L"colSpan", L"3:2"},
        {"<td id=e>", L"rowspan", L"3:1"},
        {"<input id=e>", L"type", L"8:text"},
        {"<input id=e readonly>", L"readonly", L"11:-1"},
        {"<input id=e>", L"checked", L"11:0"},
        {"<select><option id=e><option>", L"selected", L"11:-1"},
        {"<select size=2><option id=e><option>", L"selected", L"11:0"},
        {"<a id=e href=../b.html>", L"href", L"8:http://example.test/b.html"},
        {"<a id=e href=#top>", L"href", L"8:http://example.test/folder/page.html#top"},
        {"<a id=e>", L"href", L"8:null"},
        {"<p id=e>", L"href", L"1:"},
        {"<p id=e role=''>", L"role", L"8:"},
        {"<p id=e aria-level=3>", L"aria-level", L"2:3"},
        {"<p id=e onclick=go()>", L"onclick", L"9:"},
    };
    for (const auto& [html, name, expected] : cases) {
        EXPECT_EQ(Describe(Open(html).ById(L"e"), name), expected) << html;
    }
}

TEST_F(Documents, OnlyTheModernEngineListsAttributes) {
    const char* const html = "<A id=e TITLE='a&amp;\"b' x>t</A>";
    const auto modern = QueryAs<IHTMLElement5>(Open(html).ById(L"e").Com());
    const auto attributes = ReadObject(modern, &IHTMLElement5::get_attributes);
    // The attribute x has no value but counts too, after id and title.
    ASSERT_EQ(ReadValue(attributes, &IHTMLAttributeCollection3::get_length), 3);
    ComPtr<IHTMLDOMAttribute> title;
    attributes->item(1, title.Put());
    EXPECT_EQ(ReadString(title, &IHTMLDOMAttribute::get_nodeName), L"title");
    EXPECT_EQ(ReadVariant(title, &IHTMLDOMAttribute::get_nodeValue).AsString(), L"a&\"b");

    const auto old = Open(html, {.mode = sim::DocumentMode::Legacy}).ById(L"e").Com();
    EXPECT_FALSE(QueryAs<IHTMLElement5>(old));
    // The old mode writes the tag in upper case, but attribute names in lower case and with their
    // values quoted and escaped again.
    EXPECT_EQ(ReadString(old, &IHTMLElement::get_outerHTML), L"<A id=\"e\" title=\"a&amp;&quot;b\" x>t</A>");
}

TEST_F(Documents, StylesAreInheritedAndFollowEdits) {
    const auto page = Open("<ol id=list type=i style='color:#F00; font-size:2em'><li id=item><b>x</b></ol>").TopPage();
    // Taken once and read again after the edit below, which shows that the style object is live
    // and not a snapshot.
    const auto style = ReadObject(QueryAs<IHTMLElement2>(page.ById(L"item").Com()), &IHTMLElement2::get_currentStyle);
    EXPECT_EQ(ReadString(style, &IHTMLCurrentStyle::get_listStyleType), L"lower-roman");
    EXPECT_EQ(ReadString(style, &IHTMLCurrentStyle::get_visibility), L"inherit");
    // Put in lower case, but not expanded to six digits.
    EXPECT_EQ(ReadVariant(style, &IHTMLCurrentStyle::get_color).AsString(), L"#f00");

    ComPtr<IHTMLComputedStyle> computed;
    QueryAs<IDisplayServices>(page.Com())->GetComputedStyle(PointerAt(page, page.Find(L"x").start), computed.Put());
    EXPECT_EQ(ReadValue(computed, &IHTMLComputedStyle::get_textColor), RGB(255, 0, 0));
    // In twips: 2em of a 12-point default is 24 points, and 24 * 20 = 480.
    EXPECT_EQ(ReadValue(computed, &IHTMLComputedStyle::get_fontSize), 480);
    EXPECT_TRUE(ReadFlag(computed, &IHTMLComputedStyle::get_bold));

    // The number is read as 0xRRGGBB, not as a COLORREF, so 0x0000FF is blue.
    ReadObject(page.ById(L"list").Com(), &IHTMLElement::get_style)->put_color(Variant::FromI4(0x0000FF));
    EXPECT_EQ(ReadVariant(style, &IHTMLCurrentStyle::get_color).AsString(), L"#0000ff");
}

TEST_F(Documents, CollectionsAreLiveAndLeaveNestedTablesOut) {
    const auto page = Open("<table id=t><tr><td><table><tr><td></table><td id=c><tr id=r></table>").TopPage();
    const auto rows = ReadObject(QueryAs<IHTMLTable>(page.ById(L"t").Com()), &IHTMLTable::get_rows);
    const auto all = ReadObject(page.Com(), &IHTMLDocument2::get_all);
    ComPtr<IDispatch> tables;
    all->tags(Variant::FromString(L"table"), tables.Put());
    EXPECT_EQ(ReadValue(QueryAs<IHTMLElementCollection>(tables), &IHTMLElementCollection::get_length), 2);
    EXPECT_EQ(IdOf(ItemOf(rows, 1)), L"r");
    // Implied elements count: HTML 0, HEAD 1, BODY 2, the outer table 3 with its TBODY 4, TR 5 and
    // TD 6, the inner table 7 to 10, then the cell c at 11.
    EXPECT_EQ(IdOf(ItemOf(all, 11)), L"c");
    EXPECT_EQ(ReadValue(QueryAs<IHTMLTableCell>(page.ById(L"c").Com()), &IHTMLTableCell::get_cellIndex), 1);

    // Takes the first outer row with the inner table and the cell c, so both collections shrink
    // without being fetched again.
    page.ByTag(L"TR").Remove();
    EXPECT_EQ(ReadValue(QueryAs<IHTMLElementCollection>(tables), &IHTMLElementCollection::get_length), 1);
    EXPECT_EQ(IdOf(ItemOf(rows, 0)), L"r");
    EXPECT_FALSE(ItemOf(rows, 1));
    EXPECT_THROW(page.ById(L"c"), std::invalid_argument);
}

TEST_F(Documents, TableRowsComeHeadFirstAndFootLast) {
    const auto page =
        Open("<table id=t><tfoot><tr id=f></tfoot><tr id=d><tbody><tr id=b></tbody><thead><tr id=h></thead></table>")
            .TopPage();
    const auto rows = ReadObject(QueryAs<IHTMLTable>(page.ById(L"t").Com()), &IHTMLTable::get_rows);
    std::vector<std::wstring> order;
    // Ends at the first missing row; a collection that stopped too early would fail the comparison
    // of the whole order below.
    for (int index = 0; const auto row = ItemOf(rows, index); ++index) {
        order.push_back(IdOf(row));
        EXPECT_EQ(ReadValue(QueryAs<IHTMLTableRow>(row), &IHTMLTableRow::get_rowIndex), index);
    }
    EXPECT_EQ(order, (std::vector<std::wstring>{L"h", L"d", L"b", L"f"}));
}

TEST_F(Documents, AFrameOfAnotherDomainYieldsOnlyToItsServiceProvider) {
    sim::Browser& browser =
        Open("<iframe id=f src=http://other.test/></iframe>", {.pages = {{L"http://other.test/", "<input id=i>"}}});
    const auto window =
        ReadObject(QueryAs<IHTMLFrameBase2>(browser.ById(L"f").Com()), &IHTMLFrameBase2::get_contentWindow);
    ComPtr<IHTMLDocument2> document;
    // Asked directly, the window refuses its document across domains, while the same window
    // fetched as a service hands it out.
    EXPECT_EQ(window->get_document(document.Put()), E_ACCESSDENIED);
    document = ReadObject(QueryServiceFrom<IHTMLWindow2>(window), &IHTMLWindow2::get_document);
    // A frame has no window of its own here, so a window handle cannot tell its document from the
    // outer one.
    EXPECT_EQ(GetOleWindowHandle(document), browser.Window());
    EXPECT_FALSE(ReadObject(document, &IHTMLDocument2::get_activeElement));

    browser.ById(L"f").InnerPage().ById(L"i").Focus();
    EXPECT_EQ(IdOf(ReadObject(document, &IHTMLDocument2::get_activeElement)), L"i");
    // Seen from the outer page, focus inside a frame belongs to the frame element.
    EXPECT_EQ(browser.TopPage().ActiveElement(), browser.ById(L"f"));

    browser.ById(L"f").SetAttribute(L"src", L"missing.html");
    EXPECT_EQ(browser.ById(L"f").InnerPage().Body().InnerHtml(), L"");
}

TEST_F(Documents, EmbeddedDocumentsAreReachedTheWaysTheEngineOffers) {
    sim::Browser& browser = Open(
        "<object id=o data=inner></object><viewlink id=v src=inner></viewlink>"
        "<object id=e classid=clsid:2D360201-FFF5-11d1-8D03-00A0C959BC0A srcdoc=draft></object>",
        {.pages = {{L"inner", "text"}}});
    // Goes from the embedded document's window to its accessible object, and from there to the
    // script window. The editing control offers no such service, so its document is reached
    // through the control's own object instead.
    const auto windowOf = [&](const wchar_t* id) {
        const auto accessible = AccessibleOfWindow(GetOleWindowHandle(browser.ById(id).Com()), OBJID_WINDOW);
        EXPECT_TRUE(QueryAs<IServiceProvider>(accessible));
        return QueryServiceFrom<IHTMLWindow2>(accessible);
    };
    EXPECT_TRUE(IsSameObject(windowOf(L"o"), browser.ById(L"o").InnerPage().ComWindow()));
    EXPECT_FALSE(windowOf(L"e"));

    constexpr IID kEditingControl = {0xCE04B590, 0x2B1F, 0x11D2, {0x8D, 0x1E, 0x00, 0xA0, 0xC9, 0x59, 0xBC, 0x0A}};
    const auto control =
        ReadObject(QueryAs<IHTMLObjectElement>(browser.ById(L"e").Com()), &IHTMLObjectElement::get_object);
    const auto draft = ReadObject(QueryAs<IDHTMLSafe>(control, kEditingControl), &IDHTMLSafe::get_DOM);
    EXPECT_EQ(ReadString(draft, &IHTMLDocument2::get_designMode), L"On");

    const auto pane = ChildOf(browser.ById(L"v").Accessible(), 1);
    EXPECT_EQ(ReadString(QueryServiceFrom<IHTMLElement>(pane), &IHTMLElement::get_innerText), L"text");
}

TEST_F(Documents, AccessibleObjectsAreFoundThroughTheWindow) {
    sim::Browser& browser = Open("<div><img alt=a><p><input id=c type=checkbox checked></div>");
    const auto pane = ChildOf(AccessibleOfWindow(browser.Window(), OBJID_CLIENT), 1);
    // The DIV and the P get no accessible objects, so the picture and the check box are direct
    // children of the pane.
    ASSERT_EQ(ReadValue(pane, &IAccessible::get_accChildCount), 2);

    ComPtr<IAccessible> box;
    Variant child;
    ASSERT_EQ(AccessibleObjectFromEvent(browser.Window(), browser.ById(L"c").ObjectId(), CHILDID_SELF, box.Put(),
                                        child.Put()),
              S_OK);
    // The object ID carried by an event and the walk through the children must lead to one and the
    // same object.
    EXPECT_TRUE(IsSameObject(box, ChildOf(pane, 2)));
    EXPECT_TRUE(IsSameObject(QueryServiceFrom<IHTMLElement>(box), browser.ById(L"c").Com()));
    HWND window = nullptr;
    WindowFromAccessibleObject(box, &window);
    EXPECT_EQ(window, browser.Window());

    box->accSelect(SELFLAG_TAKEFOCUS, child);
    box->accDoDefaultAction(child);
    Variant state;
    box->get_accState(child, state.Put());
    // The box began checked, so the missing STATE_SYSTEM_CHECKED shows that the default action
    // toggled it.
    EXPECT_EQ(state.AsI4(), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    EXPECT_THAT(browser.Actions(), ElementsAre(L"take focus #c", L"default action #c"));
}

TEST_F(Documents, EachCallCanBeMadeToFail) {
    sim::Browser& browser = Open("text");
    std::vector<std::wstring> results;
    sim::WithEachCallFailing([&] {
        const auto body = ReadObject(DocumentOfWindow(browser.Window()), &IHTMLDocument2::get_body);
        results.push_back(ReadString(body, &IHTMLElement::get_tagName));
    });
    // Three runs each lose one call on the way from the window to the tag name and read an empty
    // string; the fourth has nothing left to fail.
    EXPECT_THAT(results, ElementsAre(L"", L"", L"", L"BODY"));

    const auto body = browser.Body().Com();
    // A failing getter must still clear its out parameter. The literal is no real BSTR and must
    // not be freed.
    BSTR text = const_cast<BSTR>(L"stale");
    EXPECT_EQ(body->get_language(&text), E_NOTIMPL);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(body->get_tagName(nullptr), E_POINTER);
    sim::FailMethod("IHTMLElement::click", S_FALSE);
    EXPECT_EQ(body->click(), S_FALSE);
    // A method made to fail does none of its work, so no click is recorded.
    EXPECT_TRUE(browser.Actions().empty());
    sim::WithholdInterface(__uuidof(IAccessible));
    EXPECT_FALSE(QueryServiceFrom<IAccessible>(body));
}

TEST(TheFixture, FailsATestThatKeepsAReference) {
    struct Leaking : BrowserTest {
        // Only there because a fixture is abstract without it; the object is made by hand and
        // never run as a test.
        void TestBody() override {}
        ComPtr<IHTMLElement> Leak() { return Open("").Body().Com(); }
    };
    // Static, since EXPECT_NONFATAL_FAILURE cannot use local variables of the enclosing function.
    static ComPtr<IHTMLElement> kept;
    // The temporary fixture is destroyed at the end of the statement, after kept has taken its
    // reference, so the fixture still finds one body alive and reports it.
    EXPECT_NONFATAL_FAILURE(kept = Leaking().Leak(), "1 BodyElement");
    kept.Reset();
    EXPECT_EQ(sim::LiveObjectCount(), 0u);
}

}  // namespace
}  // namespace qzdom::test
