// Resource and control identifiers of the configuration dialog. Read by the resource
// compiler as well as by C++, so it holds nothing but #define lines.
#pragma once

#define IDD_CONFIG 104
#define IDI_APP 107

// The start button and Esc/the close box use the system's IDOK (1) and IDCANCEL (2).
#define IDC_HIGH 1001
#define IDC_EXIT 1002
#define IDC_FULLSCREEN 1003
#define IDC_DEPTH24 1009
#define IDC_DRAW_EDGE 1010
#define IDC_R8G8B8 1011
#define IDC_SOUND 1012
#define IDC_VSYNC 1013
#define IDC_LOW 1016
#define IDC_PLAYER1_PAD 1020
#define IDC_PAD1_A 1022
#define IDC_PAD2_A 1023
#define IDC_PLAYER2_PAD 1028
#define IDC_PAD1_B 1030
#define IDC_PAD2_B 1031
#define IDC_PAD1_X 1032
#define IDC_PAD2_X 1033
#define IDC_PAD1_START 1034
#define IDC_PAD2_START 1035
