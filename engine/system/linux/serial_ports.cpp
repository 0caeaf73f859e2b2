// Serial ports. The kernel's own terminal structure is used, because only that can name any speed.

#include "engine/core/defined_above/result.h"
#include "engine/core/settings/system.h"
#include "engine/core/util/number_text.h"
#include "engine/system/descriptor_file.h"
#include "engine/system/linux/linux_system.h"
#include "foundation/string.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/ioctl.h>

namespace {

// The speed a port has until a baud setting names another one.
constexpr speed_t kDefaultSpeed = 9600;

// The mask is cleared first because a field such as CSIZE spans several bits: CS7 merely or-ed
// onto CS8 would still read as CS8.
void setFlags(termios2& line, tcflag_t mask, tcflag_t flags)
{
    line.c_cflag = (line.c_cflag & ~mask) | flags;
}

// BOTHER makes the kernel take the speed as a plain number from c_ispeed and c_ospeed instead of a
// coded constant in c_cflag.
void setSpeed(termios2& line, speed_t speed)
{
    setFlags(line, CBAUD | CIBAUD, BOTHER);
    line.c_ispeed = line.c_ospeed = speed;
}

// Bytes pass as they are, in both directions.
void makeRaw(termios2& line)
{
    line.c_iflag = line.c_oflag = line.c_lflag = 0;
    // Assigning the whole field also drops parity and a second stop bit left by an earlier user.
    // CLOCAL ignores the modem's control lines, and CREAD turns the receiver on.
    line.c_cflag = CS8 | CREAD | CLOCAL;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    // This has to follow the assignment to c_cflag, which would otherwise wipe the BOTHER bits.
    setSpeed(line, kDefaultSpeed);
}

// Only the first letter counts, so "even" and "E" are the same. Another letter leaves the parity
// as it was.
void setParity(termios2& line, char16_t initial)
{
    if (initial == 'E' || initial == 'e')
        setFlags(line, PARENB | PARODD, PARENB);
    else if (initial == 'O' || initial == 'o')
        setFlags(line, PARENB | PARODD, PARENB | PARODD);
    else if (initial == 'N' || initial == 'n')
        setFlags(line, PARENB | PARODD, 0);
}

// An unknown key or a value out of range changes nothing. For stop bits only 2 sets CSTOPB, so 1
// and 1.5 give the same line.
void applySetting(termios2& line, VxStringRef key, VxStringRef value)
{
    const auto keyIs = [&](std::string_view word) {
        return VxStringIsEqualToCString(key, word, VxStringOptions::Caseless);
    };
    int32_t whole;
    double real;
    if (keyIs("parity"))
        setParity(line, VxStringGetCharAtIndex(value, 0));
    else if (keyIs("baud") && VxUtilStringToInt32(value, whole) && whole > 0)
        setSpeed(line, whole == 3600 ? 4800 : static_cast<speed_t>(whole));
    else if (keyIs("data") && VxUtilStringToInt32(value, whole) && whole >= 6 && whole <= 8)
        setFlags(line, CSIZE, whole == 6 ? CS6 : whole == 7 ? CS7 : CS8);
    else if (keyIs("stop") && VxUtilStringToDouble(value, real) && (real == 1 || real == 1.5 || real == 2))
        setFlags(line, CSTOPB, real == 2 ? CSTOPB : 0);
}

// A driver that cannot do a speed keeps the one that it has.
void configure(int device, VxStringRef settings)
{
    termios2 line;
    // A device that is not a terminal fails here and is left as it is, yet it still opens.
    if (ioctl(device, TCGETS2, &line) != 0)
        return;
    makeRaw(line);
    // In "baud=19200 parity= data=7" the middle item is skipped for its empty value, and 19200 and
    // 7 are applied. When a key comes twice, the later one wins.
    for (const VxRange range : VxStringBreakIntoChunks(settings, ' ', VxStringOptions::Exact)) {
        VxOwnedString item, key, value;
        if (VxStringCopySubstring(settings, range, item.out()) &&
            VxStringDivideAtChar(item, '=', VxStringOptions::Exact, key.out(), value.out()) && !VxStringIsEmpty(value))
            applySetting(line, key, value);
    }
    ioctl(device, TCSETS2, &line);
}

} // namespace

VxOwnedFile VxLinuxSystemInterface::openSerialDevice(VxStringRef path, VxFileMode mode)
{
    const int access = mode == VxFileMode::Read ? O_RDONLY : mode == VxFileMode::Update ? O_RDWR : O_WRONLY;
    const int append = mode == VxFileMode::Append ? O_APPEND : 0;
    // O_NONBLOCK keeps the open from waiting for a carrier, as CLOCAL is not set yet, and O_NOCTTY
    // keeps the port from becoming the engine's controlling terminal.
    const int device = open(VxLinuxPath(path).c_str(), access | append | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (device < 0)
        return nullptr;
    configure(device, Vxserialcontrolstring);
    return std::make_unique<VxDescriptorFileHandle>(device, mode, VxDescriptorOptions{.unbufferedWrites = true});
}

// A line gives a port's name and its devices for incoming and for outgoing calls, which here are the same.
bool VxLinuxSystemInterface::listSerialPorts(VxOwnedString& ports)
{
    namespace fs = std::filesystem;
    // A set, because a folder is walked in no particular order and the list should come out
    // sorted.
    std::set<std::string> names;
    // The check inside the loop has its own error code, so that it cannot overwrite the one that
    // tells how the walk went.
    std::error_code error, ignored;
    for (fs::directory_iterator entry("/sys/class/tty", error), end; entry != end; entry.increment(error)) {
        // Virtual terminals are listed in this folder too, but have no "device" entry.
        if (fs::exists(entry->path() / "device", ignored))
            names.insert(entry->path().filename());
    }
    // A system without this folder has no ports, which gives an empty list and not a failure.
    if (error && error != std::errc::no_such_file_or_directory) {
        VxResultSetToValue(VxStringFormatted("error %d", error.value()));
        return false;
    }

    std::string lines;
    for (const std::string& name : names) {
        if (!lines.empty())
            lines += '\n';
        lines.append(name).append(",/dev/").append(name).append(",/dev/").append(name);
    }
    return VxStringCreateWithUTF8(lines, ports.out());
}
