// GoogleTest's hook for its embedders, used where the C++ library has no std::mutex (mingw-w64's
// win32 thread model).
//
// GoogleTest makes its Notification of std::mutex and
// std::condition_variable unless this header says that it has one: here it
// is a Win32 manual-reset event, which is what the class needs to be.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
  public:
    Notification() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification()
    {
        CloseHandle(event_);
    }
    Notification(Notification const&) = delete;
    Notification& operator=(Notification const&) = delete;
    Notification(Notification&&) = delete;
    Notification& operator=(Notification&&) = delete;

    void Notify()
    {
        SetEvent(event_);
    }

    void WaitForNotification()
    {
        WaitForSingleObject(event_, INFINITE);
    }

  private:
    HANDLE event_;
};

} // namespace testing::internal
