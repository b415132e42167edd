#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dom/markup_pointers.h"
#include "platform/build_arena.h"

namespace qzdom {

struct MarkupToken {
    MARKUP_CONTEXT_TYPE context;
    LONG position;
    /// That of a tag; for text the element around it. Null when the engine gives none.
    ComPtr<IHTMLElement> element;
    /// Read into the build's arena, where the node of the run can keep it.
    ArenaText text;
    /// For text, where it starts, told by the tag before it.
    MarkupAnchor start;
};

/// Reads an element's content token by token, up to and including its end tag.
class MarkupReader {
public:
    HRESULT Open(IMarkupServices& services, IHTMLElement* element);
    /// Reads only what one child of the element spans, from its start tag to its end tag, as a reading of the whole
    /// content would read it there.
    HRESULT OpenAt(IMarkupServices& services, IHTMLElement* element, IHTMLElement* child);

    /// Nothing at the end, and when the engine fails. A run of text is one token, however many steps it takes to read.
    std::optional<MarkupToken> Next();

    /// Whether every end tag read so far closed the innermost element open, as where no tags are nested wrongly.
    bool StayedNested() const noexcept { return stayedNested_; }

private:
    /// False when the run has ended.
    bool AppendMoreText(ArenaText& text);
    /// The element around the pointer, from the tags passed where they show it, else from the engine.
    ComPtr<IHTMLElement> CurrentScope();
    void PassTag(const MarkupToken& token);
    void MoveAnchorPast(const MarkupToken& token);

    ComPtr<IMarkupPointer2> pointer_;
    std::optional<LONG> end_;
    std::unique_ptr<wchar_t[]> buffer_;
    /// The elements whose start tags have been passed and whose end tags have not, innermost last. An end tag that is
    /// not the innermost one's leaves the nesting unknown, and it is empty.
    std::vector<ComPtr<IHTMLElement>> scopes_;
    /// Where the next token starts.
    MarkupAnchor next_;
    bool stayedNested_ = true;
};

}  // namespace qzdom
