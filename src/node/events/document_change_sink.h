#pragma once

#include "node/events/change_log.h"
#include "node/events/event_sink.h"
#include "node/events/live_region.h"

namespace qzdom {

/// Watches a document's ready state, its active element and its markup for the document's node. It announces alerts
/// and live regions, and marks the nodes over changed markup for refresh.
class CQZDocumentChangeSink final : public CQZEventSink, private IPropertyNotifySink, private IHTMLChangeSink {
public:
    HRESULT QueryInterface(REFIID iid, void** object) noexcept override {
        return CQZEventSink::QueryInterface(iid, object);
    }
    ULONG AddRef() noexcept override { return CQZEventSink::AddRef(); }
    ULONG Release() noexcept override { return CQZEventSink::Release(); }

    /// Succeeds without a change log too; the property notifications work all the same.
    HRESULT Advise(IUnknown* document, REFIID events) override;
    HRESULT Unadvise() noexcept override;

private:
    void* FindEventInterface(REFIID iid) noexcept override;

    HRESULT OnChanged(DISPID property) noexcept override;
    HRESULT OnRequestEdit(DISPID) noexcept override { return S_OK; }
    HRESULT Notify() noexcept override;

    void OnReadyStateChanged();
    void OnActiveElementChanged();
    /// Marks the ARIA trees that the focus left or entered, since they show their focused item.
    bool MarkTreesAroundFocus(uint32_t focusedKey) noexcept;
    void ReadLogOrWait();
    void ReportLoggedChanges();
    /// Whether an element could be found at the position.
    bool ReportChangeAt(const LoggedPosition& logged, LiveRegionChanges& liveRegions);
    /// False when the tree does not show where the change belongs, so that only the root will do.
    bool MarkNodesAt(const ChangePlace& place, bool mayFollowRemoval);
    /// Marks the nodes that hold the places between the tags that directly follow a position.
    void MarkNodesAcrossTagsAfter(LONG position);
    IQZDomNode* FindNode(uint32_t key) const noexcept;
    void RefreshRoot() noexcept;
    void StartChangeLog() noexcept;
    void SetListedWithoutLog(bool listed) noexcept;
    bool ReportsChanges() const noexcept;

    ComPtr<IHTMLDocument2> document_;
    ComPtr<IMarkupContainer2> container_;  ///< Null unless connected.
    ComPtr<IHTMLChangeLog> changeLog_;     ///< Holds a reference to this sink.
    HWND window_ = nullptr;
    DWORD dirtyRangeCookie_ = 0;
    bool loadingChangesSeen_ = false;
    bool busy_ = false;
    bool notifiedWhileBusy_ = false;
    bool listedWithoutLog_ = false;
    uint32_t focusedKey_ = 0;  ///< The element key of the document's active element, as last seen.
    LiveRegionChanges liveRegions_;
};

}  // namespace qzdom
