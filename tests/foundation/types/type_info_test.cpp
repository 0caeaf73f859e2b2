/*
 * Checks how type descriptions are shared, resolved and compared, and how custom values behave
 * with and without callbacks. Small helpers create optional, handler, named and custom types, and
 * the tests combine them. Equal descriptions are a single object, so pointers can be compared,
 * while a named type stands for whatever it is bound to. Conformance is tested in both directions
 * at once, because many pairs conform in just one.
 */
#include "foundation/custom.h"
#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "tests/support/sample_values.h"

using namespace sample;
using enum VxHandlerParameterMode;

namespace {

VxOwnedTypeInfo optionalOf(VxTypeInfoRef base)
{
    VxOwnedTypeInfo type;
    EXPECT_TRUE(VxOptionalTypeInfoCreate(base, type.out()));
    return type;
}

// The empty second entry ends the parameter list, as the count is given as -1.
VxOwnedTypeInfo handlerOf(VxTypeInfoRef parameter, VxHandlerParameterMode mode, VxTypeInfoRef result = kVxAnyTypeInfo)
{
    const VxHandlerParameterInfo parameters[] = {{parameter, mode}, {}};
    VxOwnedTypeInfo type;
    EXPECT_TRUE(VxHandlerTypeInfoCreate(parameters, -1, result, type.out()));
    return type;
}

VxOwnedTypeInfo namedType(const char* text)
{
    VxOwnedTypeInfo type;
    EXPECT_TRUE(VxNamedTypeInfoCreate(name(text), type.out()));
    return type;
}

// A null base makes a root type. With no callbacks given, the defaults apply.
VxOwnedTypeInfo customType(const char* text, VxTypeInfoRef base, const VxValueCustomCallbacks& callbacks = {})
{
    VxOwnedTypeInfo type;
    EXPECT_TRUE(VxNamedCustomTypeInfoCreate(name(text), base, &callbacks, type.out()));
    return type;
}

// The value reserves room for one int, filled in here after creation; callbacks read it back
// through the same bytes.
VxOwnedValue customValue(VxTypeInfoRef type, int content)
{
    VxOwnedValue value;
    EXPECT_TRUE(VxValueCreateCustom(type, sizeof content, value.out()));
    *static_cast<int*>(VxValueGetCustomBytes(value)) = content;
    return value;
}

} // namespace

TEST(TypeInfos, EqualOnesAreOneValue)
{
    // An optional of an optional collapses into a single one. The temporaries live until the end
    // of the statement, so equal pointers show real sharing and not a reused address.
    EXPECT_EQ(optionalOf(optionalOf(kVxDataTypeInfo)).get(), optionalOf(kVxDataTypeInfo).get());
    EXPECT_EQ(handlerOf(kVxDataTypeInfo, In).get(), handlerOf(kVxDataTypeInfo, In).get());
    EXPECT_NE(handlerOf(kVxDataTypeInfo, In).get(), handlerOf(kVxDataTypeInfo, Out).get());
    // This name belongs to a built-in type, so asking for it yields that very type. Case matters,
    // as the next line shows.
    EXPECT_EQ(namedType("norvane.lang.string").get(), kVxStringTypeInfo);
    EXPECT_NE(namedType("norvane.lang.String").get(), kVxStringTypeInfo);
    // Types without a name are kept apart, or binding one would affect the others.
    EXPECT_NE(namedType("").get(), namedType("").get());
}

TEST(TypeInfos, ANameResolvesOnlyWhileItIsBound)
{
    const VxOwnedTypeInfo named = namedType("test.Late");
    VxOwnedTypeInfo alias;
    ASSERT_TRUE(VxAliasTypeInfoCreate(VxNAME("test.Alias"), optionalOf(named), alias.out()));
    VxResolvedTypeInfo resolved;
    // The alias leads through the optional to a name that is not bound yet, so there is nothing to
    // resolve to. The error raised below names that inner type and not the alias.
    EXPECT_FALSE(VxTypeInfoResolve(alias, resolved));
    EXPECT_EQ(takeError(), "");
    VxErrorThrowUnboundType(alias);
    EXPECT_EQ(takeError(), "attempt to use unbound named type test.Late");

    const VxOwnedTypeInfo target = handlerOf(kVxDataTypeInfo, In);
    ASSERT_TRUE(VxNamedTypeInfoBind(named, target));
    // A bound name cannot be bound again, not even to the same target.
    EXPECT_FALSE(VxNamedTypeInfoBind(named, target));
    EXPECT_EQ(takeError(), "");
    ASSERT_TRUE(VxTypeInfoResolve(alias, resolved));
    // Resolving looks through the alias and the optional. It keeps the optional as a flag and
    // remembers the last name passed on the way to the target.
    EXPECT_TRUE(resolved.isOptional && resolved.namedType == named && resolved.type == target);
}

