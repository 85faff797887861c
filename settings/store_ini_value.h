// What a reader key's value does to the record: a number goes into the field's four
// bytes, anything else is copied in as text. Shared by every reader of the file format.
#pragma once

#include <cstdint>

#include "settings/ini_keys.h"

// `record` is the start of a MoxIni; `value` is the text after the key, ending at its zero.
void StoreIniValue(uint8_t* record, const IniReadKey& key, const char* value);
