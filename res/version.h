// The program's version, in one place for the version resource (Grelk.rc) and the release's file
// name (scripts/release.sh). The About box's "Grelk Version 1.0" is fixed text in Grelk.rc.
#pragma once

#define GRELK_VERSION_BINARY 1, 0, 0, 1
#define GRELK_VERSION_TEXT "1.0.0.1"
