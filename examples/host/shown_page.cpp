#include "shown_page.h"

#include <cstring>
#include <exception>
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

std::wstring FromAnsi(const char* text) {
    std::wstring wide(std::strlen(text), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(wide.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return wide;
}

/// Wine names a crash on standard error as it ends the program, but a stack overflow leaves it too little stack to get
/// so far: the program then ends with status 1 and no word. So this speaks at once, in as little stack as it can.
LONG WINAPI ReportStackOverflow(EXCEPTION_POINTERS* exception) {
    if (exception->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW) {
        static constexpr char kMessage[] = "qzdom: the program ran out of stack\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), kMessage, sizeof(kMessage) - 1, &written, nullptr);
        TerminateProcess(GetCurrentProcess(), EXCEPTION_STACK_OVERFLOW);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int RunProgram(const std::function<void()>& work) try {
    AddVectoredExceptionHandler(TRUE, ReportStackOverflow);
    Check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), L"CoInitializeEx");
    work();
    CoUninitialize();
    return EXIT_SUCCESS;
} catch (const Failure& failure) {
    PrintLine(L"qzdom: " + failure.message, stderr);
    return EXIT_FAILURE;
} catch (const std::exception& error) {
    PrintLine(L"qzdom: " + FromAnsi(error.what()), stderr);
    return EXIT_FAILURE;
} catch (...) {
    PrintLine(L"qzdom: an unknown exception ended the program", stderr);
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
