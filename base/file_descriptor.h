// TFileDescriptor: an open POSIX file descriptor, closed with its owner.
#pragma once

#include <unistd.h>

#include <utility>

class TFileDescriptor {
public:
    // Takes Fd over; a negative Fd owns nothing.
    explicit TFileDescriptor(int Fd) noexcept : FFd(Fd) {}
    TFileDescriptor(TFileDescriptor&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }

    bool IsOpen() const { return FFd >= 0; }
    int Get() const { return FFd; }

private:
    int FFd;
};
