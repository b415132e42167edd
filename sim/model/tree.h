#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "sim/model/element.h"

namespace qzdom::sim::model {

/// The values are the operation codes of the engine's change records.
enum class ChangeKind { InsertElement = 0, InsertText = 2, InsertContent = 3, RemoveContent = 4, Attribute = 5 };

struct Change {
    ChangeKind kind;
    int position;
    int length;
};

/// The lists of elements that belong to one element.
enum class Members { Children, Rows, Cells, Options, Accessible };

using Elements = std::vector<Element*>;

/// The elements and text of one document, with every edit that can be made to them.
class Tree {
public:
    /// Scripting tells whether the browser runs scripts, which changes what some elements are.
    Tree(Tokens tokens, DocumentMode mode, bool scripting = true);
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    DocumentMode Mode() const { return mode_; }
    bool Scripting() const { return scripting_; }
    Markup& Content() { return markup_; }
    /// The markup that holds the value of an INPUT.
    Markup& FieldOf(Element& input);

    /// Both grow with every edit that can alter a layout, or a style.
    uint64_t Version() const { return version_; }
    uint64_t StyleVersion() const { return styleVersion_; }
    /// Is told of each change to the document's own markup.
    void Observe(std::function<void(const Change&)> observer) { observer_ = std::move(observer); }

    Element* Root() const { return markup_.ElementAt(0); }
    /// The BODY or the outermost FRAMESET.
    Element* Body();
    Element* ById(std::wstring_view id) const;
    /// The lists are in document order, and good until the next edit; a table's rows put its head first and its foot
    /// last, as the engine does.
    const Elements& ByTag(const std::wstring& tag);
    const Elements& MembersOf(Element& element, Members kind);
    /// The element's place in such a list, or -1.
    static int IndexIn(const Elements& elements, const Element& element, Members kind);

    /// Gives the position after the new content.
    int Insert(Markup& markup, int position, Tokens tokens);
    /// Removes the text and the whole elements. An element that is only partly inside keeps its tags.
    void Remove(Extent extent);
    /// Puts a new element around a piece of one run of text.
    Element& Wrap(Extent text, std::wstring_view tag);
    /// No value removes the attribute.
    void SetAttribute(Element& element, const std::wstring& name, std::optional<std::wstring> value);
    /// Clears the other radio buttons of the name, or the other options of a SELECT that takes only one.
    void SetChecked(Element& element, bool checked);

private:
    Element& Attach(SourceToken source, Token& next, Element* scope);
    void Detach(Element& element);
    void IndexId(Element& element, bool present);
    void ChooseDefaultOption(Element& select);
    void Changed(const Markup& markup, const Change& change);

    const DocumentMode mode_;
    const bool scripting_;
    Markup markup_;
    std::pmr::deque<Element> elements_{Pool()};
    std::function<void(const Change&)> observer_;
    uint64_t version_ = 1;
    uint64_t styleVersion_ = 1;

    std::unordered_map<std::wstring, std::unordered_set<Element*>> byId_;
    // Filled on demand, and dropped by the edits that concern them.
    std::unordered_map<std::wstring, Elements> byTag_;
    std::map<std::pair<const Element*, Members>, Elements> members_;
};

}  // namespace qzdom::sim::model
