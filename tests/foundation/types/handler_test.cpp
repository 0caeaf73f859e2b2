/*
 * Builds handlers from a parameter list, a return type and a plain function, then calls them
 * through C function pointers and with argument lists. handlerOf stores the function in the
 * handler's context, where the invoke callback finds it, and functionOf exposes the handler under
 * a C signature. Arguments are converted to values on the way in and the result is converted back
 * on the way out. A failed C call can show no more than a zero result and leaves the error
 * pending, whereas a call with a list returns the error.
 */
#include <cstring>

#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "tests/support/sample_values.h"

using namespace sample;
using enum VxHandlerParameterMode;

namespace {

using Body = bool (*)(VxValueRef* arguments, VxValueRef& result);

// The context is the function pointer itself, sizeof(Body) bytes read from &body. The invoke
// callback receives the address of the stored context, hence the extra dereference. A body must
// not capture anything, or it would not convert to Body.
VxOwnedHandler handlerOf(std::vector<VxHandlerParameterInfo> parameters, VxTypeInfoRef returnType, Body body)
{
    static constexpr VxHandlerCallbacks kCallbacks{
        .contextSize = sizeof(Body),
        .invoke = [](void* context, VxValueRef* arguments, uint32_t,
                     VxValueRef& result) { return (*static_cast<Body*>(context))(arguments, result); },
    };
    VxOwnedTypeInfo type;
    VxOwnedHandler handler;
    EXPECT_TRUE(VxHandlerTypeInfoCreate(parameters.data(), int32_t(parameters.size()), returnType, type.out()) &&
                VxHandlerCreate(type, &kCallbacks, &body, handler.out()));
    return handler;
}

// Nothing checks the cast, so Function has to match the handler's parameter and return types. When
// the handler is a temporary, call the result within the same expression, while the handler is
// still alive.
template<typename Function>
Function* functionOf(VxHandlerRef handler)
{
    void* function = nullptr;
    EXPECT_TRUE(VxHandlerGetFunctionPtr(handler, function));
    return reinterpret_cast<Function*>(function);
}

bool returnFirst(VxValueRef* arguments, VxValueRef& result)
{
    // The result must carry a reference of its own, since the argument still belongs to the
    // caller.
    result = VxValueRetain(arguments[0]);
    return true;
}

bool fail(VxValueRef*, VxValueRef&)
{
    // Throwing returns false, which doubles as the body's own report of failure.
    return VxErrorThrowGeneric(VxSTR("it failed"));
}

} // namespace

TEST(Handlers, CanBeCalledFromC)
{
    const VxOwnedHandler listing =
        handlerOf({{kVxIntTypeInfo, In}, {kVxFloatTypeInfo, In}, {kVxStringTypeInfo, In}, {kVxPointerTypeInfo, In}},
                  kVxProperListTypeInfo, [](VxValueRef* arguments, VxValueRef& result) {
                      VxOwnedProperList list;
                      const bool made = VxProperListCreate(arguments, 4, list.out());
                      // Hands the list's reference over to the result; without take() the list
                      // would be released at the end of the body.
                      result = list.take();
                      return made;
                  });
    using Listing = VxValueRef(int, float, VxStringRef, void*);
    // Asking twice gives the same pointer, so a handler has one stable C function.
    EXPECT_EQ(functionOf<Listing>(listing), functionOf<Listing>(listing));
    // The returned value comes with a reference that the caller owns, so it is adopted and not
    // retained once more.
    EXPECT_EQ(describe(VxAdopted(functionOf<Listing>(listing)(-3, 0.5f, VxSTR("s"), nullptr))),
              "[-3, 0.500000, \"s\", <null>]");

    // The argument stays a real inside the handler, and the conversion to the int return type
    // rounds -6.6 to -7.
    EXPECT_EQ(functionOf<int(double)>(handlerOf({{kVxDoubleTypeInfo, In}}, kVxIntTypeInfo, returnFirst))(-6.6), -7);
    int target;
    EXPECT_EQ(functionOf<void*(void*)>(handlerOf({{kVxPointerTypeInfo, In}}, kVxPointerTypeInfo, returnFirst))(&target),
              &target);
}

