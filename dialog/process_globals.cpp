#include "dialog/process_globals.h"

HINSTANCE g_instance = nullptr;
int32_t g_launch = 0;
