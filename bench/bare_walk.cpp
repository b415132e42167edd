/*
 * Walks a page's BODY token by token with a markup pointer and asks the browser the same few
 * things at each element, as the base that building the tree is compared with. Run moves the
 * pointer and hands elements to Visit, which reads them and stores one event connection for each.
 * The connections pile up until the walk object is destroyed, and both entry points leave that
 * until the clock or the count has stopped.
 */
#include "bare_walk.h"

#include "calls.h"
#include "examples/host/output.h"
#include "platform/com.h"
#include "timing.h"

namespace qzdom::bench {
namespace {

using example::Check;

/// Nothing changes the page during a walk, so one sink that is never called serves all elements.
class IdleSink final : public IDispatch {
public:
    HRESULT QueryInterface(REFIID, void** object) override { return Answer(object, this); }
    // The sink is a plain member of the walk, so the count is fixed and no Release can free it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return S_OK; }
};

void ReadAttributes(IHTMLElement* element) {
    const auto attributes = ReadObject(QueryAs<IHTMLElement5>(element), &IHTMLElement5::get_attributes);
    const LONG count = ReadValue(attributes, &IHTMLAttributeCollection3::get_length).value();
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IHTMLDOMAttribute> attribute;
        Check(attributes->item(index, attribute.Put()), L"item");
        // The temporaries live until the call has returned, so each value is fetched and then
        // dropped at once.
        Check(attribute->get_nodeName(Bstr().Put()), L"get_nodeName");
        Check(attribute->get_nodeValue(Variant().Put()), L"get_nodeValue");
    }
}

void ReadCurrentStyle(IHTMLElement* element) {
    const auto style = ReadObject(QueryAs<IHTMLElement2>(element), &IHTMLElement2::get_currentStyle);
    Check(style->get_display(Bstr().Put()), L"get_display");
    Check(style->get_visibility(Bstr().Put()), L"get_visibility");
}

class BareWalk {
public:
    ~BareWalk() {
        // The destructor's body runs before the members go, so sink_ still exists while the
        // browser lets go of it.
        for (const auto& [point, cookie] : connections_) {
            point->Unadvise(cookie);
        }
    }

    void Run(IHTMLDocument2* document) {
        const auto pointer = ReadObject(QueryAs<IMarkupServices>(document), &IMarkupServices::CreateMarkupPointer);
        Check(pointer->MoveAdjacentToElement(ReadObject(document, &IHTMLDocument2::get_body), ELEM_ADJ_BeforeBegin),
              L"MoveAdjacentToElement");
        MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
        do {
            ComPtr<IHTMLElement> element;
            // Right reads the buffer's capacity from this variable and writes the length of the
            // text back to it, so it must be set anew at each step.
            LONG length = std::size(text_);
            Check(pointer->Right(TRUE, &context, element.Put(), &length, text_), L"Right");
            // An element with content is met twice, on entering and on leaving its scope. Only the
            // entry counts; an element without scope comes once.
            if (context == CONTEXT_TYPE_EnterScope || context == CONTEXT_TYPE_NoScope) {
                Visit(element);
            }
        } while (context != CONTEXT_TYPE_None);
    }

private:
    struct Connection {
        ComPtr<IConnectionPoint> point;
        DWORD cookie = 0;
    };

    void Visit(IHTMLElement* element) {
        Check(element->get_tagName(Bstr().Put()), L"get_tagName");
        ReadAttributes(element);
        ReadCurrentStyle(element);

        Connection connection;
        Check(QueryAs<IConnectionPointContainer>(element)->FindConnectionPoint(__uuidof(HTMLElementEvents2),
                                                                               connection.point.Put()),
              L"FindConnectionPoint");
        Check(connection.point->Advise(&sink_, &connection.cookie), L"Advise");
        connections_.push_back(std::move(connection));
    }

    IdleSink sink_;
    std::vector<Connection> connections_;
    wchar_t text_[4096];
};

}  // namespace

double TimeBareWalk(const sim::Browser& browser) {
    BareWalk walk;
    return SecondsFor([&] { walk.Run(browser.TopPage().Com()); });
}

CallTally CountBareWalkCalls(const sim::Browser& browser) {
    BareWalk walk;
    return CountCalls([&] { walk.Run(browser.TopPage().Com()); });
}

}  // namespace qzdom::bench
