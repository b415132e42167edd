#include "msaa_uia/screen_model.h"

#include <algorithm>

#include "msaa_uia/line_content.h"
#include "platform/com.h"
#include "platform/owners.h"
#include "platform/wide_string_buffer.h"

namespace qzdom {
namespace {

template <typename T>
TaskMemory<T> CopyToTaskMemory(const std::vector<T>& values) {
    auto copy = AllocateTaskMemory<T>(values.size());
    std::ranges::copy(values, copy.get());
    return copy;
}

/// Each string followed by a NUL, and one more at the end. Null when there are none.
Bstr JoinRunStrings(const std::vector<std::wstring>& runStrings) {
    if (runStrings.empty()) {
        return {};
    }
    CQZWideStringBuffer joined;
    for (const std::wstring& runString : runStrings) {
        joined.Append(runString);
        joined.AppendSeparator();
    }
    joined.AppendSeparator();
    return joined.ToBstr();
}

}  // namespace

CQZScreenModel::CQZScreenModel(HWND window) noexcept : window_(IsWindow(window) ? window : nullptr) {}

HRESULT CQZScreenModel::GetLine(int32_t y, BSTR* text, uint32_t* length, CharRecord** chars, BSTR* runStrings,
                                uint32_t* runCount, RECT** runRects, uint32_t** runFlags) noexcept try {
    if (!text || !length || !chars || !runStrings || !runCount || !runRects || !runFlags) {
        return E_INVALIDARG;
    }
    *text = *runStrings = nullptr;
    *length = *runCount = 0;
    *chars = nullptr;
    *runRects = nullptr;
    *runFlags = nullptr;

    const auto layout = CurrentLayout();
    const ScreenLine* const line = layout ? LineAt(layout->lines, y) : nullptr;
    if (!line) {
        return E_FAIL;
    }
    const LineContent content = ComposeLine(*line, layout->clip.left);
    Bstr lineText(content.text);
    Bstr joinedRunStrings = JoinRunStrings(content.runStrings);
    auto records = CopyToTaskMemory(content.records);
    auto rects = CopyToTaskMemory(content.runRects);
    auto flags = AllocateTaskMemory<uint32_t>(content.runRects.size());

    *text = lineText.Detach();
    *length = static_cast<uint32_t>(content.text.size());
    *chars = records.release();
    *runStrings = joinedRunStrings.Detach();
    *runCount = static_cast<uint32_t>(content.runRects.size());
    *runRects = rects.release();
    *runFlags = flags.release();
    return S_OK;
}
QZ_CATCH_RETURN(E_FAIL)

HRESULT CQZScreenModel::GetNextLine(int32_t y, int32_t* top) noexcept {
    return FindLineTop(NextLineTop, y, top);
}

HRESULT CQZScreenModel::GetPrevLine(int32_t y, int32_t* top) noexcept {
    return FindLineTop(PrevLineTop, y, top);
}

HRESULT CQZScreenModel::SetBounds(const RECT* bounds) noexcept {
    if (!bounds || !IsValidRect(*bounds)) {
        return E_INVALIDARG;
    }
    if (!EqualRect(bounds, &bounds_)) {
        bounds_ = *bounds;
        Invalidate();
    }
    return S_OK;
}

void CQZScreenModel::OnWinEvent(DWORD event) noexcept {
    switch (event) {
        case EVENT_SYSTEM_SCROLLINGEND:
        case EVENT_SYSTEM_SWITCHEND:
        case EVENT_OBJECT_REORDER:
        case EVENT_OBJECT_NAMECHANGE:
            Invalidate();
            break;
        default:
            break;
    }
}

void CQZScreenModel::Invalidate() noexcept {
    ++invalidations_;
    // Releasing the providers may pump messages too, so the model is dirty before they go.
    const auto stale = std::move(layout_);
}

std::shared_ptr<const ScreenLayout> CQZScreenModel::CurrentLayout() {
    if (layout_) {
        return layout_;
    }
    const ComPtr<IQZScreenModel> keepAlive(this);
    const uint64_t invalidationsBefore = invalidations_;
    auto built = BuildFromWindow(window_, bounds_);
    if (!built) {
        return nullptr;
    }
    auto layout = std::make_shared<const ScreenLayout>(std::move(*built));
    if (invalidations_ == invalidationsBefore) {
        layout_ = layout;
    }
    return layout;
}

HRESULT CQZScreenModel::FindLineTop(LineSearch search, int32_t y, int32_t* top) noexcept try {
    if (!top) {
        return E_INVALIDARG;
    }
    *top = y;
    const auto layout = CurrentLayout();
    const auto found = layout ? search(layout->lines, y) : std::nullopt;
    return found ? Answer(top, *found) : S_FALSE;
}
QZ_CATCH_RETURN(S_FALSE)

}  // namespace qzdom
