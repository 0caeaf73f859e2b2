/*
 * Hands the arguments and environment to the platform layer and returns its status.
 */
#include "platform/process_entry.h"

int main(int argc, char** argv, char** envp)
{
    return VxPlatformMain(argc, argv, envp);
}
