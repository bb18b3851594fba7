// Resource ids of the uninstaller: dialog templates, pictures and the
// controls the code addresses. Read by the C++ compiler and by windres, so
// it holds #defines only.
#ifndef UNINSTALLER_UI_RESOURCE_IDS_H
#define UNINSTALLER_UI_RESOURCE_IDS_H

// Dialog templates.
#define IDD_PROGRESS 102
#define IDD_DETAILS 103
#define IDD_SHARED_FILE 105

// Pictures.
#define IDI_UNINSTALLER 101
#define IDI_PHASE_MARKER 111
#define IDB_SIDE_STRIP 113

// Progress dialog.
#define IDC_DETAILS_BUTTON 1000
#define IDC_FINAL_MESSAGE 1001
#define IDC_MARKER_REGISTRY 1010
#define IDC_MARKER_DIRECTORIES 1011
#define IDC_MARKER_FILES 1012
#define IDC_MARKER_BACKUPS 1013
#define IDC_MARKER_SHARED 1014
#define IDC_STATUS_LINE 1016
#define IDC_CLOSE_BUTTON 1017

// Details dialog (its Close button is IDOK).
#define IDC_DETAILS_TEXT 1009

// Shared-file question.
#define IDC_QUESTION_TEXT 1003
#define IDC_ANSWER_YES 1005
#define IDC_ANSWER_NO 1006
#define IDC_ANSWER_YES_TO_ALL 1007
#define IDC_ANSWER_NO_TO_ALL 1008

// Ids of controls the code never addresses.
#define IDC_UNUSED -1

#endif
