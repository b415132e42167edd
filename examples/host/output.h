#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qzdom::example {

/// Writes the text as UTF-8, followed by a plain "\n".
void PrintLine(std::wstring_view text, std::FILE* stream = stdout);

std::wstring Join(std::span<const std::wstring> pieces, std::wstring_view separator);

/// The text as a JSON string, with its quotes. A lone surrogate, which UTF-8 cannot carry, is escaped.
std::wstring JsonString(std::wstring_view text);

/// A member of an object, whose value is JSON already or a number.
std::wstring JsonMember(std::wstring_view name, std::wstring_view json);
std::wstring JsonMember(std::wstring_view name, int64_t number);
std::wstring JsonObject(const std::vector<std::wstring>& members);

/// Thrown to end the program with this one line on standard error.
struct Failure {
    std::wstring message;
};

/// Throws a Failure that names the operation, unless it succeeded.
void Check(long result, std::wstring_view operation);

}  // namespace qzdom::example
