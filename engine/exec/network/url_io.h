// Reads and writes what a URL names. Files are served by the engine; other schemes are handed to scripts.

#pragma once

#include "foundation/value.h"

#include <initializer_list>
#include <optional>

class VxExecutionContext;

// A scheme of two or more characters, a colon, and at least one character more.
bool VxUtilIsUrl(VxStringRef text);

bool VxUtilPathIsRemoteUrl(VxStringRef path);

// A URL that the engine serves itself.
struct VxLocalUrl {
    enum class Scheme : uint8_t { File, BinaryFile, ResourceFile };

    Scheme scheme;
    VxOwnedString path; // May be empty.
};

std::optional<VxLocalUrl> VxUtilParseLocalUrl(VxStringRef url);

// Whether the text is a URL. When it is not, the result says so.
[[nodiscard]] bool VxUtilEnsureIsUrl(VxStringRef text);

// Asks the script that serves URLs, through the running object. False when its handler failed, as the context then has.
bool VxUtilSendUrlMessage(VxExecutionContext& context, VxNameRef message, std::initializer_list<VxValueRef> values);

// A failure leaves its reason in the result. The value is then the empty string.
void VxUtilGetUrl(VxExecutionContext& context, VxStringRef url, VxOwnedValue& value);
void VxUtilPutUrl(VxExecutionContext& context, VxStringRef url, VxValueRef value);
