// How a subsystem joins the engine's start-up and shut-down, from one of its own source files:
//
//     const VxStartupStep makePrinter{VxStartupStage::Printer, [] { ...; return true; }};
//     const VxShutdownStep dropPrinter{VxShutdownStage::Printer, [] { ... }};
//
// The stages run in the order written here. Steps of one stage must not depend on each other. Start-up time counts:
// whatever can be made on first use should be.

#pragma once

#include <cstdint>

enum class VxStartupStage : uint8_t {
    Runtime,   // Only the foundation is ready: the module virtual machine.
    Defaults,  // Settings whose defaults are values.
    Fonts,     // The system interface and the global names are ready.
    Variables, // The command line has been read: error lists, the result and other engine variables.
    Libraries, // Random numbers, graphics, ciphers, patterns.
    Objects,   // The environment and the object model are ready: templates, clipboards, undo and selection lists.
    Screen,    // The screen device is open: backdrop, pixel scale.
    Theme,
    Printer,
    Widgets,
    MainStack, // The main stack is loaded and about to be sent "startUp".
};

enum class VxShutdownStage : uint8_t {
    Backdrop,
    Activity,  // The stacks are closed, and handlers may still run: selection, sound, recording.
    Processes, // Messages are locked from here on: child processes, clipboard contents, the tooltip.
    Threads,
    Files,     // Open files and sockets.
    Objects,   // Objects held outside the stacks, such as templates, just before the stacks are destroyed.
    Variables, // The object model is gone and the display closed.
    Printer,
    Theme,
    Libraries, // The screen device is gone: plug-ins, fonts, graphics, dates.
    Runtime,
};

class VxStartupStep {
public:
    // A step that answers false stops the start-up, and may leave its reason in the result.
    VxStartupStep(VxStartupStage stage, bool (*step)());

    [[nodiscard]] static bool runStage(VxStartupStage stage);
};

class VxShutdownStep {
public:
    VxShutdownStep(VxShutdownStage stage, void (*step)());

    static void runStage(VxShutdownStage stage);
};