TEST(Handlers, PassStructuresByValue)
{
    struct Sample {
        int32_t first, second;
        double third;
    };
    using enum VxForeignLayoutCode;
    // Has to list the fields in memory order, as the call relies on it to place them. On x86-64
    // Linux the two integers share a general register while the double travels in a floating-point
    // one, so a wrong code would lose or mix up values.
    const VxForeignLayoutCode layout[] = {SInt32, SInt32, Float64};
    const VxForeignTypeDescriptor descriptor{
        .size = sizeof(Sample),
        .baseType = kVxNullTypeInfo,
        .promotedType = kVxNullTypeInfo,
        .layout = layout,
        .layoutCount = 3,
        .finalize = [](void*) {},
        .copy = [](void* from, void* to) { return std::memcpy(to, from, sizeof(Sample)) == to; },
    };
    VxOwnedTypeInfo type;
    ASSERT_TRUE(VxForeignTypeInfoCreate(&descriptor, type.out()));
    const Sample back = functionOf<Sample(Sample)>(handlerOf({{type, In}}, type, returnFirst))({1, -2, 3.5});
    EXPECT_TRUE(back.first == 1 && back.second == -2 && back.third == 3.5);
}

TEST(Handlers, AFailedCallFromCReturnsZeroAndLeavesTheError)
{
    EXPECT_EQ(functionOf<double(double)>(handlerOf({{kVxDoubleTypeInfo, In}}, kVxDoubleTypeInfo, fail))(1.5), 0);
    EXPECT_EQ(takeError(), "it failed");
    int out = 1;
    // Making the function pointer succeeds even for an Out parameter; the refusal shows as a zero
    // result and a pending error.
    EXPECT_EQ(functionOf<int(int*)>(handlerOf({{kVxIntTypeInfo, Out}}, kVxIntTypeInfo, returnFirst))(&out), 0);
    EXPECT_EQ(takeError(), "closures only support in arguments");
    // The list holds 17 copies of one parameter, just past the limit of 16.
    functionOf<void()>(handlerOf({17, {kVxIntTypeInfo, In}}, kVxNullTypeInfo, fail))();
    EXPECT_EQ(takeError(), "closures only supported for handlers with at most 16 parameters");
}

TEST(Handlers, InvokingWithAListHandsBackTheArgumentsOrTheError)
{
    const VxOwnedHandler exchange =
        handlerOf({{kVxAnyTypeInfo, InOut}}, kVxAnyTypeInfo, [](VxValueRef* arguments, VxValueRef& result) {
            // Moves the old argument's reference into the result and puts a new owned value in its
            // slot, so no retain is needed: 1 goes out as the result and 2 stays as the argument.
            result = std::exchange(arguments[0], integer(2).take());
            return true;
        });
    VxOwnedProperList arguments = mutableList({1});
    VxOwnedValue result;
    // A null return means success. The list is updated in place, which gives "[2]" for the
    // arguments and "1" for the result.
    EXPECT_EQ(VxHandlerTryToInvokeWithList(exchange, arguments.inOut(), result.out()), nullptr);
    EXPECT_EQ(describe(arguments) + describe(result), "[2]1");

    const VxOwnedHandler failing = handlerOf({{kVxAnyTypeInfo, In}}, kVxAnyTypeInfo, fail);
    // The error is handed to the caller, who owns it, and is not left pending. Both the list and
    // the result are cleared, so neither can be used after a failure.
    EXPECT_EQ(describe(VxAdopted(VxHandlerTryToInvokeWithList(failing, arguments.inOut(), result.out()))), "it failed");
    EXPECT_TRUE(arguments.get() == nullptr && result.get() == nullptr && !VxErrorIsPending());
}
