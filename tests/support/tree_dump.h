#pragma once

#include <string>

#include "qzdom/dom_node.h"

namespace qzdom::test {

/// A subtree on one line: an element as its tag with its children in brackets, a run of text in quotes.
///
///     P('See ' A('this') ~SPAN(~'secret') INPUT='Ann') UL(LI(PH'• ' 'one'))
///
/// A tilde marks a hidden node, "PH" a placeholder, and "=" an element's own text. In texts a no-break space reads "_",
/// and line breaks, tabs and NULs are escaped.
std::string DumpTree(IQZDomNode& node);
/// The same without the node itself, as for the content of a document.
std::string DumpChildren(IQZDomNode& node);

/// All that a host can read without geometry, a line for each node. For comparing one tree with another.
std::string DumpEverything(IQZDomNode& node);

/// The first node with this "id" attribute in the subtree, hidden or not. Throws when there is none.
IQZDomNode& NodeById(IQZDomNode& root, std::wstring_view id);

/// The levels below the node.
size_t HeightOf(IQZDomNode& node);

}  // namespace qzdom::test
