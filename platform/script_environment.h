// Runs a small program in another language: the script that chooses a proxy. The program can call the engine's
// functions and the engine the program's, with texts for arguments and answers.

#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

class VxScriptEnvironment {
public:
    using Arguments = std::span<const std::u16string>;
    using Answer = std::optional<std::u16string>;
    using HostFunction = Answer (*)(Arguments arguments); // No answer is "undefined".

    virtual ~VxScriptEnvironment() = default;

    // For the runs that follow.
    virtual void define(std::u16string_view name, HostFunction function) = 0;

    // Each run starts afresh. False for a syntax error or an exception.
    [[nodiscard]] virtual bool run(std::u16string_view script) = 0;

    // A function of the last run that succeeded. No answer when there is no such function, or it throws.
    virtual Answer call(std::u16string_view name, Arguments arguments) = 0;
};

// What the module exports.
using VxScriptEnvironmentFactory = VxScriptEnvironment*();

// Null when the JavaScript engine is not installed.
std::unique_ptr<VxScriptEnvironment> VxJavaScriptEnvironmentCreate();
