#include "text_services/table_text.h"

#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr size_t kLongestLabel = 255;

int32_t OwnIndex(const TableLine& line) noexcept {
    return line.axis == TableAxis::Row ? line.through.column : line.through.row;
}

int32_t LengthOf(const TableLine& line) noexcept {
    return line.axis == TableAxis::Row ? line.grid.ColumnCount() : line.grid.RowCount();
}

IHTMLElement* CellAlong(const TableLine& line, int32_t index) noexcept {
    return line.grid.CellAt(line.axis == TableAxis::Row ? CellPosition{index, line.through.row}
                                                        : CellPosition{line.through.column, index});
}

std::wstring InnerTextOf(IHTMLElement* cell) {
    return ReadString(cell, &IHTMLElement::get_innerText);
}

}  // namespace

std::wstring ReadHeaderText(const TableLine& line, bool fallBack) {
    IHTMLElement* const own = CellAlong(line, OwnIndex(line));
    std::wstring header;
    std::wstring fallback;
    IHTMLElement* previous = nullptr;
    for (int32_t i = 0; i < OwnIndex(line); ++i) {
        // A header that spans the line covers several of its slots, and the cell itself may reach back into them.
        IHTMLElement* const cell = CellAlong(line, i);
        if (!cell || cell == previous || cell == own) {
            continue;
        }
        previous = cell;
        if (EqualsIgnoreCase(TagNameOf(cell), L"TH")) {
            AppendWithSpace(header, InnerTextOf(cell));
        } else if (i == 0) {
            fallback = InnerTextOf(cell);
        }
    }
    return header.empty() && fallBack ? fallback : header;
}

std::wstring JoinCellTexts(const TableLine& line, const CellJoin& join) {
    const int32_t length = LengthOf(line);
    const int32_t end = join.last != 0 ? std::min(join.last, length) : length;
    std::wstring text;
    IHTMLElement* previous = nullptr;
    for (int32_t i = std::max(join.first, 1) - 1; i < end; ++i) {
        IHTMLElement* const cell = CellAlong(line, i);
        if (!cell || cell == previous) {
            continue;
        }
        previous = cell;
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
