// Building blocks of language records, for this folder only.
#pragma once

#include <span>

#include "core/language/language.h"

namespace dv {

// The rules that apply while no language is current: byte order, and the case and classes of ASCII.
const Language& plain_language();

// Null when no language has been loaded under that index.
const Language* loaded_language(int index);

// The current language, or the plain one.
const Language& language_in_force();

// Fills `language.descending`. `alphabet` lists the characters in the order of their weights.
void compute_descending(Language& language, std::span<const unsigned char> alphabet);

}  // namespace dv
