#include "text_services/table_text.h"

#include "platform/strings.h"
#include "text_services/table_headers.h"

namespace qzdom {
namespace {

constexpr size_t kLongestLabel = 255;

int32_t OwnIndex(const TableLine& line) noexcept {
    return line.axis == TableAxis::Row ? line.through.column : line.through.row;
}

int32_t LengthOf(const TableLine& line) noexcept {
    return line.axis == TableAxis::Row ? line.grid.ColumnCount() : line.grid.RowCount();
}

const TableGrid::Cell* CellAlong(const TableLine& line, int32_t index) noexcept {
    return line.grid.CellCovering(line.axis == TableAxis::Row ? CellPosition{index, line.through.row}
                                                              : CellPosition{line.through.column, index});
}

std::wstring InnerTextOf(IHTMLElement* cell) {
    return ReadString(cell, &IHTMLElement::get_innerText);
}

}  // namespace

std::wstring ReadHeaderText(const TableLine& line, bool fallBack) {
    const TableGrid::Cell* const own = line.grid.CellCovering(line.through);
    if (!own) {
        return {};
    }
    HeaderCells headers(line.grid);
    std::wstring header;
    for (const TableGrid::Cell* cell : headers.Of(*own, line.axis)) {
        AppendWithSpace(header, InnerTextOf(cell->element));
    }
    if (!header.empty() || !fallBack) {
        return header;
    }
    IHTMLElement* const first = line.grid.CellAt(line.axis == TableAxis::Row ? CellPosition{0, line.through.row}
                                                                             : CellPosition{line.through.column, 0});
    return first && first != own->element.Get() && !EqualsIgnoreCase(TagNameOf(first), L"TH") ? InnerTextOf(first)
                                                                                              : std::wstring();
}

std::wstring JoinCellTexts(const TableLine& line, const CellJoin& join) {
    const int32_t length = LengthOf(line);
    const int32_t end = join.last != 0 ? std::min(join.last, length) : length;
    std::wstring text;
    // Where spans cross, a cell can cover slots on either side
    // of another's.
    std::vector<bool> joined(line.grid.Cells().size());
    for (int32_t i = std::max(join.first, 1) - 1; i < end; ++i) {
        const TableGrid::Cell* const placed = CellAlong(line, i);
        if (!placed || joined[static_cast<size_t>(placed - line.grid.Cells().data())]) {
            continue;
        }
        joined[static_cast<size_t>(placed - line.grid.Cells().data())] = true;
        IHTMLElement* const cell = placed->element.Get();
        if (!text.empty()) {
            text += join.separator;
        }
        if (i == OwnIndex(line) && !join.coordinateFormat.empty()) {
            text += FormatCoordinates(join.coordinateFormat, line.through) + L' ';
        }
        const std::wstring cellText = InnerTextOf(cell);
        text += cellText.empty() ? join.emptyCellText : cellText;
    }
    return text;
}

std::wstring FormatCoordinates(std::wstring_view format, CellPosition position) {
    const int64_t numbers[] = {position.column + int64_t{1}, position.row + int64_t{1}};
    size_t placeholders = 0;
    std::wstring label;
    for (size_t i = 0; i < format.size(); ++i) {
        const wchar_t escaped = format[i] == L'%' && i + 1 < format.size() ? format[i + 1] : L'\0';
        if (escaped >= L'0' && escaped <= L'9') {
            label += placeholders < std::size(numbers) ? std::to_wstring(numbers[placeholders++]) : L"";
            ++i;
        } else {
            label += format[i];
            i += escaped == L'%' ? 1 : 0;
        }
    }
    return label.substr(0, kLongestLabel);
}

}  // namespace qzdom
