
/*
 * Checks when, how often and to whom the simulated browser reports edits, clicks, focus moves,
 * ready states and navigations. A Recorder advises itself on a connection point, or is handed to a
 * markup container as a change sink, and appends what it hears to one list, which the tests
 * compare as a whole. Edits are also read back from a change log through Drain. A sink has to be
 * connected before the action under test, and the list or the log emptied before a second phase is
 * checked.
 */
#include "tests/sim/support.h"

namespace qzdom::test {
namespace {

using testing::ElementsAre;

/// A sink of every kind, which writes down what it hears. It is not freed by its count.
class Recorder : public IDispatch, public IPropertyNotifySink, public IHTMLChangeSink {
public:
    // Sources hold this object's plain address while AddRef and Release count nothing, so it must
    // leave its connection point before it dies. This undoes Connect only; a dirty range
    // registration has a cookie of its own.
    ~Recorder() { Disconnect(); }

    std::vector<std::wstring> heard;
    std::function<void(const DISPPARAMS&)> onInvoke;

    HRESULT Connect(IUnknown* source, REFIID events) {
        QZ_RETURN_IF_FAILED(QueryAs<IConnectionPointContainer>(source)->FindConnectionPoint(events, point_.Put()));
        // Each of the three bases derives from IUnknown, so the cast is needed to choose one of
        // them.
        return point_->Advise(static_cast<IDispatch*>(this), &cookie_);
    }

    void Disconnect() {
        // The pointer is moved out before Unadvise, so a second call, such as the destructor's
        // after a test has disconnected the sink, finds nothing to undo.
        if (const auto point = std::move(point_)) {
            point->Unadvise(cookie_);
        }
    }

    // Each base has its own address within the object, so the cast has to match the interface
    // asked for. The second assignment falls back on the first, or it would wipe out an answer for
    // IDispatch.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
        *result = iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
        *result = iid == IID_IPropertyNotifySink ? static_cast<IPropertyNotifySink*>(this) : *result;
        return *result ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID property) override { return Hear(std::to_wstring(property)); }
    HRESULT STDMETHODCALLTYPE Notify() override { return Hear(L"notify"); }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        // Automation passes arguments last first, so slot 0 holds the last parameter. The count is
        // tested before the slot is read.
        const bool hasObject = arguments->cArgs > 0 && arguments->rgvarg[0].vt == VT_DISPATCH;
        const auto details = QueryAs<IHTMLEventObj2>(hasObject ? arguments->rgvarg[0].pdispVal : nullptr);
        const std::wstring property = ReadString(details, &IHTMLEventObj2::get_propertyName);
        // A property change is written by its name, such as "checked"; an event without one is
        // written by its number, so a click becomes "-600".
        Hear(property.empty() ? std::to_wstring(event) : property);
        // The event is written down before the handler runs, so it is in the list even if the
        // handler disconnects this sink.
        if (onInvoke) {
            onInvoke(*arguments);
        }
        return S_OK;
    }

private:
    HRESULT Hear(std::wstring what) {
        heard.push_back(std::move(what));
        return S_OK;
    }

    ComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

/// The operation and the position of each record.
std::vector<std::pair<LONG, LONG>> Drain(IHTMLChangeLog* log) {
    std::vector<std::pair<LONG, LONG>> records;
    // Room for 32 bytes. A record that does not fit makes GetNextChange return S_FALSE, which ends
    // the loop just as an empty log does.
    LONG words[8];
    for (LONG length = 0;
         log->GetNextChange(reinterpret_cast<BYTE*>(words), sizeof(words), &length) == S_OK && length > 0;) {
        // The low four bits of the first word are the operation, the third word is the position.
        // Reading takes the record off the log, so the next Drain sees only later ones.
        records.emplace_back(words[0] & 0xF, words[2]);
    }
    return records;
}

class Events : public BrowserTest {
protected:
    // As members of the derived fixture, the recorders are destroyed, and so disconnected, before
    // the BrowserTest base is.
    Recorder sink_;
    Recorder other_;
};

TEST_F(Events, AnEditFiresItsPropertyChangeAndThenNotifiesTheChangeSinksOnce) {
    const auto page = Open("<p id=p>old</p>").TopPage();
    const auto container = QueryAs<IMarkupContainer2>(page.Com());
    ComPtr<IHTMLChangeLog> log;
    DWORD cookie = 0;
    container->CreateChangeLog(&sink_, log.Put(), TRUE, FALSE);
    container->RegisterForDirtyRange(&sink_, &cookie);
    sink_.Connect(page.ById(L"p").Com(), __uuidof(HTMLElementEvents2));

    // Both property changes are heard one by one, but the change sink hears a single notice when
    // the batch ends.
    page.Batch([&] {
        page.ById(L"p").SetText(L"new");
        page.ById(L"p").SetStyle(L"background-color", L"red");
    });
    EXPECT_THAT(sink_.heard, ElementsAre(L"innerText", L"style.backgroundColor", L"notify"));
    // The tag of the paragraph is at position 5 and its text starts at 6. SetText leaves two
    // records at 6, the style one at 5.
    EXPECT_THAT(Drain(log), ElementsAre(std::pair(4, 6), std::pair(2, 6), std::pair(5, 5)));

    sink_.heard.clear();
    // Outside a batch the property change is still heard at once, while the notice waits until
    // messages are pumped.
    QueryAs<IHTMLElement2>(page.ById(L"p").Com())->put_tabIndex(-1);
    EXPECT_THAT(sink_.heard, ElementsAre(L"tabIndex"));
    sim::PumpMessages();
    EXPECT_THAT(sink_.heard, ElementsAre(L"tabIndex", L"notify"));

    // Takes off the tabIndex record, so that the injected one is next in the log.
    Drain(log);
    page.InjectChangeRecord({1, 2}, 1000);
    BYTE buffer[8];
    LONG length = 0;
    // A buffer of 8 bytes is too small for the record of 1000: the call returns S_FALSE and
    // reports the length needed.
    EXPECT_EQ(log->GetNextChange(buffer, sizeof(buffer), &length), S_FALSE);
    EXPECT_EQ(length, 1000);

    sim::FailNthCall(1);
    EXPECT_EQ(container->UnRegisterForDirtyRange(cookie), E_FAIL);
}

TEST_F(Events, EachRegistrationCanBeNotifiedAtEachRecordWithinTheEdit) {
    const auto page = Open("<p id=p>old</p>", {.changeNotices = sim::ChangeNotices::AtEachRecord}).TopPage();
    const auto container = QueryAs<IMarkupContainer2>(page.Com());
    ComPtr<IHTMLChangeLog> log;
    DWORD cookie = 0;
    container->CreateChangeLog(&sink_, log.Put(), TRUE, FALSE);
    container->RegisterForDirtyRange(&sink_, &cookie);
    size_t recordsAtFirstNotice = 0;
    page.Batch([&] {
        page.ById(L"p").SetStyle(L"background-color", L"red");
        // Drained between the two edits, so the count shows that the first record is in the log
        // before the batch has ended.
        recordsAtFirstNotice = Drain(log).size();
        page.ById(L"p").Append("!");
    });
    EXPECT_EQ(recordsAtFirstNotice, 1u);
    // Two records times two registrations, the change log's and the dirty range's, make four
    // notices. Pumping messages afterwards must not add a fifth.
    EXPECT_THAT(sink_.heard, ElementsAre(L"notify", L"notify", L"notify", L"notify"));
    sim::PumpMessages();
    EXPECT_EQ(sink_.heard.size(), 4u);
    container->UnRegisterForDirtyRange(cookie);
}

TEST_F(Events, ClicksBubbleButPropertyChangesDoNot) {
    const auto page = Open("<input id=a type=radio name=n checked><input id=b type=radio name=n>").TopPage();
    // The body offers no connection point for anchor events, so nothing is advised and the same
    // sink can be connected again below.
    EXPECT_EQ(sink_.Connect(page.Body().Com(), __uuidof(HTMLAnchorEvents2)), CONNECT_E_NOCONNECTION);
    sink_.Connect(page.Body().Com(), __uuidof(HTMLTextContainerEvents2));
    other_.Connect(page.ById(L"b").Com(), __uuidof(HTMLButtonElementEvents2));
    page.ById(L"b").Com()->click();
    // The radio button changes its state before its click is heard. Only the click goes on to the
    // body, and the other button of the group is unchecked.
    EXPECT_THAT(other_.heard, ElementsAre(L"checked", L"-600"));
    EXPECT_THAT(sink_.heard, ElementsAre(L"-600"));
    EXPECT_FALSE(page.ById(L"a").Checked());
}

TEST_F(Events, ASinkThatIsDisconnectedDuringAnEventIsNotCalled) {
    const auto body = Open("").Body();
    sink_.Connect(body.Com(), __uuidof(HTMLElementEvents2));
    other_.Connect(body.Com(), __uuidof(HTMLElementEvents2));
    // The sink connected first is called first and takes both off in the middle of the event. The
    // second was still connected when the click was fired, yet must not hear it.
    sink_.onInvoke = [&](const DISPPARAMS&) {
        sink_.Disconnect();
        other_.Disconnect();
    };
    body.Click();
    EXPECT_EQ(sink_.heard.size(), 1u);
    EXPECT_TRUE(other_.heard.empty());
}

TEST_F(Events, TheDocumentTellsOfItsReadyStateAndItsActiveElement) {
    const auto page = Open("<input id=a><input id=b disabled><p id=c>", {.readyState = L"loading"}).TopPage();
    sink_.Connect(page.Com(), IID_IPropertyNotifySink);
    page.SetReadyState(L"complete");
    // Four calls give one notice: the second focuses what already has the focus, the third a
    // disabled input, and the fourth a paragraph that cannot take it.
    for (const wchar_t* id : {L"a", L"a", L"b", L"c"}) {
        QueryAs<IHTMLElement2>(page.ById(id).Com())->focus();
    }
    EXPECT_THAT(sink_.heard, ElementsAre(L"-525", L"1005"));
}

TEST_F(Events, TheBrowserNamesTheFrameThatCompletedInItsLastSlot) {
    sim::Browser& browser = Open("");
    sink_.Connect(browser.Com(), __uuidof(DWebBrowserEvents2));
    other_.Connect(browser.TopPage().ComWindow(), __uuidof(HTMLWindowEvents2));
    std::vector<bool> fromTop;
    sink_.onInvoke = [&](const DISPPARAMS& arguments) {
        // The object that completed is the first parameter and thus in the last of two slots. The
        // count guards slot 1 for events with fewer arguments.
        fromTop.push_back(arguments.cArgs == 2 && IsSameObject(arguments.rgvarg[1].pdispVal, browser.Com()));
    };
    browser.FireFrameComplete();
    browser.Navigate(L"http://example.test/", "");
    browser.Quit();
    EXPECT_THAT(sink_.heard, ElementsAre(L"259", L"259", L"253"));
    // The frame's completion does not name the browser, the navigation's does, and the third entry
    // belongs to the quit event.
    EXPECT_THAT(fromTop, ElementsAre(false, true, false));
    EXPECT_THAT(other_.heard, ElementsAre(L"1008"));
}

TEST_F(Events, ARealClickReachesTheElementUnderItInAZoomedFrame) {
    sim::Browser& browser = Open("<p>top</p><iframe id=f srcdoc='ab <a id=link>cd</a>'></iframe>");
    browser.SetZoom(200);
    browser.Show();
    sink_.Connect(browser.ById(L"f").InnerPage().ById(L"link").Com(), __uuidof(HTMLAnchorEvents2));

    // The link starts after three cells of 8 in a frame that lies one line of 16 down. Doubled by
    // the zoom, it covers x 48 to 80 and y 32 to 64 of the page, and the screen point has to fall
    // inside that.
    ASSERT_TRUE(SetCursorPos(150, 140));
    INPUT inputs[] = {{.type = INPUT_MOUSE, .mi = {.dwFlags = MOUSEEVENTF_LEFTDOWN}},
                      {.type = INPUT_MOUSE, .mi = {.dwFlags = MOUSEEVENTF_LEFTUP}}};
    // The inputs carry no movement, so they act where the cursor was put. They go through the
    // system, which is why the browser is shown first.
    SendInput(std::size(inputs), inputs, sizeof(INPUT));
    ASSERT_EQ(browser.MouseInputs().size(), 2u);
    EXPECT_EQ(browser.MouseInputs()[0].screen.x, 150);
    EXPECT_EQ(browser.MouseInputs()[0].screen.y, 140);
    EXPECT_THAT(sink_.heard, ElementsAre(L"-605", L"-607", L"-600"));
    EXPECT_THAT(browser.Actions(), ElementsAre(L"mouse click #link"));
}

}  // namespace
}  // namespace qzdom::test
