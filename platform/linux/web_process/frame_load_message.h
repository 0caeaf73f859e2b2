// What the page processes tell the browser of the loads of sub-frames, which the web engine reports to no one else.
// Each is a user message of this name whose parameters are the frame's id, the stage and the frame's URL.

#pragma once

#include <cstdint>

constexpr const char* kVxFrameLoadMessageName = "norvane.frame-load";
constexpr const char* kVxFrameLoadMessageFormat = "(tus)";

enum class VxFrameLoadStage : uint32_t {
    Committed = 0, // The frame shows a new document.
    Finished = 1,  // That document and all it holds have loaded.
};
