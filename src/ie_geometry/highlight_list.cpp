#include "ie_geometry/highlight_list.h"

#include "ie_geometry/colors.h"
#include "platform/owners.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr bool IsPiece(HighlightMode mode) noexcept {
    return IsOneOf(mode, HighlightMode::AddPiece, HighlightMode::AddCurrent);
}

ComPtr<IDisplayPointer> DisplayPointerAt(IDisplayServices* services, IMarkupPointer* place) noexcept {
    const auto pointer = ReadObject(services, &IDisplayServices::CreateDisplayPointer);
    return pointer && place && SUCCEEDED(pointer->MoveToMarkupPointer(place, nullptr)) ? pointer : nullptr;
}

}  // namespace

CQZHighlightList::CQZHighlightList(IUnknown* document) noexcept
    : markupServices_(QueryAs<IMarkupServices2>(document)),
      displayServices_(QueryAs<IDisplayServices>(document)),
      renderer_(QueryAs<IHighlightRenderingServices>(document)),
      styleMaker_(QueryAs<IHTMLDocument4>(document)) {}

void CQZHighlightList::AddHighlight(IMarkupPointer* start, IMarkupPointer* end, HighlightColors colors,
                                    HighlightMode mode) {
    if (!markupServices_ || !displayServices_ || !renderer_ || !styleMaker_ || !IsLeftOfOrEqualTo(start, end)) {
        return;
    }
    const Stroke stroke{start, end, colors, mode};
    if (mode == HighlightMode::AddAroundCurrent) {
        AddAroundCurrent(stroke);
        return;
    }
    // A stroke adds two records at most. With room for them, nothing can be painted and then go unrecorded.
    if (segments_.capacity() < segments_.size() + 2) {
        segments_.reserve(2 * segments_.size() + 2);
    }
    RemoveInRange(stroke);
    const ScopeExit dropUnpainted([&] { std::erase_if(segments_, [](auto& record) { return !record.segment; }); });
    if (!SplitSegmentForRange(stroke)) {
        AddBetweenNeighbors(stroke);
    }
}

void CQZHighlightList::Clear() noexcept {
    for (HighlightSegment& record : std::exchange(segments_, {})) {
        Unpaint(record);
    }
}

void CQZHighlightList::AddAroundCurrent(const Stroke& stroke) {
    const auto addPiece = [&](IMarkupPointer* start, IMarkupPointer* end) {
        AddHighlight(start, end, stroke.colors, HighlightMode::AddPiece);
    };
    if (segments_.empty()) {
        addPiece(stroke.start, stroke.end);
    } else if (const auto record = std::ranges::find(segments_, true, &HighlightSegment::current);
               record != segments_.end()) {
        const PointerPair current = EndsOf(*record);
        addPiece(stroke.start, IsLeftOf(stroke.end, current.start) ? stroke.end : current.start.Get());
        addPiece(IsRightOf(stroke.start, current.end) ? stroke.start : current.end.Get(), stroke.end);
    }
}

void CQZHighlightList::RemoveInRange(const Stroke& stroke) noexcept {
    const auto first = FirstStartingAtOrAfter(stroke.start);
    auto last = first;
    for (; last != segments_.end() && IsRightOfOrEqualTo(stroke.end, EndsOf(*last).end); ++last) {
        Unpaint(*last);
    }
    segments_.erase(first, last);
}

bool CQZHighlightList::SplitSegmentForRange(const Stroke& stroke) {
    const auto around = std::ranges::partition_point(
        segments_, [&](const auto& record) { return !IsRightOfOrEqualTo(EndsOf(record).end, stroke.end); });
    const PointerPair ends = around != segments_.end() ? EndsOf(*around) : PointerPair{};
    if (!IsLeftOfOrEqualTo(ends.start, stroke.start)) {
        return false;
    }
    if (!(IsPiece(stroke.mode) ? around->current : CanMerge(stroke, *around))) {
        HighlightSegment middle = PaintStroke(stroke);
        Repaint(*around, ends.start, stroke.start);
        around->current = false;
        segments_.insert(around + 1, {std::move(middle), Paint(stroke.end, ends.end, around->style)});
    }
    return true;
}

