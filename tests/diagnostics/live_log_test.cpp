#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

#include "diagnostics/live_log_manager.h"
#include "tests/diagnostics/viewer.h"
#include "tests/support/failing_allocation.h"

namespace qzdom::test {
namespace {

using enum LiveLogError;

LiveLogError OpenError(CQZLiveLogBuffer& buffer, int32_t capacity = 2000) {
    return buffer.Open(L"QZLiveLogData", capacity) ? None : buffer.LastError();
}

LiveLogError WriteError(CQZLiveLogBuffer& buffer, const LiveLogEntry& entry = {}) {
    return buffer.Write(entry) ? None : buffer.LastError();
}

/// A record whose bytes after the header all tell its number.
struct NumberedRecord {
    NumberedRecord(USHORT size, uint8_t number) : header{size} { std::memset(body, number, sizeof(body)); }

    EVENT_TRACE_HEADER header;
    uint8_t body[2048];
};

TEST(LiveLogBuffer, OpensOnlyOnceAndOnlyWithSoundArguments) {
    const Viewer viewer;
    CQZLiveLogBuffer buffer;
    EXPECT_FALSE(buffer.Open(L"", 2000));
    EXPECT_EQ(buffer.LastError(), InvalidArgument);
    EXPECT_EQ(OpenError(buffer, 0), InvalidArgument);
    EXPECT_EQ(OpenError(buffer, 10'181), TooLarge);
    EXPECT_EQ(OpenError(buffer, INT32_MAX), TooLarge);
    EXPECT_EQ(OpenError(buffer), None);
    EXPECT_EQ(OpenError(buffer), AlreadyOpen);
    EXPECT_EQ(WriteError(buffer), None);
    EXPECT_TRUE(buffer.CloseIfOpen());
    EXPECT_EQ(WriteError(buffer), NotOpen);
}

TEST(LiveLogBuffer, NeedsEveryObjectOfTheViewerAndAWholeMapping) {
    CQZLiveLogBuffer buffer;
    for (const auto object : {&Viewer::mapping, &Viewer::mutex, &Viewer::nearingFull}) {
        Viewer viewer;
        viewer.header.reset();
        (viewer.*object).reset();
        EXPECT_EQ(OpenError(buffer), NotOpen);
    }
    const Viewer small(1997 * 2060);
    EXPECT_EQ(OpenError(buffer), HeaderMismatch);
    EXPECT_EQ(WriteError(buffer), NotOpen);
}

TEST(LiveLogBuffer, AForgedHeaderGetsNothingWritten) {
    const struct {
        Viewer::Word word;
        uint32_t value;
        LiveLogError atOpen;
        LiveLogError atWrite;
    } kCases[] = {
        {Viewer::kVersion, 2, HeaderMismatch, HeaderMismatch},
        {Viewer::kCapacity, 1000, HeaderMismatch, HeaderMismatch},
        {Viewer::kCapacity, UINT32_MAX, HeaderMismatch, HeaderMismatch},
        {Viewer::kEntrySize, 2048, HeaderMismatch, HeaderMismatch},
        {Viewer::kWriteIndex, 2000, None, HeaderMismatch},
        {Viewer::kWriteIndex, UINT32_MAX, None, HeaderMismatch},
        {Viewer::kCount, 2001, None, BufferFull},
        {Viewer::kCount, UINT32_MAX, None, BufferFull},
    };
    for (const auto& [word, value, atOpen, atWrite] : kCases) {
        SCOPED_TRACE(testing::Message() << "word " << word << " = " << value);
        Viewer viewer;
        CQZLiveLogBuffer opened;
        CQZLiveLogBuffer latecomer;
        ASSERT_EQ(OpenError(opened), None);
        viewer.header[word] = value;
        const Bytes before(viewer.Memory());
        EXPECT_EQ(OpenError(latecomer), atOpen);
        EXPECT_EQ(WriteError(opened), atWrite);
        EXPECT_TRUE(viewer.Memory() == before);
    }
}

TEST(LiveLogBuffer, WarnsAtFourFifthsWrapsAndRefusesWhenFull) {
    Viewer viewer;
    viewer.header[Viewer::kReadIndex] = viewer.header[Viewer::kWriteIndex] = 5;
    CQZLiveLogBuffer buffer;
    ASSERT_EQ(OpenError(buffer), None);
    for (uint32_t held = 0; held <= 2000; ++held) {
        ASSERT_EQ(WriteError(buffer, {.length = held}), held < 2000 ? None : BufferFull);
        ASSERT_EQ(viewer.TakeNearingFull(), held >= 1600) << held;
    }
    EXPECT_EQ(viewer.Memory().substr(0, 28), BytesOf(1, 2000, 2060, 5, 0, 5, 2000));
    uint32_t expected = 0;
    for (const Bytes& entry : viewer.Drain()) {
        ASSERT_EQ(ValueAt<uint32_t>(entry, 4), expected++);
    }
    EXPECT_EQ(WriteError(buffer), None);
}

TEST(LiveLogManager, StoresARecordWholeOrNotesThatItIsTooLarge) {
    Viewer viewer;
    CQZLiveLogManager manager;
    NumberedRecord fits(2048, 1);
    NumberedRecord tooLarge(2049, 2);
    EXPECT_EQ(manager.Write(fits.header), 5u);
    ASSERT_TRUE(manager.AddLogger(1));
    EXPECT_FALSE(manager.RemoveLogger(2));
    EXPECT_EQ(manager.Write(fits.header), 0u);
    EXPECT_EQ(manager.Write(tooLarge.header), 0u);

    EXPECT_THAT(viewer.Drain(), testing::ElementsAre(BytesOf(1, 2048, 1) + BytesOf(fits).substr(0, 2048),
                                                     BytesOf(1, 0, 2) + Bytes(2048, 0)));
    EXPECT_EQ(tooLarge.header.ThreadId, 0u);
}

TEST(LiveLogManager, ABufferThatFailedToOpenStaysClosedUntilTheLastLoggerHasGone) {
    Viewer viewer;
    CQZLiveLogManager manager;
    NumberedRecord record(64, 0);
    viewer.header[Viewer::kVersion] = 2;
    EXPECT_TRUE(manager.AddLogger(1));
    viewer.header[Viewer::kVersion] = 1;
    EXPECT_TRUE(manager.AddLogger(2));
    EXPECT_EQ(manager.Write(record.header), 5u);

    EXPECT_TRUE(manager.RemoveLogger(1) && manager.RemoveLogger(2) && manager.AddLogger(3));
    EXPECT_EQ(manager.Write(record.header), 0u);
}

TEST(LiveLogManager, HoldsALoggerExactlyWhenItSaysSoEvenWithoutMemory) {
    const Viewer viewer;
    WithEachAllocationFailing([] {
        CQZLiveLogManager manager;
        const bool added = manager.AddLogger(1);
        EXPECT_EQ(manager.RemoveLogger(1), added);
    });
}

/// Starts the viewer program and gives its standard output.
UniqueHandle StartViewerProcess(UniqueHandle& process) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const auto program = std::filesystem::path(self).replace_filename("live_log_viewer.exe");
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    STARTUPINFOW startup{.cb = sizeof(startup), .dwFlags = STARTF_USESTDHANDLES};
    HANDLE output = nullptr;
    CreatePipe(&output, &startup.hStdOutput, &inherited, 1 << 20);
    const UniqueHandle childEnd(startup.hStdOutput);
    PROCESS_INFORMATION started{};
    CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started);
    const UniqueHandle thread(started.hThread);
    process.reset(started.hProcess);
    return UniqueHandle(output);
}

/// Fewer bytes than asked for mean that the pipe has ended.
Bytes ReadPipe(HANDLE pipe, DWORD size) {
    Bytes bytes(size, 0);
    DWORD filled = 0;
    for (DWORD read = 0; filled < size && ReadFile(pipe, &bytes[filled], size - filled, &read, nullptr);) {
        filled += read;
    }
    return bytes.substr(0, filled);
}

TEST(LiveLog, AViewerProcessGetsEveryStoredEntryWholeAndInEachThreadsOrder) {
    const UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, kStopName));
    UniqueHandle process;
    const UniqueHandle output = StartViewerProcess(process);
    ASSERT_EQ(ReadPipe(output.get(), 1), "+");

