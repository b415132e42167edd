#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/strings.h"
#include "sim/model/markup.h"
#include "sim/model/style.h"
#include "sim/model/tags.h"

namespace qzdom::sim::model {

class Tree;

/// An element lives as long as its tree, also after it has been removed from the markup. Only the tree changes it.
class Element {
public:
    Element(Tree& tree, size_t serial, SourceToken source);

    Tree& Owner() const { return tree_; }
    /// A tree numbers its elements from 0 as it makes them.
    size_t Serial() const { return serial_; }
    DocumentMode Mode() const;
    bool Scripting() const;
    const std::wstring& Tag() const { return tag_; }
    const TagInfo& Info() const { return info_; }
    template <typename... Tags>
    bool Is(const Tags&... tags) const {
        return IsOneOf(std::wstring_view(tag_), tags...);
    }
    /// The content that a comment, SCRIPT, STYLE or IFRAME keeps out of the markup.
    const std::wstring& OpaqueText() const { return opaqueText_; }

    // Attribute names are lower case.
    const std::vector<Attribute>& Attributes() const { return attributes_; }
    const std::wstring* Find(std::wstring_view name) const;
    bool Has(std::wstring_view name) const { return Find(name); }
    /// Empty when the attribute is missing.
    std::wstring_view Get(std::wstring_view name) const;
    int Number(std::wstring_view name, int whenMissing) const;

    bool IsAttached() const { return first_; }
    bool HasScope() const { return hasScope_; }
    Element* Parent() const { return first_ ? first_->scope : nullptr; }
    /// The element itself or its nearest ancestor with one of the tags.
    template <typename... Tags>
    Element* Closest(const Tags&... tags) {
        Element* element = this;
        while (element && !element->Is(tags...)) {
            element = element->Parent();
        }
        return element;
    }
    /// An element contains itself.
    bool Contains(const Element& other) const;
    /// The element's number in document order; -1 once it is removed.
    int SourceIndex() const;

    /// The start and end tags, which are one token for an element without scope. It must be attached.
    Token& FirstToken() const { return *first_; }
    Token& LastToken() const { return *last_; }
    Extent Outer() const;
    /// What lies between the tags; empty for an element without scope, and for one that was removed.
    Extent Inner() const;

    const Style& CurrentStyle() const;

    /// Whether an INPUT is checked or an OPTION selected.
    bool Checked() const { return checked_; }

private:
    friend class Tree;

    Tree& tree_;
    const size_t serial_;
    const std::wstring tag_;
    const TagInfo& info_;
    const std::wstring opaqueText_;
    const bool hasScope_;
    std::vector<Attribute> attributes_;
    Token* first_ = nullptr;
    Token* last_ = nullptr;
    bool checked_;
    std::unique_ptr<Markup> field_;

    mutable std::unique_ptr<Style> style_;
    mutable uint64_t styleVersion_ = 0;
};

}  // namespace qzdom::sim::model
