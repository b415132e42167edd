#include "msaa_uia/line_content.h"

#include <algorithm>
#include <iterator>

#include "msaa_uia/screen_rect.h"

namespace qzdom {
namespace {

constexpr int64_t kSpaceWidth = 10;

/// Gaps can be four billion pixels wide. They fill a line only up to this length, which is wider than any desktop;
/// beyond it a gap is one space.
constexpr int64_t kMaxPaddedLength = 8192;

void AppendGap(PositionedText& line, LONG from, const RECT& object) {
    if (from == kUnboundedRect.left) {
        return;
    }
    const int64_t room = std::max<int64_t>(kMaxPaddedLength - std::ssize(line.text), 1);
    const int64_t spaces = std::min((int64_t{object.left} - from + kSpaceWidth / 2) / kSpaceWidth, room);
    for (int64_t i = 0; i < spaces; ++i) {
        const int64_t cellLeft = from + kSpaceWidth * i;
        const int64_t cellWidth = std::min(kSpaceWidth, object.left - cellLeft);
        line.Append(L' ', {.x = static_cast<int32_t>(cellLeft + cellWidth / 2), .y = CentreY(object)});
    }
}

}  // namespace

LineContent ComposeLine(const ScreenLine& line, LONG leftEdge) {
    LineContent content;
    LONG x = leftEdge;
    for (const PlacedObject& object : line.objects) {
        RECT run = object.rect;
        run.top = std::max(run.top, line.Top());
        run.bottom = std::min(run.bottom, line.Bottom());
        content.runRects.push_back(run);

        ItemLayout shown = object.LayOut();
        std::ranges::move(shown.runStrings, std::back_inserter(content.runStrings));
        if (shown.text.empty() || shown.text.size() != shown.records.size()) {
            continue;
        }
        AppendGap(content, x, object.rect);
        x = object.rect.right;
        content.text += shown.text;
        content.records.insert(content.records.end(), shown.records.begin(), shown.records.end());
    }
    content.Append(L'\r', {.x = x, .y = line.Top()});

    for (CharRecord& record : content.records) {
        record.y = std::clamp<LONG>(record.y, line.Top(), line.Bottom());
    }
    return content;
}

}  // namespace qzdom
