#pragma once

#include <gmock/gmock.h>

#include <filesystem>

#include "platform/com.h"
#include "qzdom/qzdom.h"
#include "tests/support/browser_test.h"
#include "tests/support/recording_listener.h"
#include "tests/support/tree_dump.h"

namespace qzdom::test {

/// A file of the build's "bin" folder, where the test programs are too.
std::filesystem::path BuiltFile(std::wstring_view name);

/// Plays a host. Each test gets a freshly loaded DLL, and fails if it leaves the listener referenced.
class LibraryTest : public BrowserTest {
protected:
    using Calls = RecordingListener::Calls;

    LibraryTest();
    ~LibraryTest() override;

    /// Takes the place of the DLL that is loaded.
    void Load(const std::filesystem::path& dll);
    /// Releases the tree, ends the watches and frees the DLL.
    void Unload();

    template <typename Function>
    Function& Export(const char* name) const {
        return *FindExport<Function>(module_, name);
    }

    /// Opens a page and makes its built tree root_. The listener calls its windows "page" and "frame".
    sim::Browser& Show(const sim::Source& source, sim::Options options = {});
    /// A tree of the browser's page that is built anew.
    ComPtr<IQZDomNode> BuildTree(const sim::Browser& browser);

    IQZDomNode& NodeById(std::wstring_view id) const { return test::NodeById(*root_, id); }
    /// The nodes of root_ that have a refresh request, such as "BODY TABLE#prices".
    std::string MarkedNodes() const;
    /// What a host does when it hears that content changed.
    void RefreshTree() const;

    RecordingListener listener_;
    HMODULE module_ = nullptr;
    IQZNodeFactory* factory_ = nullptr;
    ComPtr<IQZDomNode> root_;
};

}  // namespace qzdom::test
