#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qzdom::test {

/// The bytes of a file; none when it cannot be read.
std::string ContentOf(const std::filesystem::path& path);

/// The pages (.html and .htm files) of the folder that a setting names, and of the folders below it, in the order of
/// their paths; none, and the test fails, when the setting names no folder. The walks of real pages read them.
std::vector<std::filesystem::path> PagesOfFolderIn(const char* setting);

struct ProgramResult {
    DWORD status = 0;
    std::string output;
    std::string errors;
};

/// Runs a program to its end. The arguments are the rest of its command line.
ProgramResult RunProgram(const std::filesystem::path& program, const std::wstring& arguments);

/// A process asks for the Windows version only once. So this runs the current test again in a process that Wine tells
/// the given version, such as "win7", and fails if that fails. True in that process, where the test is to go on.
bool ContinueOnWindows(const std::wstring& version);

/// An empty folder with a name that is not ASCII, removed with its content.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    std::filesystem::path operator/(std::wstring_view name) const { return path_ / name; }
    /// Gives the file's path.
    std::filesystem::path Write(std::wstring_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace qzdom::test
