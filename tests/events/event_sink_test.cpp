#include <mshtmdid.h>

#include "factory/factory_ie.h"
#include "node/events/document_change_sink.h"
#include "node/events/element_event_sink.h"
#include "tests/support/browser_test.h"
#include "tests/support/recording_listener.h"

namespace qzdom::test {
namespace {

using EventSink = BrowserTest;

TEST_F(EventSink, HasOneConnectionAtATime) {
    const sim::Browser& browser = Open("<p id=a>A</p><p id=b>B</p>");
    const IID& events = __uuidof(HTMLElementEvents2);
    const ComPtr<CQZEventSink> sink = MakeRef<CQZElementEventSink>();
    EXPECT_EQ(sink->Unadvise(), E_FAIL);
    EXPECT_EQ(sink->Advise(nullptr, events), E_INVALIDARG);
    EXPECT_EQ(sink->Advise(browser.Com(), events), E_NOINTERFACE);
    EXPECT_EQ(sink->Advise(browser.ById(L"a").Com(), __uuidof(HTMLImgEvents2)), CONNECT_E_NOCONNECTION);

    EXPECT_EQ(sink->Advise(browser.ById(L"a").Com(), events), S_OK);
    EXPECT_EQ(sink->Advise(browser.ById(L"b").Com(), events), S_OK);
    EXPECT_EQ(sim::ConnectionCount(), 1u);
    EXPECT_EQ(sink->Unadvise(), S_OK);
    EXPECT_EQ(sink->Unadvise(), E_FAIL);
}

TEST_F(EventSink, IsOneObjectBehindAllItsInterfaces) {
    const ComPtr<CQZEventSink> sink = MakeRef<CQZDocumentChangeSink>();
    EXPECT_TRUE(IsSameObject(QueryAs<IPropertyNotifySink>(sink), sink));
    EXPECT_TRUE(IsSameObject(QueryAs<IHTMLChangeSink>(sink), sink));
    void* object = this;
    EXPECT_EQ(sink->QueryInterface(__uuidof(HTMLElementEvents2), &object), E_NOTIMPL);
    EXPECT_EQ(object, nullptr);

    DISPPARAMS arguments{};
    EXPECT_EQ(sink->Invoke(0, IID_NULL, 0, 0, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(sink->Invoke(0, IID_NULL, 0, 0, &arguments, nullptr, nullptr, nullptr), E_NOTIMPL);
}

class FailingBrowser : public BrowserTest {
protected:
    /// Watches a page, and lets every kind of sink handle an event.
    void WatchAndHandleEvents(bool hasBrowser) {
        sim::Browser browser("<p id=status role=alert aria-live=polite aria-labelledby=status>Old</p>",
                             {.hasBrowser = hasBrowser});
        ComPtr<IQZDomNode> root;
        if (SUCCEEDED(factory_.CreateDocumentNode(browser.Window(), 0, 0, &listener_, root.Put()))) {
            root->BuildChildren();
        }
        const sim::Element status = browser.ById(L"status");
        status.SetText(L"New");
        status.Focus();
        status.Fire(DISPID_EVMETH_ONSELECTSTART);
        status.Fire(DISPID_EVMETH_ONMOUSEDOWN, {.button = 1});
        factory_.HandleWinEvent(EVENT_OBJECT_NAMECHANGE, browser.Window(), nullptr, status.ObjectId(), 0, 0, &listener_,
                                {}, root, TRUE);
        browser.Navigate(L"http://a.test/", "Next");
        root.Reset();
        factory_.StopWatchingAll();
        ASSERT_EQ(sim::ConnectionCount(), 0u);
    }

    RecordingListener listener_;
    CQZNodeFactoryIE factory_;
};

TEST_F(FailingBrowser, LeavesNoSinkConnectedWhicheverCallFails) {
    for (const bool hasBrowser : {true, false}) {
        sim::WithEachCallFailing([&] { WatchAndHandleEvents(hasBrowser); });
    }
}

}  // namespace
}  // namespace qzdom::test
