#include <mshtmdid.h>

#include "factory/factory_ie.h"
#include "node/events/document_change_sink.h"
#include "node/events/element_event_sink.h"
#include "tests/support/browser_test.h"
#include "tests/support/failing_allocation.h"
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

class Failures : public BrowserTest {
protected:
    static constexpr char kPage[] = "<p id=status role=alert aria-live=polite aria-labelledby=status>Old</p>";

    void CreateRoot(const sim::Browser& browser) {
        const HRESULT result = factory_.CreateDocumentNode(browser.Window(), 0, 0, &listener_, root_.Put());
        EXPECT_EQ(root_ != nullptr, SUCCEEDED(result));
    }

    void LetGo() {
        root_.Reset();
        factory_.StopWatchingAll();
        EXPECT_EQ(sim::ConnectionCount(), 0u);
    }

    RecordingListener listener_;
    CQZNodeFactoryIE factory_;
    ComPtr<IQZDomNode> root_;
};

TEST_F(Failures, WhileSinksConnectLeaveNoneBehind) {
    for (const bool hasBrowser : {true, false}) {
        const sim::Browser& browser = Open(kPage, {.hasBrowser = hasBrowser});
        const auto watch = [&] {
            CreateRoot(browser);
            LetGo();
        };
        sim::WithEachCallFailing(watch);
        WithEachAllocationFailing(watch);
    }
}

TEST_F(Failures, WhileSinksWorkDoNotSilenceThem) {
    sim::Browser& browser = Open(kPage);
    const sim::Element status = browser.ById(L"status");
    CreateRoot(browser);
    root_->BuildChildren();
    int count = 0;
    const std::function<void()> causes[] = {
        [&] { status.SetText(std::to_wstring(++count)); },
        [&] {
            status.Focus();
            browser.Body().Focus();
        },
        [&] {
            status.Fire(DISPID_EVMETH_ONSELECTSTART);
            status.Fire(DISPID_EVMETH_ONMOUSEDOWN, {.button = 1});
        },
        [&] { browser.FireDocumentComplete(); },
    };
    for (const auto& cause : causes) {
        sim::WithEachCallFailing([&] {
            listener_.Take();
            cause();
        });
        EXPECT_NE(listener_.Take(), RecordingListener::Calls{});
    }
    status.Append("!");
    EXPECT_EQ(listener_.Take().at(0), "Alert window '" + std::to_string(count) + "!' 1");
    LetGo();
}

}  // namespace
}  // namespace qzdom::test
