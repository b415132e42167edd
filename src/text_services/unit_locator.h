#pragma once

#include "text_services/node_content.h"
#include "text_services/node_text_cache.h"
#include "text_services/units/text_unit_engine.h"

namespace qzdom {

/// A piece of text as the host names it.
struct UnitRequest {
    TextUnitCode unit;
    int32_t offset;
    /// Counts for display lines and for the engine's units.
    TextUnitMode mode = TextUnitMode::Whole;
    /// Counts for Range alone.
    int32_t rangeEnd = 0;
};

/// That piece in the page.
struct LocatedUnit {
    /// For a Character both are at its start.
    PointerPair ends;
    ComPtr<IHTMLTxtRange> range;
    bool isDisplayLine = false;
};

/// Finds units by whichever knows them: the unit engine, the layout, the table objects or the selection.
class UnitLocator {
public:
    /// The engine, which may be null, must read through the cache.
    UnitLocator(const NodeContent& content, CQZNodeTextCache& cache, CQZTextUnitEngine* engine) noexcept
        : content_(content), cache_(cache), engine_(engine) {}

    /// Nothing without an engine. An unknown direction counts as Current, an unknown mode as Whole.
    std::optional<TextRange> FindEngineUnit(const UnitRequest& request, TextDirection direction) const;

    // The two differ in the units that they take, and in which words they refuse while the caret ends a line.
    // Both give S_FALSE, and no range, for the line of a place that is not displayed.

    HRESULT LocateToMeasure(const UnitRequest& request, LocatedUnit& located);
    HRESULT LocateToRead(const UnitRequest& request, LocatedUnit& located);

private:
    /// Reads what every kind of unit starts from.
    HRESULT Begin(int32_t offset);
    bool IsJustAfterLastCharacter(int32_t offset) const noexcept;

    HRESULT Locate(const UnitRequest& request, LocatedUnit& located) const;
    HRESULT LocateCharacter(int32_t offset, LocatedUnit& located) const;
    HRESULT LocateLine(const UnitRequest& request, LocatedUnit& located) const;
    HRESULT LocateTablePart(const UnitRequest& request, LocatedUnit& located) const;
    HRESULT LocateContentOf(IHTMLElement* element, LocatedUnit& located) const;
    HRESULT LocateSelection(LocatedUnit& located) const noexcept;
    HRESULT LocateRange(int32_t end, LocatedUnit& located) const;
    HRESULT LocateEngineUnit(const UnitRequest& request, LocatedUnit& located) const;

    const NodeContent& content_;
    CQZNodeTextCache& cache_;
    CQZTextUnitEngine* engine_;
    ComPtr<IMarkupPointer2> atOffset_;
    std::optional<CaretAtLineEnd> caretAtLineEnd_;
};

}  // namespace qzdom
