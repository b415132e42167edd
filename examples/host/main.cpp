// A small host of qzdom.dll: opens a page in the simulated browser and prints what a screen reader would be told.

#include <algorithm>
#include <span>
#include <vector>

#include "views.h"

namespace qzdom::example {
namespace {

namespace fs = std::filesystem;
using Arguments = std::span<const std::wstring>;

// The view is borrowed from kViews and is never null in a Command that ParseCommand returns.
struct Command {
    const View* view;
    fs::path page;
};

void PrintHelp() {
    constexpr size_t kNameWidth = 18;
    PrintLine(L"Usage: scripts/run [VIEW] [PAGE]");
    PrintLine(L"Prints a view of an HTML file in UTF-8; by default the tree of a sample page.");
    PrintLine(L"");
    PrintLine(L"Views:");
    for (const View& view : kViews) {
        std::wstring name(view.name);
        // At least one space follows each name: one of 20 characters is padded to 21, a shorter
        // one to 18.
        name.resize(std::max(name.size() + 1, kNameWidth), L' ');
        PrintLine(L"  " + name + std::wstring(view.description));
    }
}

// No words choose the first entry of kViews. Otherwise the words, joined by single spaces, must
// equal a whole name, and null means that none does.
const View* FindView(Arguments words) {
    const auto found = words.empty() ? std::begin(kViews) : std::ranges::find(kViews, Join(words, L" "), &View::name);
    return found == std::end(kViews) ? nullptr : found;
}

// All the arguments are tried as a view's name first, and only then is the last one taken for a
// page.
Command ParseCommand(Arguments arguments) {
    if (const View* const view = FindView(arguments)) {
        return {view, ProgramFolder() / L"sample.html"};
    }
    // There is at least one argument here, as FindView has answered an empty list above; first and
    // back rely on that.
    const Arguments viewWords = arguments.first(arguments.size() - 1);
    const std::wstring& page = arguments.back();
    const View* const view = FindView(viewWords);
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ignored;
    if (view && fs::is_regular_file(page, ignored)) {
        return {view, page};
    }
    if (viewWords.empty()) {
        throw Failure{L"there is no view or page " + JsonString(page) + L"; --help lists the views"};
    }
    if (view) {
        throw Failure{L"there is no page " + JsonString(page)};
    }
    // When the last argument is a file, only the words before it are blamed.
    const Arguments unknown = fs::is_regular_file(page, ignored) ? viewWords : arguments;
    throw Failure{L"there is no view " + JsonString(Join(unknown, L" ")) + L"; --help lists the views"};
}

void Run(Arguments arguments) {
    if (std::ranges::find(arguments, L"--help") != arguments.end()) {
        PrintHelp();
    } else {
        const Command command = ParseCommand(arguments);
        // The ShownPage is a temporary that ends with this statement, so a view must not keep
        // anything that belongs to it.
        command.view->print(ShownPage(command.page, command.view->mode));
    }
    // PrintLine ignores failed writes, so they are caught here, once the buffer has been flushed.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        throw Failure{L"cannot write the output"};
    }
}

}  // namespace
}  // namespace qzdom::example

int wmain(int argc, wchar_t** argv) {
    return qzdom::example::RunProgram([&] { qzdom::example::Run(std::vector<std::wstring>(argv + 1, argv + argc)); });
}
