// Resource ids of the setup's wizard: its four pages and the controls the
// code addresses. Read by the C++ compiler and by windres, so it holds
// #defines only. The setup program's own ids lie below 300.
#ifndef SETUP_WIZARD_WIZARD_IDS_H
#define SETUP_WIZARD_WIZARD_IDS_H

// Pages, in their order.
#define IDD_WIZARD_WELCOME 301
#define IDD_WIZARD_FOLDER 302
#define IDD_WIZARD_PROGRESS 303
#define IDD_WIZARD_FINISH 304

// The side picture (the uninstaller's).
#define IDB_WIZARD_SIDE 311

// On every page: Next (and Finish) is IDOK, Cancel is IDCANCEL.
#define IDC_WIZARD_TITLE 3001
#define IDC_WIZARD_BACK 3002

// Welcome.
#define IDC_WELCOME_TEXT 3101

// Folder.
#define IDC_FOLDER_EDIT 3201
#define IDC_FOLDER_BROWSE 3202
#define IDC_FOLDER_NEEDED 3203
#define IDC_FOLDER_FREE 3204
#define IDC_FOLDER_HINT 3205

// Progress.
#define IDC_PROGRESS_STATUS 3301
#define IDC_PROGRESS_BAR 3302
#define IDC_PROGRESS_FILE 3303

// Finish.
#define IDC_FINISH_TEXT 3401
#define IDC_FINISH_START 3402

// Controls the code never addresses.
#define IDC_WIZARD_UNUSED -1

#endif
