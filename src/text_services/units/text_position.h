#pragma once

#include <windows.h>

#include <unknwn.h>

#include <cstdint>

#include "platform/com_ptr.h"

namespace qzdom {

enum class TextPositionKind : uint32_t {
    Empty = 0,
    /// Set, but with nothing to order it by.
    Unordered = 1,
    /// A screen point, x and y, in reading order.
    Point = 2,
    Offset = 3,
    /// Two numbers, ordered by the second and then by the first.
    PairBySecond = 4,
    /// Two numbers, ordered by the first and then by the second.
    PairByFirst = 5,
    /// An object that orders itself among those of the same domain.
    Object = 6,
};

/// What a position of the kind Object holds.
struct IQZPositionObject : IUnknown {
    /// The result is below 0 when this object comes before the other.
    virtual HRESULT STDMETHODCALLTYPE Compare(IQZPositionObject* other, int32_t* result) = 0;

protected:
    ~IQZPositionObject() = default;
};

/// A place in a text, in whichever terms its source has. The text node's are offsets.
class TextPosition {
public:
    void SetOffset(int32_t offset) noexcept { SetNumbers(TextPositionKind::Offset, offset, 0); }
    /// For every kind but Object. A number that is no kind empties the position.
    void SetNumbers(TextPositionKind kind, int32_t first, int32_t second) noexcept;
    void SetObject(ComPtr<IQZPositionObject> object, uint32_t domain) noexcept;
    void Assign(const TextPosition& other) noexcept { *this = other; }

    TextPositionKind Kind() const noexcept { return kind_; }
    /// Of a position of the kind Offset.
    int32_t Offset() const noexcept { return first_; }
    /// The tick count when the position was last set.
    uint32_t Stamp() const noexcept { return stamp_; }

    /// Positions of different kinds, and objects of different domains, are never less than each other.
    static bool Less(const TextPosition& a, const TextPosition& b) noexcept;

private:
    TextPositionKind kind_ = TextPositionKind::Empty;
    int32_t first_ = 0;
    int32_t second_ = 0;
    uint32_t domain_ = 0;
    ComPtr<IQZPositionObject> object_;
    uint32_t stamp_ = 0;
};

}  // namespace qzdom
