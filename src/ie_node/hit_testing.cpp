// From screen points to a node's characters, and back.

#include "ie_geometry/range_actions.h"
#include "ie_geometry/screen_rects.h"
#include "ie_node/ie_node.h"
#include "node/node_queries.h"
#include "platform/numbers.h"

namespace qzdom {
namespace {

/// How far inside the bottom left corner of a widget its click point lies.
constexpr LONG kWidgetInset = 5;

/// The length that the host has given the node, else that of its own text.
int32_t LengthOf(IQZDomNode& node, std::wstring_view text) noexcept {
    const auto offsets = OffsetRangeOf(node);
    return offsets ? ClampedSubtract(offsets->end, offsets->start) : ClampTo<int32_t>(text.size());
}

}  // namespace

std::optional<LONG> CQZDomNodeIE::GetMarkupPositionAtPoint(POINT point) noexcept {
    if (FAILED(GetDisplayServices())) {
        return std::nullopt;
    }
    return qzdom::GetMarkupPositionAtPoint(OnPage(), *displayServices_, point);
}

std::optional<int32_t> CQZDomNodeIE::CountCharsToPosition(LONG position) noexcept {
    if (!ColorCommandsUsed) {
        return ClampedSubtract(position, markupPosition_);
    }
    // The tags that colouring put in may have moved the node. A text has no negative length to tell that the position
    // lies before it.
    const auto start = MarkupPositionOf(StartPointer());
    if (start && position < *start) {
        return ClampedSubtract(position, *start);
    }
    return GetTextLengthToPosition(OnPage(), StartPointer(), position);
}

BOOL CQZDomNodeIE::HitTest(POINT point, BOOL testX, BOOL testY) noexcept {
    if (!IsTextRun() || !testX || !testY) {
        return CQZDomNodeAria::HitTest(point, testX, testY);
    }
    if (FAILED(GetDisplayServices()) || !IsPointOverOwnText(OnPage(), *displayServices_, point)) {
        return FALSE;
    }
    const auto position = GetMarkupPositionAtPoint(point);
    if (!position || *position < markupPosition_) {
        return FALSE;
    }
    if (text_.empty()) {
        return TRUE;
    }
    const auto distance = CountCharsToPosition(*position);
    return distance && *distance >= 0 && *distance <= std::ssize(text_);
}

int32_t CQZDomNodeIE::GetCharOffsetAtPoint(POINT point) noexcept {
    constexpr int32_t kOutside = -1;
    const auto position = HitTest(point, TRUE, TRUE) ? GetMarkupPositionAtPoint(point) : std::nullopt;
    if (!position || markupPosition_ < 0) {
        return kOutside;
    }
    const int32_t distance = CountCharsToPosition(*position).value_or(ClampedSubtract(*position, markupPosition_));
    const int32_t limit = OffsetRangeOf(*this) || !text_.empty() ? LengthOf(*this, text_) : distance;
    // The character meant is the one before the position.
    return std::max(std::min(distance, limit), 0) - 1;
}

BOOL CQZDomNodeIE::GetClickPoint(int32_t charIndex, POINT* point) noexcept try {
    if (FAILED(Answer(point, {})) || IsHiddenByStyle() || FAILED(GetDisplayServices())) {
        return FALSE;
    }
    const auto found = FindClickPoint(charIndex);
    *point = found.value_or(POINT{});
    return found.has_value();
}
QZ_CATCH_RETURN(FALSE)

std::optional<POINT> CQZDomNodeIE::FindClickPoint(int32_t charIndex) {
    if (const auto widget = usesAria_ && !children_.empty() ? GetMsaaLocation(element_) : std::nullopt) {
        return POINT{ClampedAdd(widget->left, kWidgetInset), ClampedSubtract(widget->bottom, kWidgetInset)};
    }
    if (RECT image{}; role_ == RoleCode::Image && GetBoundingRect(&image) == S_OK) {
        return CenterOf(image);
    }
    const int32_t lastIndex = IsTextRun() ? std::max(LengthOf(*this, text_), 1) - 1 : 0;
    const int32_t position = ClampedAdd(markupPosition_, std::clamp(charIndex, 0, lastIndex));
    if (const auto point = GetCharScreenPoint(OnPage(), *displayServices_, position)) {
        return point;
    }
    const auto line = GetLineInfoAtMarkupPosition(OnPage(), *displayServices_, position);
    if (!line) {
        return FindClickPointInBox();
    }
    // A link without a baseline has no line of its own to measure; it is hit just inside its corner.
    const bool atCorner = role_ == RoleCode::Link && line->baseline == 0;
    auto point =
        LinePointToScreen(OnPage(), *displayServices_, *line, atCorner ? POINT{} : POINT{line->x, line->baseline});
    if (point && atCorner) {
        point->y = ClampedAdd(point->y, 1);
    }
    return point;
}

std::optional<POINT> CQZDomNodeIE::FindClickPointInBox() noexcept {
    RECT box{};
    if (GetElementScreenRect(box, false) != S_OK) {
        return std::nullopt;
    }
    // The button of a file field shares the field's element, at whose far end it lies.
    if (role_ == RoleCode::Button && FindAttribute(kUploadButtonAttribute)) {
        return POINT{ClampedSubtract(box.right, 1), ClampedSubtract(box.bottom, 1)};
    }
    return CenterOf(box);
}

}  // namespace qzdom
