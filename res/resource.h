// Resource ids, shared by the resource script and the code.
#pragma once

#define IDR_MAINFRAME 128 // the application icon
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN_DIALOG 102
#define IDC_FRAME_SINE 1000
#define IDC_FRAME_SPIRAL 1001
#define IDC_FRAME_WALK 1002
#define IDC_FRAME_WALK_LARGE 1003
#define IDM_ABOUTBOX 0x0010 // system-menu command: its low four bits are clear, as the system needs