    // Two managers stand for two traced processes, which only the viewer's mutex keeps apart.
    CQZLiveLogManager managers[2];
    ASSERT_TRUE(managers[0].AddLogger(1) && managers[1].AddLogger(1));
    constexpr int kThreads = 4;
    constexpr int kStoredPerThread = 1500;
    std::vector<Bytes> stored[kThreads];
    std::atomic<int> running = kThreads;
    const auto write = [&](int thread) {
        const ULONGLONG deadline = GetTickCount64() + 60'000;
        for (int n = 0; stored[thread].size() < kStoredPerThread && GetTickCount64() < deadline; ++n) {
            NumberedRecord record(48 + n % 2001, n);
            record.header.Class.Type = thread;
            if (managers[thread % 2].Write(record.header) == 0) {
                stored[thread].push_back(BytesOf(record).substr(0, record.header.Size));
            }
        }
        if (--running == 0) {
            SetEvent(stop.get());
        }
    };
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back(write, thread);
    }

    std::map<int, std::vector<Bytes>> received;
    for (Bytes entry; !(entry = ReadPipe(output.get(), Viewer::kEntryBytes)).empty();) {
        const Bytes record = entry.substr(Viewer::kDataOffset, ValueAt<uint32_t>(entry, 4));
        received[record.at(4)].push_back(record);
    }
    std::ranges::for_each(threads, &std::thread::join);
    WaitForSingleObject(process.get(), INFINITE);

    EXPECT_THAT(received, testing::SizeIs(kThreads));
    for (int thread = 0; thread < kThreads; ++thread) {
        EXPECT_EQ(stored[thread].size(), size_t{kStoredPerThread});
        EXPECT_TRUE(received[thread] == stored[thread]) << "thread " << thread;
    }
}

}  // namespace
}  // namespace qzdom::test
