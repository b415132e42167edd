#include "diagnostics/sync_objects.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <thread>

#include "diagnostics/shared_object_security.h"

namespace qzdom {
namespace {

/// The thread ends without unlocking.
bool LockOnAnotherThread(CQZSyncObject& object) {
    bool locked = false;
    std::thread([&] { locked = object.Lock(0); }).join();
    return locked;
}

TEST(SyncObjects, AMutexIsSharedByNameAndCountsAsTakenWhenAbandoned) {
    CQZMutex mutex(false, L"QZTestMutex");
    CQZMutex namesake(false, L"QZTestMutex");
    {
        CQZSingleLock lock(mutex);
        ASSERT_TRUE(lock.Lock());
        EXPECT_FALSE(LockOnAnotherThread(namesake));
    }
    EXPECT_TRUE(LockOnAnotherThread(namesake));
    EXPECT_TRUE(mutex.Lock(10'000));
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_FALSE(mutex.Unlock());
}

TEST(SyncObjects, ANameThatAnotherKindOfObjectHasIsAFailure) {
    const CQZEvent event(false, false, L"QZTestEvent");
    try {
        const CQZMutex mutex(false, L"QZTestEvent");
        ADD_FAILURE();
    } catch (const SyncFailure& failure) {
        EXPECT_STREQ(failure.what(), "QZ Synchronization Failure");
        EXPECT_EQ(failure.Error(), DWORD{ERROR_INVALID_HANDLE});
    }
}

TEST(SyncObjects, KnowTheirKindAndName) {
    const CQZMutex mutex(false, nullptr);
    EXPECT_TRUE(mutex.IsKindOf(L"cqzMUTEX") && mutex.IsKindOf(L"CQZSYNCOBJECT"));
    EXPECT_FALSE(mutex.IsKindOf(L"CQZCriticalSection") || mutex.IsKindOf(L"") || mutex.IsKindOf(nullptr));
    EXPECT_STREQ(mutex.GetName(), L"_Unnamed_CQZSyncObject_");
    EXPECT_STREQ(CQZCriticalSection(L"named").GetName(), L"named");
}

TEST(SharedObjectSecurity, AdmitsEveryonePackagesAndLowIntegrity) {
    PSECURITY_DESCRIPTOR expected = nullptr;
    ULONG size = 0;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;GA;;;WD)(A;;GA;;;AC)S:(ML;;NW;;;LW)",
                                                                     SDDL_REVISION_1, &expected, &size));
    const std::unique_ptr<void, FreedBy<LocalFree>> owner(expected);

    SharedObjectSecurity security;
    const PSECURITY_DESCRIPTOR actual = security.Attributes()->lpSecurityDescriptor;
    ASSERT_TRUE(actual);
    ASSERT_EQ(GetSecurityDescriptorLength(actual), size);
    EXPECT_EQ(std::memcmp(actual, expected, size), 0);
    EXPECT_TRUE(security.Attributes()->bInheritHandle);
}

}  // namespace
}  // namespace qzdom
