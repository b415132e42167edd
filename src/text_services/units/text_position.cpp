/*
 * Stores a place in a text as a kind with either two numbers or a COM object, and orders places of
 * one kind. Both setters stamp the tick count, and Less picks its rule by the kind.
 */
#include "text_services/units/text_position.h"

#include <cstdlib>
#include <tuple>
#include <utility>

namespace qzdom {
namespace {

/// Points closer than this in y lie on one line.
constexpr int64_t kLineTolerance = 4;

/// A missing object comes before every other.
bool ObjectLess(IQZPositionObject* a, IQZPositionObject* b) noexcept {
    // Two missing objects are equal, and a failed Compare below also counts as not less.
    if (!a || !b) {
        return b != nullptr;
    }
    int32_t order = 0;
    return SUCCEEDED(a->Compare(b, &order)) && order < 0;
}

}  // namespace

void TextPosition::SetNumbers(TextPositionKind kind, int32_t first, int32_t second) noexcept {
    // Object is the highest kind, so this turns away Object itself, which needs SetObject, as well
    // as numbers beyond the enumeration.
    kind_ = kind < TextPositionKind::Object ? kind : TextPositionKind::Empty;
    first_ = first;
    second_ = second;
    object_.Reset();
    stamp_ = GetTickCount();
}

void TextPosition::SetObject(ComPtr<IQZPositionObject> object, uint32_t domain) noexcept {
    kind_ = TextPositionKind::Object;
    domain_ = domain;
    object_ = std::move(object);
    stamp_ = GetTickCount();
}

bool TextPosition::Less(const TextPosition& a, const TextPosition& b) noexcept {
    if (a.kind_ != b.kind_) {
        return false;
    }
    switch (a.kind_) {
        case TextPositionKind::Point:
            // For (50, 100) and (10, 103), y differs by 3, so x decides and the second comes
            // first; with y at 104 the first does.
            return std::abs(int64_t{a.second_} - b.second_) < kLineTolerance ? a.first_ < b.first_
                                                                             : a.second_ < b.second_;
        case TextPositionKind::Offset:
            return a.first_ < b.first_;
        case TextPositionKind::PairBySecond:
            return std::tie(a.second_, a.first_) < std::tie(b.second_, b.first_);
        case TextPositionKind::PairByFirst:
            return std::tie(a.first_, a.second_) < std::tie(b.first_, b.second_);
        case TextPositionKind::Object:
            return a.domain_ == b.domain_ && ObjectLess(a.object_, b.object_);
        default:
            return false;
    }
}

}  // namespace qzdom