void CQZHighlightList::AddBetweenNeighbors(const Stroke& stroke) {
    const auto next = FirstStartingAtOrAfter(stroke.start);
    const bool hasNext = next != segments_.end();
    const PointerPair before = next != segments_.begin() ? EndsOf(next[-1]) : PointerPair{};
    const PointerPair after = hasNext ? EndsOf(*next) : PointerPair{};

    // Merely touching counts only at the end of a segment that is not the last.
    const bool meetsBefore = hasNext ? IsLeftOfOrEqualTo(stroke.start, before.end) : IsLeftOf(stroke.start, before.end);
    const bool meetsAfter = IsRightOf(stroke.end, after.start);
    const bool joinsBefore = meetsBefore && CanMerge(stroke, next[-1]);
    const bool joinsAfter = meetsAfter && CanMerge(stroke, *next);

    if (joinsBefore && joinsAfter) {
        Unpaint(*next);
        Repaint(next[-1], before.start, after.end);
        return;
    }
    if (meetsBefore) {
        Repaint(next[-1], before.start, joinsBefore ? stroke.end : stroke.start);
    }
    if (meetsAfter) {
        Repaint(*next, joinsAfter ? stroke.start : stroke.end, after.end);
    }
    if (!joinsBefore && !joinsAfter) {
        segments_.insert(next, PaintStroke(stroke));
    }
}

CQZHighlightList::Iterator CQZHighlightList::FirstStartingAtOrAfter(IMarkupPointer* place) noexcept {
    return std::ranges::partition_point(
        segments_, [&](const auto& record) { return !IsLeftOfOrEqualTo(place, EndsOf(record).start); });
}

PointerPair CQZHighlightList::EndsOf(const HighlightSegment& record) const noexcept {
    const PointerPair ends = CreatePointerPair(markupServices_);
    return ends && SUCCEEDED(record.segment->GetPointers(ends.start, ends.end)) ? ends : PointerPair{};
}

bool CQZHighlightList::CanMerge(const Stroke& stroke, const HighlightSegment& record) {
    return stroke.mode != HighlightMode::Erase && !IsPiece(stroke.mode) &&
           CompareRenderColor(ReadVariant(record.style, &IHTMLRenderStyle::get_textBackgroundColor),
                              stroke.colors.back);
}

HighlightSegment CQZHighlightList::Paint(IMarkupPointer* start, IMarkupPointer* end,
                                         IHTMLRenderStyle* style) const noexcept {
    const auto from = DisplayPointerAt(displayServices_, start);
    const auto to = DisplayPointerAt(displayServices_, end);
    ComPtr<IHighlightSegment> segment;
    if (!from || !to || FAILED(renderer_->AddSegment(from, to, style, segment.Put()))) {
        return {};
    }
    return {std::move(segment), style};
}

HighlightSegment CQZHighlightList::PaintStroke(const Stroke& stroke) const {
    ComPtr<IHTMLRenderStyle> style;
    if (stroke.mode == HighlightMode::Erase || FAILED(styleMaker_->createRenderStyle(nullptr, style.Put())) || !style) {
        return {};
    }
    // Without this the segment would take the colours of a selection.
    style->put_defaultTextSelection(Bstr(L"false"));
    style->put_textBackgroundColor(ColorRefToHtmlColor(stroke.colors.back));
    style->put_textColor(ColorRefToHtmlColor(stroke.colors.text));
    HighlightSegment record = Paint(stroke.start, stroke.end, style);
    record.current = stroke.mode == HighlightMode::AddCurrent;
    return record;
}

void CQZHighlightList::Repaint(HighlightSegment& record, IMarkupPointer* start, IMarkupPointer* end) const noexcept {
    Unpaint(record);
    record.segment = Paint(start, end, record.style).segment;
}

void CQZHighlightList::Unpaint(HighlightSegment& record) const noexcept {
    renderer_->RemoveSegment(std::exchange(record.segment, nullptr));
}

}  // namespace qzdom
