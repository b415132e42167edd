#include "diagnostics/trace.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "diagnostics/code_view.h"
#include "platform/com.h"
#include "tests/diagnostics/controller.h"
#include "tests/diagnostics/lookalike_sites.h"
#include "tests/diagnostics/viewer.h"
#include "tests/support/failing_allocation.h"

namespace qzdom::test {
namespace {

const GUID kMessageGuid = ParseGuid(L"{9724D1BF-A313-4873-9375-357F9B96DDE7}");
const GUID kModuleInfoGuid = ParseGuid(L"{751A5335-8420-478C-A9BF-3E9FED2A8840}");

Bytes Header(uint16_t size, uint8_t level, const GUID& guid) {
    return BytesOf(size, uint16_t{0}, level) + Bytes(19, 0) + BytesOf(guid, 0, 0x20000, GetCurrentProcessId());
}

Bytes PathField(const std::filesystem::path& path) {
    wchar_t field[MAX_PATH]{};
    path.native().copy(field, MAX_PATH - 1);
    return BytesOf(field);
}

class Trace : public testing::Test {
protected:
    Controller services{ParseGuid(L"{4030B278-E0FC-4143-8AD0-32A44028E0D4}")};
    Controller atPoint{ParseGuid(L"{3FFCD40B-7FEA-4E7B-B687-7EFD46B42D46}")};
};

TEST_F(Trace, AProviderIsRegisteredWhileItLivesAndRefusesUnknownRequests) {
    const GUID controlGuid{42};
    Controller controller(controlGuid);
    {
        CQZTraceProvider provider(controlGuid);
        EXPECT_THAT(controller.EventGuids(), testing::ElementsAre(kMessageGuid, kModuleInfoGuid));
        EXPECT_EQ(controller.Enable(), 0u);
        EXPECT_EQ(controller.Request(WMI_ENABLE_COLLECTION), 87u);
        EXPECT_TRUE(provider.IsEnabled(5, TraceFlag::Entry));
        EXPECT_EQ(controller.Disable(), 0u);
        EXPECT_FALSE(provider.IsEnabled(0, TraceFlag::Entry));
    }
    EXPECT_THAT(controller.EventGuids(), testing::IsEmpty());
}

TEST_F(Trace, LevelAndFlagsChooseTheSites) {
    const auto sitesOf = [](Controller& controller) {
        std::string sites;
        for (const Bytes& record : controller.Take()) {
            sites += record.size() == 1648 ? 'M' : record.at(65);
        }
        return sites;
    };
    const struct {
        UCHAR level;
        ULONG flags;
        std::string sites;
    } kCases[] = {{0, 5, "M M"},  {5, 0, "M M"},  {5, 2, "M M"},    {2, 5, "M Mx"},
                  {4, 5, "M Mx"}, {5, 1, "Me M"}, {5, 4, "Md Mvx"}, {255, 5, "Med Mvx"}};
    for (const auto& [level, flags, sites] : kCases) {
        services.Enable(level, flags);
        atPoint.Enable(level, flags);
        QZ_TRACE_ENTRY('e');
        QZ_TRACE_DETAIL('d');
        QZ_TRACE_AT_POINT('v');
        QZ_TRACE_AT_POINT_ERROR('x');
        EXPECT_EQ(sitesOf(services) + " " + sitesOf(atPoint), sites) << +level << ", " << flags;
    }
}

TEST_F(Trace, ADisabledSiteEvaluatesNothingAndAnEnabledOneAllocatesNothing) {
    int evaluated = 0;
    QZ_TRACE_DETAIL(++evaluated);
    EXPECT_EQ(evaluated, 0);

    Viewer viewer;
    services.Enable();
    {
        const FailingAllocation failing(1);
        QZ_TRACE_DETAIL(1, L"a text too long for a string to hold in itself");
        EXPECT_FALSE(failing.Failed());
    }
    EXPECT_EQ(viewer.Drain().size(), 2u);
}

TEST_F(Trace, AMessageRecordIsByteExact) {
    atPoint.Enable();
    const void* const address = &atPoint;
    QZ_TRACE_AT_POINT_ERROR(short{-2}, 7u, size_t{1} << 40, address, Bstr(L"ab"), BSTR{}, RECT{1, 2, 3, -4});

    const Bytes record = atPoint.Take().at(1);
    const Bytes payload = BytesOf('\1', -2, '\2', 7, '\4', 1LL << 40, '\10', address, '\6', L"ab", '\6', L"(NULL)",
                                  '\1', 1, '\1', 2, '\1', 3, '\1', -4);
    EXPECT_EQ(record,
              Header(134, 2, kMessageGuid) + record.substr(52, 4) + BytesOf(GetModuleHandleW(nullptr)) + payload);
}

TEST_F(Trace, ArgumentsAreDroppedFromTheFirstThatDoesNotFit) {
    services.Enable();
    // With its type byte and NUL, a text of n characters takes 2n + 3 bytes; an integer takes 5.
    QZ_TRACE_DETAIL(1, std::wstring(4092, L'x'));
    QZ_TRACE_DETAIL(1, std::wstring(4093, L'x'), 2);
    QZ_TRACE_DETAIL(std::wstring(4095, L'x'));
    using testing::SizeIs;
    EXPECT_THAT(services.Take(), testing::ElementsAre(SizeIs(1648), SizeIs(8256), SizeIs(69), SizeIs(64)));
}

TEST_F(Trace, InterfacePackersReleaseTheirReferencesEvenWhenTheRecordIsFull) {
    ComPtr<IStream> object;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, object.Put()), S_OK);
    TraceMessageRecord record(0, 5, 0);
    ASSERT_TRUE(TraceArgs(record, std::wstring(4088, L'x')));

