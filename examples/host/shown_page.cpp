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

}  // namespace

int RunProgram(const std::function<void()>& work) try {
    Check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), L"CoInitializeEx");
    work();
    CoUninitialize();
    return EXIT_SUCCESS;
} catch (const Failure& failure) {
    PrintLine(L"qzdom: " + failure.message, stderr);
    return EXIT_FAILURE;
}

fs::path ProgramFolder() {
    std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), UNICODE_STRING_MAX_CHARS));
    return fs::path(path).parent_path();
}

sim::Browser OpenPage(const fs::path& file, PageMode mode) {
    return sim::Browser(ReadPage(file), {.url = L"file:///" + fs::absolute(file).generic_wstring(),
                                         .designMode = mode == PageMode::Design});
}

Library::Library()
    : module_(LoadLibraryW((ProgramFolder() / L"qzdom.dll").c_str()), FreeLibrary),
      factory_(*Export<GetQZNodeFactoryFunction>("GetQZNodeFactory")()) {}

Library::~Library() {
    factory_.StopWatchingAll();
}

Owned<IQZDomNode> Library::BuildTree(HWND window, IQZDomEventListener* listener) const {
    IQZDomNode* created = nullptr;
    Check(factory_.CreateDocumentNode(window, OBJID_CLIENT, CHILDID_SELF, listener, &created), L"CreateDocumentNode");
    Owned<IQZDomNode> root(created);
    Check(root->BuildChildren(), L"BuildChildren");
    return root;
}

// Nothing changes the page while it is printed, so this host has no need of a listener.
ShownPage::ShownPage(const fs::path& file, PageMode mode)
    : browser_(OpenPage(file, mode)), root_(library_.BuildTree(Window(), nullptr)) {}

}  // namespace qzdom::example
