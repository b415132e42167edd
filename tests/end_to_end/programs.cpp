/*
 * Runs a program as a child process and gives back its exit status and the bytes it wrote to
 * standard output and standard error. The output goes to inheritable files in a temporary folder,
 * which are read once the process has ended. ContinueOnWindows builds on this by running a renamed
 * copy of the test program for the current test alone. The other functions read files and list
 * pages for the tests.
 */
#include "tests/end_to_end/programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/module.h"
#include "platform/owners.h"

namespace qzdom::test {
namespace {

namespace fs = std::filesystem;

UniqueHandle CreateInheritedFile(const fs::path& path) {
    // TRUE makes the handle inheritable, without which the child could not write to it.
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    // Sharing for reading lets RunProgram read the file back while its own write handle is still
    // open.
    return UniqueHandle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_NEW, 0, nullptr));
}

}  // namespace

std::string ContentOf(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

std::vector<fs::path> PagesOfFolderIn(const char* setting) {
    const char* const folder = std::getenv(setting);
    if (!folder || !*folder) {
        ADD_FAILURE() << setting << " names no folder";
        return {};
    }
    std::vector<fs::path> pages;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (const auto extension = entry.path().extension(); extension == ".html" || extension == ".htm") {
            pages.push_back(entry.path());
        }
    }
    // A directory walk has no set order, so sorting keeps the order of pages the same between
    // runs.
    std::ranges::sort(pages);
    return pages;
}

ProgramResult RunProgram(const fs::path& program, const std::wstring& arguments) {
    // Declared before the handles, so it is destroyed after them and its files are no longer held
    // open when the folder is removed.
    const TemporaryFolder folder;
    const UniqueHandle output = CreateInheritedFile(folder / L"output");
    const UniqueHandle errors = CreateInheritedFile(folder / L"errors");
    STARTUPINFOW startup{
        .cb = sizeof(startup), .dwFlags = STARTF_USESTDHANDLES, .hStdOutput = output.get(), .hStdError = errors.get()};
    // The quotes keep a path with spaces in one piece. The string is not const because
    // CreateProcessW may write to its command line buffer.
    std::wstring command = L'"' + program.native() + L"\" " + arguments;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
        throw std::runtime_error("cannot start " + program.string());
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    // The exit code is final only after the wait. Output goes to files and not to pipes, so the
    // child cannot block on a full pipe meanwhile.
    WaitForSingleObject(process.get(), INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.get(), &status);
    return {status, ContentOf(folder / L"output"), ContentOf(folder / L"errors")};
}

bool ContinueOnWindows(const std::wstring& version) {
    // Wine chooses the version by the program's name.
    const fs::path self = GetModulePath();
    const std::wstring name = L"tests_on_" + version + L".exe";
    // The copy started below runs the same test and comes here again; finding its own name is what
    // ends the recursion.
    if (self.filename() == name) {
        return true;
    }
    const fs::path copy = self.parent_path() / name;
    EXPECT_TRUE(CopyFileW(self.c_str(), copy.c_str(), FALSE));
    // The size is in bytes and counts the terminating null: "win7" gives (4 + 1) * 2 = 10.
    RegSetKeyValueW(HKEY_CURRENT_USER, (L"Software\\Wine\\AppDefaults\\" + name).c_str(), L"Version", REG_SZ,
                    version.c_str(), static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)));

    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
    const ProgramResult result = RunProgram(copy, {filter.begin(), filter.end()});
    // A filter that matches no test also exits with 0, so the output must say that one test
    // passed.
    EXPECT_TRUE(result.status == 0 && result.output.find("[  PASSED  ] 1 test.") != std::string::npos)
        << "status " << result.status << "\n"
        << result.output << result.errors;
    DeleteFileW(copy.c_str());
    return false;
}

TemporaryFolder::TemporaryFolder() {
    static int count = 0;
    path_ = fs::temp_directory_path() /
            (L"qzdom tëst " + std::to_wstring(GetCurrentProcessId()) + L'-' + std::to_wstring(++count));
    // A process id can be used again, so a folder left by an earlier process may have this name.
    fs::remove_all(path_);
    fs::create_directory(path_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The overload with an error code keeps the destructor from throwing over a failed removal.
    fs::remove_all(path_, ignored);
}

fs::path TemporaryFolder::Write(std::wstring_view name, std::string_view bytes) const {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // its path is returned.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return path_ / name;
}

}  // namespace qzdom::test
