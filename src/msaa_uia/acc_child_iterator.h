#pragma once

#include <windows.h>

#include <oleacc.h>

#include <boost/shared_array.hpp>
#include <vector>

#include "platform/com.h"

namespace qzdom {

/// What Active Accessibility calls an object: an IAccessible, or with a child id one of its simple elements.
struct AccChild {
    ComPtr<IAccessible> object;
    LONG childId = CHILDID_SELF;
};

/// The object that stands behind a child id; null for a simple element.
ComPtr<IAccessible> GetChildObject(IAccessible* parent, LONG childId) noexcept;

/// The children of one accessible object, fetched once. Copies share them.
class CQZAccChildCursor {
public:
    explicit CQZAccChildCursor(IAccessible* parent) noexcept { Load(parent); }

    /// A null object, a failed call, fewer children than were announced and a lack of memory all give no children.
    void Load(IAccessible* parent) noexcept;

    /// Lent.
    IAccessible* Parent() const noexcept { return parent_; }
    size_t Count() const noexcept { return count_; }

    /// Has no object when the index is out of range or the entry is not accessible.
    AccChild GetChildPair(size_t index) const noexcept;

private:
    ComPtr<IAccessible> parent_;
    size_t count_ = 0;
    boost::shared_array<Variant> children_;
};

/// A server that makes a new object for every request can lead round a cycle that no comparison finds, and if the
/// cycle branches, the depth limit alone does not end a walk. A walk gives up after this many objects.
inline constexpr size_t kMaxVisitedObjects = 1 << 20;

/// Walks the descendants of an accessible object in pre-order. It does not enter an object that is already on its
/// path, and goes no deeper than kMaxTreeDepth levels.
class CQZAccChildIterator {
public:
    /// The end of every walk.
    CQZAccChildIterator() noexcept = default;
    explicit CQZAccChildIterator(IAccessible* root);

    bool IsValid() const noexcept { return !path_.empty(); }

    /// Only tells whether a walk has ended.
    bool operator==(const CQZAccChildIterator& other) const noexcept { return IsValid() == other.IsValid(); }

    AccChild GetCurrentChild() const noexcept;
    /// How far below the root the current child is: 1 for the root's own children.
    size_t Depth() const noexcept { return path_.size(); }
    void Next();
    /// Goes on to the next child that is not a descendant of the current one.
    void NextSkippingChildren() noexcept;

private:
    struct Level {
        CQZAccChildCursor cursor;
        ComPtr<IUnknown> identity;
        size_t index = 0;
    };

    bool Descend();
    bool Enter(IAccessible* object);

    /// From the root's level to the one being walked. Each keeps its children, so climbing back fetches nothing.
    std::vector<Level> path_;
};

}  // namespace qzdom
