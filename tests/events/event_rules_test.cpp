#include <gtest/gtest.h>

#include "node/events/element_event_sink.h"
#include "node/events/page_urls.h"
#include "platform/build_settings.h"

namespace qzdom {
namespace {

TEST(PageUrls, OnlyAFinalMarkOrTheDefaultPageKeepsThePage) {
    const std::wstring translated = L"https://" + std::wstring(kTranslationHost) + L"/#auto/";
    const std::tuple<std::wstring, std::wstring, bool> cases[] = {
        {L"", L"", true},
        {L"http://a/", L"http://a/#", true},
        {L"http://a/", L"http://a/index.html", true},
        {L"http://a/#", L"http://a/index.html", true},
        {L"http://a/", L"http://a/Index.html", false},
        {L"http://a/", L"http://a/#top", false},
        {L"http://a/x", L"http://a/index.html", false},
        {L"http://a/x", L"http://a/X", false},
        {translated + L"de/Haus", translated + L"fr/maison", !kTranslationHost.empty()},
        {translated + L"de/Haus", L"https://other.test/#auto/de/Haus", false},
    };
    for (const auto& [a, b, same] : cases) {
        EXPECT_EQ(IsSamePageUrl(a, b), same) << a << " " << b;
        EXPECT_EQ(IsSamePageUrl(b, a), same) << b << " " << a;
    }
}

TEST(PageUrls, AFragmentNeedsANameAndNoQueryBeforeIt) {
    for (const wchar_t* url : {L"#a", L"http://a/#top", L"http://a/#top?q"}) {
        EXPECT_TRUE(HasPageFragment(url)) << url;
    }
    for (const wchar_t* url : {L"", L"http://a/", L"http://a/#", L"http://a/?q#top"}) {
        EXPECT_FALSE(HasPageFragment(url)) << url;
    }
}

TEST(MonitoredProperties, SomeCountOnEveryElementAndSomeOnFields) {
    for (const wchar_t* name : {L"style.color", L"ClassName", L"ariaBusy", L"runtimeStyle.display", L"x-visibility",
                                L"alt", L"spinner", L"height", L"width", L"Hidden"}) {
        EXPECT_TRUE(IsMonitoredPropertyChange(L"", name)) << name;
    }
    for (const wchar_t* name :
         {L"", L"style", L"title", L"data-aria", L"maxwidth", L"value", L"selectedIndex", L"selected"}) {
        EXPECT_FALSE(IsMonitoredPropertyChange(L"DIV", name)) << name;
    }
    EXPECT_TRUE(IsMonitoredPropertyChange(L"OPTION", L"selected"));
    for (const wchar_t* tag : {L"input", L"TEXTAREA", L"SELECT"}) {
        EXPECT_TRUE(IsMonitoredPropertyChange(tag, L"Value")) << tag;
        EXPECT_EQ(IsMonitoredPropertyChange(tag, L"selectedIndex"), tag[0] == L'S') << tag;
    }
}

}  // namespace
}  // namespace qzdom
