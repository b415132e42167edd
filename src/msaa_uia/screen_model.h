#pragma once

#include <memory>
#include <optional>
#include <span>

#include "msaa_uia/com_object.h"
#include "msaa_uia/screen_layout.h"
#include "msaa_uia/screen_rect.h"
#include "msaa_uia/win_event_hook.h"
#include "qzdom/screen_model.h"

namespace qzdom {

/// Calls to a window's providers pump messages, so in the middle of a request the model may be invalidated, entered
/// again or released. A layout therefore never changes once it is built, and each request holds on to the one that
/// it reads.
class CQZScreenModel final : public CQZComObject<IQZScreenModel>, private CQZWinEventHook::Owner {
public:
    explicit CQZScreenModel(HWND window) noexcept;

    HRESULT STDMETHODCALLTYPE GetLine(int32_t y, BSTR* text, uint32_t* length, CharRecord** chars, BSTR* runStrings,
                                      uint32_t* runCount, RECT** runRects, uint32_t** runFlags) noexcept override;
    HRESULT STDMETHODCALLTYPE GetNextLine(int32_t y, int32_t* top) noexcept override;
    HRESULT STDMETHODCALLTYPE GetPrevLine(int32_t y, int32_t* top) noexcept override;
    HRESULT STDMETHODCALLTYPE SetBounds(const RECT* bounds) noexcept override;

private:
    using LineSearch = std::optional<LONG> (*)(std::span<const ScreenLine> lines, LONG y);

    void OnWinEvent(DWORD event) noexcept override;
    void Invalidate() noexcept;

    /// Null when the window cannot be laid out. The model may be gone when this returns.
    std::shared_ptr<const ScreenLayout> CurrentLayout();

    HRESULT FindLineTop(LineSearch search, int32_t y, int32_t* top) noexcept;

    HWND window_;
    RECT bounds_ = kUnboundedRect;
    /// Null while the model is dirty.
    std::shared_ptr<const ScreenLayout> layout_;
    uint64_t invalidations_ = 0;
    /// Last, so that no event arrives while the layout releases its providers.
    CQZWinEventHook hook_{*this, window_};
};

}  // namespace qzdom
