#include "shown_page.h"

#include <fstream>
#include <iterator>

namespace qzdom::example {
namespace {

namespace fs = std::filesystem;

std::string ReadPage(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw Failure{L"cannot read the page " + JsonString(file.native())};
    }
    return {std::istreambuf_iterator<char>(stream), {}};
}

sim::Options OptionsFor(const fs::path& file, PageMode mode) {
    return {.url = L"file:///" + fs::absolute(file).generic_wstring(), .designMode = mode == PageMode::Design};
}

}  // namespace

fs::path ProgramFolder() {
    std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), UNICODE_STRING_MAX_CHARS));
    return fs::path(path).parent_path();
}

Library::Library()
    : module_(LoadLibraryW((ProgramFolder() / L"qzdom.dll").c_str()), FreeLibrary),
      factory_(*Export<GetQZNodeFactoryFunction>("GetQZNodeFactory")()) {}

Library::~Library() {
    factory_.StopWatchingAll();
}

ShownPage::ShownPage(const fs::path& file, PageMode mode) : browser_(ReadPage(file), OptionsFor(file, mode)) {
    // Nothing changes the page while it is printed, so this host has no need of a listener.
    IQZDomNode* root = nullptr;
    Check(library_.Factory().CreateDocumentNode(Window(), OBJID_CLIENT, CHILDID_SELF, nullptr, &root),
          L"CreateDocumentNode");
    root_.reset(root);
    Check(root_->BuildChildren(), L"BuildChildren");
}

}  // namespace qzdom::example
