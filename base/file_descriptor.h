// TFileDescriptor: an open POSIX file descriptor, closed with its owner.
#pragma once

#include <unistd.h>

#include <cerrno>

class TFileDescriptor {
public:
    // Takes Fd over; a negative Fd owns nothing.
    explicit TFileDescriptor(int Fd) noexcept : FFd(Fd) {}
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }

    bool IsOpen() const { return FFd >= 0; }
    int Get() const { return FFd; }

    // Closes the descriptor now; gives 0, or the errno of a failed close
    // (the descriptor is released either way).
    int Close() noexcept
    {
        const int Fd = FFd;
        FFd = -1;
        return ::close(Fd) == 0 ? 0 : errno;
    }

private:
    int FFd;
};
