#pragma once

#include <string>
#include <vector>

#include "msaa_uia/com_object.h"
#include "platform/com_ptr.h"
#include "platform/uia_text_pattern.h"
#include "qzdom/screen_model.h"

namespace qzdom {

/// Something that a window shows as text. Items stay inside the screen model; the host never receives one.
struct IQZScreenItem : IUnknown {
    /// Appends the item's text and one record for each unit of it. The first clip that gives any text decides for
    /// all later calls. Throws std::bad_alloc.
    virtual void GetLayout(const RECT& clip, std::wstring& text, std::vector<CharRecord>& records,
                           std::vector<std::wstring>& runStrings) = 0;

    virtual void* DeletingDestructor(unsigned flags) noexcept = 0;

protected:
    ~IQZScreenItem() = default;
};

}  // namespace qzdom

__CRT_UUID_DECL(qzdom::IQZScreenItem, 0xE8C1814C, 0xD1ED, 0x46DE, 0x8F, 0x9B, 0x06, 0x52, 0x1A, 0x11, 0x08, 0x75)

namespace qzdom {

/// A text and where each of its units is shown.
struct PositionedText {
    std::wstring text;
    std::vector<CharRecord> records;

    void Append(wchar_t character, const CharRecord& record) {
        text += character;
        records.push_back(record);
    }
};

/// An item that measures its characters when a line first needs them, and keeps the result.
class CQZScreenItem : public CQZComObject<IQZScreenItem> {
public:
    void GetLayout(const RECT& clip, std::wstring& text, std::vector<CharRecord>& records,
                   std::vector<std::wstring>& runStrings) final;

private:
    virtual PositionedText Measure(const RECT& clip) const = 0;

    PositionedText cache_;
};

/// A visible text range. Characters whose middle lies left or right of the clip are left out.
class CQZScreenTextRangeItem final : public CQZScreenItem {
public:
    explicit CQZScreenTextRangeItem(ComPtr<ITextRangeProvider> range) noexcept : range_(std::move(range)) {}

private:
    PositionedText Measure(const RECT& clip) const override;

    ComPtr<ITextRangeProvider> range_;
};

/// A graphic, which shows as its name spread evenly over the clip.
class CQZScreenGraphicItem final : public CQZScreenItem {
public:
    explicit CQZScreenGraphicItem(std::wstring_view name) : name_(name) {}

private:
    PositionedText Measure(const RECT& clip) const override;

    std::wstring name_;
};

}  // namespace qzdom
