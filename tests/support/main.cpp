#include <windows.h>

#include <gmock/gmock.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

/// Wine guards the ends of heap blocks, but only looks at the guards when it is asked to.
class HeapCheck : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
        GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
        for (const HANDLE heap : heaps) {
            EXPECT_TRUE(HeapValidate(heap, 0, nullptr)) << "the test damaged a heap";
        }
    }
};

/// Left to itself, Wine does not say which test crashed, and can exit with status 0 when its output is discarded.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* crash) {
    const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "Exception %#lx in %s\n", crash->ExceptionRecord->ExceptionCode, test ? test->name() : "main");
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    return EXCEPTION_EXECUTE_HANDLER;
}

/// A stack overflow leaves Wine too little stack to reach the filter above, and the program would end with status 1 and
/// no word. This speaks at once and allocates nothing.
LONG WINAPI ReportStackOverflow(EXCEPTION_POINTERS* crash) {
    if (crash->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW) {
        const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
        DWORD written = 0;
        for (const char* piece : {"Stack overflow in ", test ? test->name() : "main", "\n"}) {
            WriteFile(GetStdHandle(STD_ERROR_HANDLE), piece, static_cast<DWORD>(std::strlen(piece)), &written, nullptr);
        }
        TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int main(int argc, char** argv) {
    AddVectoredExceptionHandler(TRUE, ReportStackOverflow);
    SetUnhandledExceptionFilter(ReportCrash);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new HeapCheck);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return EXIT_FAILURE;
    }
    const int result = RUN_ALL_TESTS();
    CoUninitialize();
    return result;
}
