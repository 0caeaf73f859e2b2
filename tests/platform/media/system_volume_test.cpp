// The system volume against a sound server that the test starts, with one silent output, as the test scripts start
// it; and the program's own volume where none answers.

#include "platform/media/system_volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Runs a shell command and returns its standard output without the newlines at the end, so that
// callers can compare whole lines. A pipe that cannot be opened gives an empty string, and the
// exit status is dropped.
std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// The server lives as long as the object; while it does, this process and pactl talk to it.
class SoundServer {
public:
    // The process id keeps test programs that run at the same time in separate folders. The folder
    // is made before the helper gets its path, and PULSE_SERVER is set last because its value is
    // what the helper prints.
    SoundServer() : m_folder(std::filesystem::temp_directory_path() / ("norvane-volume-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_folder);
        m_address = run(helper("start"));
        setenv("PULSE_SERVER", m_address.c_str(), 1);
    }
    // The server is stopped before its folder is removed. Clearing the variable keeps the address
    // of a stopped server from the tests that follow.
    ~SoundServer()
    {
        run(helper("stop"));
        unsetenv("PULSE_SERVER");
        std::filesystem::remove_all(m_folder);
    }
    // A copy would stop the server and remove the folder a second time.
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool answers() const { return m_address.starts_with("unix:"); }
    std::string volume() const { return run("pactl get-sink-volume @DEFAULT_SINK@ | head -n 1"); }
    std::string mute() const { return run("pactl get-sink-mute @DEFAULT_SINK@"); }
    void pactl(const std::string& arguments) const { run("pactl " + arguments); }

private:
    std::string helper(const char* action) const
    {
        // The script's path is relative, so the tests have to run from the folder that holds
        // "scripts". The quotes keep a path with spaces one argument.
        return "sh scripts/media/data/sound_server.sh " + std::string(action) + " '" + m_folder.string() + "'";
    }

    std::filesystem::path m_folder;
    std::string m_address;
};

TEST(SystemVolume, SetsTheServersOutputClampedAndMutedNearSilence)
{
    const SoundServer server;
    ASSERT_TRUE(server.answers());
    // PulseAudio counts full volume as 65536, so 0.5 shows as 32768, and 0.0005 as 32.768 rounded
    // to 33. That last output is muted and reads back as 0 although its channels hold 33. NAN is
    // taken as 0.
    struct Case {
        double set;
        const char* left; // The first channel's volume, as pactl shows it.
        const char* mute;
        double reads;
    } const cases[] = {
        {0.0005, "front-left: 33 /", "Mute: yes", 0},    {0.5, "front-left: 32768 /", "Mute: no", 0.5},
        {1.7, "front-left: 65536 /", "Mute: no", 1},     {-3, "front-left: 0 /", "Mute: yes", 0},
        {0.25, "front-left: 16384 /", "Mute: no", 0.25}, {NAN, "front-left: 0 /", "Mute: yes", 0},
    };
    // The cases share one server, so their order counts: 0.5 after a muted case also checks that
    // the mute is lifted.
    for (const Case& each : cases) {
        VxSoundSetSystemVolume(each.set);
        EXPECT_NE(server.volume().find(each.left), std::string::npos) << each.set << ": " << server.volume();
        EXPECT_EQ(server.mute(), each.mute) << each.set;
        EXPECT_DOUBLE_EQ(VxSoundGetSystemVolume(), each.reads) << each.set;
        EXPECT_DOUBLE_EQ(VxSoundGetOwnOutputScale(), 1) << "the server's volume does the scaling";
    }
}

TEST(SystemVolume, KeepsTheBalanceOfTheChannels)
{
    const SoundServer server;
    ASSERT_TRUE(server.answers());
    // The channels stand at 16384 and 32768. Setting 1 doubles both, which brings the louder one
    // to 65536 and the other to 32768.
    server.pactl("set-sink-volume @DEFAULT_SINK@ 25% 50%");
    EXPECT_DOUBLE_EQ(VxSoundGetSystemVolume(), 0.5) << "the loudest channel";
    VxSoundSetSystemVolume(1);
    const std::string volume = server.volume();
    EXPECT_NE(volume.find("front-left: 32768 /"), std::string::npos) << volume;
    EXPECT_NE(volume.find("front-right: 65536 /"), std::string::npos) << volume;
}

TEST(SystemVolume, IsTheProgramsOwnWithoutAServer)
{
    // No socket has this path, so the connection fails and the volume is kept within the program.
    setenv("PULSE_SERVER", "unix:/nonexistent/sound-server", 1);
    VxSoundSetSystemVolume(0.3);
    EXPECT_DOUBLE_EQ(VxSoundGetSystemVolume(), 0.3);
    EXPECT_DOUBLE_EQ(VxSoundGetOwnOutputScale(), 0.3) << "sounds of the program are scaled by it";
    VxSoundSetSystemVolume(2);
    EXPECT_DOUBLE_EQ(VxSoundGetSystemVolume(), 1);
    unsetenv("PULSE_SERVER");
}

} // namespace
