// The words and tokens of the language, as the reader knows them, for the operations that list them or read one from
// text. The keyword tables are the reader's; the script layer answers these (engine/script/vocabulary.cpp).

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/property_id.h"
#include "foundation/text_chunks.h"
#include "foundation/value.h"

enum class VxLanguageWordKind : uint8_t { Command, Function, Property, Constant };

// Every spelling of that kind, as native text: the reader's keywords in the order of its tables, the constants in
// alphabetical order.
std::vector<const char*> VxLanguageWords(VxLanguageWordKind kind);

// The built-in property that the text's first word names as a script would read it, or None. With `whole`, a text
// with more than that word names none.
VxPropertyId VxPropertyNamedByText(VxStringRef text, bool whole);

// Walks the tokens of the language in the range of the text. The walk ends, silently, where the reader finds an
// error.
std::unique_ptr<VxTextChunkIterator> VxCreateTokenIterator(VxStringRef text, VxRange range);
