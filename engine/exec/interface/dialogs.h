// The dialogs of "answer" and "ask". Each is either the system's (file and colour dialogs, when the settings ask for
// them and the screen offers them) or a dialog stack of the application: a stack of a fixed name that is opened
// modally, reads its request from the dialog data and writes its reply there. Either way the choice goes into "it"
// with an empty result, or empty into "it" and "Cancel" into the result.

#pragma once

#include "engine/core/util/color.h"
#include "engine/core/vocabulary/dialog_kinds.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class VxExecutionContext;

// Null arguments are absent ones.
void VxDialogExecAnswerColor(VxExecutionContext& context, const std::optional<VxColor>& initial, VxStringRef title,
                             bool asSheet);
void VxDialogExecAnswerFile(VxExecutionContext& context, bool several, VxStringRef prompt, VxStringRef initialPath,
                            VxStringRef title, bool asSheet);
void VxDialogExecAnswerFileWithFilter(VxExecutionContext& context, bool several, VxStringRef prompt,
                                      VxStringRef initialPath, VxStringRef filter, VxStringRef title, bool asSheet);
void VxDialogExecAnswerFileWithTypes(VxExecutionContext& context, bool several, VxStringRef prompt,
                                     VxStringRef initialPath, std::span<const VxOwnedString> types, VxStringRef title,
                                     bool asSheet);
void VxDialogExecAnswerFolder(VxExecutionContext& context, bool several, VxStringRef prompt, VxStringRef initialPath,
                              VxStringRef title, bool asSheet);
void VxDialogExecAnswerNotify(VxExecutionContext& context, VxDialogKind kind, VxStringRef prompt,
                              std::span<const VxOwnedString> buttons, VxStringRef title, bool asSheet);
// The hint flags are accepted and not used.
void VxDialogExecAskQuestion(VxExecutionContext& context, VxDialogKind kind, VxStringRef prompt,
                             VxStringRef defaultAnswer, bool hint, VxStringRef title, bool asSheet);
void VxDialogExecAskPassword(VxExecutionContext& context, bool clear, VxStringRef prompt, VxStringRef defaultAnswer,
                             bool hint, VxStringRef title, bool asSheet);
void VxDialogExecAskFile(VxExecutionContext& context, VxStringRef prompt, VxStringRef initialPath, VxStringRef title,
                         bool asSheet);
void VxDialogExecAskFileWithFilter(VxExecutionContext& context, VxStringRef prompt, VxStringRef initialPath,
                                   VxStringRef filter, VxStringRef title, bool asSheet);
void VxDialogExecAskFileWithTypes(VxExecutionContext& context, VxStringRef prompt, VxStringRef initialPath,
                                  std::span<const VxOwnedString> types, VxStringRef title, bool asSheet);

// Runs a dialog stack with the request "answer TYPE" or "ask TYPE" and its arguments, each after a NUL. The reply is
// null when there is no such stack, or when it could not be read (the context then holds an error status). An ask
// stack cancels by replying with one NUL.
[[nodiscard]] VxOwnedString VxDialogRunAnswerStack(VxExecutionContext& context, VxNameRef stackName,
                                                   const char* typeName, bool asSheet,
                                                   std::span<const VxStringRef> arguments);
[[nodiscard]] VxOwnedString VxDialogRunAskStack(VxExecutionContext& context, VxNameRef stackName, const char* typeName,
                                                bool asSheet, std::span<const VxStringRef> arguments, bool& cancelled);

// "colordialogcolors": the custom colours of the system's colour chooser, one to a line, empty for an unset one. The
// toolkit's chooser keeps none of ours, so there are none to read, and what is set is checked and then dropped.
VxOwnedString VxDialogGetColorDialogColors();
void VxDialogSetColorDialogColors(VxExecutionContext& context, VxStringRef colors);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxDialogExecAnswerColor, "Dialog.AnswerColor");
VX_EXEC_METHOD(VxDialogExecAnswerFileWithFilter, "Dialog.AnswerFileWithFilter");
VX_EXEC_METHOD(VxDialogExecAnswerFileWithTypes, "Dialog.AnswerFileWithTypes");
VX_EXEC_METHOD(VxDialogExecAnswerFolder, "Dialog.AnswerFolder");
VX_EXEC_METHOD(VxDialogExecAnswerNotify, "Dialog.AnswerNotify");
VX_EXEC_METHOD(VxDialogExecAskFile, "Dialog.AskFile");
VX_EXEC_METHOD(VxDialogExecAskFileWithFilter, "Dialog.AskFileWithFilter");
VX_EXEC_METHOD(VxDialogExecAskFileWithTypes, "Dialog.AskFileWithTypes");
VX_EXEC_METHOD(VxDialogExecAskPassword, "Dialog.AskPassword");
VX_EXEC_METHOD(VxDialogExecAskQuestion, "Dialog.AskQuestion");
