#pragma once

#include <memory>

#include "ie_node/ie_node.h"
#include "qzdom/text_interfaces.h"
#include "text_services/node_content.h"
#include "text_services/node_text_cache.h"
#include "text_services/proofing/text_run_attributes.h"
#include "text_services/text_look.h"
#include "text_services/units/text_source.h"
#include "text_services/units/text_unit_engine.h"

namespace qzdom {

class CQZTextAnalyzer;

struct UnitRequest;

/// The IE node of a document or an edit field, which adds the text services. Every INPUT of a page is one, so what
/// only those services need is made on first use.
class CQZDomNodeIEText final : public CQZDomNodeIE,
                               public IQZTextDocument,
                               public IQZTextSource,
                               public IQZTextTable,
                               public IQZTextGeometry,
                               public IQZTextSearch,
                               public IQZTextEdit,
                               public IQZTextProofing {
public:
    /// A document.
    CQZDomNodeIEText(HWND window, int32_t objectId, int32_t childId, IHTMLDocument2* document, IQZNodeFactory* factory,
                     IQZDomEventListener* listener);
    /// An element.
    CQZDomNodeIEText(IHTMLElement* element, IQZDomNode* parent, IeNodeKind kind, int32_t markupPosition);
    ~CQZDomNodeIEText() override;

    // Identity, and the slots that the interfaces keep unfilled: text_node.cpp

    HRESULT QueryInterface(REFIID iid, void** object) noexcept override;
    ULONG AddRef() noexcept override { return CQZDomNodeIE::AddRef(); }
    ULONG Release() noexcept override { return CQZDomNodeIE::Release(); }
    HRESULT IsReadOnly(uint16_t* readOnly) noexcept override;

    HRESULT OffsetOperationA(int32_t offset, void* first, void* second, void* third, void* fourth) noexcept override;
    HRESULT OffsetOperationB(int32_t offset, void* result) noexcept override;
    HRESULT ReservedDocumentOperation7() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedDocumentOperation9() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedDocumentOperation10() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedDocumentOperation11() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedDocumentOperation12() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedDocumentOperation13() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedDocumentOperation20() noexcept override;
    HRESULT ReservedTableOperation3() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedTableOperation7() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedTableOperation15() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedTableOperation16() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedTableOperation17() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedTableOperation18() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedTableOperation23() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedTableOperation26() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedTableOperation27() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedGeometryOperation3() noexcept override { return S_OK; }
    HRESULT ReservedGeometryOperation5() noexcept override { return E_NOTIMPL; }
    HRESULT ReservedEditOperation4() noexcept override { return E_NOTIMPL; }

    // The text as the unit engine reads it: text_source.cpp, engine_settings.cpp, word_lists.cpp

    HRESULT GetContentLength(uint32_t* length) noexcept override;
    HRESULT ConfigureTextUnitEngine(VARIANT_BOOL operatorsAreWords, VARIANT_BOOL splitAtDashes, BSTR openers,
                                    BSTR closers, BSTR numberSeparators, BSTR dashes, BSTR extraBreaks,
                                    BSTR sentenceEnds, BSTR operators) noexcept override;
    HRESULT GetWordList(TextUnitCode unit, uint32_t offset, BSTR* markup) noexcept override;

    int32_t GetLength() override;
    wchar_t GetCharAt(int32_t pos) override;
    wchar_t GetMappedCharAt(int32_t pos, uint32_t* offset) override;
    bool GetTextFormat(int32_t, uint16_t*, BSTR*, uint16_t*, uint32_t*, uint32_t*) override { return false; }
    bool IsPagedSource() override { return false; }
    bool PageBackward() override { return false; }
    bool LoadNextChunk() override { return false; }
    bool LoadPreviousChunk() override { return false; }
    bool PageForward() override { return false; }
    bool IsSameWordCluster(int32_t, int32_t) override { return false; }
    bool HandlesWordsAt(int32_t) override { return false; }
    uint32_t GetLineStart(int32_t) override { return kNoLineAnswer; }
    uint32_t GetLineEnd(int32_t) override { return kNoLineAnswer; }
    bool IsParagraphEnd(int32_t, int32_t) override { return false; }
    bool IsSentenceStart(int32_t) override { return false; }
    bool IsNotSentenceEnd(int32_t) override { return false; }

    // Proofreading: proofreading.cpp

    HRESULT GetIssueCount(TextUnitCode unit, ProofCheckFlags checks, ProofPairFlags pairs,
                          uint32_t* count) noexcept override;
    HRESULT GetIssue(TextUnitCode unit, ProofCheckFlags checks, ProofPairFlags pairs, int32_t index, VARIANT* position,
                     TextIssueKind* kind, wchar_t* character) noexcept override;
    HRESULT FindNextIssue(ProofDirectionFlags direction, ProofCheckFlags checks, ProofPairFlags pairs,
                          const wchar_t* soundFile, VARIANT* position, TextIssueKind* kind, wchar_t* character,
                          VARIANT_BOOL* found) noexcept override;

    // Caret and selection: caret_selection.cpp

    HRESULT IsCaretVisible(VARIANT_BOOL* visible) noexcept override;
    HRESULT GetSelectionRect(RECT* rect) noexcept override;
    HRESULT GetCaretPoint(LONG* x, LONG* y) noexcept override;
    HRESULT GetSelectionOffsets(uint32_t* start, uint32_t* end, uint16_t* flag) noexcept override;
    HRESULT SetSelection(uint32_t start, uint32_t end) noexcept override;
    HRESULT GetSelectionStart(uint32_t* offset, POINT* point) noexcept override;

    // Units, finding and replacing: unit_navigation.cpp, find_replace.cpp

    HRESULT MoveByUnit(int32_t offset, TextUnitCode unit, TextDirection direction, uint32_t* newOffset,
                       POINT* point) noexcept override;
    HRESULT GetUnitRect(uint32_t offset, TextUnitCode unit, uint32_t reserved, RECT* rect,
                        VARIANT_BOOL* valid) noexcept override;
    HRESULT FindTextOffset(BSTR text, uint32_t reserved, FindTextFlags flags, uint32_t* offset) noexcept override;
    HRESULT ReplaceText(uint32_t start, uint32_t end, BSTR text) noexcept override;

    // Fonts and colours: fonts.cpp

    HRESULT GetFontAtOffset(int32_t offset, BSTR* fontName, int32_t* points, FontStyle* style,
                            int32_t* reserved) noexcept override;
    bool GetCharAttribute(int32_t pos, TextAttributeKind kind, uint64_t* value) override;
    /// Leaves the text alone, and the colours too when they cannot be read. The cache must have been attached since
    /// the last edit.
    void FillRunAttributes(int32_t offset, TextRunAttributes& attributes);

    // Marked-up text: marked_up_text.cpp

    HRESULT GetMarkedUpTextAt(uint32_t offset, TextUnitCode unit, TextUnitMode mode, BOOL withMarkup, BSTR* markup,
                              BSTR* plainText, TextOutputType* outType, uint32_t* start, uint32_t* end,
                              void* reserved) noexcept override;
    HRESULT GetMarkedUpTextRange(uint32_t start, uint32_t end, BOOL withMarkup, BSTR* markup,
                                 TextOutputType* outType) noexcept override;

    // The forms that take offsets in VARIANTs: variant_forms.cpp

    HRESULT GetSelectionOffsetsVar(VARIANT* start, VARIANT* end, uint16_t* flag) noexcept override;
    HRESULT SetSelectionVar(const VARIANT* start, const VARIANT* end) noexcept override;
    HRESULT GetMarkedUpTextAtVar(const VARIANT* offset, TextUnitCode unit, TextUnitMode mode, BOOL withMarkup,
                                 BSTR* markup, BSTR* plainText, TextOutputType* outType, VARIANT* start, VARIANT* end,
                                 int32_t* caretIndex, void* reserved) noexcept override;
    HRESULT GetMarkedUpTextRangeVar(const VARIANT* start, const VARIANT* end, BOOL withMarkup, BSTR* markup,
                                    TextOutputType* outType) noexcept override;
    HRESULT GetSelectionStartVar(VARIANT* offset, POINT* point) noexcept override;
    HRESULT MoveByUnitVar(const VARIANT* offset, TextUnitCode unit, TextDirection direction, VARIANT* newOffset,
                          POINT* point) noexcept override;
    HRESULT GetFontAtOffsetVar(const VARIANT* offset, BSTR* fontName, int32_t* points, FontStyle* style,
                               int32_t* reserved) noexcept override;
    HRESULT OffsetOperationAVar(const VARIANT* offset, void* first, void* second, void* third,
                                void* fourth) noexcept override;
    HRESULT OffsetOperationBVar(const VARIANT* offset, void* result) noexcept override;

    // Tables: table_services.cpp

    HRESULT GetRowCount(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept override;
    HRESULT GetColumnCount(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept override;
    HRESULT GetCellsInRow(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept override;
    HRESULT GetSummary(int32_t offset, BSTR* summary, VARIANT_BOOL* ok) noexcept override;
    HRESULT GetCaption(int32_t offset, BSTR* caption, VARIANT_BOOL* ok) noexcept override;
    HRESULT GetCellPosition(int32_t offset, VARIANT_BOOL logical, uint32_t* column, uint32_t* row,
                            VARIANT_BOOL* ok) noexcept override;
    HRESULT GetCellSpans(int32_t offset, uint32_t* columnSpan, uint32_t* rowSpan, VARIANT_BOOL* ok) noexcept override;
    HRESULT GetColumnHeader(int32_t offset, VARIANT_BOOL logical, VARIANT_BOOL firstRowFallback, BSTR* header,
                            VARIANT_BOOL* ok) noexcept override;
    HRESULT GetRowHeader(int32_t offset, VARIANT_BOOL firstCellFallback, BSTR* header,
                         VARIANT_BOOL* ok) noexcept override;
    HRESULT GetNestingLevel(int32_t offset, uint32_t* level, VARIANT_BOOL* ok) noexcept override;
    HRESULT GetTableCount(uint32_t* count) noexcept override;
    HRESULT GetRowText(int32_t offset, const wchar_t* separator, const wchar_t* coordinateFormat,
                       const wchar_t* emptyCellText, int32_t first, int32_t last, BSTR* text,
                       VARIANT_BOOL* ok) noexcept override;
    HRESULT GetColumnText(int32_t offset, const wchar_t* separator, const wchar_t* coordinateFormat,
                          const wchar_t* emptyCellText, int32_t first, int32_t last, BSTR* text,
                          VARIANT_BOOL* ok) noexcept override;
    HRESULT GetCellRange(int32_t offset, int32_t column, int32_t row, CellRange* range,
                         VARIANT_BOOL* ok) noexcept override;
    HRESULT GetCaretCellText(int32_t row, int32_t column, BSTR* text) noexcept override;
    HRESULT GetCaretCellSpans(int32_t row, int32_t column, uint32_t* rowSpan, uint32_t* columnSpan) noexcept override;

private:
    bool IsBodyInDesignMode() const;
    /// Lent; null for an interface that the node does not offer.
    IUnknown* FindInterface(REFIID iid) noexcept;
    /// Attaches the cache for proofreading, and answers the selection start or the caret; 0 when there is neither.
    int32_t AttachForProofing();
    CQZTextAnalyzer AnalyzeUnitAtCaret(TextUnitCode unit, ProofCheckFlags checks, ProofPairFlags pairs);

    /// For one operation.
    NodeContent Content() noexcept;
    /// Nothing when neither the selection nor the caret can be read.
    std::optional<int32_t> SelectionStartOffset() noexcept;
    /// Replaces kSelectionOffset with the selection start, if that can be read.
    int32_t ResolveOffset(int32_t offset) noexcept;
    /// Nothing for a null pointer or a type that names no offset.
    std::optional<int32_t> OffsetFromVariant(const VARIANT* offset) noexcept;
    int32_t GetCaretIndexInUnit(int32_t offset, TextUnitCode unit) noexcept;

    /// Those at the offset itself, even where a tag stands there.
    std::optional<TextColors> GetColorsAtOffset(int32_t offset) noexcept;
    HRESULT ReadFont(int32_t offset, TextRange& knownTags, BSTR* fontName, int32_t* points, FontStyle* style) noexcept;
    TextLook ReadLookAt(int32_t offset, TextRange& knownTags);
    std::wstring LanguageText();
    LANGID LanguageId();

    struct UnitText {
        std::wstring plain;
        /// Nothing when it was not asked for, or the engine has no HTML to give.
        std::optional<std::wstring> markup;
        TextRange offsets;
    };
    HRESULT BuildMarkedUpText(UnitRequest request, bool withMarkup, UnitText& result);
    HRESULT HandOutText(const UnitRequest& request, bool withMarkup, BSTR* markup, BSTR* plainText,
                        TextOutputType* outType, uint32_t* start, uint32_t* end) noexcept;

    /// Null until the host configures it.
    ComPtr<CQZTextUnitEngine> engine_;
    CQZNodeTextCache cache_;
    /// Where the search for proofreading issues last left off; null before the first search.
    std::unique_ptr<TextRunAttributes> runAttributes_;
    /// Decided once: a document whose design mode is switched on later does not become editable.
    bool isEditControl_ = false;
};

}  // namespace qzdom
