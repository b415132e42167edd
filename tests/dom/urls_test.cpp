#include "dom/urls.h"

#include <gtest/gtest.h>

namespace qzdom {
namespace {

TEST(Urls, RecognisesALinkToAFragmentOfThePage) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"#top", true},
        {L"page.html#top", true},
        {L"/docs/page.html#", true},
        {L"https://example.test\\docs/page.html#top", true},
        {L"http://example.test/docs/page.html", false},
        {L"other.html#top", false},
        {L"PAGE.html#top", false},
        {L"http://a.much.longer.name.example.test/docs/page.html#top", false},
        {L"http://#top", false},
        {L"page.html#http://example.test", false},
        {L"", false},
    };
    for (const auto& [href, expected] : cases) {
        EXPECT_EQ(IsSamePageLink(href, L"http://example.test/docs/page.html#here"), expected) << href;
    }
    EXPECT_FALSE(IsSamePageLink(L"#top", L""));
}

TEST(Urls, ResolvesALongDescriptionAgainstThePagesFolder) {
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
        {L"d.html", L"http://h/a/page.html", L"http://h/a/d.html"},
        {L"/d.html", L"http://h/a/page.html", L"http://h/a/d.html"},
        {L"HTTP://x/d%20", L"http://h/a/", L"HTTP://x/d%20"},
        {L"https://x/d", L"http://h/a/", L"https://x/d"},
        {L"file://x/d", L"http://h/a/", L"file://x/d"},
        {L"d", L"http://h/a%20b%2fc%2Fpage%2", L"http://h/a b/c/d"},
        {L"d", L"http://h/100%z1/", L"http://h/100%z1/d"},
        {L"\\d", L"file://C:\\a\\..\\page", L"file://C:\\a\\d"},
        {L"d", L"about:blank", L"d"},
        {L"d", L"/page", L"/d"},
    };
    for (const auto& [url, page, expected] : cases) {
        EXPECT_EQ(ResolveLongDescriptionUrl(url, page), expected) << url << " on " << page;
    }
}

}  // namespace
}  // namespace qzdom
