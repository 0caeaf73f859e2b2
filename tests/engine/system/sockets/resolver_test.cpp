/*
 * Checks the lookup of service names, which gives a port or nothing, and the cutting of the host
 * from a socket name. Lookup is exact: capitals or a trailing space find nothing.
 */
#include "engine/system/sockets/resolver.h"

#include <gtest/gtest.h>

TEST(SocketNames, ServicesAreFoundExactlyAndTheFirstRowWins)
{
    const std::pair<const char*, std::optional<uint16_t>> cases[] = {
        {"http", 80},  {"www", 80},     {"smtp", 25},           {"https", 443},     {"echo", 7},
        {"swat", 901}, {"fido", 60179}, {"HTTP", std::nullopt}, {"", std::nullopt}, {"http ", std::nullopt},
    };
    for (const auto& [service, port] : cases)
        EXPECT_EQ(VxSocketsFindService(service), port) << service;
}

TEST(SocketNames, TheHostStandsBeforeThePortAndTheTag)
{
    EXPECT_EQ(VxSocketsHostPart("example.org:80|two"), "example.org");
    // The colon here belongs to the tag, so the cut has to come at whichever separator stands
    // first.
    EXPECT_EQ(VxSocketsHostPart("example.org|a:b"), "example.org");
    EXPECT_EQ(VxSocketsHostPart("example.org"), "example.org");
}
