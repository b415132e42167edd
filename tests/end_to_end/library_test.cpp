/*
 * Loads the DLL under test and plays its host. Loading takes the factory from an export, Show
 * opens a page and builds its tree into root_, and RefreshTree and MarkedNodes then act on that
 * tree. Load begins with Unload, so a test can swap DLLs midway, and a failed load or build
 * throws.
 */
#include "tests/end_to_end/library_test.h"

#include <stdexcept>

#include "platform/module.h"

namespace qzdom::test {
namespace {

void AppendMarkedNodes(IQZDomNode& node, std::string& names) {
    if (node.GetRefreshRequest() != 0) {
        names += (names.empty() ? "" : " ") + RecordingListener::Describe(&node);
    }
    for (uint64_t index = 0; index < node.GetChildCount(); ++index) {
        AppendMarkedNodes(*node.GetChild(index), names);
    }
}

}  // namespace

std::filesystem::path BuiltFile(std::wstring_view name) {
    return std::filesystem::path(GetModulePath()).replace_filename(name);
}

LibraryTest::LibraryTest() {
    Load(BuiltFile(L"qzdom.dll"));
}

LibraryTest::~LibraryTest() {
    Unload();
}

void LibraryTest::Load(const std::filesystem::path& dll) {
    Unload();
    module_ = LoadLibraryW(dll.c_str());
    if (!module_) {
        throw std::runtime_error("cannot load " + dll.string());
    }
    factory_ = Export<GetQZNodeFactoryFunction>("GetQZNodeFactory")();
}

void LibraryTest::Unload() {
    listener_.inside = nullptr;
    // Releasing nodes runs code of the DLL, so the tree goes before FreeLibrary, and the watches
    // end while the factory can still be called. Both pointers are swapped for null, so a second
    // Unload, such as the destructor's after a test's own, skips the block.
    root_.Reset();
    if (module_) {
        std::exchange(factory_, nullptr)->StopWatchingAll();
        FreeLibrary(std::exchange(module_, nullptr));
    }
}

sim::Browser& LibraryTest::Show(const sim::Source& source, sim::Options options) {
    sim::Browser& browser = Open(source, std::move(options));
    listener_.NameWindow(browser.FrameWindow(), "frame");
    listener_.NameWindow(browser.Window(), "page");
    root_ = BuildTree(browser);
    return browser;
}

ComPtr<IQZDomNode> LibraryTest::BuildTree(const sim::Browser& browser) {
    ComPtr<IQZDomNode> root;
    if (FAILED(factory_->CreateDocumentNode(browser.Window(), OBJID_CLIENT, CHILDID_SELF, &listener_, root.Put())) ||
        FAILED(root->BuildChildren())) {
        throw std::runtime_error("cannot build the tree");
    }
    return root;
}

std::string LibraryTest::MarkedNodes() const {
    std::string names;
    AppendMarkedNodes(*root_, names);
    return names;
}

void LibraryTest::RefreshTree() const {
    root_->Refresh();
    root_->RefreshDirty();
}

}  // namespace qzdom::test
