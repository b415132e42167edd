#pragma once

#include "ie_geometry/element_highlight.h"
#include "ie_geometry/highlight_list.h"
#include "ie_geometry/saved_highlight_list.h"

namespace qzdom {

/// All that one node has highlighted. Few nodes ever need one.
class NodeHighlights {
public:
    explicit NodeHighlights(IUnknown* document) noexcept : painted_(document), saved_(document) {}

    ElementHighlight& WholeElement() noexcept { return wholeElement_; }

    /// Only a range that is lasting and not current is saved; kEraseColor cuts into what is painted and what is saved.
    void Highlight(const PointerPair& range, HighlightColors colors, bool current, bool lasting);
    /// Replaces what is painted by what is saved, with black text; by nothing while the whole element is highlighted.
    void Reapply();
    void ClearRanges() noexcept;

private:
    CQZHighlightList painted_;
    CQZSavedHighlightList saved_;
    ElementHighlight wholeElement_;
};

}  // namespace qzdom
