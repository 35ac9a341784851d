#pragma once
// Exact conversions between decimal text and 80-bit extended reals, for
// bringing text data in and taking it out bit for bit.
#include <string>
#include <string_view>
#include "numbers/extended_bits.h"

// Reads one number that fills the whole text:
//   [+|-] digits [. digits] [(e|E) [+|-] digits]   (a digit before or after the point)
//   [+|-] inf | infinity | nan                      (any case; nan is the default quiet NaN)
//   [+|-] raw(SEEE:MMMMMMMMMMMMMMMM)               (hex sign/exponent and significand, as is)
// A decimal is rounded to the nearest 80-bit value, ties to even, from its
// exact value: beyond the range it becomes an infinity, below it a denormal
// or a zero of its sign. False (and out untouched) when the text is not a number.
bool decimalToExtended(std::string_view text, ExtendedBits& out);

// The shortest text (at most 21 significant digits) that decimalToExtended
// reads back as the same bits. Infinities are "inf" and "-inf", the default
// quiet NaN "nan" or "-nan"; any other NaN and the patterns no arithmetic
// makes (unnormals, pseudo-denormals, pseudo-infinities) use the raw form.
std::string extendedToDecimal(ExtendedBits bits);

// The same digits as people write them: positional ("700", "0.00003") when
// the decimal exponent lies in -5..20, scientific otherwise.
std::string extendedToWrittenDecimal(ExtendedBits bits);
