// The text services of document and edit nodes, which a host reaches through IQZDomNode::QueryInterface.
//
// Every such node offers IQZTextGeometry, IQZTextSearch and IQZTextProofing. It offers IQZTextDocument, IQZTextTable
// and IQZTextEdit too if, when it was made, it was a document in design mode, a content-editable element or a
// read-only edit field. It answers E_FAIL, not E_NOINTERFACE, for what it lacks. All share the node's reference count.
//
// Offsets count from the start of the node's content. Every character takes one, and so does every start tag, end tag
// and empty element: in <P>ab</P> the "a" has offset 1. Points and rectangles are screen pixels, without the zoom.
//
// The caller frees every BSTR that it receives. Unless an operation says otherwise, it gives E_INVALIDARG for a null
// pointer, E_FAIL when the page has no answer, and otherwise the failure of the HTML engine's call. The reserved
// operations only keep their slots, and give E_NOTIMPL.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <cstddef>
#include <cstdint>

#include "qzdom/flag_set.h"
#include "qzdom/node_flags.h"
#include "qzdom/proofing.h"
#include "qzdom/text_units.h"

// commdlg.h would rename IQZTextEdit::ReplaceText. Its dialog function stays available as ReplaceTextW.
#undef ReplaceText

namespace qzdom {

/// The selection start, or the caret when nothing is selected, for the operations that say they take it.
inline constexpr int32_t kSelectionOffset = -1;

/// What the marked-up text operations have handed out.
enum class TextOutputType : uint32_t {
    None = 0,
    Plain = 1,
    MarkedUp = 5,
};

/// Where FindTextOffset starts. Without FromStart and FromEnd that is the selection.
enum class FindTextFlags : uint32_t {
    None = 0,
    FromStart = 0x1,
    FromEnd = 0x2,  ///< Searches backward.
    Forward = 0x4,
    Backward = 0x8,
    IgnoreCase = 0x200,
    WrapAround = 0x400,  ///< After a miss, Forward tries once more from the start, Backward from the end.
};
QZDOM_FLAG_SET(FindTextFlags);

/// The offsets around a table cell's content.
struct CellRange {
    TextUnitCode unit;  ///< TableCell.
    uint32_t reservedBefore[8];
    uint32_t start;
    uint32_t end;
    uint32_t reservedAfter;
};
static_assert(sizeof(CellRange) == 48 && offsetof(CellRange, unit) == 0 && offsetof(CellRange, start) == 36 &&
              offsetof(CellRange, end) == 40);

/// The caret, the selection, and the text with its fonts.
///
/// An operation whose name ends in "Var" is the one without, with its offsets in VARIANTs. Those handed out are VT_I4.
/// One handed in is VT_I4 or, where it is called `offset`, VT_NULL: its lVal then counts from the selection start.
/// Every other type gives E_INVALIDARG. These forms need all their pointers, but for `plainText`.
struct IQZTextDocument : IUnknown {
    /// The number of offsets, the node's own end tag included. An INPUT has its value and one space.
    virtual HRESULT GetContentLength(uint32_t* length) noexcept = 0;
    virtual HRESULT IsCaretVisible(VARIANT_BOOL* visible) noexcept = 0;
    /// E_FAIL, with an empty rectangle, when nothing is selected.
    virtual HRESULT GetSelectionRect(RECT* rect) noexcept = 0;
    /// The point of GetSelectionStart.
    virtual HRESULT GetCaretPoint(LONG* x, LONG* y) noexcept = 0;
    virtual HRESULT ReservedDocumentOperation7() noexcept = 0;

    /// Says what makes a word and a sentence. Until it has been called, every operation of these interfaces that
    /// looks for words, runs, sentences, paragraphs or pages gives E_FAIL.
    ///
    /// Each string is a set of up to 1,023 characters, in which "u+" and four hexadecimal digits stand for one. Null
    /// keeps a set as it is; the defaults are given below.
    virtual HRESULT ConfigureTextUnitEngine(VARIANT_BOOL operatorsAreWords, VARIANT_BOOL splitAtDashes,
                                            BSTR openers,           // [({<=$
                                            BSTR closers,           // )]}>,:?;%
                                            BSTR numberSeparators,  // ,.-/
                                            BSTR dashes,            // -
                                            BSTR extraBreaks,       // none
                                            BSTR sentenceEnds,      // .?!
                                            BSTR operators          // +-*/~^<>=!$#?
                                            ) noexcept = 0;

