#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "msaa_uia/screen_item.h"

namespace qzdom {

/// An item, and the part of the screen that it is left with after clipping and occlusion. The rectangle is valid.
struct PlacedObject {
    RECT rect;
    ComPtr<IQZScreenItem> item;
    /// Grows with every item placed in the process. An object keeps it when it is cut into pieces.
    uint64_t sequence;
    /// Where the item was placed, before newer items covered parts of it.
    RECT placed;
    /// What a piece of an item shows, laid out as soon as the canvas is complete. Other objects are laid out when a
    /// line first needs them.
    std::shared_ptr<const ItemLayout> shown;

    /// What the object shows. Throws std::bad_alloc.
    ItemLayout LayOut() const;
};

/// Collects the items of a window so that the newest wins wherever they overlap. An item costs about the logarithm
/// of the number of objects, plus the objects that it covers.
class ScreenCanvas {
public:
    explicit ScreenCanvas(const RECT& clip) noexcept : clip_(clip) {}

    /// Ignores an item of which less than half lies inside the clip. Each older object that the item overlaps is
    /// left with the pieces of itself that stay visible: those above, left of, right of and below the item.
    void AddItem(const RECT& rect, IQZScreenItem* item);

    /// By top, then left, then age.
    std::vector<PlacedObject> Objects() const;

private:
    struct Position {
        int64_t top;
        int64_t left;
        uint64_t age;

        auto operator<=>(const Position&) const = default;
    };

    /// The objects of a shelf are at most this large, and more than half as large.
    struct ShelfSize {
        int64_t height;
        int64_t width;

        auto operator<=>(const ShelfSize&) const = default;
    };

    using Shelf = std::map<Position, PlacedObject>;

    void Insert(PlacedObject object);
    Shelf TakeOverlapping(const RECT& rect);

    RECT clip_;
    /// An object that overlaps a rectangle starts no further from it than its own size. Keeping like sizes together
    /// stops one large object from widening the search among all the small ones.
    std::map<ShelfSize, Shelf> shelves_;
    uint64_t nextAge_ = 0;
};

}  // namespace qzdom
