#pragma once

#include "msaa_uia/com_object.h"
#include "qzdom/uia_text.h"

namespace qzdom {

class CQZUiaIEText final : public CQZComObject<IQZUiaIEText> {
public:
    explicit CQZUiaIEText(HWND window) noexcept;
    ~CQZUiaIEText() override;

    HRESULT STDMETHODCALLTYPE GetRangeTextAtPoint(int32_t x, int32_t y, BSTR* text, RECT* rect) noexcept override;
    HRESULT STDMETHODCALLTYPE GetWordAtPoint(int32_t x, int32_t y, BSTR* text, RECT* rect) noexcept override;
    HRESULT STDMETHODCALLTYPE Reserved() noexcept override { return S_OK; }

private:
    HWND window_;
};

}  // namespace qzdom
