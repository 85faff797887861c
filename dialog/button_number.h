// Reading a button number the player typed into one of the dialog's edit fields.
#pragma once

// Converts the way atoi does (leading blanks, optional sign, leading digits; 0 when
// there are none), but saturates instead of overflowing, so any text is safe.
int ButtonNumberFromText(const char* text);
