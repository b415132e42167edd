// A viewer in a process of its own. Writes one byte to standard output when it is ready, then every entry it drains.

#include "tests/diagnostics/viewer.h"

namespace {

bool Print(std::string_view bytes) {
    DWORD written = 0;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr);
}

}  // namespace

int main() {
    using namespace qzdom;
    constexpr DWORD kPatience = 60'000;

    test::Viewer viewer;
    const UniqueHandle stop(OpenEventW(SYNCHRONIZE, FALSE, test::kStopName));
    const HANDLE signals[] = {viewer.nearingFull.get(), stop.get()};
    Print("+");
    for (bool more = true; more;) {
        more = WaitForMultipleObjects(std::size(signals), signals, FALSE, kPatience) == WAIT_OBJECT_0;
        test::Bytes batch;
        for (const test::Bytes& entry : viewer.Drain()) {
            batch += entry;
        }
        if (!batch.empty() && !Print(batch)) {
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
