// Settings files the cases start from.
#pragma once

#include <string>

#include "saved_settings.h"

namespace reliability {

// A file as the launcher writes it, with values away from the High preset, so that a
// fall-back to the preset shows.
e2e::SavedSettings PlayerSettings();
std::string PlayerFile();

}  // namespace reliability
