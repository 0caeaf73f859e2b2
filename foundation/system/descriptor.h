// An owned file descriptor.

#pragma once

#include <unistd.h>

#include <utility>

class VxDescriptor {
public:
    VxDescriptor() = default;
    explicit VxDescriptor(int descriptor) : m_descriptor(descriptor) {}
    VxDescriptor(VxDescriptor&& other) noexcept : m_descriptor(other.take()) {}
    ~VxDescriptor() { close(); }

    VxDescriptor& operator=(VxDescriptor other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }

    explicit operator bool() const { return m_descriptor >= 0; }
    int get() const { return m_descriptor; }
    int take() { return std::exchange(m_descriptor, -1); }

    // False, with errno set, when the system reports a failure that it had put off, such as a full disk.
    bool close() { return m_descriptor < 0 || ::close(take()) == 0; }

private:
    int m_descriptor = -1;
};