    EXPECT_FALSE(TraceArgs2Interface(record, object, object));
    EXPECT_EQ(ValueAt<void*>(BytesOf(record.payload), 8180), object.Get());
    EXPECT_EQ(object.Detach()->Release(), 0u);
}

TEST_F(Trace, EachSiteHasItsOwnIdInOptimisedCode) {
    services.Enable();
    services.Take();
    static int stepsLeft;
    for (const int steps : {0, 1, 2, 0}) {
        stepsLeft = steps;
        EXPECT_EQ(RunLookalikeSites([] { return stepsLeft-- ? S_FALSE : E_ABORT; }), E_ABORT);
    }
    std::set<uint32_t> ids;
    for (const Bytes& record : services.Take()) {
        ids.insert(ValueAt<uint32_t>(record, 52));
    }
    EXPECT_EQ(ids.size(), 3u);
    for (const uint32_t id : ids) {
        DWORD64 base = reinterpret_cast<DWORD64>(GetModuleHandleW(nullptr));
        const RUNTIME_FUNCTION* const function = RtlLookupFunctionEntry(base + id, &base, nullptr);
        ASSERT_TRUE(function);
        EXPECT_EQ(base + function->BeginAddress, reinterpret_cast<DWORD64>(&RunLookalikeSites));
    }
}

TEST_F(Trace, TheModuleRecordNamesTheProgramDatabaseOfThisBuild) {
    services.Enable();
    const Bytes record = services.Take().at(0);
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    const Bytes guid = record.substr(584, 16);
    const std::wstring pdbPath = ValueAt<std::array<wchar_t, MAX_PATH>>(record, 1124).data();

    EXPECT_EQ(record, Header(1648, 0, kModuleInfoGuid) + PathField(program) + BytesOf(0, GetModuleHandleW(nullptr)) +
                          guid + BytesOf(1) + PathField(program) + PathField(pdbPath) + BytesOf(0));
    EXPECT_TRUE(pdbPath.ends_with(L"diagnostics_tests.pdb"));

    // A program database holds its age and then its GUID.
    std::ostringstream pdb;
    pdb << std::ifstream(std::filesystem::path(program).replace_extension("pdb"), std::ios::binary).rdbuf();
    EXPECT_NE(guid, Bytes(16, 0));
    EXPECT_NE(pdb.str().find(BytesOf(1) + guid), Bytes::npos);
}