    virtual HRESULT ReservedDocumentOperation9() noexcept = 0;
    virtual HRESULT ReservedDocumentOperation10() noexcept = 0;
    virtual HRESULT ReservedDocumentOperation11() noexcept = 0;
    virtual HRESULT ReservedDocumentOperation12() noexcept = 0;
    virtual HRESULT ReservedDocumentOperation13() noexcept = 0;

    virtual HRESULT GetSelectionOffsetsVar(VARIANT* start, VARIANT* end, uint16_t* flag) noexcept = 0;
    virtual HRESULT SetSelectionVar(const VARIANT* start, const VARIANT* end) noexcept = 0;
    /// Takes neither unit 0 nor Range. `caretIndex` counts from the start of the offset's display line (of its row,
    /// for TableRow) to the selection start, and is -1 when that lies elsewhere. `reserved` must not be null.
    virtual HRESULT GetMarkedUpTextAtVar(const VARIANT* offset, TextUnitCode unit, TextUnitMode mode, BOOL withMarkup,
                                         BSTR* markup, BSTR* plainText, TextOutputType* outType, VARIANT* start,
                                         VARIANT* end, int32_t* caretIndex, void* reserved) noexcept = 0;
    virtual HRESULT GetMarkedUpTextRangeVar(const VARIANT* start, const VARIANT* end, BOOL withMarkup, BSTR* markup,
                                            TextOutputType* outType) noexcept = 0;
    virtual HRESULT GetSelectionStartVar(VARIANT* offset, POINT* point) noexcept = 0;
    virtual HRESULT MoveByUnitVar(const VARIANT* offset, TextUnitCode unit, TextDirection direction, VARIANT* newOffset,
                                  POINT* point) noexcept = 0;
    virtual HRESULT ReservedDocumentOperation20() noexcept = 0;
    virtual HRESULT GetFontAtOffsetVar(const VARIANT* offset, BSTR* fontName, int32_t* points, FontStyle* style,
                                       int32_t* reserved) noexcept = 0;
    /// These two check their arguments, then give E_NOTIMPL.
    virtual HRESULT OffsetOperationAVar(const VARIANT* offset, void* first, void* second, void* third,
                                        void* fourth) noexcept = 0;
    virtual HRESULT OffsetOperationBVar(const VARIANT* offset, void* result) noexcept = 0;

    /// 1 for a read-only edit field, else 0.
    virtual HRESULT IsReadOnly(uint16_t* readOnly) noexcept = 0;
    /// Both are the caret's offset when nothing is selected, and 0xFFFFFFFF after a failure. The selection is the
    /// document's, so it may lie outside the node. `flag` is always 0.
    virtual HRESULT GetSelectionOffsets(uint32_t* start, uint32_t* end, uint16_t* flag) noexcept = 0;
    /// Equal offsets place the caret.
    virtual HRESULT SetSelection(uint32_t start, uint32_t end) noexcept = 0;

    /// The text of the unit at an offset, and its bounds. A negative offset counts as 0. A password reads as
    /// asterisks. `plainText` may be null, and is written only when the type is MarkedUp.
    ///
    /// With markup, the unit's HTML stands inside the tags of its ancestors up to the node's element. These stand
    /// inside a LANG element when the node has a language and, for a Character, inside its font, colours and style:
    ///
    ///     <LANG langid="en"><FONT face="Arial"><FONT size=12><FONT color="#ff0000"><FONT bgcolor="#ffffff"><B><I>
    ///     <BODY><P id="a">x</P></BODY></B></I></FONT></FONT></FONT></FONT></LANG>
    ///
    /// The style tags close in the order in which they opened. An LI at whose start a Line begins has its number or
    /// bullet as its first attribute, "value".
    ///
    /// While the caret is at the end of a display line, a Word next to it and any Character but the line's last give
    /// E_FAIL.
    virtual HRESULT GetMarkedUpTextAt(uint32_t offset, TextUnitCode unit, TextUnitMode mode, BOOL withMarkup,
                                      BSTR* markup, BSTR* plainText, TextOutputType* outType, uint32_t* start,
                                      uint32_t* end, void* reserved) noexcept = 0;
    /// The same for the text between two offsets.
    virtual HRESULT GetMarkedUpTextRange(uint32_t start, uint32_t end, BOOL withMarkup, BSTR* markup,
                                         TextOutputType* outType) noexcept = 0;

