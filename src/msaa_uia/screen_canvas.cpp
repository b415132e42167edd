#include "msaa_uia/screen_canvas.h"

#include <atomic>
#include <bit>
#include <optional>

#include "msaa_uia/screen_rect.h"

namespace qzdom {
namespace {

std::atomic<uint64_t> lastSequence = 0;

int64_t RoundUpToPowerOfTwo(int64_t size) noexcept {
    return static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(size)));
}

std::optional<RECT> PieceAround(const RECT& older, const RECT& newer) noexcept {
    const RECT shared = Intersection(older, newer);
    if (newer.top > older.top) {
        return RECT{older.left, older.top, older.right, newer.top};
    }
    if (newer.left > older.left) {
        return RECT{older.left, shared.top, newer.left, shared.bottom};
    }
    if (newer.right < older.right) {
        return RECT{newer.right, shared.top, older.right, shared.bottom};
    }
    if (newer.bottom < older.bottom) {
        return RECT{older.left, newer.bottom, older.right, older.bottom};
    }
    return std::nullopt;
}

}  // namespace

void ScreenCanvas::AddItem(const RECT& rect, IQZScreenItem* item) {
    const RECT shown = Intersection(rect, clip_);
    if (!item || !IsValidRect(shown) || Area(shown) < Area(rect) / 2) {
        return;
    }
    Shelf covered = TakeOverlapping(shown);
    Insert({shown, item, ++lastSequence});
    for (auto& [position, older] : covered) {
        if (const auto piece = PieceAround(older.rect, shown)) {
            older.rect = *piece;
            Insert(std::move(older));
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