TEST(CodeView, IsTakenFromTheLeadingCodeViewEntriesOfAKnownKindOfImage) {
    // The optional header is at 88, two debug entries at 400 and 428, an outdated record at 500 and a good one at 600.
    const auto imageWith = [](const std::vector<std::pair<size_t, Bytes>>& changes) {
        Bytes image(1024, 0);
        std::vector<std::pair<size_t, Bytes>> fields = {{60, BytesOf(64)},
                                                        {88, BytesOf(0x20B)},
                                                        {248, BytesOf(400, 56)},
                                                        {412, BytesOf(2, 0, 500)},
                                                        {440, BytesOf(2, 0, 600)},
                                                        {500, "NB10"},
                                                        {600, "RSDS" + BytesOf(GUID{9}, 3, "a.pdb")}};
        fields.insert(fields.end(), changes.begin(), changes.end());
        for (const auto& [offset, bytes] : fields) {
            image.replace(offset, bytes.size(), bytes);
        }
        return image;
    };
    const auto read = [](Bytes image) {
        GUID guid{};
        uint32_t age = 0;
        wchar_t path[6]{};
        const bool found = GetModuleCodeViewInfo(reinterpret_cast<HMODULE>(image.data()), guid, age, path);
        return (found ? L"found " : L"none ") + std::to_wstring(guid.Data1) + L" " + std::to_wstring(age) + L" " + path;
    };
    EXPECT_EQ(read(imageWith({})), L"found 9 3 a.pdb");
    EXPECT_EQ(read(imageWith({{88, BytesOf(0x10B)}, {232, BytesOf(400, 56)}, {248, BytesOf(0, 0)}})),
              L"found 9 3 a.pdb");
    EXPECT_EQ(read(imageWith({{624, "ab.pdb"}})), L"found 9 3 ");
    EXPECT_EQ(read(imageWith({{88, BytesOf(0x107)}})), L"none 0 0 ");
    EXPECT_EQ(read(imageWith({{248, BytesOf(0)}})), L"none 0 0 ");
    EXPECT_EQ(read(imageWith({{252, BytesOf(55)}})), L"none 0 0 ");
    EXPECT_EQ(read(imageWith({{412, BytesOf(IMAGE_DEBUG_TYPE_MISC)}})), L"none 0 0 ");
}

TEST_F(Trace, TheLiveLogGetsStampedCopiesFromTheNextEnableUntilTheDisable) {
    services.Enable();
    Viewer viewer;
    QZ_TRACE_ENTRY();
    EXPECT_THAT(viewer.Drain(), testing::IsEmpty());

    services.Enable();
    QZ_TRACE_ENTRY(7);
    services.Disable();
    QZ_TRACE_ENTRY(8);
    const auto entries = viewer.Drain();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].substr(0, 12), BytesOf(1, 1648, 1));
    EXPECT_EQ(entries[1].substr(0, 12 + 69), BytesOf(1, 69, 1) + services.Take().at(1));
    EXPECT_EQ(entries[1].substr(12 + 8, 8), BytesOf(GetCurrentThreadId(), GetCurrentProcessId()));
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    EXPECT_NEAR(ValueAt<int64_t>(entries[1], 12 + 16), ValueAt<int64_t>(BytesOf(now), 0), 60e7);
}

TEST_F(Trace, TheBufferClosesWithTheLastProviderHoweverOftenItWasEnabled) {
    const auto bufferIsHeld = [] { return UniqueHandle(OpenFileMappingW(FILE_MAP_READ, FALSE, kMapName)) != nullptr; };
    {
        const Viewer viewer;
        services.Enable();
        services.Enable();
        services.Request(WMI_ENABLE_EVENTS);
        atPoint.Enable();
    }
    services.Disable();
    EXPECT_TRUE(bufferIsHeld());

    // The viewer has gone, so this enable leaves the live log off.
    atPoint.Enable();
    EXPECT_FALSE(bufferIsHeld());
}

}  // namespace
}  // namespace qzdom::test
