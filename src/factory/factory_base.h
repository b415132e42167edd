#pragma once

#include "factory/string_table.h"
#include "platform/com.h"
#include "platform/ref_count.h"
#include "qzdom/dom_node.h"
#include "qzdom/event_listener.h"
#include "qzdom/node_factory.h"

namespace qzdom {

/// The side of the factory that knows no browser: the host's options, the last key and click, the localized strings,
/// and the turning of WinEvents into listener calls.
///
/// A factory is a static object. It counts references, but no Release and no DeletingDestructor ends its life.
class CQZNodeFactoryBase : public IQZNodeFactory {
public:
    CQZNodeFactoryBase(const CQZNodeFactoryBase&) = delete;
    CQZNodeFactoryBase& operator=(const CQZNodeFactoryBase&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) noexcept final;
    ULONG AddRef() noexcept final { return count_.Increment(); }
    ULONG Release() noexcept final { return count_.Get() == 0 ? 0 : count_.Decrement(); }
    void* DeletingDestructor(uint32_t) noexcept final { return this; }
    HRESULT ReservedFactoryOperation() noexcept final { return E_NOTIMPL; }

    HRESULT HandleWinEvent(uint32_t event, HWND window, HWND documentWindow, int32_t objectId, int32_t childId,
                           uint32_t reserved, IQZDomEventListener* listener, WinEventFlags flags, IQZDomNode* root,
                           BOOL enable) noexcept override;
    void MarkCorrespondingNode(IQZDomNode* eventNode, IQZDomNode* root) noexcept final;
    BOOL IsHandledEvent(uint32_t event, int32_t objectId) noexcept override;

    uint32_t SetLastKey(uint32_t keyCode, uint32_t alt, uint32_t ctrl, uint32_t shift) noexcept final;
    uint32_t GetLastKey(uint32_t* keyCode, uint32_t* alt, uint32_t* ctrl, uint32_t* shift) noexcept final;
    uint32_t SetLastClick(int32_t x, int32_t y) noexcept final;
    uint32_t GetLastClick(int32_t* x, int32_t* y) noexcept final;

    void SetOptions(FactoryOption options) noexcept final { options_ = options; }
    FactoryOption GetOptions() noexcept final { return options_; }
    void SetDocumentOptions(DocumentOption options) noexcept final { documentOptions_ = options; }
    DocumentOption GetDocumentOptions() noexcept final { return documentOptions_; }

    void SetStringFileSuffix(const std::wstring& suffix) noexcept final;
    BOOL GetStringFileSuffix(std::wstring& suffix) noexcept final;
    BOOL LookupString(std::wstring& keyInOut) noexcept final;

protected:
    CQZNodeFactoryBase() noexcept = default;
    ~CQZNodeFactoryBase() = default;

    /// The node over the object that a WinEvent names, or null.
    ComPtr<IQZDomNode> CreateNodeFromEvent(HWND window, int32_t objectId, int32_t childId) noexcept;

private:
    struct KeyPress {
        uint32_t keyCode, alt, ctrl, shift, tick;
    };
    struct Click {
        int32_t x, y;
        uint32_t tick;
    };

    RefCount count_{1};
    KeyPress lastKey_{};
    Click lastClick_{};
    FactoryOption options_{};
    DocumentOption documentOptions_{};
    std::wstring stringFileSuffix_;
    StringTable strings_;
};

}  // namespace qzdom
