#include "dom/document_metadata.h"
#include "dom/frames.h"
#include "dom/image_maps.h"
#include "tests/support/browser_test.h"

namespace qzdom {
namespace {

using Documents = test::BrowserTest;

std::wstring IdOf(IHTMLElement* element) {
    return element ? ReadString(element, &IHTMLElement::get_id) : L"none";
}

TEST_F(Documents, TellTheirLanguageRefreshAndFeed) {
    const struct {
        const char* html;
        const wchar_t* language;
        const wchar_t* refresh;
        bool feed;
    } cases[] = {
        {"<html lang=fr><head><link rel=alternate type=text/html><link rel=next type=application/rss+xml></head>",
         L"fr", L"", false},
        {"<html lang='<?= $lang ?>'><head><link rel=icon><link rel=ALTERNATE type=Application/RSS+xml></head>", L"",
         L"", true},
        {"<html lang=fr><head><meta charset=utf-8><meta http-equiv=content-LANGUAGE content='de, en'></head>",
         L"de, en", L"", false},
        {"<html lang=fr><head><meta http-equiv=Content-Language><meta http-equiv=refresh>"
         "<meta http-equiv=Refresh content='5; url=b'><meta http-equiv=refresh content=9></head>",
         L"", L"5; url=b", false},
    };
    for (const auto& [html, language, refresh, feed] : cases) {
        const DocumentElementInfo info = GetDocumentElementInfo(Open(html).TopPage().Com());
        EXPECT_EQ(GetContentLanguage(info), language) << html;
        EXPECT_EQ(GetMetaRefresh(info), refresh) << html;
        EXPECT_EQ(HasRssFeedLink(info), feed) << html;
    }
    EXPECT_FALSE(HasRssFeedLink(GetDocumentElementInfo(nullptr)));
}

TEST_F(Documents, TheActiveElementIsFollowedThroughFramesOfAnyDomain) {
    sim::Browser& browser =
        Open("<iframe id=outer src=http://other.test/a></iframe>",
             {.pages = {{L"http://other.test/a", "<iframe id=inner src=b></iframe>"}, {L"b", "<input id=field>"}}});
    const sim::Element outer = browser.ById(L"outer");
    EXPECT_EQ(IdOf(GetActiveElementInFrame(outer.Com())), L"none");

    outer.InnerPage().ById(L"inner").InnerPage().ById(L"field").Focus();
    EXPECT_EQ(IdOf(GetActiveElementInFrame(outer.Com())), L"field");
    EXPECT_EQ(IdOf(GetActiveElementInFrame(browser.Body().Com())), L"none");
}

TEST_F(Documents, ImagesAndMapsFindEachOther) {
    sim::Browser& browser = Open(
        "<div><img id=a usemap=#other><img id=b usemap=#\u00C9T\u00C9><map id=summer name=\u00E9t\u00E9></map></div>"
        "<img id=c usemap=#><img id=d><map id=nameless></map><map id=hash name=#></map><img id=e usemap=#far>");
    const std::pair<const wchar_t*, const wchar_t*> maps[] = {
        {L"a", L"none"}, {L"b", L"summer"}, {L"c", L"hash"}, {L"d", L"none"}};
    for (const auto& [image, map] : maps) {
        EXPECT_EQ(IdOf(FindMapForImage(browser.TopPage().Com(), QueryAs<IHTMLImgElement>(browser.ById(image).Com()))),
                  map);
    }
    const auto summer = browser.ById(L"summer").Com();
    EXPECT_EQ(IdOf(FindImageUsingMap(summer, L"\u00E9t\u00E9")), L"b");
    EXPECT_EQ(IdOf(FindImageUsingMap(summer, L"far")), L"none");
}

}  // namespace
}  // namespace qzdom
