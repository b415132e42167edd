#pragma once

#include "factory/factory_ie.h"
#include "ie_node/text_node_creation.h"
#include "tests/support/browser_test.h"
#include "tests/support/recording_listener.h"
#include "tests/support/tree_dump.h"

namespace qzdom::test {

/// For tests of the node tree over one simulated page at a time. Needs qzdom_core.
class PageTreeTest : public BrowserTest {
protected:
    /// Opens the page and builds its tree, in place of the last one.
    CQZDomNodeIE& Build(const sim::Source& source, sim::Options options = {}) {
        browser_ = &Open(source, std::move(options));
        root_ = BuildAgain();
        return *root_;
    }

    /// Another tree over the page as it is now.
    ComPtr<CQZDomNodeIE> BuildAgain() {
        auto root = CreateHtmlDocumentNode(browser_->Window(), 0, 0, browser_->TopPage().Com(), &factory_, &listener_);
        EXPECT_EQ(root->BuildChildren(), S_OK);
        return root;
    }

    /// The dump of the page's content.
    std::string TreeOf(const sim::Source& source, sim::Options options = {}) {
        return DumpChildren(Build(source, std::move(options)));
    }

    CQZDomNodeIE& Node(std::wstring_view id) { return *CQZDomNodeIE::From(&NodeById(*root_, id)); }
    sim::Element Element(std::wstring_view id) { return browser_->ById(id); }

    static void Refresh(IQZDomNode& node) {
        node.SetRefreshRequest(1);
        node.Refresh();
    }

    /// Carries out the requests that are waiting, as a host does when it hears of changed content.
    void RefreshRequested() {
        root_->Refresh();
        root_->RefreshDirty();
    }

    CQZNodeFactoryIE factory_;
    RecordingListener listener_;
    sim::Browser* browser_ = nullptr;
    ComPtr<CQZDomNodeIE> root_;
};

}  // namespace qzdom::test