TEST(TypeInfos, Conform)
{
    const VxOwnedTypeInfo base = customType("test.Base", kVxNullTypeInfo), middle = customType("test.Middle", base);
    const VxOwnedTypeInfo derived = customType("test.Derived", middle), optional = optionalOf(kVxNumberTypeInfo);
    // First source to target, then target to source, so one comparison also catches a relation
    // that wrongly holds in reverse.
    const auto check = [](VxTypeInfoRef source, VxTypeInfoRef target) {
        return std::pair(VxTypeInfoConforms(source, target), VxTypeInfoConforms(target, source));
    };
    constexpr std::pair kBothWays(true, true), kOneWay(true, false), kNeitherWay(false, false);

    EXPECT_EQ(check(kVxNumberTypeInfo, kVxStringTypeInfo), kNeitherWay);
    EXPECT_EQ(check(kVxNumberTypeInfo, kVxAnyTypeInfo), kOneWay);
    // Null does not count as any value; of the targets tried here, just the optional accepts it.
    EXPECT_EQ(check(kVxNullTypeInfo, kVxAnyTypeInfo), kNeitherWay);
    EXPECT_EQ(check(kVxNullTypeInfo, optional), kOneWay);
    // The foreign int pairs with an optional number in both directions, but two foreign number
    // types don't pair with each other.
    EXPECT_EQ(check(kVxIntTypeInfo, optional), kBothWays);
    EXPECT_EQ(check(kVxIntTypeInfo, kVxUIntTypeInfo), kNeitherWay);
    EXPECT_EQ(check(kVxPointerTypeInfo, kVxNullTypeInfo), kNeitherWay);
    // Holds through test.Middle, so the whole chain of bases is followed and not just the direct
    // one.
    EXPECT_EQ(check(derived, base), kOneWay);
    // For In parameters conformance runs the same way as that of the parameter types, and for Out
    // it runs the opposite way. InOut needs both, so differing types never fit, and the modes
    // themselves have to agree. Results follow the same direction as In.
    EXPECT_EQ(check(handlerOf(derived, In), handlerOf(base, In)), kOneWay);
    EXPECT_EQ(check(handlerOf(base, Out), handlerOf(derived, Out)), kOneWay);
    EXPECT_EQ(check(handlerOf(base, InOut), handlerOf(derived, InOut)), kNeitherWay);
    EXPECT_EQ(check(handlerOf(base, In), handlerOf(base, InOut)), kNeitherWay);
    EXPECT_EQ(check(handlerOf(base, In, derived), handlerOf(base, In, base)), kOneWay);
}

TEST(TypeInfos, HandlerTypesThatMentionThemselvesCanBeCompared)
{
    const VxOwnedTypeInfo one = namedType("test.One"), other = namedType("test.Other");
    // The name must exist before the handler type that mentions it, so it is bound afterwards.
    ASSERT_TRUE(VxNamedTypeInfoBind(one, handlerOf(one, In, one)));
    ASSERT_TRUE(VxNamedTypeInfoBind(other, handlerOf(other, In, other)));
    // Comparing the two leads to comparing their parameters, which are the same two names again.
    // This ends only if a pair already under comparison is not entered a second time.
    EXPECT_TRUE(VxTypeInfoConforms(one, other));
    // Each name is bound to a handler type that refers back to it; unbinding undoes this cycle.
    ASSERT_TRUE(VxNamedTypeInfoUnbind(one) && VxNamedTypeInfoUnbind(other));
}

TEST(CustomValues, FollowTheirCallbacksOrTheDefaults)
{
    // Static because the callbacks are plain function pointers and their lambdas cannot capture.
    // The reset on the next line keeps the count right when the test is repeated in one process.
    static int destroyed;
    destroyed = 0;
    static constexpr auto contentOf = [](VxValueRef value) { return *static_cast<int*>(VxValueGetCustomBytes(value)); };
    VxValueCustomCallbacks callbacks{
        .destroy = [](VxValueRef value) { destroyed += contentOf(value); },
        .equal = [](VxValueRef left, VxValueRef right) { return contentOf(left) == contentOf(right); },
        .isMutable = [](VxValueRef value) { return contentOf(value) == 0; },
    };
    const VxOwnedTypeInfo plain = customType("test.Plain", kVxNullTypeInfo);
    const VxOwnedTypeInfo counted = customType("test.Counted", kVxNullTypeInfo, callbacks);
    // Set after test.Counted was created, whose values must still compare by content below.
    callbacks.flags = kVxCustomTypeSingleton;
    const VxOwnedTypeInfo singleton = customType("test.Singleton", kVxNullTypeInfo, callbacks);

    EXPECT_TRUE(VxValueIsEqualTo(customValue(counted, 2), customValue(counted, 2)));
    // Both values of 2 died at the end of the previous statement, and 2 + 2 makes 4.
    EXPECT_EQ(destroyed, 4);
    // Values of different types are unequal whatever they contain. Without an equal callback two
    // separate values differ too, and the singleton flag has the same effect although a callback
    // is present.
    EXPECT_FALSE(VxValueIsEqualTo(customValue(counted, 2), customValue(plain, 2)));
    EXPECT_FALSE(VxValueIsEqualTo(customValue(plain, 2), customValue(plain, 2)));
    EXPECT_FALSE(VxValueIsEqualTo(customValue(singleton, 2), customValue(singleton, 2)));

    VxOwnedValue copy;
    // A mutable value cannot be copied without a copy callback. An immutable one can, but no
    // mutable copy can be made of it.
    EXPECT_FALSE(VxValueCopy(customValue(counted, 0), copy.out()));
    EXPECT_FALSE(VxValueMutableCopy(customValue(plain, 1), copy.out()));
    ASSERT_TRUE(VxValueCopy(customValue(plain, 1), copy.out()));
    EXPECT_TRUE(describe(copy).starts_with("<custom: 0x"));
}
