#include "msaa_uia/screen_canvas.h"

#include <atomic>
#include <bit>

#include "msaa_uia/screen_rect.h"

namespace qzdom {
namespace {

std::atomic<uint64_t> lastSequence = 0;

int64_t RoundUpToPowerOfTwo(int64_t size) noexcept {
    return static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(size)));
}

/// Above and below, the pieces are as wide as the older object; left and right, as high as the two share. A piece
/// without height can hold no character of an object that has some, and is left out.
std::vector<RECT> PiecesAround(const PlacedObject& older, const RECT& newer) {
    const RECT& rect = older.rect;
    const RECT shared = Intersection(rect, newer);
    std::vector<RECT> pieces;
    if (newer.top > rect.top) {
        pieces.push_back({rect.left, rect.top, rect.right, newer.top});
    }
    const bool sharesHeight = Height(shared) > 0 || Height(older.placed) == 0;
    if (newer.left > rect.left && sharesHeight) {
        pieces.push_back({rect.left, shared.top, newer.left, shared.bottom});
    }
    if (newer.right < rect.right && sharesHeight) {
        pieces.push_back({newer.right, shared.top, rect.right, shared.bottom});
    }
    if (newer.bottom < rect.bottom) {
        pieces.push_back({rect.left, newer.bottom, rect.right, rect.bottom});
    }
    return pieces;
}

}  // namespace

ItemLayout PlacedObject::LayOut() const {
    if (shown) {
        return *shown;
    }
    ItemLayout laidOut;
    item->GetLayout(placed, rect, laidOut.text, laidOut.records, laidOut.runStrings);
    return laidOut;
}

void ScreenCanvas::AddItem(const RECT& rect, IQZScreenItem* item) {
    const RECT shown = Intersection(rect, clip_);
    if (!item || !ShowsMostOf(clip_, rect)) {
        return;
    }
    Shelf covered = TakeOverlapping(shown);
    Insert({shown, item, ++lastSequence, shown});
    for (auto& [position, older] : covered) {
        for (const RECT& piece : PiecesAround(older, shown)) {
            PlacedObject part = older;
            part.rect = piece;
            Insert(std::move(part));
        }
    }
}

std::vector<PlacedObject> ScreenCanvas::Objects() const {
    std::vector<const Shelf::value_type*> entries;
    for (const auto& [size, shelf] : shelves_) {
        for (const auto& entry : shelf) {
            entries.push_back(&entry);
        }
    }
    std::ranges::sort(entries, {}, &Shelf::value_type::first);

    std::vector<PlacedObject> objects;
    objects.reserve(entries.size());
    for (const auto* entry : entries) {
        objects.push_back(entry->second);
    }
    return objects;
}

void ScreenCanvas::Insert(PlacedObject object) {
    const RECT rect = object.rect;
    const ShelfSize size{RoundUpToPowerOfTwo(Height(rect)), RoundUpToPowerOfTwo(Width(rect))};
    shelves_[size].emplace(Position{rect.top, rect.left, nextAge_++}, std::move(object));
}

ScreenCanvas::Shelf ScreenCanvas::TakeOverlapping(const RECT& rect) {
    Shelf taken;
    for (auto& [size, shelf] : shelves_) {
        const int64_t firstLeft = rect.left - size.width;
        auto entry = shelf.lower_bound({rect.top - size.height, firstLeft, 0});
        while (entry != shelf.end() && entry->first.top <= rect.bottom) {
            const Position position = entry->first;
            if (position.left < firstLeft) {
                entry = shelf.lower_bound({position.top, firstLeft, 0});
            } else if (position.left >= rect.right) {
                entry = shelf.lower_bound({position.top + 1, firstLeft, 0});
            } else if (Overlap(entry->second.rect, rect)) {
                taken.insert(shelf.extract(entry++));
            } else {
                ++entry;
            }
        }
    }
    return taken;
}

}  // namespace qzdom
