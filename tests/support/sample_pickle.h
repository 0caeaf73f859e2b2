// A record with a field of every kind that pickles know.

#pragma once

#include "foundation/pickle.h"

// Each record names its fields as member pointers in PickleLayout, so a new field has to be added
// there as well as declared.
struct SamplePickle {
    // Count stands last, so its value, 2, is the number of real colours.
    enum class Colour { Red, Green, Count };

    struct Constant {
        static constexpr uint32_t kPickleTag = 1;
        VxOwnedValue value;
        using PickleLayout = VxPickleLayout<&Constant::value>;
    };

    struct Variable {
        // Differs from the tag of Constant, and 300 is more than one byte can hold.
        static constexpr uint32_t kPickleTag = 300;
        VxOwnedName name;
        VxOwnedTypeInfo type;
        using PickleLayout = VxPickleLayout<&Variable::name, &Variable::type>;
    };

    uint8_t version = 0;
    Colour colour = Colour::Red;
    VxOwnedString title;
    std::vector<uint8_t> code;
    std::vector<uint32_t> addresses;
    std::vector<std::variant<Constant, Variable>> definitions;

    using PickleLayout = VxPickleLayout<&SamplePickle::version, &SamplePickle::colour, &SamplePickle::title,
                                        &SamplePickle::code, &SamplePickle::addresses, &SamplePickle::definitions>;
};
