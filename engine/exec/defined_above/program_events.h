// Events between programs, which the commands of foreign scripts send and answer. They are answered by
// engine/program/program_events.cpp: an event reaches only this process, whose default card is sent "appleEvent" and
// which may run the event's script or quit.

#pragma once

#include "foundation/value.h"

#include <cstdint>

enum class VxAppleEventWord : uint16_t;

// The event is a four-character class and a four-character id. The outcome, or the answer, goes to the result.
void VxSystemSendAppleEvent(VxStringRef message, VxStringRef program, VxStringRef eventOrNull, bool waitForReply);
void VxSystemReplyAppleEvent(VxStringRef reply, VxStringRef keywordOrNull, bool isError);
void VxSystemGetAppleEventParameter(VxStringRef keyword, VxAppleEventWord part, VxOwnedString& value);
void VxSystemRequestFromProgram(VxStringRef expression, VxStringRef program, VxOwnedString& value);
