#include "msaa_uia/screen_layout.h"

#include <memory>

#include "msaa_uia/acc_child_iterator.h"
#include "msaa_uia/screen_rect.h"
#include "msaa_uia/text_range.h"
#include "msaa_uia/uia_provider.h"
#include "platform/acc_object.h"

namespace qzdom {
namespace {

// Each of these tells whether it found an item.

/// Each rectangle of a range is an item of its own, so that a range that wraps shows on every line it reaches.
bool AddTextRange(ScreenCanvas& canvas, const ComPtr<ITextRangeProvider>& range) {
    auto rects = TryGetRangeRects(*range);
    if (!rects) {
        return false;
    }
    const auto characters = std::make_shared<RangeCharacters>(range, *rects);
    for (size_t i = 0; i < rects->size(); ++i) {
        canvas.AddItem((*rects)[i], MakeRef<CQZScreenTextRangeItem>(characters, i));
    }
    return true;
}

bool AddVisibleRanges(ScreenCanvas& canvas, IAccessible* element) {
    const auto provider = GetTextProviderOf(element);
    TextRanges ranges;
    if (!provider || !HasVisibleTextRanges(*provider, ranges)) {
        return false;
    }
    bool found = false;
    for (const auto& range : ranges) {
        found |= AddTextRange(canvas, range);
    }
    return found;
}

/// An object's location is where it would be shown: outside the window once the page is scrolled past it, and outside
/// its frame's view once the frame is. The visible text ranges end at those edges already.
bool AddGraphic(ScreenCanvas& canvas, const CQZAccObject& graphic, const RECT& viewArea) {
    const Bstr name = graphic.GetName();
    const RECT location = name && !graphic.HasState(STATE_SYSTEM_INVISIBLE) ? graphic.GetLocation() : RECT{};
    if (!ShowsMostOf(viewArea, location)) {
        return false;
    }
    canvas.AddItem(location, MakeRef<CQZScreenGraphicItem>(name.View()));
    return true;
}

/// The part of the screen where a pane shows its content, and how deep in the walk the pane was met.
struct PaneView {
    size_t depth;
    RECT area;
};

/// Follows the walk through the panes, so that each graphic is held to the view of the panes around it.
class ScreenWalk {
public:
    ScreenWalk(ScreenCanvas& canvas, const RECT& windowArea) : canvas_(canvas), panes_{{0, windowArea}} {}

    bool AddDescendant(const AccChild& child, size_t depth) {
        while (panes_.back().depth >= depth) {
            panes_.pop_back();
        }
        const CQZAccObject object(child.object, child.childId);
        switch (object.GetRole({}, /*useIA2Role=*/true)) {
            case ROLE_SYSTEM_PANE:
                EnterPane(object, depth);
                return AddVisibleRanges(canvas_, object.GetAccessible());
            case ROLE_SYSTEM_GRAPHIC:
                return AddGraphic(canvas_, object, panes_.back().area);
            default:
                return false;
        }
    }

private:
    /// A pane that does not tell where it is shows what the one around it shows.
    void EnterPane(const CQZAccObject& pane, size_t depth) {
        const RECT location = pane.GetLocation();
        const RECT& outer = panes_.back().area;
        panes_.push_back({depth, IsValidRect(location) ? Intersection(location, outer) : outer});
    }

    ScreenCanvas& canvas_;
    /// The first is the window's, which the root's children are below.
    std::vector<PaneView> panes_;
};

/// A piece that a newer item leaves of an older one may hold none of the older one's characters, such as a strip above
/// the newer item that ends before the middle of the older one's text. It would read as a blank line of its own, and is
/// left out; the other pieces keep what they show for the lines.
void LeaveOutPiecesThatShowNothing(std::vector<PlacedObject>& objects) {
    for (PlacedObject& object : objects) {
        if (!EqualRect(&object.rect, &object.placed)) {
            object.shown = std::make_shared<const ItemLayout>(object.LayOut());
        }
    }
    std::erase_if(objects, [](const PlacedObject& object) { return object.shown && object.shown->text.empty(); });
}

/// The window's client area on the screen; the unbounded rectangle when the window cannot tell it.
RECT ClientAreaOnScreen(HWND window) noexcept {
    RECT area{};
    if (!GetClientRect(window, &area)) {
        return kUnboundedRect;
    }
    POINT corners[] = {{area.left, area.top}, {area.right, area.bottom}};
    for (POINT& corner : corners) {
        if (!ClientToScreen(window, &corner)) {
            return kUnboundedRect;
        }
    }
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

std::optional<ScreenLayout> BuildFromWindow(HWND window, RECT clip) {
    const auto root = IsWindow(window) ? GetContentAccessible(GetClientAccessible(window)) : nullptr;
    if (!root) {
        return std::nullopt;
    }
    ScreenCanvas canvas(clip);
    bool found = AddVisibleRanges(canvas, root);
    ScreenWalk screenWalk(canvas, ClientAreaOnScreen(window));
    size_t visited = 0;
    for (CQZAccChildIterator walk(root); walk.IsValid() && visited++ < kMaxVisitedObjects; walk.Next()) {
        found |= screenWalk.AddDescendant(walk.GetCurrentChild(), walk.Depth());
    }
    if (!found) {
        return std::nullopt;
    }
    auto objects = canvas.Objects();
    LeaveOutPiecesThatShowNothing(objects);
    return ScreenLayout{clip, BuildLines(std::move(objects))};
}

}  // namespace qzdom
