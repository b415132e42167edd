#pragma once

#include <filesystem>
#include <functional>

#include "owners.h"
#include "sim/browser.h"

namespace qzdom::example {

enum class PageMode { Browse, Design };

/// Does the work with COM started, prints a Failure that it throws, and gives the exit code.
int RunProgram(const std::function<void()>& work);

/// The folder of the running program.
std::filesystem::path ProgramFolder();

/// Throws a Failure when the file cannot be read.
sim::Browser OpenPage(const std::filesystem::path& file, PageMode mode);

/// qzdom.dll, loaded from the program's folder.
class Library {
public:
    Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    /// Ends the watches, as a host must before it unloads the DLL.
    ~Library();

    /// Throws a Failure when the DLL has no such export.
    template <typename Function>
    Function& Export(const char* name) const {
        Function* const function = FindExport<Function>(module_.get(), name);
        if (!function) {
            throw Failure{L"qzdom.dll cannot be loaded, or lacks an export"};
        }
        return *function;
    }

    /// The whole tree of the document in a browser's window. The listener may be null.
    Owned<IQZDomNode> BuildTree(HWND window, IQZDomEventListener* listener) const;

private:
    std::unique_ptr<HINSTANCE__, decltype(&FreeLibrary)> module_;
    IQZNodeFactory& factory_;
};

/// A file shown in the simulated browser, with the tree that the DLL built for its window. This is what a view gets.
class ShownPage {
public:
    /// Throws a Failure when the file cannot be read.
    ShownPage(const std::filesystem::path& file, PageMode mode);

    const Library& Dll() const { return library_; }
    HWND Window() const { return browser_.Window(); }
    IQZDomNode& Root() const { return *root_; }

private:
    sim::Browser browser_;
    Library library_;
    Owned<IQZDomNode> root_;
};

}  // namespace qzdom::example
