// Ids of the test-only dialog templates in TestTemplates.rc, apart from Grelk's own ids.
#pragma once

#define IDD_TEST_DS_CENTER 900      // DIALOGEX, DS_CENTER at 0, 0
#define IDD_TEST_AT_40_40 901       // DIALOGEX at 40, 40 dialog units from the owner's client
#define IDD_TEST_AT_40_40_PLAIN 902 // the same as a DIALOG (the older template form)
#define IDD_TEST_ABSALIGN 903       // DIALOGEX, DS_ABSALIGN at 40, 40: from the screen's origin
#define IDD_TEST_CENTERMOUSE 904    // DIALOGEX, DS_CENTERMOUSE at 0, 0
#define IDD_TEST_AT_ORIGIN 905      // DIALOGEX at 0, 0 with none of the above: centred by us

// Where the templates at 40, 40 put the dialog's client area, in pixels: 40 dialog units at
// Tahoma's base units of 6 x 13 (x = 40 * 6 / 4, y = 40 * 13 / 8).
#define TEST_TEMPLATE_X_PIXELS 60
#define TEST_TEMPLATE_Y_PIXELS 65
