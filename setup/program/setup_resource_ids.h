// Resource ids of the setup program, for its resource script and its code.
#ifndef SETUP_PROGRAM_SETUP_RESOURCE_IDS_H
#define SETUP_PROGRAM_SETUP_RESOURCE_IDS_H

// The uninstaller as built, copied with the record into the target folder.
#define IDR_UNINSTALLER 201

#endif
