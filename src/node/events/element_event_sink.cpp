#include "node/events/element_event_sink.h"

#include <mshtmdid.h>

#include "dom/elements.h"
#include "dom/selection.h"
#include "node/events/change_log.h"
#include "node/events/live_region.h"
#include "node/events/refresh_target.h"
#include "node/node_queries.h"
#include "platform/crc32.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr LONG kLeftButton = 1;

/// A node and its element lay one text out with different white space, so that is left out.
uint32_t TextChecksum(std::wstring_view text) {
    return Crc32(CopyWithoutWhitespace(text.substr(0, text.find(L'\0'))));
}

POINT ScreenPointOf(IHTMLEventObj* event) noexcept {
    return {ReadValue(event, &IHTMLEventObj::get_screenX).value_or(0),
            ReadValue(event, &IHTMLEventObj::get_screenY).value_or(0)};
}

/// The host is given the VARIANT_BOOL widened with its sign, so a key that is down has every bit set.
uint32_t ReadModifier(IHTMLEventObj* event, Getter<IHTMLEventObj, VARIANT_BOOL> getter) noexcept {
    return static_cast<uint32_t>(ReadValue(event, getter).value_or(VARIANT_FALSE));
}

bool IsSelect(IQZDomNode& node) noexcept {
    return node.GetTagName() == L"SELECT";
}

/// Names, labels, owned and active items and the headers of cells are found through IDs: a change at either end of such
/// a reference.
bool IsIdReferenceChange(std::wstring_view property) {
    return IsOneOfIgnoreCase(property, L"id", L"htmlFor", L"headers");
}

/// A change of the markup, which the change monitor finds in its log; a field's value is none, nor is the choice of an
/// option.
bool IsMarkupProperty(std::wstring_view property) {
    return !IsOneOfIgnoreCase(property, L"value", L"selectedIndex", L"selected");
}

}  // namespace

bool IsMonitoredPropertyChange(std::wstring_view tag, std::wstring_view property) {
    const std::wstring name = ToLowerCopy(property);
    if (Contains(name, L"visibility") || Contains(name, L"display") || Contains(name, L"inner") ||
        Contains(name, L"alt") || name.starts_with(L"aria") || name.starts_with(L"style.") ||
        IsOneOf(name, L"classname", L"height", L"width", L"hidden")) {
        return true;
    }
    if (name == L"value") {
        return IsOneOfIgnoreCase(tag, L"INPUT", L"TEXTAREA", L"SELECT");
    }
    // An option shows while it is selected.
    return (name == L"selectedindex" && EqualsIgnoreCase(tag, L"SELECT")) ||
           (name == L"selected" && EqualsIgnoreCase(tag, L"OPTION"));
}

HRESULT CQZElementEventSink::Advise(IUnknown* element, REFIID events) {
    eventInterface_ = events;
    if (!element_ || static_cast<IUnknown*>(element_.Get()) != element) {
        element_ = QueryAs<IHTMLElement>(element);
    }
    return element && !element_ ? E_NOINTERFACE : Connect(element, events);
}

void* CQZElementEventSink::FindEventInterface(REFIID iid) noexcept {
    return iid == eventInterface_ ? static_cast<IDispatch*>(this) : nullptr;
}

HRESULT CQZElementEventSink::HandleEvent(DISPID event, const DISPPARAMS& arguments) {
    // With this reference the node outlasts the event, even if the host drops its tree in between.
    const ComPtr<IQZDomNode> node = Context();
    if (!node || !Listener()) {
        return S_OK;
    }
    const auto details = [&] { return QueryAs<IHTMLEventObj>(FirstObjectArgument(arguments)); };
    switch (event) {
        case DISPID_EVMETH_ONLOAD:
            OnLoad(*node);
            break;
        case DISPID_EVMETH_ONSUBMIT:
            ReportChange(*node->GetRoot());
            break;
        case DISPID_EVMETH_ONRESIZE:
        case DISPID_EVMETH_ONCLICK:
            ReportChange(GetRefreshTargetNode(*node));
            break;
        case DISPID_EVMETH_ONMOUSEENTER:
        case DISPID_EVMETH_ONMOUSELEAVE:
            OnMouseCrossing(*node, details(), event == DISPID_EVMETH_ONMOUSEENTER);
            break;
        case DISPID_EVMETH_ONKEYPRESS:
            OnKeyPress(*node, details());
            break;
        case DISPID_EVMETH_ONMOUSEDOWN:
        case DISPID_EVMETH_ONMOUSEUP:
            ReportStartedSelection();
            OnMouseButton(*node, details(), event == DISPID_EVMETH_ONMOUSEDOWN);
            break;
        case static_cast<DISPID>(DISPID_EVMETH_ONSELECTSTART):
            selectionStarted_ = node->GetTagName() == L"BODY";
            break;
        case static_cast<DISPID>(DISPID_EVMETH_ONPROPERTYCHANGE):
            OnPropertyChange(*node, details());
            break;
        default:
            break;
    }
    return S_OK;
}

void CQZElementEventSink::OnLoad(IQZDomNode& node) {
    if (IsOneOfIgnoreCase(TagNameOf(element_), L"FRAME", L"IFRAME")) {
        RequestRefresh(node);
        Listener()->OnFrameLoaded(&node, node.GetHwnd());
    }
}

