#include "msaa_uia/screen_layout.h"

#include <memory>

#include "msaa_uia/acc_child_iterator.h"
#include "msaa_uia/screen_rect.h"
#include "msaa_uia/text_range.h"
#include "msaa_uia/uia_provider.h"
#include "platform/acc_object.h"

namespace qzdom {
namespace {

/// A server that makes a new object for every request can lead round a cycle that no comparison finds, and if the
/// cycle branches, the depth limit alone does not end the walk.
constexpr size_t kMaxVisitedObjects = 1 << 20;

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
    const auto rawElement = GetRawElementProvider(element);
    const auto provider = rawElement ? CQZUiaProvider(rawElement).GetTextProvider() : nullptr;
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

bool AddGraphic(ScreenCanvas& canvas, const CQZAccObject& graphic) {
    const Bstr name = graphic.GetName();
    const RECT location = name ? graphic.GetLocation() : RECT{};
    if (!IsValidRect(location)) {
        return false;
    }
    canvas.AddItem(location, MakeRef<CQZScreenGraphicItem>(name.View()));
    return true;
}

bool AddDescendant(ScreenCanvas& canvas, const AccChild& child) {
    const CQZAccObject object(child.object, child.childId);
    switch (object.GetRole({}, /*useIA2Role=*/true)) {
        case ROLE_SYSTEM_PANE:
            return AddVisibleRanges(canvas, object.GetAccessible());
        case ROLE_SYSTEM_GRAPHIC:
            return AddGraphic(canvas, object);
        default:
            return false;
    }
}

/// A piece that a newer item leaves of an older one may hold none of the older one's characters, such as a strip above
/// the newer item that ends before the middle of the older one's text. It would read as a blank line of its own.
bool IsPieceThatShowsNothing(const PlacedObject& object) {
    if (EqualRect(&object.rect, &object.placed)) {
        return false;
    }
    PositionedText shown;
    std::vector<std::wstring> runStrings;
    object.item->GetLayout(object.placed, object.rect, shown.text, shown.records, runStrings);
    return shown.text.empty();
}

}  // namespace

std::optional<ScreenLayout> BuildFromWindow(HWND window, RECT clip) {
    const auto root = IsWindow(window) ? GetContentAccessible(GetClientAccessible(window)) : nullptr;
    if (!root) {
        return std::nullopt;
    }
    ScreenCanvas canvas(clip);
    bool found = AddVisibleRanges(canvas, root);
    size_t visited = 0;
    for (CQZAccChildIterator walk(root); walk.IsValid() && visited++ < kMaxVisitedObjects; walk.Next()) {
        found |= AddDescendant(canvas, walk.GetCurrentChild());
    }
    if (!found) {
        return std::nullopt;
    }
    auto objects = canvas.Objects();
    std::erase_if(objects, IsPieceThatShowsNothing);
    return ScreenLayout{clip, BuildLines(std::move(objects))};
}

}  // namespace qzdom
