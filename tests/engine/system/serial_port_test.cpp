/*
 * Drives a serial port from a script over a pseudo-terminal. The fixture holds one end and sends
 * messages to a stack whose handlers open, use and close the other, so settings are checked from
 * the fixture's end and bytes are passed both ways. The script reports what it read through the
 * global gOutcome.
 */
#include "engine/exec/variables/variable.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <asm/termbits.h>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// openPort keeps the port's name in a script local for the later messages, and puts the control
// string back after opening, so one case's settings do not carry over to the next.
constexpr const char* kScript = R"(
global gOutcome
local sPort
on openPort pPort, pSettings
   put pPort into sPort
   put the serialControlString into tUsual
   if pSettings is not empty then set the serialControlString to pSettings
   open driver sPort for binary update
   set the serialControlString to tUsual
end openPort
on exchange
   read from driver sPort for 4 uint1
   put it into gOutcome
   read from driver sPort for 1 in 1 tick
   put space & the result after gOutcome
   write "ok" & return to driver sPort
end exchange
on closePort
   close driver sPort
end closePort
)";

// A pseudo-terminal: the script has the port, and the test the other end.
class SerialPort : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_peer >= 0 && unlockpt(m_peer) == 0); }
    void TearDown() override
    {
        m_stack->sendMessage(VxNAME("closePort"));
        close(m_peer);
    }

    termios2 openPort(const char* settings)
    {
        m_stack->sendMessageWithValues(VxNAME("openPort"),
                                       {VxStringFromUTF8(ptsname(m_peer)), VxStringFromUTF8(settings)});
        // termios2 gives the speed as a plain number, so a rate such as 14400, which has no
        // constant of its own, can be compared directly.
        termios2 line{};
        ioctl(m_peer, TCGETS2, &line);
        return line;
    }

    const int m_peer = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    TestStack m_stack{kScript};
};

// A pseudo-terminal keeps neither a parity nor a character size.
TEST_F(SerialPort, TakesItsSettingsFromTheControlString)
{
    // Keys may be in capitals, and a later valid setting replaces an earlier one: stop=1.5 undoes
    // stop=2. Unknown keys and unusable values are passed over, leaving baud=3600 in force, which
    // comes out as 4800.
    const struct {
        const char* settings;
        speed_t speed;
        bool twoStopBits;
    } cases[] = {
        {"", 9600, false},
        {"BAUD=115200 stop=2", 115200, true},
        {"baud=14400 stop=2 stop=1.5", 14400, false},
        {"baud=3600 baud=fast baud=0 baud baud= other=1 stop=3", 4800, false},
    };
    for (const auto& [settings, speed, twoStopBits] : cases) {
        const termios2 line = openPort(settings);
        EXPECT_EQ(line.c_ospeed, speed) << settings;
        EXPECT_EQ((line.c_cflag & CSTOPB) != 0, twoStopBits) << settings;
    }
}

TEST_F(SerialPort, PassesBytesUnchangedAndTimesOut)
{
    openPort("");
    // A terminal in its usual mode would change or act on these: a return becomes a line feed, 3
    // interrupts and 17 restarts output. The script must see 13, 3, 17 and 255.
    ASSERT_EQ(write(m_peer, "\r\x03\x11\xFF", 4), 4);
    m_stack->sendMessage(VxNAME("exchange"));
    ASSERT_EQ(takeGlobal("gOutcome"), "13,3,17,255 timed out");

    // One byte more than is read, so the zero left at the end closes the string for the
    // comparison.
    char answer[4] = {};
    ASSERT_EQ(read(m_peer, answer, 3), 3);
    EXPECT_STREQ(answer, "ok\n");
}

} // namespace
