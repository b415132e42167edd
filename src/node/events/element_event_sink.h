#pragma once

#include <optional>
#include <string_view>

#include "node/events/event_sink.h"

#include <mshtml.h>

namespace qzdom {

/// Turns the events of one element into refresh requests and listener calls. A page has one for each of its elements,
/// so it keeps little, and a checksum in place of the element's text.
class CQZElementEventSink final : public CQZEventSink {
public:
    HRESULT Advise(IUnknown* element, REFIID events) override;
    /// Spares Advise the question of which element the object it is given is, when that is the same pointer.
    void KnowElement(IHTMLElement* element) noexcept { element_ = element; }

private:
    void* FindEventInterface(REFIID iid) noexcept override;
    HRESULT HandleEvent(DISPID event, const DISPPARAMS& arguments) override;

    void OnLoad(IQZDomNode& node);
    void OnMouseCrossing(IQZDomNode& node, IHTMLEventObj* event, bool entered);
    void OnKeyPress(IQZDomNode& node, IHTMLEventObj* event);
    void OnMouseButton(IQZDomNode& node, IHTMLEventObj* event, bool isDown);
    void OnPropertyChange(IQZDomNode& node, IHTMLEventObj* event);
    void CheckText(IQZDomNode& node);
    /// Whether the document's change monitor leaves this element's changes to this sink.
    bool IsMonitorDeaf();
    /// Whether a change of the element's markup is for the monitor alone to mark and report: one in a live region, or
    /// of an alert.
    bool IsLeftToMonitor();
    /// Whether a change of the element's text lies in a live region or an alert, or brought one.
    bool ConcernsAlertOrRegion();
    void ReportStartedSelection();
    void ReportChange(IQZDomNode& nodeToRefresh);

    HWND GetWindowHandle() noexcept;

    ComPtr<IHTMLElement> element_;
    HWND window_ = nullptr;  ///< Null until first found.
    IID eventInterface_ = __uuidof(IUnknown);
    std::optional<uint32_t> textChecksum_;  ///< Of the text without white space; none until first taken.
    bool selectionStarted_ = false;
};

/// Whether a change of this property can change what the element presents.
bool IsMonitoredPropertyChange(std::wstring_view tag, std::wstring_view property);

}  // namespace qzdom