void CQZElementEventSink::OnMouseCrossing(IQZDomNode& node, IHTMLEventObj* event, bool entered) {
    if (!event) {
        return;
    }
    const POINT point = ScreenPointOf(event);
    if (entered) {
        Listener()->OnMouseEnter(GetWindowHandle(), point, &node);
    } else {
        Listener()->OnMouseLeave(GetWindowHandle(), point, &node);
    }
}

void CQZElementEventSink::OnKeyPress(IQZDomNode& node, IHTMLEventObj* event) {
    const auto keyCode = ReadValue(event, &IHTMLEventObj::get_keyCode);
    if (!keyCode) {
        return;
    }
    if (Owner()) {
        Owner()->SetLastKey(*keyCode, ReadModifier(event, &IHTMLEventObj::get_altKey),
                            ReadModifier(event, &IHTMLEventObj::get_ctrlKey),
                            ReadModifier(event, &IHTMLEventObj::get_shiftKey));
    }
    if (keyCode == VK_SPACE && IsSelect(node)) {
        ReportChange(node);
    }
}

void CQZElementEventSink::OnMouseButton(IQZDomNode& node, IHTMLEventObj* event, bool isDown) {
    if (ReadValue(event, &IHTMLEventObj::get_button) != kLeftButton) {
        return;
    }
    const POINT point = ScreenPointOf(event);
    if (isDown && Owner()) {
        Owner()->SetLastClick(point.x, point.y);
    }
    if (isDown && IsSelect(node)) {
        ReportChange(node);
    }
    Listener()->OnMouseButton(GetWindowHandle(), point, &node, isDown, kLeftButton);
}

void CQZElementEventSink::OnPropertyChange(IQZDomNode& node, IHTMLEventObj* event) {
    const std::wstring property = ReadString(QueryAs<IHTMLEventObj2>(event), &IHTMLEventObj2::get_propertyName);
    if (StartsWithIgnoreCase(property, L"inner")) {
        CheckText(node);
    } else if ((IsMonitoredPropertyChange(TagNameOf(element_), property) &&
                !(IsMarkupProperty(property) && IsLeftToMonitor())) ||
               // The monitor finds such a change logged at the element's start tag, and marks the readers of either
               // ID with it.
               (IsIdReferenceChange(property) && IsMonitorDeaf())) {
        RequestRefreshOfNodesElsewhere(node, element_);
        ReportChange(GetRefreshTargetNode(node, property));
    }
}

void CQZElementEventSink::CheckText(IQZDomNode& node) {
    const uint32_t before = textChecksum_ ? *textChecksum_ : TextChecksum(ShownTextOf(node));
    // Stored before the host hears of it, since the host may bring about the next change while it listens.
    textChecksum_ = TextChecksum(ReadString(element_, &IHTMLElement::get_innerText));
    if (before == *textChecksum_ || IsLeftToMonitor()) {
        return;
    }
    RequestRefreshOfNodesElsewhere(node, element_);
    // Held, since the host may let go of the tree while it hears of the change.
    const ComPtr<IQZDomNode> root = node.GetRoot();
    const ComPtr<IQZDomEventListener> listener = Listener();
    const HWND window = GetWindowHandle();
    ReportChange(GetRefreshTargetNode(node));
    // Unless the monitor hears nothing, it tells of live regions and alerts. Only a change that concerns one asks for
    // the nodes that tell whether it shows.
    if (IsMonitorDeaf() && ConcernsAlertOrRegion() && LiesWhereTheTreeShowsContent(root, element_, Owner())) {
        LiveRegionChanges changes;
        changes.Add(element_, nullptr, true);
        changes.Announce({Owner(), listener, window, root, false});
    }
}

bool CQZElementEventSink::IsLeftToMonitor() {
    // Until the monitor reads the log, the tree must still show what a live region or an alert said, and have no node
    // for one that new markup brought, or the monitor could not tell what the change added, once a host refreshes as
    // soon as it hears of the change.
    return !IsMonitorDeaf() && ConcernsAlertOrRegion();
}

bool CQZElementEventSink::ConcernsAlertOrRegion() {
    // What the element holds now came whole with its new markup, and may hold an alert or a region of its own.
    return IsInLiveRegion(element_) || IsInAlert(element_) || HoldsAlertOrLiveRegion(element_);
}

bool CQZElementEventSink::IsMonitorDeaf() {
    // The change monitor sees every change of the markup, and announces each once, unless it is muted or was given no
    // log to read the changes from.
    return Owner() && (HasAny(Owner()->GetDocumentOptions(), DocumentOption::MuteChangeMonitor) ||
                       HasMonitorWithoutChangeLog(ReadObject(element_, &IHTMLElement::get_document)));
}

void CQZElementEventSink::ReportStartedSelection() {
    if (!std::exchange(selectionStarted_, false)) {
        return;
    }
    if (const auto selection = GetSelectionMarkupRange(element_)) {
        Listener()->OnTextSelectionChanged(GetWindowHandle(), selection->start, selection->end);
    }
}

void CQZElementEventSink::ReportChange(IQZDomNode& nodeToRefresh) {
    RequestRefresh(nodeToRefresh);
    Listener()->OnContentChanged(GetWindowHandle());
}

HWND CQZElementEventSink::GetWindowHandle() noexcept {
    if (!window_) {
        window_ = GetOleWindowHandle(ReadObject(element_, &IHTMLElement::get_document));
    }
    return window_;
}

}  // namespace qzdom