    /// The selection's start with a point just inside its bottom right corner, or the caret's offset with a point just
    /// beside it. `point` may be null.
    virtual HRESULT GetSelectionStart(uint32_t* offset, POINT* point) noexcept = 0;
    /// The start of a Word, Line, Sentence or Paragraph, seen from an offset or kSelectionOffset; E_NOTIMPL for other
    /// units. The first and last Line are those of the window. The caret stays where it is. The point lies on the
    /// text's baseline, and is (-1, -1) when unknown.
    virtual HRESULT MoveByUnit(int32_t offset, TextUnitCode unit, TextDirection direction, uint32_t* newOffset,
                               POINT* point) noexcept = 0;
    /// The font of the first text at or after an offset or kSelectionOffset. Each pointer may be null. What cannot be
    /// read is null or 0.
    virtual HRESULT GetFontAtOffset(int32_t offset, BSTR* fontName, int32_t* points, FontStyle* style,
                                    int32_t* reserved) noexcept = 0;
    /// These two give E_NOTIMPL.
    virtual HRESULT OffsetOperationA(int32_t offset, void* first, void* second, void* third, void* fourth) noexcept = 0;
    virtual HRESULT OffsetOperationB(int32_t offset, void* result) noexcept = 0;
};

/// The innermost table around an offset.
///
/// Rows and columns count from 0. A column is a cell's index in its row, unless `logical` is VARIANT_TRUE: then it is
/// the first column of the cell in the grid of the table, where each cell covers the columns and rows that it spans,
/// from rows above as from its own. Headers and the texts of rows and columns follow that grid, and name a cell that
/// covers several of their slots once. A negative offset, row or column gives E_INVALIDARG, and a place
/// outside the table, row or cell that an operation needs gives E_FAIL. `ok` is VARIANT_TRUE when there is a value;
/// otherwise counts are 0, spans 1 and strings null, even with S_OK.
struct IQZTextTable : IUnknown {
    virtual HRESULT ReservedTableOperation3() noexcept = 0;
    virtual HRESULT GetRowCount(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept = 0;
    /// The table's "cols" attribute, else the columns of its grid.
    virtual HRESULT GetColumnCount(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept = 0;
    virtual HRESULT GetCellsInRow(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept = 0;
    virtual HRESULT ReservedTableOperation7() noexcept = 0;
    virtual HRESULT GetSummary(int32_t offset, BSTR* summary, VARIANT_BOOL* ok) noexcept = 0;
    virtual HRESULT GetCaption(int32_t offset, BSTR* caption, VARIANT_BOOL* ok) noexcept = 0;
    virtual HRESULT GetCellPosition(int32_t offset, VARIANT_BOOL logical, uint32_t* column, uint32_t* row,
                                    VARIANT_BOOL* ok) noexcept = 0;
    /// The slots that the cell covers: a row span ends with its row group (THEAD, TBODY, TFOOT), and one of 0 reaches
    /// there.
    virtual HRESULT GetCellSpans(int32_t offset, uint32_t* columnSpan, uint32_t* rowSpan,
                                 VARIANT_BOOL* ok) noexcept = 0;
    /// The texts of the headers of the cell's columns, top down and joined by spaces; without any, that of the first
    /// row's cell if it is no TH and the fallback is VARIANT_TRUE. `logical` changes nothing.
    ///
    /// The headers are the cells that its "headers" attribute names and that share a column with it, or else the TH
    /// cells above it in its columns, up to where data cells come between it and headers like those nearer to it. A TH
    /// with the scope "row" or "rowgroup" heads no column, nor does one without a scope whose rows hold data cells
    /// while its columns hold none.
    virtual HRESULT GetColumnHeader(int32_t offset, VARIANT_BOOL logical, VARIANT_BOOL firstRowFallback, BSTR* header,
                                    VARIANT_BOOL* ok) noexcept = 0;
    /// The same for the rows and the cells to its left, with the scopes "col" and "colgroup", and the other cells that
    /// its "headers" attribute names.
    virtual HRESULT GetRowHeader(int32_t offset, VARIANT_BOOL firstCellFallback, BSTR* header,
                                 VARIANT_BOOL* ok) noexcept = 0;
    /// The number of tables around this one.
    virtual HRESULT GetNestingLevel(int32_t offset, uint32_t* level, VARIANT_BOOL* ok) noexcept = 0;
    virtual HRESULT ReservedTableOperation15() noexcept = 0;
    virtual HRESULT ReservedTableOperation16() noexcept = 0;
    virtual HRESULT ReservedTableOperation17() noexcept = 0;
    virtual HRESULT ReservedTableOperation18() noexcept = 0;
    /// The tables of the node's whole document.
    virtual HRESULT GetTableCount(uint32_t* count) noexcept = 0;

    /// The texts of the row's cells from column `first` to column `last`, which count from 1 and are 0 for no limit.
    /// The three strings may be null.
    ///
    /// The format, of at most 127 characters, makes a label that goes before the offset's own cell. In it "%" and any
    /// digit stands first for the logical column and then for the row, both counted from 1, and "%%" for "%".
    virtual HRESULT GetRowText(int32_t offset, const wchar_t* separator, const wchar_t* coordinateFormat,
                               const wchar_t* emptyCellText, int32_t first, int32_t last, BSTR* text,
                               VARIANT_BOOL* ok) noexcept = 0;
    /// The same for the column's cells, from row `first` to row `last`.
    virtual HRESULT GetColumnText(int32_t offset, const wchar_t* separator, const wchar_t* coordinateFormat,
                                  const wchar_t* emptyCellText, int32_t first, int32_t last, BSTR* text,
                                  VARIANT_BOOL* ok) noexcept = 0;
    /// The column and row are DOM indexes, as in the two operations below.
    virtual HRESULT GetCellRange(int32_t offset, int32_t column, int32_t row, CellRange* range,
                                 VARIANT_BOOL* ok) noexcept = 0;
    virtual HRESULT ReservedTableOperation23() noexcept = 0;

    /// These two work on the table that holds the caret. Unlike the others, they put the row before the column.
    virtual HRESULT GetCaretCellText(int32_t row, int32_t column, BSTR* text) noexcept = 0;
    virtual HRESULT GetCaretCellSpans(int32_t row, int32_t column, uint32_t* rowSpan,
                                      uint32_t* columnSpan) noexcept = 0;
    virtual HRESULT ReservedTableOperation26() noexcept = 0;
    virtual HRESULT ReservedTableOperation27() noexcept = 0;
};

/// A second IID that leads to IQZTextTable.
inline constexpr IID kAlternateTextTableIid = {
    0xD2184F8C, 0x0234, 0x4DE0, {0x92, 0xC2, 0x85, 0x21, 0x7D, 0xC8, 0x3E, 0xB8}};

struct IQZTextGeometry : IUnknown {
    /// Does nothing, and gives S_OK.
    virtual HRESULT ReservedGeometryOperation3() noexcept = 0;
    /// The rectangle around the unit at an offset; E_INVALIDARG for Range. A TableRow outside a table is the Line.
    /// `valid` becomes VARIANT_TRUE for a rectangle that is not empty and is otherwise left alone, so clear it first.
    /// While the caret is at the end of a display line, every Word and any Character but that line's last give E_FAIL.
    virtual HRESULT GetUnitRect(uint32_t offset, TextUnitCode unit, uint32_t reserved, RECT* rect,
                                VARIANT_BOOL* valid) noexcept = 0;
    virtual HRESULT ReservedGeometryOperation5() noexcept = 0;
};

struct IQZTextSearch : IUnknown {
    /// The words of the unit at an offset, the most frequent first and not escaped. E_FAIL when there are none, and
    /// for a null pointer.
    ///
    ///     <QZ:WORDS><QZ:WORD count=2>the</QZ:WORD><QZ:WORD>cat</QZ:WORD></QZ:WORDS>
    virtual HRESULT GetWordList(TextUnitCode unit, uint32_t offset, BSTR* markup) noexcept = 0;
    /// Finds whole words, passing over a match at the very place where it starts. The offset is that of the match,
    /// less the text's length when the search ran backward. The selection stays as it is. E_FAIL when there is no
    /// match, E_INVALIDARG for an empty text.
    virtual HRESULT FindTextOffset(BSTR text, uint32_t reserved, FindTextFlags flags, uint32_t* offset) noexcept = 0;
};

struct IQZTextEdit : IUnknown {
    /// Replaces the selection, and puts the caret after the new text. Only when nothing is selected does it replace
    /// what lies between the offsets; an end beyond the document then makes it insert at the start.
    virtual HRESULT ReplaceText(uint32_t start, uint32_t end, BSTR text) noexcept = 0;
    virtual HRESULT ReservedEditOperation4() noexcept = 0;
};

/// Slips of typing. A position is an offset in a VT_I4.
struct IQZTextProofing : IUnknown {
    /// The issues of the unit at the selection start, or at the caret.
    virtual HRESULT GetIssueCount(TextUnitCode unit, ProofCheckFlags checks, ProofPairFlags pairs,
                                  uint32_t* count) noexcept = 0;
    /// One of those, in the order of their positions. E_FAIL for an index without an issue.
    virtual HRESULT GetIssue(TextUnitCode unit, ProofCheckFlags checks, ProofPairFlags pairs, int32_t index,
                             VARIANT* position, TextIssueKind* kind, wchar_t* character) noexcept = 0;
    /// Moves the caret to an issue. When there is none, the result is S_OK and only `found` is written. During a long
    /// search the sound file, which may be null, is played twice a second.
    virtual HRESULT FindNextIssue(ProofDirectionFlags direction, ProofCheckFlags checks, ProofPairFlags pairs,
                                  const wchar_t* soundFile, VARIANT* position, TextIssueKind* kind, wchar_t* character,
                                  VARIANT_BOOL* found) noexcept = 0;
};

}  // namespace qzdom

__CRT_UUID_DECL(qzdom::IQZTextDocument, 0x4ABFEC53, 0x087E, 0x49A8, 0xB4, 0x08, 0x6F, 0x3C, 0x45, 0x93, 0x5D, 0x6C)
__CRT_UUID_DECL(qzdom::IQZTextTable, 0xAA3B85E9, 0x1513, 0x41A9, 0xAB, 0xB9, 0x49, 0x59, 0xE3, 0xB2, 0x28, 0x50)
__CRT_UUID_DECL(qzdom::IQZTextGeometry, 0xB3EB7D73, 0x1277, 0x492C, 0x95, 0x75, 0x56, 0x68, 0x4D, 0xF0, 0xB4, 0x17)
__CRT_UUID_DECL(qzdom::IQZTextSearch, 0x755B20BC, 0x882A, 0x4925, 0xBB, 0x19, 0x99, 0x1A, 0xB9, 0x9B, 0x00, 0xB5)
__CRT_UUID_DECL(qzdom::IQZTextEdit, 0x640F5B76, 0x9194, 0x42A8, 0xA8, 0xEC, 0x97, 0x52, 0xB6, 0x2E, 0x7B, 0x19)
__CRT_UUID_DECL(qzdom::IQZTextProofing, 0x76AB4034, 0x86DA, 0x4082, 0x94, 0xDB, 0xC6, 0xD8, 0xA8, 0x90, 0x40, 0x39)
