#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "msaa_uia/com_object.h"
#include "platform/com_ptr.h"
#include "platform/uia_text_pattern.h"
#include "qzdom/screen_model.h"

namespace qzdom {

/// Something that a window shows as text. Items stay inside the screen model; the host never receives one.
struct IQZScreenItem : IUnknown {
    /// Appends the text that the item shows in one part of the rectangle where it was placed, and one record for each
    /// unit of it. A character belongs to the part that holds the middle of its cell, so the parts that newer items
    /// leave of an item share out its text, and a character under a newer item is in none. Throws std::bad_alloc.
    virtual void GetLayout(const RECT& placed, const RECT& part, std::wstring& text, std::vector<CharRecord>& records,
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

/// What an item shows in one part of where it was placed.
struct ItemLayout : PositionedText {
    std::vector<std::wstring> runStrings;
};

/// The characters of a visible range, measured when a line first needs one of them. Each belongs to the rectangle of
/// the range that holds the middle of its cell; one that no rectangle holds is not shown.
class RangeCharacters {
public:
    RangeCharacters(ComPtr<ITextRangeProvider> range, std::vector<RECT> rects) noexcept
        : range_(std::move(range)), rects_(std::move(rects)) {}

    /// Appends the characters of one rectangle that lie in a part of where it was placed. Throws std::bad_alloc.
    void AppendShown(size_t rect, const RECT& placed, const RECT& part, PositionedText& shown);

private:
    struct Character {
        POINT middle;
        CharRecord record;
        /// The units of the character in the text.
        size_t offset;
        size_t length;
    };

    struct Measured {
        std::wstring text;
        std::vector<std::vector<Character>> byRect;
    };

    /// Nothing is kept until some character was found, so a range that failed is asked again next time.
    Measured Measure() const;

    ComPtr<ITextRangeProvider> range_;
    std::vector<RECT> rects_;
    std::optional<Measured> measured_;
};

/// One rectangle of a visible text range. Characters whose middle lies outside the part asked for are left out.
class CQZScreenTextRangeItem final : public CQZComObject<IQZScreenItem> {
public:
    CQZScreenTextRangeItem(std::shared_ptr<RangeCharacters> characters, size_t rect) noexcept
        : characters_(std::move(characters)), rect_(rect) {}

    void GetLayout(const RECT& placed, const RECT& part, std::wstring& text, std::vector<CharRecord>& records,
                   std::vector<std::wstring>& runStrings) override;

private:
    std::shared_ptr<RangeCharacters> characters_;
    size_t rect_;
};

/// A graphic, which shows as its name spread evenly over where it was placed.
class CQZScreenGraphicItem final : public CQZComObject<IQZScreenItem> {
public:
    explicit CQZScreenGraphicItem(std::wstring_view name) : name_(name) {}

    void GetLayout(const RECT& placed, const RECT& part, std::wstring& text, std::vector<CharRecord>& records,
                   std::vector<std::wstring>& runStrings) override;

private:
    std::wstring name_;
    /// One for each character of the name, made at the first layout.
    std::vector<CharRecord> records_;
};

}  // namespace qzdom
