#include <mshtmdid.h>

#include "tests/end_to_end/library_test.h"

namespace qzdom::test {
namespace {

/// The change monitor is muted, so that only the sinks of the elements speak.
class ElementEvents : public LibraryTest {
protected:
    ElementEvents() { factory_->SetDocumentOptions(DocumentOption::MuteChangeMonitor); }
};

TEST_F(ElementEvents, EachMarksItsNodesAndTellsTheHost) {
    constexpr char kPage[] =
        "<form id=form><select id=list><option>A</select><img id=image alt=Image></form>"
        "<table id=table><tr><td id=cell>1</table><iframe id=frame srcdoc=Inner></iframe>";
    const std::string changed = "ContentChanged page";
    const sim::Event left{.button = 1, .screen = {120, 130}};
    const struct {
        const wchar_t* id;
        DISPID event;
        sim::Event details;
        Calls calls;
        const char* marked;
    } cases[] = {
        {L"frame", DISPID_EVMETH_ONLOAD, {}, {"FrameLoaded IFRAME#frame page"}, "IFRAME#frame"},
        {L"image", DISPID_EVMETH_ONLOAD, {}, {}, ""},
        {L"form", DISPID_EVMETH_ONSUBMIT, {}, {changed}, "BODY"},
        {L"cell", DISPID_EVMETH_ONRESIZE, {}, {changed}, "TABLE#table"},
        {L"image", DISPID_EVMETH_ONCLICK, {}, Calls(3, changed), "BODY FORM#form IMG#image"},
        {L"image", DISPID_EVMETH_ONMOUSEENTER, left, {"MouseEnter page 120,130 IMG#image"}, ""},
        {L"image", DISPID_EVMETH_ONMOUSELEAVE, left, {"MouseLeave page 120,130 IMG#image"}, ""},
        {L"list", DISPID_EVMETH_ONKEYPRESS, {.keyCode = ' '}, {changed}, "SELECT#list"},
        {L"list", DISPID_EVMETH_ONKEYPRESS, {.keyCode = 'a'}, {}, ""},
        {L"image", DISPID_EVMETH_ONKEYPRESS, {.keyCode = ' '}, {}, ""},
        {L"list",
         DISPID_EVMETH_ONMOUSEDOWN,
         left,
         {changed, "MouseButton page 120,130 SELECT#list down 1", "MouseButton page 120,130 FORM#form down 1",
          "MouseButton page 120,130 BODY down 1"},
         "SELECT#list"},
        {L"list",
         DISPID_EVMETH_ONMOUSEUP,
         left,
         {"MouseButton page 120,130 SELECT#list up 1", "MouseButton page 120,130 FORM#form up 1",
          "MouseButton page 120,130 BODY up 1"},
         ""},
        {L"list", DISPID_EVMETH_ONMOUSEDOWN, {.button = 2}, {}, ""},
        {L"image", DISPID_EVMETH_ONMOUSEMOVE, left, {}, ""},
    };
    for (const auto& [id, event, details, calls, marked] : cases) {
        SCOPED_TRACE(testing::Message() << id << " " << event);
        Show(kPage).ById(id).Fire(event, details);
        EXPECT_EQ(listener_.Take(), calls);
        EXPECT_EQ(MarkedNodes(), marked);
    }
}

TEST_F(ElementEvents, ThoseThatNeedAnEventObjectDoNothingWithoutOne) {
    const sim::Element list = Show("<select id=list><option>A</select>").ById(L"list");
    Variant number = Variant::FromI4(1);
    DISPPARAMS none{};
    DISPPARAMS notAnObject{&number, nullptr, 1, 0};
    for (const DISPID event :
         {DISPID{DISPID_EVMETH_ONMOUSEENTER}, DISPID{DISPID_EVMETH_ONKEYPRESS}, DISPID{DISPID_EVMETH_ONMOUSEDOWN},
          static_cast<DISPID>(DISPID_EVMETH_ONPROPERTYCHANGE)}) {
        for (DISPPARAMS* arguments : {static_cast<DISPPARAMS*>(nullptr), &none, &notAnObject}) {
            list.FireRaw(event, arguments);
        }
    }
    EXPECT_EQ(listener_.Take(), Calls{});
}

TEST_F(ElementEvents, TheLastKeyAndTheLastLeftClickAreKept) {
    const sim::Element body = Show("Text").Body();
    POINT point{1, 1};
    const auto readClick = [&] {
        return factory_->GetLastClick(reinterpret_cast<int32_t*>(&point.x), reinterpret_cast<int32_t*>(&point.y));
    };
    EXPECT_EQ(readClick(), 0u);
    EXPECT_EQ(std::pair(point.x, point.y), std::pair(0L, 0L));

    const DWORD start = GetTickCount();
    body.Fire(DISPID_EVMETH_ONKEYPRESS, {.keyCode = 'k', .alt = true, .shift = true});
    body.Fire(DISPID_EVMETH_ONMOUSEDOWN, {.button = 1, .screen = {-5, 7}});
    body.Fire(DISPID_EVMETH_ONMOUSEUP, {.button = 1, .screen = {8, 8}});
    body.Fire(DISPID_EVMETH_ONMOUSEDOWN, {.button = 2, .screen = {9, 9}});
    const DWORD elapsed = GetTickCount() - start;

    uint32_t key[4] = {};
    EXPECT_LE(factory_->GetLastKey(&key[0], &key[1], &key[2], &key[3]) - start, elapsed);
    EXPECT_THAT(key, testing::ElementsAre('k', 0xFFFFFFFF, 0, 0xFFFFFFFF));
    EXPECT_LE(readClick() - start, elapsed);
    EXPECT_EQ(std::pair(point.x, point.y), std::pair(-5L, 7L));
}

TEST_F(ElementEvents, ASelectionIsReportedOnceAtTheNextMouseButton) {
    const sim::Browser& browser = Show("<p id=p>Some words</p>");
    const sim::Element paragraph = browser.ById(L"p");
    paragraph.Fire(DISPID_EVMETH_ONSELECTSTART);
    browser.TopPage().Select(browser.TopPage().Find(L"words"));
    paragraph.Fire(DISPID_EVMETH_ONMOUSEUP);
    paragraph.Fire(DISPID_EVMETH_ONMOUSEUP);
    EXPECT_EQ(listener_.Take(), Calls{"TextSelectionChanged page 11 16"});
}

TEST_F(ElementEvents, ATextChangeCountsOnlyBeyondWhiteSpace) {
    const sim::Element status = Show("<p id=status aria-live=polite>Two words</p>").ById(L"status");
    const auto announced = [](const std::string& text) {
        return Calls{"ContentChanged page", "LiveRegionChanged P#status page 0 0 'aria-live:polite;' '" + text + "'"};
    };
    status.SetText(L"Twowo rds");
    EXPECT_EQ(listener_.Take(), Calls{});
    status.SetInnerHtml("<b>Three</b>");
    EXPECT_EQ(listener_.Take(), announced("Three"));
    EXPECT_EQ(MarkedNodes(), "P#status");

    // The sink goes by the last text that it saw, whether or not the host has refreshed.
    status.SetText(L"Three");
    EXPECT_EQ(listener_.Take(), Calls{});
    status.SetText(L"Two words");
    EXPECT_EQ(listener_.Take(), announced("Two words"));
    status.SetText(L"");
    EXPECT_EQ(listener_.Take(), Calls{"ContentChanged page"});
}

TEST_F(ElementEvents, SomeNodesAreRefreshedThroughTheirParent) {
    const sim::Browser& browser = Show(
        "<object id=object type=text/html data=inner></object>"
        "<div id=around><input id=combo list=choices></div>",
        {.pages = {{L"inner", "<p>Inner</p>"}}});
    browser.ById(L"object").InnerPage().Body().SetAttribute(L"class", L"dark");
    EXPECT_EQ(MarkedNodes(), "OBJECT#object");
    RefreshTree();
    browser.ById(L"combo").SetValue(L"typed");
    EXPECT_EQ(MarkedNodes(), "DIV#around");
}

}  // namespace
}  // namespace qzdom::test
