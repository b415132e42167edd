#pragma once

#include <stdexcept>

#include "ie_geometry/range_actions.h"
#include "tests/support/page_tree_test.h"
#include "tests/support/rect_text.h"

namespace qzdom::test {

/// The window's corner is at (100, 100) of the screen, and a character takes 8 by 16 pixels.
class PageTest : public PageTreeTest {
protected:
    ~PageTest() override { ColorCommandsUsed = false; }

    sim::Page Page() { return browser_->TopPage(); }

    /// The first IE node that passes the test.
    template <typename Wanted>
    CQZDomNodeIE& Find(Wanted isWanted) {
        for (IQZDomNode* node : InPreOrder(*root_)) {
            if (CQZDomNodeIE* content = CQZDomNodeIE::From(node); content && isWanted(*content)) {
                return *content;
            }
        }
        throw std::invalid_argument("the tree has no such node: " + DumpTree(*root_));
    }

    std::vector<CQZDomNodeIE*> TextRuns() {
        std::vector<CQZDomNodeIE*> runs;
        for (IQZDomNode* node : InPreOrder(*root_)) {
            if (CQZDomNodeIE* content = CQZDomNodeIE::From(node); content && content->IsTextRun()) {
                runs.push_back(content);
            }
        }
        return runs;
    }

    CQZDomNodeIE& TextRun(std::wstring_view text) {
        return Find([&](CQZDomNodeIE& node) { return node.IsTextRun() && OwnText(node) == text; });
    }

    /// Strings the texts together and gives each node its offsets, as a host does.
    std::wstring LayOutText() {
        std::wstring text;
        for (IQZDomNode* node : InPreOrder(*root_)) {
            node->SetStartOffset(static_cast<int32_t>(text.size()));
            text += OwnText(*node);
            node->SetEndOffset(static_cast<int32_t>(text.size()));
        }
        return text;
    }

private:
    static std::wstring OwnText(IQZDomNode& node) {
        std::wstring text;
        node.GetText(text, true, false, true);
        return text;
    }

    static NodeList InPreOrder(IQZDomNode& root) {
        NodeList nodes{&root};
        for (uint64_t index = 0; IQZDomNode* child = root.GetChild(index); ++index) {
            std::ranges::copy(InPreOrder(*child), std::back_inserter(nodes));
        }
        return nodes;
    }
};

}  // namespace qzdom::test
