// Reading a button number the player typed into one of the dialog's edit fields, and the
// numbers the game takes for a button.
#pragma once

#include <cstdint>

// Converts the way atoi does (leading blanks, optional sign, leading digits; 0 when
// there are none), but saturates instead of overflowing, so any text is safe.
int ButtonNumberFromText(const char* text);

// The fields are two digits wide; the game has always taken the first three characters
// of each (a four-byte buffer with its terminator).
constexpr int kButtonFieldChars = 3;

// The number a button field's whole text stands for: its first kButtonFieldChars
// characters, read as ButtonNumberFromText reads.
int32_t ButtonFieldNumber(const char* field_text);

// The game has sixteen buttons, numbered from 1.
bool ButtonNumberInRange(int32_t number);
