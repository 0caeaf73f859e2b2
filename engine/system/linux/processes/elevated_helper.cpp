#include "engine/system/elevated_helper.h"

#include "foundation/bytes.h"

#include <arpa/inet.h>
#include <cerrno>
#include <unistd.h>

namespace {

constexpr int kFailed = -1;

// More than the system would execute.
constexpr size_t kLargestRequest = 2 * 1024 * 1024;

// Unbuffered, because what follows the request is the command's own input.
bool readExactly(void* buffer, size_t length)
{
    for (size_t done = 0; done < length;) {
        const ssize_t count = TEMP_FAILURE_RETRY(read(STDIN_FILENO, static_cast<char*>(buffer) + done, length - done));
        if (count <= 0)
            return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

bool readNumber(uint32_t& number, size_t highest)
{
    if (!readExactly(&number, sizeof number))
        return false;
    number = ntohl(number);
    return number >= 1 && number <= highest;
}

bool readRequest(std::vector<std::string>& arguments)
{
    size_t room = kLargestRequest;
    uint32_t count, length;
    if (!readNumber(count, room))
        return false;
    for (; count > 0; --count, room -= length) {
        if (!readNumber(length, room))
            return false;
        std::string& argument = arguments.emplace_back(length, '\0');
        if (!readExactly(argument.data(), length) || argument.find('\0') != length - 1)
            return false;
    }
    return true;
}

} // namespace

std::vector<uint8_t> VxElevatedHelperMakeRequest(const std::vector<std::string>& arguments)
{
    std::vector<uint8_t> request;
    VxByteWriter writer(request, std::endian::big);
    writer.write<uint32_t>(static_cast<uint32_t>(arguments.size()));
    for (const std::string& argument : arguments) {
        writer.write<uint32_t>(static_cast<uint32_t>(argument.size() + 1));
        writer.append(VxBytesOf({argument.c_str(), argument.size() + 1}));
    }
    return request;
}

int VxRunElevatedHelper()
{
    // Rights come from the authorisation of this one start, never from the mode bits of the executable.
    std::vector<std::string> arguments;
    if (getuid() != geteuid() || getgid() != getegid() || !readRequest(arguments))
        return kFailed;

    const uint32_t answer = htonl(static_cast<uint32_t>(getpid()));
    if (write(STDOUT_FILENO, &answer, sizeof answer) != sizeof answer || dup2(STDOUT_FILENO, STDERR_FILENO) < 0)
        return kFailed;

    std::vector<char*> pointers;

    pointers.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    execvp(pointers[0], pointers.data());
    return kFailed;
}
